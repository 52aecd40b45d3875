#include "StoreText.h"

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

bool declaresSingleByteEncoding (const uint8_t* bytes, size_t size)
{
    const auto name = StoreText::declaredEncoding (bytes, size);
    for (const auto* known : singleByteNames)
        if (name.equalsIgnoreCase (known))
            return true;
    return false;
}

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
    else
    {
        out.push_back (static_cast<char> (0xe0 | (c >> 12)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3f)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
    }
}
}

bool StoreText::hasUtf8Bom (const uint8_t* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
}

bool StoreText::isValidUtf8 (const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const uint8_t lead = bytes[i];
        size_t extra = 0;
        uint32_t lowest = 0;
        if (lead < 0x80)      { ++i; continue; }
        else if ((lead & 0xe0) == 0xc0) { extra = 1; lowest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; lowest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; lowest = 0x10000; }
        else return false;

        if (size - i <= extra)
            return false;

        uint32_t code = lead & (0x3fu >> extra);
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

juce::String StoreText::fromWindows1252 (const uint8_t* bytes, size_t size)
{
    std::string utf8;
    utf8.reserve (size + size / 2);
    for (size_t i = 0; i < size; ++i)
    {
        const uint8_t b = bytes[i];
        appendUtf8 (utf8, b >= 0x80 && b < 0xa0 ? windows1252High[b - 0x80] : static_cast<char32_t> (b));
    }
    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}

juce::String StoreText::declaredEncoding (const uint8_t* bytes, size_t size)
{
    // The declaration is short and comes first; a longer look is no declaration.
    const std::string head (reinterpret_cast<const char*> (bytes), std::min (size, static_cast<size_t> (256)));
    const auto end = head.find ("?>");
    if (head.compare (0, 5, "<?xml") != 0 || end == std::string::npos)
        return {};

    const auto declaration = juce::String (head.substr (0, end));
    const auto afterName = declaration.fromFirstOccurrenceOf ("encoding", false, false).trimStart();
    if (! afterName.startsWithChar ('='))
        return {};
    const auto value = afterName.substring (1).trimStart();
    if (value.isEmpty() || (value[0] != '"' && value[0] != '\''))
        return {};
    return value.substring (1).upToFirstOccurrenceOf (juce::String::charToString (value[0]), false, false);
}

bool StoreText::decodeXml (const uint8_t* bytes, size_t size, juce::String& text)
{
    if (hasUtf16Bom (bytes, size))
    {
        text = juce::String::createStringFromData (bytes, static_cast<int> (size));
        return true;
    }

    // No text file holds a NUL, and the framework's conversions would stop at one.
    if (std::memchr (bytes, 0, size) != nullptr)
        return false;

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
    text = decodeLine (bytes, size);
    return true;
}

juce::String StoreText::decodeLine (const uint8_t* bytes, size_t size)
{
    if (isValidUtf8 (bytes, size))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (size));
    return fromWindows1252 (bytes, size);
}
