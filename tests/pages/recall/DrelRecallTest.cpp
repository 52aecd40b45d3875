/*
 * Tests the Drel recall support, which covers a 26-pot table fed to a RecallEngine, the per-pot
 * match rule and the switch indicator display. The fixture fills a store with distinct values and
 * encodes a live unit into a raw data block with chosen offsets. It decodes that block with
 * parseHid and runs one engine update the way the page does, and the engine then names the first
 * pot, in index order, that is more than one step off. The switch tests call
 * DrelRecall::switchDisplay directly with a store, a live unit and the recall flags, then check
 * which indicators stay visible and whose values they show.
 */
#include "DrelRecall.h"
#include "RecallEngine.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using Block = std::array<uint8_t, kDataBlockSize>;

// Stored value for pot i starts at 60 for pot 0 and rises by 5, so pot 25 stores 185, and each
// offset used below still fits in a byte (185 + 2 = 187).
uint8_t storedPot (int i) { return uint8_t (60 + 5 * i); }

/** A store with every pot at its own value and a live Drel decoded from a data
    block, run through the engine the way the page does it. */
class DrelRecallTest : public ::testing::Test
{
protected:
    // store is filled once in SetUp, while live is only ever set by decoding a block in
    // firstMismatch.
    CDrel store, live;
    RecallEngine engine { DrelRecall::table() };

    void SetUp() override
    {
        // Every pot gets a different stored value, so a mismatch can only come from the offsets a
        // case passes in.
        for (int i = 0; i < CDrel::kNumPots; ++i)
            store.m_Pots[i] = storedPot (i);
    }

    /** A fresh recall and one update with the unit at the store plus the offsets. */
    int firstMismatch (const std::map<int, int>& offsets)
    {
        // The block starts zeroed, so the only nonzero bytes are the pot readings written below.
        Block block {};
        for (int i = 0; i < CDrel::kNumPots; ++i)
        {
            const auto it = offsets.find (i);
            // Pot i is read from byte 6 + 2 * i. For example, offsets { 25, 2 } put 187 at byte 56
            // against a stored 185.
            block[size_t (6 + 2 * i)] = uint8_t (storedPot (i) + (it != offsets.end() ? it->second : 0));
        }
        // Each call binds and starts a fresh recall, so no case inherits the current pot of the
        // one before.
        engine.bind (true);
        engine.start();
        // The smoothing flag is taken from the engine after start, the order the page uses, so
        // this decode follows what a fresh recall asks for.
        live.m_Smoothing = ! engine.wantsUnsmoothedDecode();
        live.parseHid (block.data());
        // pots() flattens each unit into the array form that update takes, with stored and live
        // indexed alike.
        const auto s = DrelRecall::pots (store);
        const auto l = DrelRecall::pots (live);
        // The last argument true reports the switches as matching; with false the engine shows
        // SWITCHES CHANGED instead of UNIT RESET, as the Pelm test checks.
        engine.update (s.data(), l.data(), true, true);
        // -1 means every pot matched.
        return engine.currentPot();
    }
};

TEST_F (DrelRecallTest, TheFirstMismatchInIndexOrderWithinOneStep)
{
    // Each case gives offsets from the store plus the expected current pot and legend. A step of
    // one either way is a match, so { 1, 1 } in the last case is passed over and pot 2 is
    // reported.
    struct Case { std::map<int, int> offsets; int current; const char* legend; };
    const Case cases[] = {
        { {},                                 -1, "UNIT RESET" },
        { { { 0, 1 }, { 12, -1 }, { 25, 1 } }, -1, "UNIT RESET" },        // one step either way matches
        { { { 25, 2 } },                      25, "CH2 HI GAIN" },
        { { { 4, -2 } },                       4, "CH1 LF GAIN" },
        { { { 13, 9 }, { 12, 2 } },           12, "CH1 HI GAIN" },        // channel 1 before channel 2
        { { { 15, 3 }, { 14, 3 } },           14, "CH2 HI PASS" },        // high pass before low pass
        { { { 2, 3 }, { 1, 1 } },              2, "CH1 LO PASS" },
        { { { 22, -5 }, { 24, 5 } },          22, "CH2 HI Mid Hz" },
    };
    // firstMismatch restarts the engine for each case, and the legend is read from the same update
    // as the current pot.
    for (const auto& c : cases)
    {
        EXPECT_EQ (firstMismatch (c.offsets), c.current) << c.legend;
        EXPECT_EQ (engine.legendText(), c.legend);
    }
}

TEST (DrelRecallTable, OneStepWithoutWrapAround)
{
    const auto& t = DrelRecall::table();
    struct Case { uint8_t stored, live; bool match; };
    // A match means a difference of at most one with no wrap, so 0 against 255 fails even though
    // the two are neighbours modulo 256.
    const Case cases[] = { { 100, 100, true }, { 100, 101, true }, { 100, 99, true }, { 100, 102, false },
                           { 100, 98, false }, { 0, 255, false }, { 255, 0, false }, { 0, 1, true } };
    // Pots from both ends and the middle of the table follow the same rule.
    for (int pot : { 0, 14, 25 })
        for (const auto& c : cases)
            EXPECT_EQ (t.matches (pot, c.stored, c.live), c.match) << pot << ": " << int (c.stored) << " vs " << int (c.live);
}

