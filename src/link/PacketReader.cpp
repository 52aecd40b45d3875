/*
 * Implements the reader's command queue and its result hand-over. Callers build a command in
 * m_command, and queueCommand copies it through a staging image that persists between calls into a
 * bounded queue. The reader thread takes records with popCommand and reports each with
 * settleCommand, then stores frames and replies under m_resultLock before raising their atomic
 * counts.
 */
#include "PacketReader.h"
#include "UnitProtocol.h"

#include <algorithm>
#include <cstring>

PacketReader::PacketReader (const juce::String& threadName) : juce::Thread (threadName)
{
}

PacketReader::~PacketReader() = default;

void PacketReader::queueCommand (int length, const uint8_t* bytes)
{
    const juce::ScopedLock guard (m_queueLock);
    // The staging image keeps its bytes between calls, so a 19-byte command leaves bytes 19 to 23
    // from the last longer command in the queued record.
    if (length > 0)
        std::memcpy (m_staging, bytes, (size_t) std::min (length, kRecordSize));

    CommandRecord record;
    std::memcpy (record.data(), m_staging, kRecordSize);
    // When the queue is full, the oldest record is dropped and settled as failed, so
    // commandsSettled still advances in queue order.
    if ((int) m_queue.size() >= kMaxQueuedCommands)
    {
        m_queue.pop_front();
        m_droppedCommands.fetch_add (1, std::memory_order_relaxed);
        settleCommand (false);
    }
    m_queue.push_back (record);
    m_commandsQueued.fetch_add (1, std::memory_order_release);
    m_queueLength.store ((int) m_queue.size(), std::memory_order_release);
}

PacketReader::CommandRecord PacketReader::popCommand()
{
    const juce::ScopedLock guard (m_queueLock);
    jassert (! m_queue.empty());
    // In a release build an empty queue hands back the record popped last again.
    if (! m_queue.empty())
    {
        m_popped = m_queue.front();
        m_queue.pop_front();
    }
    m_queueLength.store ((int) m_queue.size(), std::memory_order_release);
    return m_popped;
}

void PacketReader::nextCommand (uint8_t command, uint8_t arg3, uint8_t arg4)
{
    m_command[1] = command;
    // Byte 2 is raised on every request and wraps from 255 to 0 as a uint8_t.
    ++m_command[2];
    m_command[3] = arg3;
    m_command[4] = arg4;
    queueCommand (protocol::kStandardLength, m_command);
}

void PacketReader::requestCommand15() { nextCommand (protocol::unitCommand, protocol::modeFlag, 1); }
void PacketReader::requestCommand3()  { nextCommand (protocol::dataRequest, 1, 0); }
void PacketReader::requestCommand4()  { nextCommand (protocol::secondHalfRequest, 1, 0); }

PacketReader::DataBlock PacketReader::latestData() const
{
    std::lock_guard<std::mutex> guard (m_resultLock);
    return m_data;
}

PacketReader::Reply PacketReader::latestReply() const
{
    std::lock_guard<std::mutex> guard (m_resultLock);
    return m_reply;
}

void PacketReader::settleCommand (bool written)
{
    // Failed is counted before settled, so a poller that sees settled reach an ordinal also sees
    // that command's failure.
    if (! written)
        m_commandsFailed.fetch_add (1, std::memory_order_release);
    m_commandsSettled.fetch_add (1, std::memory_order_release);
}

void PacketReader::publishFrame (const uint8_t* block)
{
    {
        std::lock_guard<std::mutex> guard (m_resultLock);
        std::memcpy (m_data.data(), block, kDataSize);
    }
    m_frameCount.fetch_add (1, std::memory_order_release);
}

void PacketReader::publishReply (const uint8_t* report, int n)
{
    // n is clamped to 0..64: a negative count stores an empty reply, a longer one is cut, and the
    // fill clears bytes left by an earlier, longer reply.
    n = juce::jlimit (0, kReplySize, n);
    {
        std::lock_guard<std::mutex> guard (m_resultLock);
        m_reply.fill (0);
        std::memcpy (m_reply.data(), report, (size_t) n);
    }
    m_replyLength.store (n, std::memory_order_release);
}
