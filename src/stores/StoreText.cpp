/*
 * Turns recall store bytes into text, tolerating stores that are not clean UTF-8. decodeXml
 * chooses the path: a UTF-16 mark goes to fromUtf16, a NUL rejects the bytes, a UTF-8 mark is
 * skipped, a declared single-byte encoding sends every byte through Windows-1252, and anything
 * else goes to decodeMixed. Every path builds a UTF-8 std::string by hand and converts it to the
 * framework's string in one call.
 */
#include "StoreText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Windows-1252 where it differs from ISO-8859-1: the bytes 0x80 to 0x9F.
constexpr char32_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// Declared encodings whose bytes are read as Windows-1252; ISO-8859-1 is taken as
// its superset, as Windows tools that declare it write the code page's characters.
const char* const singleByteNames[] = { "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1",
                                        "windows-1252", "cp1252" };

bool hasUtf16Bom (const uint8_t* bytes, size_t size)
{
    return size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
}

// The declared name is compared case-insensitively, so "ISO-8859-1" and "Latin1" both choose the
// single-byte path.
bool declaresSingleByteEncoding (const uint8_t* bytes, size_t size)
{
    const auto name = StoreText::declaredEncoding (bytes, size);
    for (const auto* known : singleByteNames)
        if (name.equalsIgnoreCase (known))
            return true;
    return false;
}

