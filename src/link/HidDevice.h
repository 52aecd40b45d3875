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
*/
class Device
{
public:
    /** Output report length: 64 bytes of report plus the report id. */
    static constexpr size_t kOutputReportLength = 65;
    /** Longest write the device accepts from a caller. */
    static constexpr size_t kMaxWriteLength = 256;

    /** Opens the device at path; null when the library refuses. */
    static std::shared_ptr<Device> open (const juce::String& path);

    ~Device();

    /** Waits for a write still in flight, then closes the library's device.
        Later calls fail with an error text. */
    void close();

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
    explicit Device (hid_device_* device);
    void writerLoop();
    bool waitForIo (std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);

    hid_device_* m_device;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::condition_variable m_jobPosted;   // the writer's own: a read ending does not wake it
    bool m_ioBusy = false;      // a thread is inside the library for this device
    bool m_closing = false;
    bool m_closed = false;
    bool m_blocking = false;

    // The one write job: posted by a caller, carried out by the writer.
    bool m_jobPending = false;
    uint64_t m_jobsPosted = 0;
    uint64_t m_jobsDone = 0;
    uint8_t m_jobBytes[kMaxWriteLength] {};
    size_t m_jobLength = 0;
    int m_jobResult = 0;
    juce::String m_jobError;

    std::thread m_writer;

    JUCE_DECLARE_NON_COPYABLE (Device)
};

} // namespace hid
