/*
 * Sends firmware-update packets and reads the unit's answers through a device slot, putting the
 * slot's device in blocking mode before each exchange and retrying a failed transfer a bounded
 * number of times. Each try looks the device up again through query(), so it uses whatever device
 * the slot holds at that moment.
 */
#include "FirmwareLink.h"

namespace hid
{
namespace FirmwareLink
{

bool writePacket (DeviceSlot& slot, const uint8_t* packet, juce::String& error)
{
    if (! slot.isConnected())
    {
        error = juce::translate ("no device open");
        return false;
    }
    slot.query().setBlocking();

    auto result = slot.query().writeReport (packet, kPacketLength);
    // The retries stop once the slot is no longer connected; with kExtraWriteTries at 5 a packet
    // is written at most six times.
    for (int retry = 0; retry < kExtraWriteTries && result.failed() && slot.isConnected(); ++retry)
        result = slot.query().writeReport (packet, kPacketLength);
    error = result.getErrorMessage();
    return result.wasOk();
}

int readAnswer (DeviceSlot& slot, uint8_t* buffer, juce::String& error, const std::function<bool()>& stop)
{
    if (! slot.isConnected())
    {
        error = juce::translate ("no device open");
        return 0;
    }
    slot.query().setBlocking();

    int64_t count = 0;
    auto result = slot.query().readReply (buffer, &count);
    // Read retries do not check the slot; only stop can end them early.
    for (int retry = 0; retry < kExtraReadTries && result.failed() && ! (stop && stop()); ++retry)
        result = slot.query().readReply (buffer, &count);
    error = result.getErrorMessage();
    return result.wasOk() ? (int) count : 0;
}

}
} // namespace hid
