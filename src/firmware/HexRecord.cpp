/*
 * Parses one Intel HEX line into a HexRecord. The checks run in order: the leading colon, every
 * other character a hex digit, the minimum length, the declared length, the type's byte count and
 * the checksum. Only the first failure is kept as problem. Fields are read before the length
 * checks, so a refused line still shows what it declared. dataRecord builds a record straight from
 * bytes, with its checksum.
 */
#include "HexRecord.h"

namespace
{
int hexDigit (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/** The byte at character position pos; -1 when the line ends first or a digit is not hexadecimal. */
int byteAt (const std::string& text, size_t pos)
{
    // Both digits must lie before the end: in a 3-character text, pos 2 gives -1.
    if (pos + 1 >= text.size())
        return -1;
    const int hi = hexDigit (text[pos]), lo = hexDigit (text[pos + 1]);
    // "3F" gives 3 × 16 + 15 = 63.
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

juce::String hex2 (int value) { return juce::String::toHexString (value).paddedLeft ('0', 2).toUpperCase(); }

/** Bytes each record type must carry; -1 for any number. */
int requiredCount (uint8_t type)
{
    // -2 marks an unknown type, kept apart from -1 so that data's any-count case is not taken for
    // an error.
    switch (type)
    {
        case HexRecord::typeData:                   return -1;
        case HexRecord::typeEndOfFile:              return 0;
        case HexRecord::typeExtendedSegmentAddress:
        case HexRecord::typeExtendedLinearAddress:  return 2;
        case HexRecord::typeStartSegmentAddress:
        case HexRecord::typeStartLinearAddress:     return 4;
        default:                                return -2;
    }
}
}

HexRecord::HexRecord (const std::string& text)
    : line (text)
{
    if (text.empty() || text[0] != ':')
    {
        problem = "the line does not start with ':'";
        return;
    }
    // Digits are checked before the length, so ":1G" is refused for its character 3 and not as
    // truncated.
    for (size_t i = 1; i < text.size(); ++i)
    {
        if (hexDigit (text[i]) < 0)
        {
            problem = "character " + juce::String ((int) i + 1) + " is not a hexadecimal digit";
            return;
        }
    }
    if (text.size() < 11)
    {
        problem = "the record is truncated (" + juce::String ((int) text.size()) + " characters, a record needs at least 11)";
        return;
    }

    // Every digit has been checked and the line holds at least 11 characters, so none of these
    // three reads gives -1.
    count = (uint8_t) byteAt (text, 1);
    address = (uint16_t) (byteAt (text, 3) << 8 | byteAt (text, 5));
    type = (uint8_t) byteAt (text, 7);

    // Data bytes as far as the line holds them; the last two characters are the checksum.
    const size_t dataEnd = text.size() - 2;
    // Reading stops at the declared count or at the checksum's two characters, whichever comes
    // first. On a truncated line, data.size() can therefore fall short of count.
    for (size_t pos = 9; pos + 1 < dataEnd && (int) data.size() < count; pos += 2)
        data.push_back ((uint8_t) byteAt (text, pos));
    length = (int32_t) data.size();
    checksumText = text.substr (dataEnd);
    checksum = (uint8_t) byteAt (text, dataEnd);

    // The colon, count, address, type and checksum take 11 characters, so count 16 needs 43.
    const size_t expected = 11 + 2 * (size_t) count;
    if (text.size() < expected)
    {
        problem = "the record is truncated: it declares " + juce::String (count) + " data bytes but holds "
                  + juce::String ((int) (text.size() - 11) / 2);
        return;
    }
    if (text.size() > expected)
    {
        problem = "the record is longer than its declared " + juce::String (count) + " data bytes";
        return;
    }

    const int required = requiredCount (type);
    if (required == -2)
    {
        problem = "record type " + hex2 (type) + " is not data, end of file, extended address or start address";
        return;
    }
    if (required >= 0 && count != required)
    {
        problem = "a record of type " + hex2 (type) + " must hold " + juce::String (required) + " bytes, not "
                  + juce::String (count);
        return;
    }

    // The checksum is the two's complement of the byte sum: a sum of 0x1F2 needs 0x100 − 0xF2 =
    // 0x0E.
    int sum = count + (address >> 8) + (address & 0xff) + type;
    for (auto b : data)
        sum += b;
    // The final & 0xff makes a sum whose low byte is 0 need 0, not 0x100.
    const int needed = (0x100 - (sum & 0xff)) & 0xff;
    if (needed != checksum)
        problem = "checksum " + hex2 (checksum) + " does not match the record (it should be " + hex2 (needed) + ")";
}

HexRecord HexRecord::dataRecord (uint16_t address, const uint8_t* bytes, int count, const std::string& sourceLine)
{
    HexRecord r;
    r.line = sourceLine;
    r.address = address;
    r.type = typeData;
    r.count = (uint8_t) count;
    r.length = count;
    r.data.assign (bytes, bytes + count);

    // The type is 0 here, so it adds nothing to the sum.
    int sum = count + (address >> 8) + (address & 0xff);
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    r.checksum = (uint8_t) ((0x100 - (sum & 0xff)) & 0xff);
    r.checksumText = hex2 (r.checksum).toStdString();
    return r;
}

uint32_t HexRecord::value() const
{
    uint32_t v = 0;
    // The data bytes 0x12, 0x34 give 0x1234.
    for (auto b : data)
        v = v << 8 | b;
    return v;
}