// Encodes one code point as one to four UTF-8 bytes; e.g. 0xE9, below 0x800, gives 0xC0|0x03 =
// 0xC3 and then 0x80|0x29 = 0xA9.
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out.push_back (static_cast<char> (c));
    }
    else if (c < 0x800)
    {
        out.push_back (static_cast<char> (0xc0 | (c >> 6)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
    }
    else if (c < 0x10000)
    {
        out.push_back (static_cast<char> (0xe0 | (c >> 12)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3f)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
    }
    else
    {
        out.push_back (static_cast<char> (0xf0 | (c >> 18)));
        out.push_back (static_cast<char> (0x80 | ((c >> 12) & 0x3f)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3f)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
    }
}

void appendWindows1252 (std::string& out, uint8_t b)
{
    // Only 0x80 to 0x9F go through the table; every other byte is its own code point, as in
    // ISO-8859-1.
    appendUtf8 (out, b >= 0x80 && b < 0xa0 ? windows1252High[b - 0x80] : static_cast<char32_t> (b));
}
}

bool StoreText::hasUtf8Bom (const uint8_t* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
}

size_t StoreText::utf8SequenceAt (const uint8_t* bytes, size_t size, size_t i)
{
    const uint8_t lead = bytes[i];
    size_t extra = 0;
    uint32_t lowest = 0;
    if (lead < 0x80)                return 1;
    else if ((lead & 0xe0) == 0xc0) { extra = 1; lowest = 0x80; }
    else if ((lead & 0xf0) == 0xe0) { extra = 2; lowest = 0x800; }
    else if ((lead & 0xf8) == 0xf0) { extra = 3; lowest = 0x10000; }
    else return 0;

    // size - i counts the bytes from i on, and the lead plus its continuation bytes must all fit;
    // a lead needing two more bytes with only itself and one byte left returns 0.
    if (size - i <= extra)
        return 0;

    // The mask keeps the lead's payload bits (0x1F, 0x0F, 0x07). For C3 A9: 0xC3 & 0x1F = 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9, which clears the 0x80 floor, so the length is 2.
    uint32_t code = lead & (0x3fu >> extra);
    for (size_t k = 1; k <= extra; ++k)
    {
        if ((bytes[i + k] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i + k] & 0x3fu);
    }
    // Overlong forms (C0 80 decodes to 0, below the 0x80 floor), values past U+10FFFF and
    // surrogates give 0, so decodeMixed then reads the lead byte as Windows-1252.
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return extra + 1;
}

juce::String StoreText::fromWindows1252 (const uint8_t* bytes, size_t size)
{
    std::string utf8;
    utf8.reserve (size + size / 2);
    for (size_t i = 0; i < size; ++i)
        appendWindows1252 (utf8, bytes[i]);
    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}

juce::String StoreText::fromUtf16 (const uint8_t* bytes, size_t size)
{
    // Expects the byte-order mark at bytes 0 and 1, as decodeXml ensures; a first byte of 0xFE
    // means big-endian.
    const bool bigEndian = bytes[0] == 0xfe;
    const auto unitAt = [&] (size_t i) -> char32_t
    {
        return bigEndian ? (char32_t) (bytes[i] << 8 | bytes[i + 1]) : (char32_t) (bytes[i + 1] << 8 | bytes[i]);
    };
    const auto isHigh = [] (char32_t u) { return u >= 0xd800 && u <= 0xdbff; };
    const auto isLow = [] (char32_t u) { return u >= 0xdc00 && u <= 0xdfff; };

    std::string utf8;
    utf8.reserve (size + size / 2);
    // A NUL ends the text, as it ends the framework's strings; an odd last byte is no unit.
    for (size_t i = 2; i + 1 < size && unitAt (i) != 0; i += 2)
    {
        auto c = unitAt (i);
        // A high surrogate combines only with a low one right after it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the second unit is skipped.
        if (isHigh (c) && i + 3 < size && isLow (unitAt (i + 2)))
        {
            c = 0x10000 + ((c - 0xd800) << 10) + (unitAt (i + 2) - 0xdc00);
            i += 2;
        }
        else if (isHigh (c) || isLow (c))
        {
            c = 0xfffd;
        }
        appendUtf8 (utf8, c);
    }
    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}

juce::String StoreText::declaredEncoding (const uint8_t* bytes, size_t size)
{
    // The declaration is short and comes first; a longer look is no declaration.
    const std::string head (reinterpret_cast<const char*> (bytes), std::min (size, static_cast<size_t> (256)));
    // The declaration must start at byte 0 with "<?xml" and close with "?>" within the first 256
    // bytes.
    const auto end = head.find ("?>");
    if (head.compare (0, 5, "<?xml") != 0 || end == std::string::npos)
        return {};

    const auto isSpace = [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // "encoding" must come before "?>", followed by optional whitespace, '=', whitespace and a
    // quote; the value runs to the next quote of the same kind, so encoding='cp1252' yields
    // cp1252.
    auto at = head.find ("encoding", 5);
    if (at == std::string::npos || at > end)
        return {};
    at += 8;
    while (at < end && isSpace (head[at])) ++at;
    if (at >= end || head[at++] != '=')
        return {};
    while (at < end && isSpace (head[at])) ++at;
    if (at >= end || (head[at] != '"' && head[at] != '\''))
        return {};

    const auto close = head.find (head[at], at + 1);
    if (close == std::string::npos || close > end)
        return {};
    const auto name = head.substr (at + 1, close - at - 1);
    for (const char c : name)
        if (static_cast<unsigned char> (c) >= 0x80)
            return {};   // no encoding has such a name
    return juce::String (name);
}

bool StoreText::decodeXml (const uint8_t* bytes, size_t size, juce::String& text)
{
    // UTF-16 is tested before the NUL check, since each of its ASCII characters carries a zero
    // byte.
    if (hasUtf16Bom (bytes, size))
    {
        text = fromUtf16 (bytes, size);
        return true;
    }

    // No text file holds a NUL, and the framework's conversions would stop at one.
    if (size > 0 && std::memchr (bytes, 0, size) != nullptr)
        return false;

    // Once a UTF-8 mark is skipped the declaration is not consulted, so a marked file that
    // declares ISO-8859-1 is still read as mixed UTF-8.
    if (hasUtf8Bom (bytes, size))
    {
        bytes += 3;
        size -= 3;
    }
    else if (declaresSingleByteEncoding (bytes, size))
    {
        text = fromWindows1252 (bytes, size);
        return true;
    }
    text = decodeMixed (bytes, size);
    return true;
}

juce::String StoreText::decodeMixed (const uint8_t* bytes, size_t size)
{
    std::string utf8;
    utf8.reserve (size + size / 2);
    for (size_t i = 0; i < size;)
    {
        // Each step takes a whole valid UTF-8 sequence, copied as is, or one byte mapped through
        // Windows-1252; e.g. a lone 0xFC starts no valid sequence and becomes U+00FC.
        const auto length = utf8SequenceAt (bytes, size, i);
        if (length > 0)
        {
            utf8.append (reinterpret_cast<const char*> (bytes + i), length);
            i += length;
        }
        else
        {
            appendWindows1252 (utf8, bytes[i++]);
        }
    }
    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}
