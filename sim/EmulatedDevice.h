#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim
{

class SimHandle;

using Clock = std::chrono::steady_clock;

/** What the device log records. */
enum class Event
{
    opened,         // a handle was opened
    openRefused,    // an open failed (injected fault)
    closed,         // a handle was closed
    command,        // an output report arrived
    unplugged,      // the device left the bus
    reenumerated    // the device dropped its handles and came back (mode change, power cycle)
};

struct LogEntry
{
    Clock::time_point time;
    Event event;
    /** The output report as the device received it: report id first, zero-filled
        to the output report length. Empty for the other events. */
    std::vector<uint8_t> report;

    int command() const    { return report.size() > 1 ? report[1] : -1; }
    int subCommand() const { return report.size() > 3 ? report[3] : -1; }
};

/** Faults a test can inject. */
struct Faults
{
    bool silent = false;          // takes commands, never answers
    int answerDelayMs = 0;        // every report leaves this much later
    int replyLength = -1;         // info reply byte count instead of the model's
    int writeStallMs = 0;         // each write blocks this long before it is taken
    int pendingWriteMs = 0;       // each write fails after this long yet stays pending on its handle and on the
                                  // caller's buffer, as an overlapped write hidapi gave up waiting for on Windows
    int readHoldMs = 0;           // each read is held this long first, as when the reading thread gets no CPU
    bool failWrites = false;      // writes fail at once with writeError
    bool deliveredWritesFail = false;   // the unit takes each write, yet it fails at once with writeError, as
                                        // hidapi on Windows reports a write that completed at once
    int breakHandleAtWrite = -1;  // the handle making this write (0 the first after the faults are set) fails
                                  // it and every later one with writeError; a handle opened afterwards works
    std::string writeError = "Broken pipe";
    bool failOpen = false;        // opens are refused
    bool unpowered = false;       // data frames of 0xFF bytes
    bool noSecondHalf = false;    // a two-report frame never sends its second report
    int firmwareAnswers = -1;     // in firmware-update mode, answers only this many data packets, then nothing
    int eraseAnswers = -1;        // in firmware-update mode, answers only this many erase requests, then nothing
};

/** What became of the writes the pendingWriteMs fault left pending. */
struct PendingWrites
{
    int pending = 0;                // transfers not yet completed
    bool bufferRewritten = false;   // a pending transfer's buffer no longer holds the bytes it was given
    bool handleReused = false;      // a write was made on a handle whose transfer was pending
    bool handleClosed = false;      // a handle was closed while its transfer was pending
};

/** One HID device on the emulated bus: its identity, its open handles, a log of
    everything it received, and a thread that answers like the hardware does.
    The base answers nothing; the emulated units derive from it. */
class EmulatedDevice
{
public:
    /** Output report length: report id plus 64 bytes. */
    static constexpr size_t kOutputReportLength = 65;

    /** The name of every device's thread (where the platform names threads). */
    static constexpr const char* kThreadName = "Emulated unit";

    struct Identity
    {
        std::string path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        std::string serialNumber;
        uint16_t releaseNumber = 0x0100;
        std::string manufacturer;
        std::string product;
        uint16_t usagePage = 0xff00;
        uint16_t usage = 1;
        int interfaceNumber = 0;
    };

    explicit EmulatedDevice (Identity identity);
    virtual ~EmulatedDevice();

    /** The identity as it enumerates now (the product id can change). */
    Identity identity() const;
    std::string path() const;

    void setFaults (const Faults& faults);
    Faults faults() const;

    /** Everything received so far, oldest first. */
    std::vector<LogEntry> log() const;
    /** The output reports only. */
    std::vector<LogEntry> commands() const;
    size_t logSize() const;
    void clearLog();
    /** Output reports with this command (and sub-command, when not -1). */
    int commandCount (int command, int subCommand = -1) const;
    /** Waits for an output report with this command (and sub-command) at log
        position fromIndex or later. */
    std::optional<LogEntry> waitForCommand (int command, int timeoutMs, int subCommand = -1, size_t fromIndex = 0) const;

    int openHandleCount() const;
    bool isPlugged() const;
    /** Input reports lost because a reader fell a whole handle queue behind, as a
        real HID buffer loses them. */
    int droppedReports() const { return m_droppedReports.load (std::memory_order_relaxed); }
    /** Reads the readHoldMs fault has begun to hold. */
    int heldReads() const { return m_heldReads.load (std::memory_order_acquire); }

    /** Looks at the pending transfers, reading each one's buffer as the
        hardware still may (a freed buffer shows under AddressSanitizer). */
    PendingWrites pendingWrites() const;
    /** Ends every pending transfer: the unit takes each buffer as it is now. */
    void completePendingWrites();

    /** Puts one input report into every open handle at once. */
    void sendReport (const std::vector<uint8_t>& report);

    // The hidapi side.
    std::shared_ptr<SimHandle> open (std::shared_ptr<EmulatedDevice> self, std::string& error);
    void close (const std::shared_ptr<SimHandle>& handle);
    int write (SimHandle& handle, const uint8_t* bytes, size_t length, std::string& error);
    /** Holds a read for the readHoldMs fault before it looks for a report; an
        unplug ends the hold early. */
    void holdRead (const SimHandle& handle);

    // The bus side.
    void start();
    void stop();
    void unplug();

protected:
    /** An output report arrived (report id first, kOutputReportLength bytes).
        Runs on the device's thread with m_lock held. */
    virtual void handleOutput (const uint8_t* report);
    /** Periodic work (streaming); runs on the device's thread with m_lock held. */
    virtual void tick (Clock::time_point now);
    /** When tick wants to run next; max() for never. */
    virtual Clock::time_point nextTick() const;

    /** Sends a report, honouring the silent and late-answer faults. m_lock held. */
    void answer (std::vector<uint8_t> report);
    /** Runs action on the device's thread after ms. m_lock held. */
    void after (int ms, std::function<void()> action);
    /** Every open handle fails from now on, as when the device re-enumerates. m_lock held. */
    void dropHandles (Event reason);
    void setProductId (uint16_t productId);   // m_lock held
    void logEvent (Event event, std::vector<uint8_t> report = {});   // m_lock held
    void kick();   // wakes the device's thread; m_lock held

    mutable std::mutex m_lock;
    Faults m_faults;

private:
    /** A transfer the host holds its buffer for until the unit takes it. */
    struct PendingTransfer
    {
        std::shared_ptr<SimHandle> handle;
        const uint8_t* buffer;
        std::vector<uint8_t> submitted;
    };

    /** Counts the write for breakHandleAtWrite; true when it must fail. m_lock held. */
    bool breaksWriteOn (const SimHandle& handle);
    /** The pendingWriteMs fault's write. m_lock held. */
    int leavePending (SimHandle& handle, const uint8_t* bytes, size_t length,
                      std::unique_lock<std::mutex>& lock, std::string& error);
    /** The unit takes an output report (bytes zero-filled to the report length). m_lock held. */
    void take (const uint8_t* bytes, size_t length);
    void run();
    void deliverNow (const std::vector<uint8_t>& report);

    Identity m_identity;
    std::vector<std::shared_ptr<SimHandle>> m_handles;
    int m_writesSinceFaults = 0;
    std::weak_ptr<SimHandle> m_brokenHandle;   // by breakHandleAtWrite
    std::vector<PendingTransfer> m_pending;      // by pendingWriteMs
    bool m_pendingHandleReused = false;
    bool m_pendingHandleClosed = false;
    std::vector<LogEntry> m_log;
    mutable std::condition_variable m_logged;
    std::condition_variable m_wake;
    std::vector<std::vector<uint8_t>> m_inbox;
    std::multimap<Clock::time_point, std::function<void()>> m_timers;
    bool m_plugged = true;
    bool m_stopping = false;
    uint64_t m_kicks = 0;
    std::atomic<int> m_droppedReports { 0 };
    std::atomic<int> m_readHoldMs { 0 };   // the fault's copy for reads, which otherwise take no lock
    std::atomic<int> m_heldReads { 0 };
    std::thread m_thread;
};

} // namespace sim
