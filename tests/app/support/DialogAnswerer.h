#pragma once

#include "TestWaits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Answers the program's modal windows while a test pumps the message loop:
    reads each window's title and texts, records them and presses a button. */
class DialogAnswerer : private juce::Timer
{
public:
    enum class Answer { ok, cancel, close, leaveOpen };

    struct Seen
    {
        juce::String title;
        juce::String text;    // first label, or the information box in that mode
        juce::String text2;   // second label when shown
        int mode = -1;        // NameDialog mode, -1 for other windows
    };

    DialogAnswerer();
    ~DialogAnswerer() override;

    /** Decides the answer for each new window; OK when not set. */
    std::function<Answer (const Seen&)> policy;

    /** Typed into the rename entry before the answer is given. */
    juce::String nameToType;

    std::vector<Seen> seen;

    bool sawText (const juce::String& text) const;
    int count (const juce::String& text) const;

private:
    void timerCallback() override;
    void record (juce::Component* window, const Seen& s);

    juce::Component::SafePointer<juce::Component> lastAnswered, lastSeen;
};

/** Runs the message loop for the given time. */
void pumpMessages (int milliseconds);

/** Runs the message loop until the condition holds or the time is up. */
bool pumpUntil (std::function<bool()> condition, int timeoutMs = TestWaits::mustHappenMs);
