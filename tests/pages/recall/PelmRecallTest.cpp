/*
 * Tests the Pelm recall support: a 22-pot table, the switch comparison that decides which lamps
 * and buttons stay on screen, and the way a switch mismatch holds the engine off its reset. The
 * helpers find a lamp by name in PelmRecall::lamps, whose order matches a SwitchDisplay's lamps
 * array, and list what a display leaves visible. compareSwitches takes a store, an optional live
 * unit and a recalling flag. Outside a recall, or before the unit reports, it shows the store;
 * during a recall it keeps only the differences and shows the unit's values for them.
 */
#include "PelmRecall.h"
#include "RecallEngine.h"

#include <gtest/gtest.h>

namespace
{
// A linear search by name. An unknown name records a test failure and falls back to lamp 0, so the
// caller still gets an element.
int lampIndex (const char* name)
{
    const auto& lamps = PelmRecall::lamps();
    for (size_t i = 0; i < lamps.size(); ++i)
        if (juce::String (lamps[i].name) == name)
            return (int) i;
    ADD_FAILURE() << "no lamp " << name;
    return 0;
}

const PelmRecall::LampView& lampOf (const PelmRecall::SwitchDisplay& d, const char* name)
{
    return d.lamps[(size_t) lampIndex (name)];
}

/** The lamps and buttons left on screen. */
std::vector<std::string> shownSwitches (const PelmRecall::SwitchDisplay& d)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < d.lamps.size(); ++i)
        if (d.lamps[i].visible && PelmRecall::lamps()[i].shows != nullptr)
            out.push_back (PelmRecall::lamps()[i].name);
    for (size_t b = 0; b < d.buttons.size(); ++b)
        if (d.buttons[b].visible)
            out.push_back ("button " + std::to_string (b));
    return out;
}

struct Units
{
    CPelm store, live;
    // Both units start with line input, EQ, dynamics and hard knee on, so they match until a test
    // changes one.
    Units()
    {
        for (auto* u : { &store, &live })
        {
            u->m_SwLine = 1;
            u->m_SwEQ = u->m_SwDynamics = 1;
            u->m_SwHardKnee = 1;
        }
    }
};
}

TEST (PelmRecall, PotsMatchWithinOneStep)
{
    const auto& t = PelmRecall::table();
    ASSERT_EQ (t.size(), 22);
    for (int live : { 99, 100, 101 })
        EXPECT_TRUE (t.matches (0, 100, (uint8_t) live)) << live;
    for (int live : { 98, 102 })
        EXPECT_FALSE (t.matches (0, 100, (uint8_t) live)) << live;
    // Pot 21 with 0 against 255 is a mismatch, since there is no wrap.
    EXPECT_FALSE (t.matches (21, 0, 255));
    EXPECT_EQ (t.liveSlack(), 1);
}

TEST (PelmRecall, LegendsAndKnobLooks)
{
    const auto& t = PelmRecall::table();
    EXPECT_EQ (t.legend (-1), "UNIT RESET");
    EXPECT_EQ (t.legend (22), "????");
    EXPECT_EQ (t.legend (4), "THRESHOLD");
    EXPECT_EQ (t.legend (16), "HMF HZ");
    EXPECT_STREQ (t.find (21)->knobName, "Pot22OPGAIN");

    // Knob colour kinds are 2 for blue, 4 for grey and 3 for red, and every pot shares the range
    // 23 to 238.
    for (int blue : { 1, 2, 5, 9, 11, 13, 16, 19 })
        EXPECT_EQ (t.find (blue)->knobType, 2) << blue;
    for (int grey : { 6, 7, 10, 15, 18 })
        EXPECT_EQ (t.find (grey)->knobType, 4) << grey;
    for (int red : { 0, 3, 4, 8, 12, 14, 17, 20, 21 })
        EXPECT_EQ (t.find (red)->knobType, 3) << red;
    for (int i = 0; i < 22; ++i)
    {
        EXPECT_EQ (t.find (i)->minValue, 23);
        EXPECT_EQ (t.find (i)->maxValue, 238);
    }
}

TEST (PelmRecall, OutsideARecallEverySwitchShowsTheStore)
{
    Units u;
    u.store.m_SwPad = 1;
    u.live.m_SwMic = 1;
    u.live.m_SwLine = 0;
    // Outside a recall the display shows the store even though pad, mic and line differ, so
    // allMatch is true, every lamp is visible and lamps are lit from the store.
    const auto d = PelmRecall::compareSwitches (u.store, &u.live, false);
    EXPECT_TRUE (d.allMatch);
    for (const auto& l : d.lamps)
        EXPECT_TRUE (l.visible);
    EXPECT_TRUE (lampOf (d, "LedLine").lit);
    EXPECT_FALSE (lampOf (d, "LedMic").lit);
    EXPECT_TRUE (lampOf (d, "LedHardKnee").lit);
    EXPECT_TRUE (lampOf (d, "LedIP2Meter").lit);   // the meter shows the output
    EXPECT_FALSE (lampOf (d, "LedOP2Meter").lit);
    EXPECT_FALSE (lampOf (d, "LedMeter24").lit);
    EXPECT_EQ (d.buttons[0].colourState, PelmRecall::kButtonOn);    // pad
    EXPECT_EQ (d.buttons[4].colourState, PelmRecall::kButtonOn);    // dynamics
    EXPECT_EQ (d.buttons[1].colourState, PelmRecall::kButtonOff);
    // Buttons 6 and 9 are shown outside a recall, and the next test shows them hidden during one.
    EXPECT_TRUE (d.buttons[6].visible);
    EXPECT_TRUE (d.buttons[9].visible);
}

