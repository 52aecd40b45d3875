#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace sim
{

class EmulatedDevice;

/** One open handle on an emulated device, with its own input queue as a
    hidraw file handle has: every input report goes to every open handle. */
class SimHandle
{
public:
    /** Reports kept per handle; later ones are dropped while it is full. */
    static constexpr size_t kQueueDepth = 64;

    explicit SimHandle (std::shared_ptr<EmulatedDevice> device);

    /** Queues one input report (its kind first, no report id); false when the
        handle was full or gone and the report was dropped. */
    bool deliver (const uint8_t* bytes, size_t length);

    /** Waits up to timeoutMs (forever when negative) for a report; returns its
        length, 0 on time-out, -1 once the device is gone. */
    int read (uint8_t* buffer, size_t length, int timeoutMs);

    /** The device went away: waiting and later reads fail. */
    void disconnect();
    bool isDisconnected() const;

    void setNonBlocking (bool on);
    bool isNonBlocking() const;

    const std::shared_ptr<EmulatedDevice>& device() const { return m_device; }

private:
    std::shared_ptr<EmulatedDevice> m_device;
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<std::vector<uint8_t>> m_reports;
    bool m_disconnected = false;
    bool m_nonBlocking = false;
};

} // namespace sim
