#pragma once

#include <functional>

/** The bounded wait after a stop command: a page gives the reader time to send
    what it has queued, but never blocks the message thread for longer than
    kMaxSleeps sleeps of kSleepMs. */
class QueueWait
{
public:
    static constexpr int kSleepMs = 25;
    static constexpr int kMaxSleeps = 11;

    /** Sleeps while queueLength() is not zero, at most kMaxSleeps times, and
        returns the number of sleeps. Without a queue (a reader that is gone)
        it returns at once. */
    static int drain (const std::function<int()>& queueLength,
                      const std::function<void (int)>& sleepMs = defaultSleep);

private:
    static void defaultSleep (int ms);
};