TEST (DrelRecallTable, LegendsKindsAndOneSweepForEveryPot)
{
    const auto& t = DrelRecall::table();
    // Two channels of 13 pots laid out the same way.
    ASSERT_EQ (t.size(), 26);
    const char* legends[] = {
        "CH1 INPUT TRIM", "CH1 HI PASS", "CH1 LO PASS", "CH1 LF HZ", "CH1 LF GAIN", "CH1 LO MID HZ", "CH1 LO MID GAIN",
        "CH1 LO MID Q", "CH1 HI MID Q", "CH1 HI MID HZ", "CH1 HI MID GAIN", "CH1 HI KHZ", "CH1 HI GAIN",
        "CH2 INPUT TRIM", "CH2 HI PASS", "CH2 LO PASS", "CH2 LF HZ", "CH2 LF GAIN", "CH2 LO MID HZ", "CH2 LO MID GAIN",
        "CH2 LO MID Q", "CH2 HI MID Q", "CH2 HI Mid Hz", "CH2 HI MID GAIN", "CH2 HI KHZ", "CH2 HI GAIN" };
    // Red 3, grey 4, blue 2, the same in both channels.
    const int kinds[] = { 3, 2, 2, 2, 3, 2, 3, 4, 4, 2, 3, 2, 3 };
    for (int i = 0; i < 26; ++i)
    {
        const auto* pot = t.find (i);
        ASSERT_NE (pot, nullptr);
        EXPECT_EQ (t.legend (i), legends[i]);
        EXPECT_EQ (pot->knobType, kinds[i % 13]) << i;
        // Pots 0 to 12 carry the CH1_ prefix and pots 13 to 25 carry CH2_.
        EXPECT_EQ (juce::String (pot->knobName).substring (0, 4), i < 13 ? "CH1_" : "CH2_");
        // Every pot shares the range 23 to 238, the sweep from 20 to 340 and the same slider
        // range.
        EXPECT_EQ (pot->minValue, 23);
        EXPECT_EQ (pot->maxValue, 238);
        EXPECT_EQ (pot->startAngle, 20);
        EXPECT_EQ (pot->endAngle, 340);
        EXPECT_EQ (pot->sliderMin, 23);
        EXPECT_EQ (pot->sliderMax, 238);
    }
    EXPECT_EQ (t.legend (-1), "UNIT RESET");
    EXPECT_EQ (t.legend (26), "????");
    EXPECT_EQ (t.liveSlack(), 1);
}

TEST (DrelRecallSwitches, WhatTheIndicatorsShow)
{
    CDrel store, live;
    store.m_Switches[0] = 1;   // channel 1 EQ
    store.m_Switches[8] = 1;   // channel 2 high pass
    live.m_Switches[0] = 1;
    // Store and live agree on switch 0 and differ only at switches 8 and 9.
    live.m_Switches[9] = 1;    // the unit has low pass instead of high pass on channel 2

    // shown lists the indicators left visible, and fromUnit says whether their values come from
    // the live unit or from the store.
    struct Case { const char* what; const CDrel* live; bool recalling, first; std::vector<int> shown; bool fromUnit, allEqual; };
    const std::vector<int> every { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    // Idle and no-frame cases show every switch from the store. The first update of a recall shows
    // every switch from the unit, later updates keep only the differing 8 and 9, and a unit equal
    // to the store shows none and reports allEqual.
    const Case cases[] = {
        { "idle",                 &live,   false, false, every,    false, true },
        { "no frame yet",         nullptr, true,  true,  every,    false, true },
        { "first update",         &live,   true,  true,  every,    true,  false },
        { "later update",         &live,   true,  false, { 8, 9 }, true,  false },
        { "unit at the store",    &store,  true,  false, {},       true,  true },
    };
    for (const auto& c : cases)
    {
        const auto d = DrelRecall::switchDisplay (store, c.live, c.recalling, c.first);
        std::vector<int> shown;
        for (int i = 0; i < 14; ++i)
        {
            if (! d.visible[size_t (i)])
                continue;
            shown.push_back (i);
            // Each visible indicator must carry the value of the side the case names.
            const auto& source = c.fromUnit ? *c.live : store;
            EXPECT_EQ (d.value[size_t (i)], source.getSwitch (i)) << c.what << " " << i;
        }
        EXPECT_EQ (shown, c.shown) << c.what;
        EXPECT_EQ (d.allEqual, c.allEqual) << c.what;
    }
}

TEST (DrelRecallSwitches, EachSwitchHasItsIndicator)
{
    // Switches 0 and 7 are EQ buttons, while the others checked are named LEDs with a colour
    // state.
    EXPECT_TRUE (DrelRecall::indicator (0).eqButton);
    EXPECT_TRUE (DrelRecall::indicator (7).eqButton);
    EXPECT_STREQ (DrelRecall::indicator (1).name, "CH1_HiPassLED");
    EXPECT_EQ (DrelRecall::indicator (1).colourState, 1);
    EXPECT_STREQ (DrelRecall::indicator (10).name, "CH2_LFHiQLED");
    EXPECT_EQ (DrelRecall::indicator (10).colourState, 4);
    EXPECT_STREQ (DrelRecall::indicator (13).name, "CH2_HFShelfLED");
}
}