TEST (PelmRecall, DuringARecallOnlyTheDifferencesStay)
{
    struct Case
    {
        const char* what;
        void (*change) (CPelm& live);
        std::vector<std::string> shown;
    };
    // Each case makes one change on the unit and lists what stays shown. Both lamps of a differing
    // pair stay, and a change only to m_ProcOrder shows nothing and still counts as a full match.
    const Case cases[] = {
        { "nothing differs", [] (CPelm&) {}, {} },
        { "pad off on the unit", [] (CPelm& l) { l.m_SwPad = 0; }, { "button 0" } },
        { "input moved to Mic", [] (CPelm& l) { l.m_SwLine = 0; l.m_SwMic = 1; }, { "LedLine", "LedMic" } },
        { "meter source", [] (CPelm& l) { l.m_SwIpToMeter = 1; }, { "LedIP2Meter", "LedOP2Meter" } },
        { "hard knee", [] (CPelm& l) { l.m_SwHardKnee = 0; }, { "LedHardKnee" } },
        { "EQ to the side chain", [] (CPelm& l) { l.m_SwEqToSideChain = 1; }, { "button 8" } },
        { "only the order", [] (CPelm& l) { l.m_ProcOrder[0] = 5; }, {} },
    };
    for (const auto& c : cases)
    {
        Units u;
        u.store.m_SwPad = 1;
        u.live.m_SwPad = 1;
        c.change (u.live);
        const auto d = PelmRecall::compareSwitches (u.store, &u.live, true);
        EXPECT_EQ (shownSwitches (d), c.shown) << c.what;
        // allMatch holds exactly when nothing differing is left shown.
        EXPECT_EQ (d.allMatch, c.shown.empty()) << c.what;
        EXPECT_FALSE (d.buttons[6].visible) << c.what;
        EXPECT_FALSE (d.buttons[9].visible) << c.what;
        EXPECT_TRUE (lampOf (d, "LedMeter0").visible) << c.what;   // never-lit lamps stay
    }
}

TEST (PelmRecall, ADifferingSwitchShowsWhatTheUnitReports)
{
    Units u;
    u.live.m_SwLine = 0;
    u.live.m_SwMic = 1;
    u.live.m_SwIpToMeter = 1;
    u.store.m_SwPad = 1;
    // The differing switches show the unit's state: mic lit, line dark, output meter lit and the
    // pad button off.
    const auto d = PelmRecall::compareSwitches (u.store, &u.live, true);
    EXPECT_FALSE (lampOf (d, "LedLine").lit);
    EXPECT_TRUE (lampOf (d, "LedMic").lit);
    EXPECT_TRUE (lampOf (d, "LedOP2Meter").lit);
    EXPECT_FALSE (lampOf (d, "LedIP2Meter").lit);
    EXPECT_EQ (d.buttons[0].colourState, PelmRecall::kButtonOff);   // the unit's pad is off
}

TEST (PelmRecall, BeforeTheUnitReportsTheStoreIsShown)
{
    Units u;
    // With no unit data yet, the store is shown and reported as matching.
    const auto d = PelmRecall::compareSwitches (u.store, nullptr, true);
    EXPECT_TRUE (d.allMatch);
    EXPECT_TRUE (lampOf (d, "LedLine").visible);
    EXPECT_TRUE (lampOf (d, "LedLine").lit);
}

TEST (PelmRecall, SwitchesChangedHoldsOffTheResetAndTheAutoStop)
{
    RecallEngine engine (PelmRecall::table());
    engine.start();
    CPelm unit;
    const auto pots = PelmRecall::pots (unit);
    // Every pot matches, but the last argument false reports differing switches, so the legend
    // reads SWITCHES CHANGED, no reset is marked and the auto stop is not armed.
    auto& c = engine.update (pots.data(), pots.data(), true, false);
    EXPECT_EQ (engine.legendText(), "SWITCHES CHANGED");
    EXPECT_FALSE (c.markReset);
    EXPECT_FALSE (engine.autoStopArmed());

    // The same pots with switches matching give UNIT RESET and arm the auto stop.
    engine.update (pots.data(), pots.data(), true, true);
    EXPECT_EQ (engine.legendText(), "UNIT RESET");
    EXPECT_TRUE (engine.autoStopArmed());
}
