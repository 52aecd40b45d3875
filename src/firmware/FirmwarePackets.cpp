/*
 * Builds each firmware packet in a caller's buffer of kLength bytes. The buffer is zeroed first,
 * so any byte a command leaves unset goes out as 0, and byte 0 stays 0.
 */
#include "FirmwarePackets.h"

#include <algorithm>

namespace FirmwarePackets
{

void makeFirmwareModeRequest (uint8_t* packet)
{
    std::fill (packet, packet + kLength, (uint8_t) 0);
    packet[1] = modeRequest;
    packet[3] = firmwareMode;
    packet[4] = 0xFF;
}

void makeEraseRequest (uint8_t* packet, uint16_t start, int blocks)
{
    std::fill (packet, packet + kLength, (uint8_t) 0);
    packet[1] = modeRequest;
    packet[3] = erase;
    packet[5] = (uint8_t) blocks;
    // The start address goes low byte first in bytes 7 and 8. blocks is sent as a single byte.
    packet[7] = (uint8_t) (start & 0xff);
    packet[8] = (uint8_t) (start >> 8);
}

void makeDataPacket (uint8_t* packet, const HexRecord& record, uint8_t counterA, uint8_t counterB)
{
    std::fill (packet, packet + kLength, (uint8_t) 0);
    // A record of 20 bytes gives count 16. Bytes 10 to 25 then hold the data, which leaves byte 26
    // free for the sum.
    const int count = std::min<int> ((int) record.data.size(), kMaxDataBytes);
    packet[1] = data;
    packet[2] = counterA;
    packet[3] = counterB;
    packet[5] = (uint8_t) count;
    packet[7] = (uint8_t) (record.address & 0xff);
    packet[8] = (uint8_t) (record.address >> 8);
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
    {
        packet[10 + i] = record.data[(size_t) i];
        // The sum wraps modulo 256: bytes 0xF0 and 0x20 give 0x10.
        sum = (uint8_t) (sum + record.data[(size_t) i]);
    }
    packet[26] = sum;
}

void makeEndPacket (uint8_t* packet)
{
    std::fill (packet, packet + kLength, (uint8_t) 0);
    packet[1] = end;
}

}
