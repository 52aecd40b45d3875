#pragma once

#include "HidDeviceInfo.h"

#include <cstdint>
#include <memory>

namespace hid
{

class Device;

/** What a device slot hands out: the slot's open device (none when the slot
    holds no device) and a copy of the record the slot was opened with. The
    handle does not close the device; the slot does.

    Every operation reports failure as a result with a text: "no bytes read" or
    "no bytes written" when nothing moved, otherwise the device's error text.
*/
class DeviceHandle
{
public:
    /** Longest input report read. */
    static constexpr int kReportLength = 62;
    /** Longest reply read (firmware packet answers). */
    static constexpr int kReplyLength = 5;
    /** Time-out of a report read. */
    static constexpr int kReadTimeoutMs = 100;
    /** Bound on a reply read in blocking mode, after which it counts as failed. */
    static constexpr int kReplyBoundMs = 1000;
    /** Bound on a write. */
    static constexpr int kWriteBoundMs = 100;

    DeviceHandle() = default;
    DeviceHandle (std::shared_ptr<Device> device, DeviceInfo info);

    bool hasDevice() const noexcept { return m_device != nullptr; }
    const DeviceInfo& info() const noexcept { return m_info; }

    /** Reads one input report of at most 62 bytes (buffer of at least 62) with a
        100 ms time-out. count, when given, receives the library's count. */
    juce::Result readReport (uint8_t* buffer, int64_t* count = nullptr) const;

    /** Reads at most 5 bytes: waits (bounded) for a report when the device
        blocks, returns at once otherwise. */
    juce::Result readReply (uint8_t* buffer, int64_t* count = nullptr) const;

    /** Writes an output report, zero-filled to the device's report length,
        waiting at most 100 ms. */
    juce::Result writeReport (const uint8_t* bytes, size_t length, int64_t* count = nullptr) const;

    /** Switches the device's blocking flag on. */
    juce::Result setBlocking() const;

private:
    std::shared_ptr<Device> m_device;
    DeviceInfo m_info;
};

} // namespace hid
