#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace hid
{

/** One enumerated HID device, copied out of the library's list. Texts are
    reference-counted, so copies are cheap. */
struct DeviceInfo
{
    juce::String path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    juce::String serialNumber;
    uint16_t releaseNumber = 0;
    juce::String manufacturer;
    juce::String product;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int32_t interfaceNumber = 0;
};

} // namespace hid
