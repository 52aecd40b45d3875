/*
 * Emulates one HID device on a simulated bus. The hidapi-side calls (open, close, write, holdRead)
 * run on the caller's thread. A per-device thread started by start() drains queued output reports
 * into handleOutput, fires timers and calls tick. All state is guarded by m_lock, and every
 * logEvent notifies m_logged, which wakes waitForCommand and the stalled write and read waits, so
 * an unplug ends those early. setFaults shapes how later writes and reads behave, and tests
 * inspect the log and the pending-transfer summary.
 */
#include "EmulatedDevice.h"
#include "SimHandle.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
 #include <pthread.h>
#endif

namespace sim
{

EmulatedDevice::EmulatedDevice (Identity identity) : m_identity (std::move (identity)) {}

EmulatedDevice::~EmulatedDevice()
{
    // The bus stops every device before it lets go of it; this only guards
    // against a device that was never put on the bus.
    stop();
}

EmulatedDevice::Identity EmulatedDevice::identity() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    // A copy is taken under the lock, so a product id changed by setProductId on the device thread
    // is never read half-written.
    return m_identity;
}

std::string EmulatedDevice::path() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_identity.path;
}

void EmulatedDevice::setFaults (const Faults& faults)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_faults = faults;
    // holdRead checks this atomic copy before it takes any lock.
    m_readHoldMs.store (faults.readHoldMs, std::memory_order_relaxed);
    // The breakHandleAtWrite count restarts at 0, and a handle broken under the earlier faults
    // works again.
    m_writesSinceFaults = 0;
    m_brokenHandle.reset();
}

Faults EmulatedDevice::faults() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_faults;
}

std::vector<LogEntry> EmulatedDevice::log() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_log;
}

std::vector<LogEntry> EmulatedDevice::commands() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    std::vector<LogEntry> result;
    for (const auto& entry : m_log)
        if (entry.event == Event::command)
            result.push_back (entry);
    return result;
}

size_t EmulatedDevice::logSize() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_log.size();
}

void EmulatedDevice::clearLog()
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_log.clear();
}

int EmulatedDevice::commandCount (int command, int subCommand) const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return (int) std::count_if (m_log.begin(), m_log.end(), [&] (const LogEntry& e)
    {
        // The command is report byte 1 and the sub-command byte 3; a subCommand of -1 matches any.
        return e.event == Event::command && e.command() == command
               && (subCommand < 0 || e.subCommand() == subCommand);
    });
}

std::optional<LogEntry> EmulatedDevice::waitForCommand (int command, int timeoutMs, int subCommand, size_t fromIndex) const
{
    std::unique_lock<std::mutex> lock (m_lock);
    std::optional<LogEntry> found;
    const auto match = [&]
    {
        // The scan restarts at fromIndex on each wake, so a caller can pass logSize() taken before
        // acting to skip older commands. It keeps the first match.
        for (size_t i = fromIndex; i < m_log.size(); ++i)
        {
            const auto& e = m_log[i];
            if (e.event == Event::command && e.command() == command
                && (subCommand < 0 || e.subCommand() == subCommand))
            {
                found = e;
                return true;
            }
        }
        return false;
    };
    // Returns at once if a match is already logged; on timeout found stays empty.
    m_logged.wait_for (lock, std::chrono::milliseconds (timeoutMs), match);
    return found;
}

int EmulatedDevice::openHandleCount() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return (int) m_handles.size();
}

bool EmulatedDevice::isPlugged() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_plugged;
}

void EmulatedDevice::sendReport (const std::vector<uint8_t>& report)
{
    std::lock_guard<std::mutex> guard (m_lock);
    deliverNow (report);
}

std::shared_ptr<SimHandle> EmulatedDevice::open (std::shared_ptr<EmulatedDevice> self, std::string& error)
{
    std::lock_guard<std::mutex> guard (m_lock);
    // The plugged check comes before failOpen, so an unplugged device refuses without logging
    // anything.
    if (! m_plugged)
    {
        error = "No such device";
        return nullptr;
    }
    if (m_faults.failOpen)
    {
        logEvent (Event::openRefused);
        error = "Permission denied";
        return nullptr;
    }
    // The device's own shared pointer is passed into the new handle.
    auto handle = std::make_shared<SimHandle> (std::move (self));
    m_handles.push_back (handle);
    logEvent (Event::opened);
    return handle;
}

void EmulatedDevice::close (const std::shared_ptr<SimHandle>& handle)
{
    std::lock_guard<std::mutex> guard (m_lock);
    // This flag stays set once any pending transfer belongs to the handle being closed.
    for (const auto& transfer : m_pending)
        m_pendingHandleClosed = m_pendingHandleClosed || transfer.handle == handle;
    const auto it = std::find (m_handles.begin(), m_handles.end(), handle);
    if (it != m_handles.end())
        m_handles.erase (it);
    // The close is logged even when the handle was not in m_handles.
    logEvent (Event::closed);
}

