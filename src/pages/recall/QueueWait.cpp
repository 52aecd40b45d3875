/*
 * Polls the supplied queue-length callback, sleeping between polls up to the fixed limit. Sleeping
 * defaults to juce::Thread::sleep.
 */
#include "QueueWait.h"

#include <juce_core/juce_core.h>

int QueueWait::drain (const std::function<int()>& queueLength, const std::function<void (int)>& sleepMs)
{
    if (! queueLength)
        return 0;

    int sleeps = 0;
    while (sleeps < kMaxSleeps && queueLength() != 0)
    {
        sleepMs (kSleepMs);
        ++sleeps;
    }
    return sleeps;
}

void QueueWait::defaultSleep (int ms)
{
    juce::Thread::sleep (ms);
}
