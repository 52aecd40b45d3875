#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

/** The thread that talks to one unit, and everything exchanged with it.

    The message thread builds a command in m_command and queues it; the reader
    thread sends queued commands one at a time and publishes what the unit sends
    back: the latest data block, the latest reply and a count of complete frames.

    Hand-over: the thread stores a whole frame (or reply) under m_resultLock
    before it raises the count with release ordering, so a poller that sees the
    count move and then takes latestData() gets that frame or a newer one, never
    two frames mixed. The counts and the queue length are atomics.
*/
class PacketReader : public juce::Thread
{
public:
    static constexpr int kCommandSize = 32;
    static constexpr int kRecordSize = 24;
    static constexpr int kReplySize = 64;
    static constexpr int kDataSize = 120;
    /** Commands kept at most; beyond it the oldest are dropped, so a reader whose
        thread has ended cannot grow its queue without bound. */
    static constexpr int kMaxQueuedCommands = 256;

    using CommandRecord = std::array<uint8_t, kRecordSize>;
    using DataBlock = std::array<uint8_t, kDataSize>;
    using Reply = std::array<uint8_t, kReplySize>;

    explicit PacketReader (const juce::String& threadName);
    ~PacketReader() override;

    /** Copies the first min(length, 24) bytes over the staging image (nothing
        for length <= 0) and queues the whole 24-byte image. */
    virtual void queueCommand (int length, const uint8_t* bytes);

    /** Mode flag on (15/1 with byte 4 = 1), 19 bytes. */
    void requestCommand15();
    /** Data request (3), 19 bytes. */
    void requestCommand3();
    /** Second-half request (4), 19 bytes. */
    void requestCommand4();

    /** Records waiting to be sent. */
    int queueLength() const noexcept  { return m_queueLength.load (std::memory_order_acquire); }
    /** Complete data frames received since construction. */
    int frameCount() const noexcept   { return m_frameCount.load (std::memory_order_acquire); }
    /** Byte count of the latest reply; 0 until one arrives. */
    int replyLength() const noexcept  { return m_replyLength.load (std::memory_order_acquire); }
    /** Commands dropped because the queue was full. */
    int droppedCommands() const noexcept { return m_droppedCommands.load (std::memory_order_relaxed); }

    /** Commands queued since construction; the latest command's ordinal. */
    int commandsQueued() const noexcept  { return m_commandsQueued.load (std::memory_order_acquire); }
    /** Commands done with, in queue order: written, failed or dropped unsent.
        A command has gone out or failed once this reaches its ordinal. */
    int commandsSettled() const noexcept { return m_commandsSettled.load (std::memory_order_acquire); }
    /** Settled commands that did not reach the unit: a failed write, or dropped unsent. */
    int commandsFailed() const noexcept  { return m_commandsFailed.load (std::memory_order_acquire); }

    /** A consistent copy of the latest complete data frame. */
    DataBlock latestData() const;
    /** A copy of the latest reply, from its byte 0. */
    Reply latestReply() const;

    /** The command being built by a caller (message thread only): byte 0 report
        id, byte 1 command, byte 2 sequence counter, arguments from byte 3. */
    uint8_t m_command[kCommandSize] {};

    /** Row of the unit table this reader serves; -1 unless discovery set it. */
    int m_unitIndex = -1;

protected:
    /** Takes the oldest record off the queue; the queue must not be empty. */
    CommandRecord popCommand();

    /** Counts the command taken last as written, or as not sent. */
    void settleCommand (bool written);

    /** Stores a whole frame and counts it. */
    void publishFrame (const uint8_t* block);
    /** Stores a reply of n bytes (zeros after them) and its length. */
    void publishReply (const uint8_t* report, int n);

private:
    void nextCommand (uint8_t command, uint8_t arg3, uint8_t arg4);

    juce::CriticalSection m_queueLock;
    std::deque<CommandRecord> m_queue;
    uint8_t m_staging[kRecordSize] {};
    CommandRecord m_popped {};

    mutable std::mutex m_resultLock;
    Reply m_reply {};
    DataBlock m_data {};

    std::atomic<int> m_replyLength { 0 };
    std::atomic<int> m_frameCount { 0 };
    std::atomic<int> m_queueLength { 0 };
    std::atomic<int> m_droppedCommands { 0 };
    std::atomic<int> m_commandsQueued { 0 };
    std::atomic<int> m_commandsSettled { 0 };
    std::atomic<int> m_commandsFailed { 0 };

    JUCE_DECLARE_NON_COPYABLE (PacketReader)
};
