/*
 * Exercises the helpers Outboard gives its units: checkPot's clamping and smoothing of pot
 * readings, and the conversion of text tokens and XML attributes into pot bytes, flags and bytes.
 * WindowProbe fills the virtual interface with do-nothing overrides so these helpers can be called
 * on a real object.
 */
#include "Outboard.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

namespace
{
// The smallest concrete unit: exposes the shared pot window for testing.
struct WindowProbe : Outboard
{
    bool readXml (const juce::XmlElement&) override { return true; }
    bool importTxtLine (juce::String) override { return false; }
    void writeXml (juce::XmlElement&) const override {}
    bool parseHid (const uint8_t*) override { return true; }
    bool packetSane (const uint8_t*) const override { return true; }

    // The window is 22..236: a reading outside it is stored as the nearer bound and the call
    // returns false.
    bool feed (uint8_t& pot, uint8_t reading) const { return checkPot (pot, reading, 22, 236); }
};

struct PotCase { bool smoothing; uint8_t old; uint8_t reading; uint8_t stored; bool inRange; };

TEST (PotWindow, ClampsAndSmooths)
{
    // The smoothed cases fit (old + 5 × reading) / 6, truncated: (100 + 800) / 6 = 150, and 255 is
    // clamped to 236 first, giving 1180 / 6 = 196. The return value judges the reading, not the
    // stored result.
    const PotCase cases[] = {
        { false, 0,   21,  22,  false },
        { false, 0,   237, 236, false },
        { false, 9,   22,  22,  true },
        { false, 9,   236, 236, true },
        { true,  100, 160, 150, true },
        { true,  0,   22,  18,  true },   // smoothed value may sit below the window
        { true,  0,   255, 196, false },  // clamped first, then smoothed
    };
    for (const auto& c : cases)
    {
        // A fresh probe per case keeps one case's m_Smoothing from reaching the next.
        WindowProbe probe;
        probe.m_Smoothing = c.smoothing;
        uint8_t pot = c.old;
        EXPECT_EQ (probe.feed (pot, c.reading), c.inRange) << int (c.reading);
        EXPECT_EQ (pot, c.stored) << int (c.reading);
    }
}

TEST (TextTokens, PotIsHighByteOfReading)
{
    // -1 gives 255 because its 16-bit form is 0xffff. Leading spaces are skipped and parsing stops
    // at the first non-digit, so "  512x" reads as 512.
    const std::pair<const char*, int> cases[] = {
        { "65535", 255 }, { "256", 1 }, { "255", 0 }, { "-1", 255 },
        { "  512x", 2 }, { "", 0 }, { "abc", 0 },
        { "99999999999999999999999999", 255 },   // saturates, no overflow
        { "-99999999999999999999999999", 0 },
    };
    WindowProbe probe;
    for (const auto& [token, expected] : cases)
        EXPECT_EQ (probe.potFromTxt (token), expected) << token;
}

TEST (TextTokens, BoolOnlyForExactOne)
{
    WindowProbe probe;
    EXPECT_TRUE (probe.boolFromTxt ("1"));
    for (const char* token : { "0", "01", "1 ", "", " 1", "true" })
        EXPECT_FALSE (probe.boolFromTxt (token)) << '"' << token << '"';
}

TEST (TextNumbers, AttributeBytesTruncateAndNeverOverflow)
{
    juce::XmlElement e ("X");
    e.setAttribute ("a", "300");
    e.setAttribute ("b", " -1");
    e.setAttribute ("c", "123456789012345678901234567890");
    e.setAttribute ("d", "7up");
    // 300 keeps its low byte, 300 − 256 = 44, while a value too large for any integer saturates to
    // 255 instead of wrapping.
    EXPECT_EQ (TextNumbers::byteAttribute (e, "a"), 44);
    EXPECT_EQ (TextNumbers::byteAttribute (e, "b"), 255);
    EXPECT_EQ (TextNumbers::byteAttribute (e, "c"), 255);
    EXPECT_EQ (TextNumbers::byteAttribute (e, "d"), 7);
    EXPECT_EQ (TextNumbers::byteAttribute (e, "missing"), 0);
}
}
