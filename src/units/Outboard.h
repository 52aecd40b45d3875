#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

/** Size of the data block a reader hands to a decoder. A Tumo block uses all
    120 bytes (two reports); the other models use the first 60. */
constexpr int kDataBlockSize = 120;

/** Panel state of one hardware unit: name, model word, role, pots and switches.

    A connected unit has a live object (decoded from the unit's data block) and
    may have a stored object (read from a recall store). Message thread only.
*/
class Outboard
{
public:
    Outboard() = default;
    virtual ~Outboard() = default;

    /** Fills the object from a "VorlSnapshot" element; the last child with the
        model's tag wins. */
    virtual bool readXml (const juce::XmlElement& snapshot) = 0;

    /** Decodes one line of the old text store; false when the line is not this model's. */
    virtual bool importTxtLine (juce::String line) = 0;

    /** Sets the model's attributes, in their fixed order, on the unit element. */
    virtual void writeXml (juce::XmlElement& element) const = 0;

    /** Decodes a data block of kDataBlockSize bytes; false when a pot reading had to be clamped. */
    virtual bool parseHid (const uint8_t* block) = 0;

    /** Plausibility test of a data block. */
    virtual bool packetSane (const uint8_t* block) const = 0;

    /** High byte of the 16-bit pot reading a text token holds. */
    virtual uint8_t potFromTxt (const std::string& token) const;

    /** True only for the token "1". */
    virtual bool boolFromTxt (const std::string& token) const;

    void setModel (std::string text) { m_Model = std::move (text); }
    void setName (std::string text)  { m_Name = std::move (text); }

    int32_t m_Master = 0;
    std::string m_Name;
    std::string m_Model;
    int32_t m_FirstDataByte = 0;
    int32_t m_StatusNibble = 0;

    bool m_Smoothing = false;

protected:
    /** Keeps a reading inside [low, high] and smooths it into pot when smoothing is on.
        Returns false when the reading was outside the window. */
    bool checkPot (uint8_t& pot, uint8_t reading, uint8_t low, uint8_t high) const;

    /** Tag test that ignores letter case, as stores written by hand rely on. */
    static bool hasTag (const juce::XmlElement& element, const char* tag);

    static std::string textAttribute (const juce::XmlElement& element, const char* name);
    static void setTextAttribute (juce::XmlElement& element, const char* name, const std::string& text);

    /** The role attribute: primary only for exactly "1", as old stores were written. */
    static int32_t masterAttribute (const juce::XmlElement& element);

    /** Splits an old text-store line at commas, into at most maxTokens tokens.
        Every token is comma-terminated; the text after the last comma counts as
        a token only when keepTail is set. A model asks for the tokens it needs:
        a line of a million commas would otherwise become a million strings, for
        each model that tries it. */
    static std::vector<std::string> splitTokens (const juce::String& line, bool keepTail, size_t maxTokens);

    static uint8_t bitOf (uint8_t byte, int bit) { return static_cast<uint8_t> ((byte >> bit) & 1); }
    static uint8_t flagBit (uint8_t flag, int bit) { return static_cast<uint8_t> (flag != 0 ? 1u << bit : 0u); }
};
