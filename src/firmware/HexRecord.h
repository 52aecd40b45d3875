#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

/** One line of an Intel HEX file: ':', byte count, 16-bit address, record type,
    the data bytes and a checksum, each byte as two hexadecimal digits.

    Parsing never fails: every field that is present is read, and what is wrong
    with the line as a record is kept in problem, so that a file can be refused
    with the line's own reason. */
struct HexRecord
{
    enum Type : uint8_t
    {
        typeData = 0,
        typeEndOfFile = 1,
        typeExtendedSegmentAddress = 2,
        typeStartSegmentAddress = 3,
        typeExtendedLinearAddress = 4,
        typeStartLinearAddress = 5
    };

    HexRecord() = default;
    explicit HexRecord (const std::string& text);

    /** A data record of the given bytes (at most 255), with its checksum; line
        keeps the text it came from. */
    static HexRecord dataRecord (uint16_t address, const uint8_t* bytes, int count, const std::string& sourceLine);

    /** The big-endian value of a record's data bytes (the base of an address record). */
    uint32_t value() const;

    bool isSound() const noexcept { return problem.isEmpty(); }

    std::string line;             // the whole line as read
    std::string checksumText;     // the checksum byte's two characters
    std::vector<uint8_t> data;    // the data bytes present on the line
    uint16_t address = 0;
    uint8_t count = 0;            // declared number of data bytes
    uint8_t type = 0;
    uint8_t checksum = 0;
    int32_t length = 0;           // data bytes actually parsed
    juce::String problem;         // why the line is not a sound record; empty when it is
};
