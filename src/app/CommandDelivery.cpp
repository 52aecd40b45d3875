#include "CommandDelivery.h"

CommandDelivery::CommandDelivery (const PacketReader& reader)
    : m_reader (reader), m_failedBefore (reader.commandsFailed())
{
}

CommandDelivery::Outcome CommandDelivery::await (int pollMs, int timeoutMs) const
{
    const int last = m_reader.commandsQueued();
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (m_reader.commandsSettled() < last)
    {
        const bool gaveUp = ! m_reader.isThreadRunning() || juce::Time::getMillisecondCounterHiRes() >= end;
        if (gaveUp && m_reader.commandsSettled() < last)
            return Outcome::timedOut;
        if (! gaveUp)
            juce::Thread::sleep (pollMs);
    }
    return m_reader.commandsFailed() == m_failedBefore ? Outcome::sent : Outcome::failed;
}
