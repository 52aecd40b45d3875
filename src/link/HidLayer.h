#pragma once

#include "HidDeviceInfo.h"

namespace hid
{

/** Starts the HID library; fails with "could not initialize hidapi". */
juce::Result initHid();

/** Stops the HID library. Always succeeds. */
juce::Result exitHid();

/** Every HID device the library enumerates, in the library's order. */
juce::Array<DeviceInfo> getDevices();

/** True when a device record is one of the units: vendor 0x04D8 (on Windows
    the path must also carry the vendor text). */
bool isUnitDevice (const DeviceInfo& info);

} // namespace hid
