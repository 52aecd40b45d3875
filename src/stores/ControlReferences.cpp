#include "ControlReferences.h"

#include <algorithm>

namespace
{
constexpr long long standInBase = 0xFDD0;
constexpr long long lastStandIn = 0xFDEF;
constexpr long long beyondUnicode = 0x110000;   // what any reference past U+10FFFF counts as

/** The characters a reference may name that XML cannot hold, each with a slot of
    its own: the control characters but tab and the line ends, then U+FFFE and U+FFFF.
    -1 for any other. */
constexpr int numUnheld = 0x20 + 2;
int unheldSlot (long long c)
{
    if (c > 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
        return (int) c;
    if (c == 0xFFFE || c == 0xFFFF)
        return 0x20 + (int) (c - 0xFFFE);
    return -1;
}

int digitValue (char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHighSurrogate (long long c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate (long long c)  { return c >= 0xDC00 && c <= 0xDFFF; }

/** A stand-in in UTF-8 is EF B7 90 to EF B7 AF: the third byte gives its number. */
int standInAt (const std::string& s, size_t i)
{
    if (i + 2 >= s.size() || (uint8_t) s[i] != 0xEF || (uint8_t) s[i + 1] != 0xB7)
        return -1;
    const auto third = (uint8_t) s[i + 2];
    return third >= 0x90 && third <= 0xAF ? third - 0x90 : -1;
}

/** Writes a character a stand-in is read as (one byte, or three for U+FFFE and
    U+FFFF) at s[at]; the index past it. */
size_t putUtf8 (std::string& s, size_t at, char32_t c)
{
    if (c < 0x80)
    {
        s[at] = (char) c;
        return at + 1;
    }
    s[at] = (char) (0xE0 | (c >> 12));
    s[at + 1] = (char) (0x80 | ((c >> 6) & 0x3F));
    s[at + 2] = (char) (0x80 | (c & 0x3F));
    return at + 3;
}
}

long long ControlReferences::referenceAt (const std::string& text, size_t i, size_t& end)
{
    if (text.compare (i, 2, "&#") != 0)
        return -1;
    const bool hex = i + 2 < text.size() && text[i + 2] == 'x';
    long long code = 0;
    size_t k = i + (hex ? 3 : 2);
    for (; k < text.size() && text[k] != ';'; ++k)
    {
        const int digit = digitValue (text[k], hex);
        if (digit < 0)
            return -1;
        code = std::min (code * (hex ? 16 : 10) + digit, beyondUnicode);   // however many digits follow
    }
    if (k >= text.size() || text[k] != ';' || k == i + (hex ? 3 : 2))
        return -1;
    end = k + 1;
    return code;
}

bool ControlReferences::chooseStandIns (const std::string& s)
{
    // What the file holds of the block, as characters or as references, is read as it stands.
    std::array<bool, numStandIns> held {};
    for (size_t i = s.find ('\xEF'); i != std::string::npos; i = s.find ('\xEF', i + 1))
        if (const int number = standInAt (s, i); number >= 0)
            held[(size_t) number] = true;

    std::array<char32_t, numUnheld> referred {};
    for (size_t i = s.find ("&#"); i != std::string::npos; i = s.find ("&#", i + 1))
    {
        size_t end = 0;
        const auto code = referenceAt (s, i, end);
        if (code >= standInBase && code <= lastStandIn)
            held[(size_t) (code - standInBase)] = true;
        else if (const int slot = unheldSlot (code); slot >= 0)
            referred[(size_t) slot] = (char32_t) code;
    }

    m_StandsFor = {};
    size_t free = 0;
    for (const char32_t c : referred)
    {
        if (c == 0)
            continue;
        while (free < held.size() && held[free])
            ++free;
        if (free == held.size())
            return false;
        m_StandsFor[free++] = c;
    }
    return true;
}

long long ControlReferences::characterOfSurrogates (const std::string& text, long long code, size_t& end)
{
    // The framework read UTF-16 a unit at a time and wrote each half of a pair as a
    // reference of its own, one straight after the other.
    size_t lowEnd = 0;
    const auto low = isHighSurrogate (code) ? referenceAt (text, end, lowEnd) : -1;
    if (! isLowSurrogate (low))
        return 0xFFFD;
    end = lowEnd;
    return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
}

bool ControlReferences::toStandIns (std::string& s)
{
    if (! chooseStandIns (s))
        return false;
    std::array<int, numUnheld> standInOf {};
    for (size_t number = 0; number < m_StandsFor.size(); ++number)
        if (m_StandsFor[number] != 0)
            standInOf[(size_t) unheldSlot (m_StandsFor[number])] = (int) number;

    std::string out;
    out.reserve (s.size());
    size_t copied = 0;
    bool replaced = false;
    for (size_t i = s.find ("&#"); i != std::string::npos; i = s.find ("&#", i))
    {
        size_t end = 0;
        const auto code = referenceAt (s, i, end);
        long long replacement = -1;
        if (const int slot = unheldSlot (code); slot >= 0)
            replacement = standInBase + standInOf[(size_t) slot];
        else if (isHighSurrogate (code) || isLowSurrogate (code))
            replacement = characterOfSurrogates (s, code, end);
        else if (code == beyondUnicode)
            replacement = 0xFFFD;

        if (replacement < 0)
        {
            ++i;
            continue;
        }
        out.append (s, copied, i - copied);
        out += "&#" + std::to_string (replacement) + ";";
        i = copied = end;
        replaced = true;
    }
    if (! replaced)
        return false;
    out.append (s, copied, std::string::npos);
    s.swap (out);
    return true;
}

void ControlReferences::restore (std::string& s) const
{
    // A character is never longer than its stand-in, so the text shrinks in place.
    size_t kept = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const int number = standInAt (s, i);
        const char32_t c = number >= 0 ? m_StandsFor[(size_t) number] : 0;
        if (c != 0)
        {
            kept = putUtf8 (s, kept, c);
            i += 2;
        }
        else
        {
            s[kept++] = s[i];
        }
    }
    s.resize (kept);
}
