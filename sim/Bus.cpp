/*
 * Keeps the emulated devices in one list guarded by a single mutex, in the order they were added,
 * and hands out device paths from a counter. Devices are started before they are listed, and they
 * are unplugged after they leave the list, so neither start nor unplug runs while the bus lock is
 * held. Queries return copies or shared pointers, so callers use them without the lock.
 */
#include "Bus.h"

#include <algorithm>
#include <cstdio>

namespace sim
{

Bus& Bus::instance()
{
    // A function-local static: made on first use, and its destructor unplugs whatever is still
    // listed when the program exits.
    static Bus bus;
    return bus;
}

Bus::~Bus()
{
    unplugAll();
}

std::string Bus::nextPath (uint16_t vendorId)
{
    std::lock_guard<std::mutex> guard (m_lock);
    // The counter only grows, so ids start at 0 and are not reused after an unplug.
    const auto id = m_nextId++;
   #if defined (_WIN32)
    char path[96];
    // The vendor id goes in as four lowercase hex digits; for example, 0x1234 gives "vid_1234".
    std::snprintf (path, sizeof (path), "\\\\?\\hid#vid_%04x&sim_%d#{4d1e55b2-f16f-11cf-88cb-001111000030}",
                   (unsigned) vendorId, id);
    return path;
   #else
    (void) vendorId;
    // The first path handed out is "/dev/hidraw-sim0".
    return "/dev/hidraw-sim" + std::to_string (id);
   #endif
}

std::shared_ptr<EmulatedDevice> Bus::plugForeign (uint16_t vendorId, uint16_t productId,
                                                  const std::string& manufacturer, const std::string& product)
{
    EmulatedDevice::Identity id;
    id.path = nextPath (vendorId);
    id.vendorId = vendorId;
    id.productId = productId;
    id.manufacturer = manufacturer;
    id.product = product;
    auto device = std::make_shared<EmulatedDevice> (id);
    add (device);
    return device;
}

void Bus::add (const std::shared_ptr<EmulatedDevice>& device)
{
    // Started outside the lock, and before it is listed, so enumeration only sees started devices.
    device->start();
    std::lock_guard<std::mutex> guard (m_lock);
    m_devices.push_back (device);
}

void Bus::unplug (const std::shared_ptr<EmulatedDevice>& device)
{
    {
        std::lock_guard<std::mutex> guard (m_lock);
        const auto it = std::find (m_devices.begin(), m_devices.end(), device);
        if (it != m_devices.end())
            m_devices.erase (it);
    }
    // Called even when the device was not on the list.
    device->unplug();
}

void Bus::unplugAll()
{
    std::vector<std::shared_ptr<EmulatedDevice>> gone;
    {
        std::lock_guard<std::mutex> guard (m_lock);
        // The swap empties the list under the lock; each unplug then runs after the lock is
        // released.
        gone.swap (m_devices);
    }
    for (auto& device : gone)
        device->unplug();
}

std::vector<std::shared_ptr<EmulatedDevice>> Bus::devices() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_devices;
}

std::shared_ptr<EmulatedDevice> Bus::find (const std::string& path) const
{
    std::lock_guard<std::mutex> guard (m_lock);
    for (const auto& device : m_devices)
        if (device->path() == path)
            return device;
    // A linear search that returns the first device with that path, or null when none has it.
    return nullptr;
}

void Bus::setInitFails (bool fails)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_initFails = fails;
}

bool Bus::initFails() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_initFails;
}

} // namespace sim
