#include "Outboard.h"
#include "TextNumbers.h"

namespace
{
/** The text as XML can hold it. */
juce::String xmlText (const std::string& text)
{
    // Old text stores and hand-edited XML can leave control characters in a name.
    // They are invisible there, and written as references no XML parser accepts
    // they would make the program's own store unreadable, so they are left out.
    const auto isXmlChar = [] (juce::juce_wchar c)
    {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xd7ff)
               || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    };
    const auto all = juce::String::fromUTF8 (text.c_str());
    bool allKept = true;
    for (auto p = all.getCharPointer(); allKept && ! p.isEmpty();)
        allKept = isXmlChar (p.getAndAdvance());
    if (allKept)
        return all;

    std::vector<juce::juce_wchar> kept;
    for (auto p = all.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); isXmlChar (c))
            kept.push_back (c);
    kept.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (kept.data()));
}
}

uint8_t Outboard::potFromTxt (const std::string& token) const
{
    const auto reading = static_cast<uint64_t> (TextNumbers::parseLong (token));
    return static_cast<uint8_t> ((reading >> 8) & 0xff);
}

bool Outboard::boolFromTxt (const std::string& token) const
{
    return token == "1";
}

bool Outboard::checkPot (uint8_t& pot, uint8_t reading, uint8_t low, uint8_t high) const
{
    const bool inRange = reading >= low && reading <= high;
    const int v = reading < low ? low : (reading > high ? high : reading);
    pot = static_cast<uint8_t> (m_Smoothing ? (5 * v + pot) / 6 : v);
    return inRange;
}

bool Outboard::hasTag (const juce::XmlElement& element, const char* tag)
{
    // XmlElement::hasTagName also ignores case but asserts on a mismatch.
    return element.getTagName().equalsIgnoreCase (tag);
}

std::string Outboard::textAttribute (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name).toStdString();
}

void Outboard::setTextAttribute (juce::XmlElement& element, const char* name, const std::string& text)
{
    element.setAttribute (name, xmlText (text));
}

int32_t Outboard::masterAttribute (const juce::XmlElement& element)
{
    return element.getStringAttribute ("Master") == "1" ? 1 : 0;
}

std::vector<std::string> Outboard::splitTokens (const juce::String& line, bool keepTail, size_t maxTokens)
{
    const std::string text = line.toStdString();
    std::vector<std::string> tokens;
    size_t start = 0;
    for (size_t comma = text.find (','); comma != std::string::npos && tokens.size() < maxTokens;
         comma = text.find (',', start))
    {
        tokens.push_back (text.substr (start, comma - start));
        start = comma + 1;
    }
    if (keepTail && start < text.size() && tokens.size() < maxTokens)
        tokens.push_back (text.substr (start));
    return tokens;
}
