#include "ControlReferences.h"

namespace
{
constexpr long long standInBase = 0xFDD0;
constexpr long long lastStandIn = 0xFDEF;

bool isControlCharacter (long long c) { return c > 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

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

/** A stand-in in UTF-8 is EF B7 90 to EF B7 AF: the third byte gives its number. */
int standInAt (const std::string& s, size_t i)
{
    if (i + 2 >= s.size() || (uint8_t) s[i] != 0xEF || (uint8_t) s[i + 1] != 0xB7)
        return -1;
    const auto third = (uint8_t) s[i + 2];
    return third >= 0x90 && third <= 0xAF ? third - 0x90 : -1;
}
}

long long ControlReferences::referenceAt (const std::string& text, size_t i, size_t& end)
{
    if (text.compare (i, 2, "&#") != 0)
        return -1;
    const bool hex = i + 2 < text.size() && text[i + 2] == 'x';
    long long code = 0;
    size_t k = i + (hex ? 3 : 2);
    for (; k < text.size() && text[k] != ';' && code <= 0x10FFFF; ++k)
    {
        const int digit = digitValue (text[k], hex);
        if (digit < 0)
            return -1;
        code = code * (hex ? 16 : 10) + digit;
    }
    if (k >= text.size() || text[k] != ';' || k == i + (hex ? 3 : 2))
        return -1;
    end = k + 1;
    return code;
}

bool ControlReferences::holdsStandIn (const std::string& s)
{
    for (size_t i = s.find ('\xEF'); i != std::string::npos; i = s.find ('\xEF', i + 1))
        if (standInAt (s, i) >= 0)
            return true;
    for (size_t i = s.find ("&#"); i != std::string::npos; i = s.find ("&#", i + 1))
    {
        size_t end = 0;
        const auto code = referenceAt (s, i, end);
        if (code >= standInBase && code <= lastStandIn)
            return true;
    }
    return false;
}

bool ControlReferences::toStandIns (std::string& s)
{
    if (holdsStandIn (s))
        return false;

    std::string out;
    out.reserve (s.size());
    size_t copied = 0;
    bool replaced = false;
    for (size_t i = s.find ("&#"); i != std::string::npos; i = s.find ("&#", i + 1))
    {
        size_t end = 0;
        const auto code = referenceAt (s, i, end);
        if (! isControlCharacter (code))
            continue;
        out.append (s, copied, i - copied);
        out += "&#" + std::to_string (standInBase + code) + ";";
        copied = end;
        replaced = true;
    }
    if (! replaced)
        return false;
    out.append (s, copied, std::string::npos);
    s.swap (out);
    return true;
}

void ControlReferences::restore (std::string& s)
{
    size_t kept = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const int number = standInAt (s, i);
        if (number > 0)
        {
            s[kept++] = (char) number;
            i += 2;
        }
        else
        {
            s[kept++] = s[i];
        }
    }
    s.resize (kept);
}
