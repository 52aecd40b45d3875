/*
 * Checks how TumoRecall maps a CTumo unit onto recall lamps, LEDs and pots. lampLook gives one
 * unit's look per lamp. compareSwitches sets a live unit against a stored one and returns each
 * side's look per lamp, which LEDs to show and whether the switches are equal. pots turns a unit
 * into the byte array that a RecallEngine built on TumoRecall::table compares, so the engine walks
 * the unit's pots in table order.
 */
#include "RecallEngine.h"
#include "TumoRecall.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Short names for the off, yellow and red looks used in the expected lamp lists.
constexpr int look0 = TumoRecall::kLookOff, look3 = TumoRecall::kLookYellow, look5 = TumoRecall::kLookRed;

// Lamp indices by what they show.
int cueLamp (int channel)      { return channel - 1; }
// Cue lamps take indices 0 to 15 and cut/solo lamps 16 to 31, for channels 1 to 16.
int cutSoloLamp (int channel)  { return 15 + channel; }
constexpr int insertLamp = 37;

using Change = std::function<void (CTumo&)>;

// Puts the unit in solo mode and solos the given channels, counted from 1.
void solo (CTumo& u, std::initializer_list<int> channels)
{
    u.SwCutSolo_On = 1;
    for (int c : channels)
        u.m_Channels[(size_t) c - 1].Solo = 1;
}

/** The lamps that differ between a live and a stored unit during a recall,
    each with its live look. */
std::vector<std::pair<int, int>> shownLamps (const Change& live, const Change& stored)
{
    // Both units start default-built; each case changes only what it tests.
    CTumo l, s;
    live (l);
    stored (s);
    const auto result = TumoRecall::compareSwitches (l, s, false);
    std::vector<std::pair<int, int>> shown;
    // Keeps only lamps whose two looks differ, each paired with the live unit's look.
    for (int i = 0; i < TumoRecall::kNumSwitchLamps; ++i)
        if (result.liveLooks[(size_t) i] != result.storedLooks[(size_t) i])
            shown.emplace_back (i, result.liveLooks[(size_t) i]);
    return shown;
}

// Expected list for solo mode, where one channel has one look and the other fifteen share another.
std::vector<std::pair<int, int>> allCutSoloLampsBut (int channel, int itsLook, int othersLook)
{
    std::vector<std::pair<int, int>> out;
    for (int c = 1; c <= 16; ++c)
        out.emplace_back (cutSoloLamp (c), c == channel ? itsLook : othersLook);
    return out;
}

const Change nothing = [] (CTumo&) {};
}

