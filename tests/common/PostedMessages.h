#pragma once

#include "TestWaits.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** Runs the message loop until every message posted so far has been handled (true),
    or until timeoutMs have passed (false). Messages are handled in the order they
    were posted, so once a message posted now has run, so have all before it. */
inline bool runPostedMessages (int timeoutMs = TestWaits::mustHappenMs)
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! *handled && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return *handled;
}
