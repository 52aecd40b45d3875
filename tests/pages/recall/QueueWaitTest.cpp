/*
 * Checks QueueWait::drain, which reads a queue length and, while it is non-zero, calls a sleep
 * function for 25 ms, returning how many sleeps it made. It stops once the length reads zero,
 * gives up after eleven sleeps, and makes no sleep for an empty queue or an empty reader.
 */
#include "QueueWait.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace
{
struct Waiter
{
    std::vector<int> sleeps;
    std::function<void (int)> sleep() { return [this] (int ms) { sleeps.push_back (ms); }; }
};

TEST (QueueWait, SleepsUntilTheQueueIsEmpty)
{
    Waiter w;
    int queued = 3;
    // Each sleep here also takes one item, so a queue of 3 ends after three 25 ms sleeps.
    const int n = QueueWait::drain ([&] { return queued; }, [&] (int ms) { w.sleeps.push_back (ms); --queued; });
    EXPECT_EQ (n, 3);
    EXPECT_EQ (w.sleeps, std::vector<int> (3, 25));
}

TEST (QueueWait, GivesUpAfterElevenSleepsOnAStuckReader)
{
    Waiter w;
    EXPECT_EQ (QueueWait::drain ([] { return 2; }, w.sleep()), 11);
    EXPECT_EQ (w.sleeps.size(), 11u);
}

TEST (QueueWait, ReturnsAtOnceForAnEmptyQueueOrNoReader)
{
    Waiter w;
    EXPECT_EQ (QueueWait::drain ([] { return 0; }, w.sleep()), 0);
    EXPECT_EQ (QueueWait::drain ({}, w.sleep()), 0);
    EXPECT_TRUE (w.sleeps.empty());
}

TEST (QueueWait, RealSleepsStayWithinTheBound)
{
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    QueueWait::drain ([] { return 1; });
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - t0;
    // With the default sleep, eleven 25 ms sleeps take at least 275 ms; the bound leaves 5 ms of
    // slack.
    EXPECT_GE (elapsed, 11 * 25 - 5);
    EXPECT_LT (elapsed, 5000);   // ends, however late the sleeps wake; the count is checked above
}
}