TEST (TumoRecall, LampsThatDifferDuringARecall)
{
    struct Case { const char* what; Change live, stored; std::vector<std::pair<int, int>> shown; };
    // In solo mode a soloed channel's lamp is yellow and, once any channel is soloed, every other
    // lamp is red. So soloing 3 on the unit against nothing stored changes all sixteen lamps,
    // while 3 against 3 and 5 changes only lamp 5, red on the unit. The insert lamp shows red when
    // sum and difference is on with INS, and sum and difference with INS off on both sides shows
    // nothing.
    const Case cases[] = {
        { "equal units", nothing, nothing, {} },
        { "cue of channel 4 set on the unit only",
          [] (CTumo& u) { u.m_Channels[3].Cue = 1; }, nothing, { { cueLamp (4), look3 } } },
        { "cut of channel 2 in the store only",
          nothing, [] (CTumo& u) { u.m_Channels[1].Cut = 1; }, { { cutSoloLamp (2), look0 } } },
        { "solo mode, nothing soloed on either side",
          [] (CTumo& u) { solo (u, {}); }, [] (CTumo& u) { solo (u, {}); }, {} },
        { "solo mode, channel 3 soloed on the unit, nothing in the store",
          [] (CTumo& u) { solo (u, { 3 }); }, [] (CTumo& u) { solo (u, {}); },
          allCutSoloLampsBut (3, look3, look5) },
        { "solo mode, channel 3 on the unit, 3 and 5 in the store",
          [] (CTumo& u) { solo (u, { 3 }); }, [] (CTumo& u) { solo (u, { 3, 5 }); }, { { cutSoloLamp (5), look5 } } },
        { "the unit's cut/solo mode decides both looks: a stored cut under solo mode",
          [] (CTumo& u) { solo (u, {}); }, [] (CTumo& u) { u.m_Channels[0].Cut = 1; u.SwCutSolo_On = 1; }, {} },
        { "cut/solo switch itself differs",
          [] (CTumo& u) { u.SwCutSolo_On = 1; }, nothing, { { 33, look3 } } },
        { "INS with sum and difference on both sides",
          [] (CTumo& u) { u.SwINS_On = u.Ins_Sum_n_Diff_On = 1; },
          [] (CTumo& u) { u.SwINS_On = u.Ins_Sum_n_Diff_On = 1; }, {} },
        { "INS on both, sum and difference on the unit only",
          [] (CTumo& u) { u.SwINS_On = u.Ins_Sum_n_Diff_On = 1; }, [] (CTumo& u) { u.SwINS_On = 1; },
          { { insertLamp, look5 } } },
        { "sum and difference differ while INS is off on both",
          [] (CTumo& u) { u.Ins_Sum_n_Diff_On = 1; }, nothing, {} },
        { "monitor switches 32 and 34-39",
          [] (CTumo& u) { u.Sw2TRtoCUE_On = u.SwHPMon_On = u.Sw2TRMix_On = u.SwINSMix_On = u.SwW_On = u.SwAltSpk_On = 1; },
          nothing, { { 32, look3 }, { 34, look3 }, { 35, look3 }, { 36, look3 }, { 38, look3 }, { 39, look3 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (shownLamps (c.live, c.stored), c.shown) << c.what;
}

// On a default unit lamp 40 is off and 41 has the fixed look. The last argument selects solo mode.
// Channel 7 is both cut and soloed, so it is red in cut mode and yellow in solo mode, while
// unsoloed channel 8 is red in solo mode and off in cut mode.
TEST (TumoRecall, LooksOfOneUnit)
{
    CTumo u;
    EXPECT_EQ (TumoRecall::lampLook (u, 40, false), look0);
    EXPECT_EQ (TumoRecall::lampLook (u, 41, false), TumoRecall::kLookFixed);
    u.m_Channels[6].Cut = 1;
    u.m_Channels[6].Solo = 1;
    EXPECT_EQ (TumoRecall::lampLook (u, cutSoloLamp (7), false), look5);   // cut mode: cut is red
    EXPECT_EQ (TumoRecall::lampLook (u, cutSoloLamp (7), true), look3);    // solo mode: soloed is yellow
    EXPECT_EQ (TumoRecall::lampLook (u, cutSoloLamp (8), true), look5);    // ... the others red
    EXPECT_EQ (TumoRecall::lampLook (u, cutSoloLamp (8), false), look0);
    u.SwINS_On = 1;
    // INS alone gives the insert lamp the yellow look.
    EXPECT_EQ (TumoRecall::lampLook (u, insertLamp, false), look3);
    EXPECT_EQ (TumoRecall::lampLabelKind (37), 4);
    EXPECT_EQ (TumoRecall::lampLabelKind (33), 0);
}

TEST (TumoRecall, ComparedLedsAndTheFirstPass)
{
    CTumo live, stored;
    live.Monitor_2TR_On = stored.Monitor_2TR_On = 1;
    // The first pass of a recall always shows the four LEDs and counts as changed.
    auto first = TumoRecall::compareSwitches (live, stored, true);
    // Even for equal units, a first pass reports a change and shows all four compared LEDs. Later
    // passes show only LEDs that differ.
    EXPECT_FALSE (first.equal);
    EXPECT_EQ (first.ledShown, (std::array<bool, 4> { true, true, true, true }));
    auto next = TumoRecall::compareSwitches (live, stored, false);
    EXPECT_TRUE (next.equal);
    EXPECT_EQ (next.ledShown, (std::array<bool, 4> {}));

    live.Monitor_2TR_On = 0;
    live.Monitor_iMon_On = 1;
    live.Summing_On = 1;
    // Moving the monitor source from 2TR to iMon and turning summing on changes three of the four
    // LEDs; Led12 stays the same.
    const auto moved = TumoRecall::compareSwitches (live, stored, false);
    EXPECT_FALSE (moved.equal);
    // LedSum, Led2TR, Led12, LediMon.
    EXPECT_EQ (moved.ledShown, (std::array<bool, 4> { true, true, false, true }));
    // The main-mix source has no LED: it alone makes no difference.
    live = stored;
    live.Monitor_Main_Mix_On = 1;
    EXPECT_TRUE (TumoRecall::compareSwitches (live, stored, false).equal);

    // No LED below kFirstComparedLed is lit on this unit; a failure names the LED.
    for (int i = 0; i < TumoRecall::kFirstComparedLed; ++i)
        EXPECT_FALSE (TumoRecall::ledLit (live, i)) << TumoRecall::leds()[(size_t) i].name;
}

TEST (TumoRecall, PotsAreWalkedPansThenLevelsThenTheMonitorSection)
{
    // No update comes before start here, so the first tick is the first comparison.
    RecallEngine engine (TumoRecall::table());
    CTumo store, live;
    for (auto& ch : store.m_Channels)
        ch.Pan = ch.Level = 100;
    live = store;
    engine.bind (true);
    engine.start();

    // Each tick converts both units with pots, runs one update inside a recall and returns the
    // engine's current pot.
    const auto tick = [&]
    {
        const auto s = TumoRecall::pots (store), l = TumoRecall::pots (live);
        engine.update (s.data(), l.data(), true, true);
        return engine.currentPot();
    };

    // Several pots differ at once: the lowest index comes first, so every pan
    // before every level, then CUE ... MON; one step off counts as matched.
    live.PotMon = 60;              // 38
    live.m_Channels[0].Level = 90; // 16
    live.m_Channels[15].Pan = 90;  // 15
    live.PotCue1_14 = 60;          // 32
    live.m_Channels[2].Pan = 101;  // one step off: matches
    live.m_Channels[4].Level = 98; // two steps off: 20

    struct Step { int current; const char* legend; std::function<void()> fix; };
    // Setting one pot per step moves the engine to the next lowest differing index: pan 16 at 15,
    // level 1 at 16, level 5 at 20, CUE at 32, MON at 38, then the reset. Each value set lies
    // within one step of the store, as 99 and 101 do against 100.
    const Step walk[] = {
        { 15, "PAN 16",   [&] { live.m_Channels[15].Pan = 99; } },
        { 16, "LEVEL 1",  [&] { live.m_Channels[0].Level = 100; } },
        { 20, "LEVEL 5",  [&] { live.m_Channels[4].Level = 101; } },
        { 32, "CUE 1-14", [&] { live.PotCue1_14 = 25; } },
        { 38, "MON",      [&] { live.PotMon = 24; } },
        { -1, "UNIT RESET", [] {} },
    };
    for (const auto& step : walk)
    {
        EXPECT_EQ (tick(), step.current);
        EXPECT_EQ (engine.legendText(), step.legend);
        step.fix();
    }
}

TEST (TumoRecall, TableOfThePots)
{
    const auto& t = TumoRecall::table();
    // 39 pots: 16 pans, 16 levels and seven monitor-section pots at 32 to 38. Every sampled row
    // spans 23 to 238.
    ASSERT_EQ (t.size(), 39);
    struct Row { int index; const char* name; const char* legend; int knobType; };
    const Row rows[] = { { 0, "Pan1", "PAN 1", 4 },      { 15, "Pan16", "PAN 16", 4 }, { 16, "Gain1", "LEVEL 1", 3 },
                         { 31, "Gain16", "LEVEL 16", 3 }, { 32, "CUE1_14", "CUE 1-14", 4 }, { 33, "HP", "HP", 2 },
                         { 34, "Mix2TR", "2TR", 4 },      { 35, "IMR", "IMR", 4 },      { 36, "MIX", "MIX", 2 },
                         { 37, "Width", "WIDTH", 3 },     { 38, "Mon", "MON", 2 } };
    for (const auto& r : rows)
    {
        const auto* pot = t.find (r.index);
        ASSERT_NE (pot, nullptr);
        EXPECT_STREQ (pot->knobName, r.name);
        EXPECT_EQ (t.legend (r.index), r.legend);
        EXPECT_EQ (pot->knobType, r.knobType) << r.name;
        EXPECT_EQ (pot->minValue, 23);
        EXPECT_EQ (pot->maxValue, 238);
    }
    EXPECT_EQ (t.legend (-1), "UNIT RESET");
    // 39 is one past the last pot, so it gets the unknown legend.
    EXPECT_EQ (t.legend (39), "????");
}
