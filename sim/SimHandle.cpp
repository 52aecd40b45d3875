/*
 * Holds one handle's input reports in a queue of at most kQueueDepth. The device side calls
 * deliver, and readers wait on the condition variable in read. disconnect empties the queue, wakes
 * every waiting reader and makes all later reads and deliveries fail.
 */
#include "SimHandle.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace sim
{

SimHandle::SimHandle (std::shared_ptr<EmulatedDevice> device) : m_device (std::move (device)) {}

bool SimHandle::deliver (const uint8_t* bytes, size_t length)
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        if (m_disconnected || m_reports.size() >= kQueueDepth)
            return false;
        m_reports.emplace_back (bytes, bytes + length);
    }
    // Notifies after releasing the lock, so a woken reader can take the lock at once.
    m_arrived.notify_all();
    return true;
}

int SimHandle::read (uint8_t* buffer, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock (m_lock);
    const auto ready = [this] { return m_disconnected || ! m_reports.empty(); };
    if (timeoutMs < 0)
        m_arrived.wait (lock, ready);
    else if (timeoutMs > 0)
        m_arrived.wait_for (lock, std::chrono::milliseconds (timeoutMs), ready);

    // Checked before the queue, so reports that were queued before a disconnect are never
    // returned.
    if (m_disconnected)
        return -1;
    if (m_reports.empty())
        return 0;

    const auto report = std::move (m_reports.front());
    m_reports.pop_front();
    // A buffer shorter than the report gets a truncated copy, and the rest of that report is lost.
    const auto n = std::min (length, report.size());
    std::memcpy (buffer, report.data(), n);
    return (int) n;
}

void SimHandle::disconnect()
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        m_disconnected = true;
        m_reports.clear();
    }
    m_arrived.notify_all();
}

bool SimHandle::isDisconnected() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_disconnected;
}

void SimHandle::setNonBlocking (bool on)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_nonBlocking = on;
}

bool SimHandle::isNonBlocking() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_nonBlocking;
}

} // namespace sim
