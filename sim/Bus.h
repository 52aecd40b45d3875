#pragma once

#include "EmulatedDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim
{

/** The process-wide emulated USB bus behind the simulated hidapi: the devices
    that enumerate, in the order they were plugged in. */
class Bus
{
public:
    static Bus& instance();

    /** Plugs in a new device of type T, built as T (path, args...) with a path
        of its own, and starts it. */
    template <class T, class... Args>
    std::shared_ptr<T> plug (Args&&... args)
    {
        auto device = std::make_shared<T> (nextPath (T::kVendorId), std::forward<Args> (args)...);
        add (device);
        return device;
    }

    /** A HID device that is not a unit (a keyboard, say): enumerates, opens,
        never answers. */
    std::shared_ptr<EmulatedDevice> plugForeign (uint16_t vendorId, uint16_t productId,
                                                 const std::string& manufacturer, const std::string& product);

    void add (const std::shared_ptr<EmulatedDevice>& device);
    /** Hot-unplug: open handles fail from now on. */
    void unplug (const std::shared_ptr<EmulatedDevice>& device);
    void unplugAll();

    std::vector<std::shared_ptr<EmulatedDevice>> devices() const;
    std::shared_ptr<EmulatedDevice> find (const std::string& path) const;

    /** Makes hid_init fail, as when the library cannot start. */
    void setInitFails (bool fails);
    bool initFails() const;

    /** A new device path, in the form the platform's own HID library gives:
        Windows names the vendor in it, and the link looks for it there. */
    std::string nextPath (uint16_t vendorId);

    ~Bus();

private:
    Bus() = default;

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<EmulatedDevice>> m_devices;
    int m_nextId = 0;
    bool m_initFails = false;
};

} // namespace sim
