/*
 * Tells whether commands queued on a reader have gone out: settled compares the reader's counters,
 * and await polls it until it answers or the deadline passes.
 */
#include "CommandDelivery.h"

CommandDelivery::CommandDelivery (const PacketReader& reader)
    : m_reader (reader), m_failedBefore (reader.commandsFailed())
{
}

CommandDelivery::Outcome CommandDelivery::await (int pollMs, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        if (const auto outcome = settled())
            return *outcome;
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return settled().value_or (Outcome::timedOut);
        juce::Thread::sleep (pollMs);
    }
}

std::optional<CommandDelivery::Outcome> CommandDelivery::settled() const
{
    const int last = m_reader.commandsQueued();
    if (m_reader.commandsSettled() >= last)
        return m_reader.commandsFailed() == m_failedBefore ? Outcome::sent : Outcome::failed;
    if (! m_reader.isThreadRunning() && m_reader.commandsSettled() < last)
        return Outcome::timedOut;
    return std::nullopt;
}
