#pragma once

#include "DeviceSlot.h"

#include <functional>

namespace hid
{

/** The firmware update's packet I/O on a device slot, in the device's blocking
    mode. Each call is bounded: a write waits at most 100 ms per try, a read at
    most DeviceHandle::kReplyBoundMs per try. */
namespace FirmwareLink
{
    constexpr int kPacketLength = 27;
    constexpr int kExtraWriteTries = 5;
    constexpr int kExtraReadTries = 10;

    /** Writes one 27-byte packet; on an error tries up to five more times at
        once while the slot stays open. error receives the last result's text,
        empty on success. False when the slot is not open. */
    bool writePacket (DeviceSlot& slot, const uint8_t* packet, juce::String& error);

    /** Reads the unit's answer of at most 5 bytes; on an error tries up to ten
        more times, stopping early when stop says so. Returns the bytes read,
        0 when none came (error says why). */
    int readAnswer (DeviceSlot& slot, uint8_t* buffer, juce::String& error,
                    const std::function<bool()>& stop = {});
}

} // namespace hid