int EmulatedDevice::write (SimHandle& handle, const uint8_t* bytes, size_t length, std::string& error)
{
    std::unique_lock<std::mutex> lock (m_lock);
    if (handle.isDisconnected())
    {
        error = "No such device";
        return -1;
    }
    if (length == 0)
    {
        error = "Invalid argument";
        return -1;
    }
    // Because of short-circuiting, breaksWriteOn counts a write only while failWrites is off.
    // Disconnected and zero-length writes are never counted.
    if (m_faults.failWrites || breaksWriteOn (handle))
    {
        error = m_faults.writeError;
        return -1;
    }
    if (m_faults.deliveredWritesFail)
    {
        // The unit takes and logs the report even though the caller sees -1.
        take (bytes, length);
        error = m_faults.writeError;
        return -1;
    }
    if (m_faults.pendingWriteMs > 0)
        return leavePending (handle, bytes, length, lock, error);

    if (m_faults.writeStallMs > 0)
    {
        // The transfer hangs; an unplug ends it early.
        m_logged.wait_for (lock, std::chrono::milliseconds (m_faults.writeStallMs),
                           [&] { return handle.isDisconnected(); });
        if (handle.isDisconnected())
        {
            error = "No such device";
            return -1;
        }
    }

    // Reports the full length asked for, even when take cuts it to 65 bytes.
    take (bytes, length);
    return (int) length;
}

int EmulatedDevice::leavePending (SimHandle& handle, const uint8_t* bytes, size_t length,
                                  std::unique_lock<std::mutex>& lock, std::string& error)
{
    std::shared_ptr<SimHandle> owner;
    // owner stays null if the handle is no longer open.
    for (const auto& open : m_handles)
        if (open.get() == &handle)
            owner = open;
    for (const auto& transfer : m_pending)
        m_pendingHandleReused = m_pendingHandleReused || transfer.handle == owner;
    m_pending.push_back ({ owner, bytes, std::vector<uint8_t> (bytes, bytes + length) });

    // The host's wait runs out (or the unit leaves); the transfer does not end.
    m_logged.wait_for (lock, std::chrono::milliseconds (m_faults.pendingWriteMs),
                       [&] { return handle.isDisconnected(); });
    // hidapi's text, with the last error the wait left: the write's own.
    error = handle.isDisconnected() ? "No such device"
                                    : "hid_write/WaitForSingleObject: (0x000003E5) Overlapped I/O operation is in progress.";
    // The transfer stays in m_pending whichever error is returned.
    return -1;
}

PendingWrites EmulatedDevice::pendingWrites() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    PendingWrites seen;
    seen.pending = (int) m_pending.size();
    seen.handleReused = m_pendingHandleReused;
    seen.handleClosed = m_pendingHandleClosed;
    for (const auto& transfer : m_pending)
        if (std::memcmp (transfer.buffer, transfer.submitted.data(), transfer.submitted.size()) != 0)
            seen.bufferRewritten = true;
    return seen;
}

void EmulatedDevice::completePendingWrites()
{
    std::lock_guard<std::mutex> guard (m_lock);
    for (const auto& transfer : m_pending)
        take (transfer.buffer, transfer.submitted.size());
    m_pending.clear();
}

void EmulatedDevice::take (const uint8_t* bytes, size_t length)
{
    // The unit always receives a whole output report.
    std::vector<uint8_t> report (kOutputReportLength, 0);
    // For example, a 10-byte write becomes 65 bytes ending in 55 zeros, and a 70-byte write loses
    // its last 5.
    std::memcpy (report.data(), bytes, std::min (length, kOutputReportLength));
    logEvent (Event::command, report);
    m_inbox.push_back (std::move (report));
    // Wakes run so handleOutput sees the report.
    kick();
}

void EmulatedDevice::holdRead (const SimHandle& handle)
{
    const int holdMs = m_readHoldMs.load (std::memory_order_relaxed);
    if (holdMs <= 0)
        return;

    std::unique_lock<std::mutex> lock (m_lock);
    // Counted before the wait so a test can tell the read is being held.
    m_heldReads.fetch_add (1, std::memory_order_release);
    m_logged.wait_for (lock, std::chrono::milliseconds (holdMs), [&] { return handle.isDisconnected(); });
}

bool EmulatedDevice::breaksWriteOn (const SimHandle& handle)
{
    // The post-increment compares the old count. With breakHandleAtWrite 2, the third counted
    // write marks its handle.
    if (m_faults.breakHandleAtWrite >= 0 && m_writesSinceFaults++ == m_faults.breakHandleAtWrite)
        for (const auto& open : m_handles)
            if (open.get() == &handle)
                m_brokenHandle = open;

    const auto broken = m_brokenHandle.lock();
    // The weak pointer expires once the handle is released, after which no write matches.
    return broken.get() == &handle;
}

