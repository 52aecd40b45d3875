#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs an action on the message thread every few milliseconds, also inside modal loops. */
class Poller : private juce::Timer
{
public:
    explicit Poller (std::function<void()> f) : action (std::move (f)) { startTimer (5); }
    ~Poller() override { stopTimer(); }

private:
    void timerCallback() override { action(); }
    std::function<void()> action;
};
