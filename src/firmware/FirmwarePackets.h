#pragma once

#include "HexRecord.h"

#include <cstdint>

/** The 27-byte firmware packets written to a unit as one output report (byte 0
    the report id 0, byte 1 the command). HexFile::eraseRequests gives the
    erase requests an image needs. */
namespace FirmwarePackets
{
    constexpr int kLength = 27;
    constexpr int kAnswerLength = 5;
    constexpr int kMaxDataBytes = 16;

    enum Command : uint8_t { modeRequest = 0x0B, data = 0x0C, end = 0x0E };
    enum ModeRequest : uint8_t { firmwareMode = 0x00, erase = 0x80 };

    /** Command 11, sub-code 0: the unit restarts in its firmware-update mode. */
    void makeFirmwareModeRequest (uint8_t* packet);

    /** Command 11, sub-code 0x80: the unit erases blocks (1-255) of 64 bytes from start. */
    void makeEraseRequest (uint8_t* packet, uint16_t start, int blocks);

    /** Command 12: counters, count, address (low byte first), at most 16 data
        bytes from byte 10 and their sum in byte 26. A record of more bytes
        sends its first 16 only; the file splits longer records beforehand. */
    void makeDataPacket (uint8_t* packet, const HexRecord& record, uint8_t counterA, uint8_t counterB);

    /** Command 14: the upload is complete. */
    void makeEndPacket (uint8_t* packet);
}
