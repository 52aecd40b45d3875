#pragma once

#include "PacketReader.h"

#include <optional>

/** Whether the commands an action queues on a reader reach the unit.

    Made before the action queues its first command; await() then waits, on
    the calling thread and with a bound, until everything queued so far has
    been written or has failed. */
class CommandDelivery
{
public:
    enum class Outcome { sent, failed, timedOut };

    explicit CommandDelivery (const PacketReader& reader);

    /** Checks every pollMs; gives up after timeoutMs, or at once when the
        reader's thread has ended with commands unsent. */
    Outcome await (int pollMs, int timeoutMs) const;

    /** Without waiting: the outcome once everything queued so far has been
        written or has failed, timedOut when the reader's thread has ended with
        commands unsent, nothing while they are still on their way. */
    std::optional<Outcome> settled() const;

private:
    const PacketReader& m_reader;
    const int m_failedBefore;
};
