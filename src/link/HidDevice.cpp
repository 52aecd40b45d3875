#include "HidDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace hid
{

namespace
{
juce::String libraryError (hid_device* device)
{
    const wchar_t* text = hid_error (device);
    return text != nullptr ? juce::String (text) : juce::String();
}

using Clock = std::chrono::steady_clock;

// A write that may still be pending can write the library's device (the
// OVERLAPPED of its handle) and read the bytes it was given at any time, and
// nothing the library offers tells when it has ended: both are kept here,
// never closed, freed or reused, for the rest of the program. The list itself
// is never destroyed, as such a transfer may outlast the static destructors.
void keepForGood (hid_device* device, std::unique_ptr<uint8_t[]> bytes)
{
    struct Kept
    {
        hid_device* device;
        std::unique_ptr<uint8_t[]> bytes;
    };
    struct Store
    {
        std::mutex lock;
        std::vector<Kept> kept;
    };
    static auto& store = *new Store();

    std::lock_guard<std::mutex> guard (store.lock);
    store.kept.push_back ({ device, std::move (bytes) });
}
}

std::shared_ptr<Device> Device::open (const juce::String& path, FailedWrite failedWrite)
{
    if (path.isEmpty())
        return nullptr;

    if (auto* device = hid_open_path (path.toRawUTF8()))
    {
        std::shared_ptr<Device> opened (new Device (device, failedWrite));
        opened->m_writer = std::thread ([raw = opened.get()] { raw->writerLoop(); });
        return opened;
    }
    return nullptr;
}

Device::Device (hid_device_* device, FailedWrite failedWrite)
    : m_device (device), m_failedWrite (failedWrite), m_jobBytes (std::make_unique<uint8_t[]> (kMaxWriteLength))
{
}

Device::~Device()
{
    close();
}

void Device::close()
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        if (m_closed || m_closing)
            return;
        m_closing = true;
    }
    m_changed.notify_all();
    m_jobPosted.notify_all();

    // The writer finishes a transfer still in flight before it ends. The join
    // waits at most for a read in flight (its time-out), then that one hid_write:
    // on hidraw (Linux) a write() that the kernel's USB HID driver ends within its
    // 5 s transfer time-out (hidraw writes go one at a time, so it may first wait
    // for other devices' transfers, each bounded alike); on Windows hidapi 0.13
    // waits at most 1 s for the overlapped write's event, and a write it gives
    // up on fails the device and ends the writer.
    if (m_writer.joinable())
        m_writer.join();

    std::unique_lock<std::mutex> lock (m_lock);
    m_changed.wait (lock, [this] { return ! m_ioBusy; });
    // A failed write may still be pending: hid_close would free the OVERLAPPED
    // it completes into (its CancelIo reaches only I/O this thread issued), and
    // the bytes it reads would go with this object.
    if (m_failed)
        keepForGood (m_device, std::move (m_jobBytes));
    else
        hid_close (m_device);
    m_device = nullptr;
    m_closed = true;
}

bool Device::hasFailed() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_failed;
}

const char* Device::refusal() const
{
    if (m_closing || m_closed)
        return "device closed";
    if (m_failed)
        return "an earlier write to the device did not complete";
    return nullptr;
}

bool Device::waitForIo (std::unique_lock<std::mutex>& lock, Clock::time_point deadline)
{
    return m_changed.wait_until (lock, deadline, [this] { return ! m_ioBusy || refusal() != nullptr; })
           && refusal() == nullptr;
}

int Device::read (uint8_t* buffer, size_t length, int timeoutMs, juce::String& error)
{
    const auto start = Clock::now();
    {
        std::unique_lock<std::mutex> lock (m_lock);
        if (! waitForIo (lock, start + std::chrono::milliseconds (timeoutMs)))
        {
            const auto* why = refusal();
            error = why != nullptr ? why : "device busy with a pending write";
            return -1;
        }
        m_ioBusy = true;
    }

    const auto waited = (int) std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
    const int remaining = timeoutMs < 0 ? -1 : std::max (0, timeoutMs - waited);
    const int n = hid_read_timeout (m_device, buffer, length, remaining);
    if (n < 0)
        error = libraryError (m_device);

    {
        std::lock_guard<std::mutex> guard (m_lock);
        m_ioBusy = false;
    }
    m_changed.notify_all();
    return n;
}

int Device::write (const uint8_t* bytes, size_t length, int boundMs, juce::String& error)
{
    if (length > kMaxWriteLength)
    {
        error = "report too long";
        return -1;
    }

    const auto deadline = Clock::now() + std::chrono::milliseconds (boundMs);
    std::unique_lock<std::mutex> lock (m_lock);

    // A transfer that overran an earlier bound may still be running.
    if (! m_changed.wait_until (lock, deadline, [this] { return ! m_jobPending || refusal() != nullptr; })
        || refusal() != nullptr)
    {
        const auto* why = refusal();
        error = why != nullptr ? why : "a previous write is still pending";
        return -1;
    }

    // Short reports go out zero-filled to the full output report.
    std::memset (m_jobBytes.get(), 0, kMaxWriteLength);
    std::memcpy (m_jobBytes.get(), bytes, length);
    m_jobLength = std::max (length, kOutputReportLength);
    m_jobPending = true;
    const auto job = ++m_jobsPosted;
    m_jobPosted.notify_one();

    if (! m_changed.wait_until (lock, deadline, [this, job] { return m_jobsDone >= job; }))
    {
        error = "write timed out";
        return -1;
    }

    if (m_jobResult < 0)
        error = m_jobError;
    return m_jobResult;
}

void Device::writerLoop()
{
    std::unique_lock<std::mutex> lock (m_lock);
    for (;;)
    {
        m_jobPosted.wait (lock, [this] { return m_jobPending || m_closing; });
        if (! m_jobPending)
            return;

        m_changed.wait (lock, [this] { return ! m_ioBusy; });
        m_ioBusy = true;
        lock.unlock();

        const auto started = Clock::now();
        const int n = hid_write (m_device, m_jobBytes.get(), m_jobLength);
        const bool waitMayHaveRunOut = Clock::now() - started >= std::chrono::milliseconds (kMayBePendingAfterMs);
        const auto text = n < 0 ? libraryError (m_device) : juce::String();

        lock.lock();
        m_ioBusy = false;
        // Only a write whose wait ran out is left pending, and hidapi's error text is
        // no contract: a failure that took that long gives the device up. One that
        // came back sooner ended (failed to start, completed at once, or failed).
        if (n < 0 && m_failedWrite == FailedWrite::mayBePending && waitMayHaveRunOut)
            m_failed = true;
        m_jobResult = n;
        m_jobError = text;
        m_jobPending = false;
        m_jobsDone = m_jobsPosted;
        m_changed.notify_all();

        // Nothing may use the handle or the bytes while that transfer may run.
        if (m_failed)
            return;
    }
}

bool Device::setBlocking (bool shouldBlock, juce::String& error)
{
    // Only a flag in the library: it need not wait for a transfer in flight.
    std::lock_guard<std::mutex> guard (m_lock);
    if (const auto* why = refusal())
    {
        error = why;
        return false;
    }
    if (hid_set_nonblocking (m_device, shouldBlock ? 0 : 1) != 0)
    {
        error = libraryError (m_device);
        return false;
    }
    m_blocking = shouldBlock;
    return true;
}

bool Device::isBlocking() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_blocking;
}

} // namespace hid
