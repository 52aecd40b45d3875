/*
 * Holds at most one open device per slot behind a mutex, with a connected flag that can be read
 * without the lock. access is the single call that opens, closes or only looks, and each call
 * returns a handle sharing the current device and info. reopenIfFailed reopens with the stored
 * info and failed-write setting. The five slots are function-local statics, each created on first
 * use.
 */
#include "DeviceSlot.h"
#include "HidDevice.h"

namespace hid
{

DeviceSlot::~DeviceSlot()
{
    closeDevice();
}

void DeviceSlot::closeDevice()
{
    if (m_device != nullptr)
    {
        m_device->close();
        m_device.reset();
    }
}

void DeviceSlot::openDevice (const DeviceInfo& info)
{
    // The flag drops before the old device is closed, so connected is never read as true while the
    // device is being replaced.
    m_connected.store (false, std::memory_order_release);
    // Never more than one device per slot: an earlier one is closed first.
    closeDevice();
    // When the open fails, m_info keeps the earlier record, and later handles carry it with no
    // device.
    m_device = Device::open (info.path, m_failedWrite);
    if (m_device != nullptr)
    {
        m_info = info;
        m_connected.store (true, std::memory_order_release);
    }
}

DeviceHandle DeviceSlot::access (bool open, const DeviceInfo& info, bool query, Device::FailedWrite failedWrite)
{
    std::lock_guard<std::mutex> guard (m_lock);
    if (! query)
    {
        if (open)
        {
            // The failed-write setting is stored before opening, so that reopenIfFailed reuses it.
            m_failedWrite = failedWrite;
            openDevice (info);
        }
        else
        {
            m_connected.store (false, std::memory_order_release);
            closeDevice();
        }
    }
    return DeviceHandle (m_device, m_info);
}

bool DeviceSlot::reopenIfFailed()
{
    std::lock_guard<std::mutex> guard (m_lock);
    // There is nothing to reopen when no device is held or the device has not failed. The result
    // says whether a reopen was tried.
    if (m_device == nullptr || ! m_device->hasFailed())
        return false;
    openDevice (m_info);
    return true;
}

bool DeviceSlot::setConnected (bool shouldSet)
{
    // false never clears the flag; it only reads it.
    if (shouldSet)
        m_connected.store (true, std::memory_order_release);
    return isConnected();
}

DeviceSlot& secondaryFaskSlot() { static DeviceSlot slot; return slot; }
DeviceSlot& primaryFaskSlot()   { static DeviceSlot slot; return slot; }
DeviceSlot& secondaryTumoSlot() { static DeviceSlot slot; return slot; }
DeviceSlot& primaryTumoSlot()   { static DeviceSlot slot; return slot; }
DeviceSlot& activeUnitSlot()    { static DeviceSlot slot; return slot; }

} // namespace hid
