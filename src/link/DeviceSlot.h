#pragma once

#include "DeviceHandle.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace hid
{

class Device;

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
    DeviceHandle access (bool open, const DeviceInfo& info, bool query);

    DeviceHandle open (const DeviceInfo& info) { return access (true, info, false); }
    DeviceHandle close()                       { return access (false, {}, false); }
    DeviceHandle query()                       { return access (false, {}, true); }

    bool isConnected() const noexcept { return m_connected.load (std::memory_order_acquire); }
    bool setConnected (bool shouldSet);

private:
    void closeDevice();

    mutable std::mutex m_lock;
    std::shared_ptr<Device> m_device;
    std::atomic<bool> m_connected { false };
    DeviceInfo m_info;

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
