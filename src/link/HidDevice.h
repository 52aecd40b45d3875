#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct hid_device_;

namespace hid
{

/** One open HID device and its writer.

    Every write is handed to the device's own writer thread so that the caller
    waits a bounded time even when the transfer stalls; the device keeps the
    bytes, so a late transfer never touches the caller's buffer. Calls into the
    library for one device never overlap: a read waits (within its own time-out)
    while a late write is still in flight, and closing waits for it to end.

    Where a write the library reports as failed may still be pending (on Windows
    hidapi stops waiting for its overlapped write after 1 s and leaves it running
    on the handle and the bytes), the device counts as failed from then on: it
    takes no more calls, and closing it keeps the library's device and the bytes
    for good, as nothing the library offers tells when that transfer ends. Only a
    failure that came back after that wait could have run out counts: hidapi also
    reports a write that completed at once, or failed to start, as failed, and
    nothing of such a write is left running.
*/
class Device
{
public:
    /** Output report length: 64 bytes of report plus the report id. */
    static constexpr size_t kOutputReportLength = 65;
    /** Longest write the device accepts from a caller. */
    static constexpr size_t kMaxWriteLength = 256;

    /** What a write the library reports as failed leaves behind. */
    enum class FailedWrite
    {
        ended,          // nothing: hidraw's write() is over when it returns
        mayBePending    // perhaps a transfer still using the handle and the bytes,
                        // when the library's wait for it may have run out
    };

    /** How long hidapi (0.13, Windows) waits for an overlapped write before it
        reports it failed and leaves it pending. */
    static constexpr int kLibraryWriteWaitMs = 1000;
    /** A failed write that came back sooner than this, timed around the call, did
        not run out that wait. The margin covers a wait that ends early by up to a
        tick of the system timer (15.6 ms at its coarsest); timing around the call
        can only add to the time the wait took. */
    static constexpr int kMayBePendingAfterMs = kLibraryWriteWaitMs - 100;

   #if JUCE_WINDOWS
    static constexpr FailedWrite kPlatformFailedWrite = FailedWrite::mayBePending;
   #else
    static constexpr FailedWrite kPlatformFailedWrite = FailedWrite::ended;
   #endif

    /** Opens the device at path; null when the library refuses. */
    static std::shared_ptr<Device> open (const juce::String& path,
                                         FailedWrite failedWrite = kPlatformFailedWrite);

    ~Device();

    /** Waits for a write still in flight, then closes the library's device, or
        keeps it for good when the device has failed. Later calls fail with an
        error text. */
    void close();

    /** True once a write failed that may still be pending (kMayBePendingAfterMs or
        more after it was made): every later call fails, and only opening the unit
        anew reaches it again. */
    bool hasFailed() const;

    /** Reads one input report; returns the library's count (bytes, 0 or -1)
        and sets error on -1. */
    int read (uint8_t* buffer, size_t length, int timeoutMs, juce::String& error);

    /** Writes bytes, zero-filled to the output report length, waiting at most
        boundMs for the transfer. Returns the bytes transferred, or -1 with error. */
    int write (const uint8_t* bytes, size_t length, int boundMs, juce::String& error);

    /** Switches the library's blocking flag. */
    bool setBlocking (bool shouldBlock, juce::String& error);
    bool isBlocking() const;

private:
    Device (hid_device_* device, FailedWrite failedWrite);
    void writerLoop();
    const char* refusal() const;   // why a call is refused, null when it is not; m_lock held
    bool waitForIo (std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);

    hid_device_* m_device;
    const FailedWrite m_failedWrite;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::condition_variable m_jobPosted;   // the writer's own: a read ending does not wake it
    bool m_ioBusy = false;      // a thread is inside the library for this device
    bool m_closing = false;
    bool m_closed = false;
    bool m_failed = false;      // a write failed that may still be pending
    bool m_blocking = false;

    // The one write job: posted by a caller, carried out by the writer. The
    // bytes live apart from the device, so that they can outlive it.
    bool m_jobPending = false;
    uint64_t m_jobsPosted = 0;
    uint64_t m_jobsDone = 0;
    std::unique_ptr<uint8_t[]> m_jobBytes;
    size_t m_jobLength = 0;
    int m_jobResult = 0;
    juce::String m_jobError;

    std::thread m_writer;

    JUCE_DECLARE_NON_COPYABLE (Device)
};

} // namespace hid
