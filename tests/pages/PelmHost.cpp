/*
 * Builds a Pelm data block from a unit object. It copies switch bytes out of the unit's own switch
 * packet, then adds the input byte, the processing order and every pot at fixed block offsets.
 */
#include "PelmHost.h"

std::vector<uint8_t> pelmBlock (const CPelm& unit)
{
    // The switch command carries the report's switch bytes at block byte + 3.
    uint8_t packet[CPelm::kSwitchPacketBytes] {};
    unit.makeSwitchPacket (packet);
    std::vector<uint8_t> block (kDataBlockSize, 0);
    for (int i = 0; i < 3; ++i)
        block[(size_t) (3 + i)] = packet[6 + i];
    block[6] = packet[9];
    // With m_SwDig set, byte 12 is 3 whatever packet byte 10 holds.
    block[12] = unit.m_SwDig != 0 ? 3 : packet[10];
    for (int i = 0; i < 3; ++i)
        block[(size_t) (13 + i)] = unit.m_ProcOrder[i];
    for (int i = 0; i < CPelm::kNumPots; ++i)
        block[(size_t) (17 + 2 * i)] = unit.getPot (i);
    return block;
}
