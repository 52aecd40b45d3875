#pragma once

#include "DeviceHandle.h"
#include "HidDevice.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace hid
{

/** A process-wide place for one open unit device.

    The slot owns the device; readers and the firmware flow look it up before
    each use. Opening a slot that still holds a device closes that device first,
    so a slot never holds more than one.
*/
class DeviceSlot
{
public:
    DeviceSlot() = default;
    ~DeviceSlot();

    /** With query set nothing changes. Otherwise the slot is marked not
        connected, then opened with info's path (open set) or closed. Returns the
        slot's device and a copy of its record afterwards. */
    DeviceHandle access (bool open, const DeviceInfo& info, bool query,
                         Device::FailedWrite failedWrite = Device::kPlatformFailedWrite);

    DeviceHandle open (const DeviceInfo& info, Device::FailedWrite failedWrite = Device::kPlatformFailedWrite)
    {
        return access (true, info, false, failedWrite);
    }
    DeviceHandle close()                       { return access (false, {}, false); }
    DeviceHandle query()                       { return access (false, {}, true); }

    /** When the slot's device has failed (see Device::hasFailed), closes it and
        opens the slot's record again as it was opened before, and returns true
        (the slot is connected when that open succeeded). Otherwise nothing
        changes. */
    bool reopenIfFailed();

    bool isConnected() const noexcept { return m_connected.load (std::memory_order_acquire); }
    bool setConnected (bool shouldSet);

private:
    void closeDevice();
    void openDevice (const DeviceInfo& info);

    mutable std::mutex m_lock;
    std::shared_ptr<Device> m_device;
    std::atomic<bool> m_connected { false };
    DeviceInfo m_info;
    Device::FailedWrite m_failedWrite = Device::kPlatformFailedWrite;

    JUCE_DECLARE_NON_COPYABLE (DeviceSlot)
};

/** The five slots: one per persistent Fask and Tumo reader, and the one shared
    in turn by the short-lived readers and the firmware update. */
DeviceSlot& secondaryFaskSlot();
DeviceSlot& primaryFaskSlot();
DeviceSlot& secondaryTumoSlot();
DeviceSlot& primaryTumoSlot();
DeviceSlot& activeUnitSlot();

} // namespace hid
