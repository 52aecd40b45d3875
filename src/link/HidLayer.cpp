/*
 * Wraps the hidapi library's start, stop and enumeration, copying each enumerated entry into a
 * DeviceInfo so that nothing refers to the library's list after it is freed, and tells the units
 * apart from other HID devices by their vendor id.
 */
#include "HidLayer.h"
#include "UnitProtocol.h"

#include <hidapi/hidapi.h>

namespace hid
{

namespace
{
juce::String wide (const wchar_t* text)
{
    return text != nullptr ? juce::String (text) : juce::String();
}

// A null path becomes an empty string, and the wide texts go through wide(), so a missing serial
// number or name is stored as empty text.
DeviceInfo toRecord (const hid_device_info& entry)
{
    DeviceInfo info;
    info.path = entry.path != nullptr ? juce::String::fromUTF8 (entry.path) : juce::String();
    info.vendorId = entry.vendor_id;
    info.productId = entry.product_id;
    info.serialNumber = wide (entry.serial_number);
    info.releaseNumber = entry.release_number;
    info.manufacturer = wide (entry.manufacturer_string);
    info.product = wide (entry.product_string);
    info.usagePage = entry.usage_page;
    info.usage = entry.usage;
    info.interfaceNumber = entry.interface_number;
    return info;
}
}

juce::Result initHid()
{
    if (hid_init() == -1)
        return juce::Result::fail (juce::translate ("could not initialize hidapi"));
    return juce::Result::ok();
}

juce::Result exitHid()
{
    hid_exit();
    return juce::Result::ok();
}

juce::Array<DeviceInfo> getDevices()
{
    juce::Array<DeviceInfo> devices;
    // Vendor and product 0 ask hidapi for every device; the list is freed only after each entry
    // has been copied.
    auto* list = hid_enumerate (0, 0);
    for (auto* entry = list; entry != nullptr; entry = entry->next)
        devices.add (toRecord (*entry));
    hid_free_enumeration (list);
    return devices;
}

bool isUnitDevice (const DeviceInfo& info)
{
    if (info.vendorId != protocol::kUnitVendorId)
        return false;
   #if JUCE_WINDOWS
    // On Windows the path text must also name the vendor; elsewhere the vendor id alone decides.
    return info.path.contains ("vid_04d8");
   #else
    return true;
   #endif
}

} // namespace hid
