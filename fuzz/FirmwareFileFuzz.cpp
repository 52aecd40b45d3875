// A firmware file as the update reads it: the whole file checked, then the erase
// requests and every data packet made from what was taken.

#include "FirmwarePackets.h"
#include "FuzzInput.h"
#include "HexFile.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    HexFile hex (FuzzInput::asFile (data, size, "firmware.hex"));
    if (! hex.isUsable())
        return 0;

    uint8_t packet[HexFile::kPacketLength];
    for (size_t i = 0; hex.makeStartPacket (packet, i); ++i) {}
    for (int i = 0; i < hex.size(); ++i)
        FirmwarePackets::makeDataPacket (packet, hex.nextRecord(), (uint8_t) i, (uint8_t) i);
    return 0;
}