void EmulatedDevice::start()
{
    std::lock_guard<std::mutex> guard (m_lock);
    // m_stopping is never cleared, so a stopped device cannot be started again.
    if (! m_thread.joinable() && ! m_stopping)
        m_thread = std::thread ([this] { run(); });
}

void EmulatedDevice::stop()
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        m_stopping = true;
        kick();
    }
    // The join is skipped on the device's own thread, since a thread cannot join itself.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void EmulatedDevice::unplug()
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        if (! m_plugged)
            return;
        m_plugged = false;
        // Handles are dropped under the lock, while stop runs outside it because run needs the
        // lock to see m_stopping and exit.
        dropHandles (Event::unplugged);
    }
    stop();
}

void EmulatedDevice::handleOutput (const uint8_t*) {}
void EmulatedDevice::tick (Clock::time_point) {}
Clock::time_point EmulatedDevice::nextTick() const { return Clock::time_point::max(); }

void EmulatedDevice::answer (std::vector<uint8_t> report)
{
    if (m_faults.silent)
        return;
    // A delayed answer runs on the device thread, and deliverNow rechecks m_plugged then, so a
    // unit unplugged meanwhile sends nothing.
    if (m_faults.answerDelayMs > 0)
        after (m_faults.answerDelayMs, [this, r = std::move (report)] { deliverNow (r); });
    else
        deliverNow (report);
}

void EmulatedDevice::after (int ms, std::function<void()> action)
{
    // The multimap orders timers by due time, keeping insertion order for equal times. kick makes
    // run recompute its wake time.
    m_timers.emplace (Clock::now() + std::chrono::milliseconds (ms), std::move (action));
    kick();
}

void EmulatedDevice::dropHandles (Event reason)
{
    // Handles are disconnected before logEvent notifies m_logged, so stalled waits see a true
    // predicate when they wake. Queued output reports are discarded.
    for (auto& handle : m_handles)
        handle->disconnect();
    m_handles.clear();
    m_inbox.clear();
    logEvent (reason);
}

void EmulatedDevice::setProductId (uint16_t productId)
{
    m_identity.productId = productId;
}

void EmulatedDevice::logEvent (Event event, std::vector<uint8_t> report)
{
    m_log.push_back ({ Clock::now(), event, std::move (report) });
    m_logged.notify_all();
}

void EmulatedDevice::kick()
{
    // run compares this counter, not a flag, so a kick made under the lock before it sleeps is
    // never lost.
    ++m_kicks;
    m_wake.notify_all();
}

void EmulatedDevice::deliverNow (const std::vector<uint8_t>& report)
{
    if (! m_plugged)
        return;
    for (auto& handle : m_handles)
        if (! handle->deliver (report.data(), report.size()) && ! handle->isDisconnected())
            m_droppedReports.fetch_add (1, std::memory_order_relaxed);
}

void EmulatedDevice::run()
{
   #if defined(__linux__)
    // Named, so a profile of the program tells the stand-ins for the hardware
    // from the program's own threads.
    pthread_setname_np (pthread_self(), kThreadName);
   #endif
    // The lock is held throughout, released only inside the waits. Each pass handles output
    // reports, then due timers, then tick.
    std::unique_lock<std::mutex> lock (m_lock);
    while (! m_stopping)
    {
        while (! m_inbox.empty() && ! m_stopping)
        {
            const auto report = std::move (m_inbox.front());
            m_inbox.erase (m_inbox.begin());
            handleOutput (report.data());
        }

        const auto now = Clock::now();
        while (! m_timers.empty() && m_timers.begin()->first <= now)
        {
            // Actions run with m_lock held and may add further timers.
            auto action = std::move (m_timers.begin()->second);
            m_timers.erase (m_timers.begin());
            action();
        }

        if (m_plugged)
            tick (now);

        // A nonempty inbox loops again without sleeping.
        if (! m_inbox.empty())
            continue;

        // An unplugged device stops ticking but still runs its timers.
        auto wake = m_plugged ? nextTick() : Clock::time_point::max();
        if (! m_timers.empty())
            wake = std::min (wake, m_timers.begin()->first);

        const auto kicks = m_kicks;
        const auto woken = [&] { return m_stopping || m_kicks != kicks; };
        // When the wake time has already passed, neither wait runs and the loop goes straight
        // round again.
        if (wake == Clock::time_point::max())
            m_wake.wait (lock, woken);
        else if (wake > Clock::now())
            m_wake.wait_until (lock, wake, woken);
    }
}

} // namespace sim
