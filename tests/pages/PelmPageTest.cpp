/*
 * Drives the Pelm page with a recording reader and no hardware. SetUp fills the store, then opens
 * the page. feed copies the store, applies a change to the copy, turns it into a block with
 * pelmBlock, publishes it and calls handleUpdate, so each test steps the page report by report.
 * The tests cover the Start and Stop commands, the switch and pot phases of a recall, the store
 * view outside a recall, and lamps and pots against tables. They also cover Home, the selector and
 * the layout in both views.
 */
#include "PelmHost.h"
#include "VorlPelmEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace PageTestSupport;

namespace
{
class PelmPageTest : public PageFixture<VorlPelmEdit, CPelm>
{
protected:
    // The store must be set before openPage, because resetPage reads it. Every pot is 100, and
    // line, hard knee, EQ and dynamics are on, so a report can differ from the store in a single
    // field.
    void SetUp() override
    {
        for (int i = 0; i < CPelm::kNumPots; ++i)
            host.store->m_Pots[i] = 100;
        host.store->m_SwLine = 1;
        host.store->m_SwHardKnee = 1;
        host.store->m_SwEQ = host.store->m_SwDynamics = 1;
        host.store->m_ProcOrder[0] = 3;
        openPage ({ "Pelm 1" });
    }

    /** The unit reports the store with a change. */
    void feed (const std::function<void (CPelm&)>& change = {})
    {
        // The change goes only into the report; the store stays as the recall's target.
        CPelm unit = *host.store;
        if (change)
            change (unit);
        const auto block = pelmBlock (unit);
        host.reader->publish (block.data());
        // The reader's thread never runs, so the page's update is called directly, as the host's
        // refresh would call it.
        page->handleUpdate();
    }

    /** Feeds the same report until the live object's smoothing has settled on it. */
    void settle (const std::function<void (CPelm&)>& change = {})
    {
        // Each call sends the same changed report, so values carried over from an earlier,
        // different report have time to follow it.
        for (int i = 0; i < 12; ++i)
            feed (change);
    }
};
}

TEST_F (PelmPageTest, StartAndStopSendTheStoredSwitchesInTheirOwnBuffer)
{
    // Start sends command 7 (19 bytes) and then the switch command 1 (18 bytes). The switch
    // command carries byte 2 = 1 in its own buffer, not the reader's sequence.
    click (page->startButton());
    const auto& sent = host.reader->sent;
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 1 }));
    EXPECT_EQ (sent[0].bytes.size(), 19u);
    EXPECT_EQ (sent[1].bytes.size(), 18u);
    EXPECT_EQ (sent[1].bytes[2], 1);
    EXPECT_EQ (sent[1].bytes[7] & 0x81, 0x81);   // hard knee, dynamics
    // Byte 11 carries 3, the m_ProcOrder[0] set in SetUp.
    EXPECT_EQ (sent[1].bytes[11], 3);
    // The reader's own sequence goes on from command 7.
    EXPECT_EQ (host.reader->m_command[2], sent[0].bytes[2]);
    EXPECT_EQ (host.state, PageHost::recallRunning);
    EXPECT_TRUE (host.refreshRunning);
    EXPECT_EQ (page->startButton().getButtonText(), "Stop");
    EXPECT_FALSE (page->unitCombo().isEnabled());

    host.reader->sent.clear();
    click (page->startButton());
    // Stop sends 8 and then the switch command again.
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1 }));
    EXPECT_EQ (uint8_t (sent[0].bytes[2]), uint8_t (host.reader->m_command[2]));
    EXPECT_EQ (sent[1].bytes[2], 1);
    EXPECT_EQ (host.state, PageHost::recallStopped);
    EXPECT_FALSE (host.refreshRunning);
    EXPECT_EQ (page->startButton().getButtonText(), "Start");
}

TEST_F (PelmPageTest, SwitchesChangedUntilTheLastSwitchMatches)
{
    startRecall();
    // Hard knee off in the report but on in the store: the switch phase shows only the lamp of the
    // differing switch, unlit because the report has it off.
    feed ([] (CPelm& u) { u.m_SwHardKnee = 0; });
    EXPECT_EQ (page->legend().getText(), "SWITCHES CHANGED");
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 0);
    auto* hardKnee = page->findLamp ("LedHardKnee");
    ASSERT_NE (hardKnee, nullptr);
    EXPECT_TRUE (hardKnee->isVisible());
    EXPECT_EQ (hardKnee->lit, 0);
    EXPECT_FALSE (page->findLamp ("LedLine")->isVisible());
    EXPECT_TRUE (page->findLamp ("LedMeter0")->isVisible());
    EXPECT_FALSE (page->statusButton (6).isVisible());
    EXPECT_FALSE (page->statusButton (4).isVisible());
    EXPECT_TRUE (page->powerLamp().isVisible());
    EXPECT_TRUE (host.resetMarks.empty());
    // The auto-stop timer starts only once everything matches.
    EXPECT_FALSE (page->isTimerRunning (UnitPage::autoStopTimerId));

    // A matching report marks index 0, the first selector item, and starts the auto-stop timer.
    feed();
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_FALSE (hardKnee->isVisible());
    EXPECT_EQ (host.resetMarks, (std::vector<int> { 0 }));
    EXPECT_TRUE (page->isTimerRunning (UnitPage::autoStopTimerId));
    // A second matching report must not mark the unit again.
    feed();
    EXPECT_EQ (host.resetMarks.size(), 1u);
}

TEST_F (PelmPageTest, TheBigKnobTakesTheLookOfThePot)
{
    startRecall();
    // Pot 6 is 40 above the store and pot 9 is 90 below. The lower index wins, so the legend and
    // grey look are pot 6's, and only the two differing knobs show.
    feed ([] (CPelm& u) { u.m_Pots[6] = 140; u.m_Pots[9] = 10; });
    EXPECT_EQ (page->legend().getText(), "RELEASE");
    EXPECT_EQ (page->bigKnob().knobType.load(), 4);
    EXPECT_EQ (page->bigKnob().liveValue.load(), 140);
    EXPECT_EQ (page->bigKnob().storedValue.load(), 100);
    EXPECT_EQ (page->bigKnob().minValue.load(), 23);
    EXPECT_EQ (page->bigKnob().endAngle.load(), 340);
    EXPECT_EQ (page->knob (6).isCurrentPot, 1);
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 2);

    // Pot 6 is back at 100 once settled, so pot 9 becomes current with its own legend and blue
    // look, and knob 6 hides.
    settle ([] (CPelm& u) { u.m_Pots[9] = 10; });
    EXPECT_EQ (page->legend().getText(), "RANGE");
    EXPECT_EQ (page->bigKnob().knobType.load(), 2);
    EXPECT_FALSE (page->knob (6).isVisible());

    // 101 against a stored 100 counts as a match, so the recall ends.
    settle ([] (CPelm& u) { u.m_Pots[9] = 101; });   // within one step
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_EQ (page->bigKnob().knobType.load(), 4);
}

TEST_F (PelmPageTest, OutsideARecallTheStoreIsShown)
{
    // With no recall running, report changes are ignored: knob 0 shows the stored 100, not 200,
    // and the lamps follow the store.
    feed ([] (CPelm& u) { u.m_Pots[0] = 200; u.m_SwHardKnee = 0; u.m_SwLine = 0; u.m_SwMic = 1; });
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 22);
    EXPECT_EQ (page->knob (0).liveValue, 100);
    EXPECT_EQ (page->findLamp ("LedHardKnee")->lit, 1);
    EXPECT_EQ (page->findLamp ("LedLine")->lit, 1);
    EXPECT_EQ (page->findLamp ("LedMic")->lit, 0);
    EXPECT_EQ (page->statusButton (4).colourState, 3);
    EXPECT_EQ (page->statusButton (0).colourState, 0);
    EXPECT_TRUE (page->statusButton (9).isVisible());
    EXPECT_EQ (page->powerLamp().colourState, 6);
    EXPECT_FALSE (page->legend().isVisible());
}

namespace
{
using P = CPelm;
// Colour codes as the lamps' colourState reports them.
constexpr int red = 1, blue = 2, green = 3, yellow = 4;

/** The 44 lamps in the page's list order: colour, the switch each shows (null:
    never lit) and whether it lights while that switch is off. */
const struct LampRow { const char* name; int colour; uint8_t P::* shows; bool inverted; } lampTable[] = {
    { "LedLine", green, &P::m_SwLine, false },          { "LedMic", red, &P::m_SwMic, false },
    { "LedDI", yellow, &P::m_SwDI, false },             { "LedDig", blue, &P::m_SwDig, false },
    { "LedLPFIn", red, &P::m_SwLPFilter, false },       { "LedHardKnee", yellow, &P::m_SwHardKnee, false },
    { "LedLink", yellow, &P::m_SwThreshLink, false },   { "LedRatioFast", yellow, &P::m_SwFastRatio, false },
    { "LedAutoRelease", yellow, &P::m_SwAutoRelease, false }, { "LedLFShelf", yellow, &P::m_SwLfGainShelf, false },
    { "LedHFShelf", yellow, &P::m_SwHfGainShelf, false }, { "LedHPFIn", red, &P::m_SwHLPFilter, false },
    { "LedExpander", yellow, &P::m_SwExpander, false }, { "LedKey", yellow, &P::m_SwThreshKey, false },
    { "LedRangeFast", yellow, &P::m_SwFastRange, false }, { "LedInvert", yellow, &P::m_SwInvRelease, false },
    { "LedGainReduct0", yellow, nullptr, false },  { "LedGainReduct5", yellow, nullptr, false },
    { "LedGainReduct10", yellow, nullptr, false }, { "LedGainReduct25", yellow, nullptr, false },
    { "LedGainReduct40", yellow, nullptr, false },
    { "LedCompression0", red, nullptr, false },  { "LedCompression5", red, nullptr, false },
    { "LedCompression10", red, nullptr, false }, { "LedCompression25", red, nullptr, false },
    { "LedCompression40", red, nullptr, false },
    { "LedLFHiQ", yellow, &P::m_SwLfHiQ, false },      { "LedHFHiQ", yellow, &P::m_SwHfHiQ, false },
    { "LedWCLK", green, nullptr, false },              { "LedAES", green, nullptr, false },
    { "LedDig441", yellow, nullptr, false }, { "LedDig48", yellow, nullptr, false }, { "LedDig96", yellow, nullptr, false },
    { "LedDig192", yellow, nullptr, false }, { "LedDigdso", yellow, nullptr, false },
    { "LedIP2Meter", green, &P::m_SwIpToMeter, true }, { "LedOP2Meter", red, &P::m_SwIpToMeter, false },
    { "LedMeterNeg30", green, nullptr, false }, { "LedMeterNeg10", green, nullptr, false },
    { "LedMeter0", yellow, nullptr, false },    { "LedMeter5", yellow, nullptr, false },
    { "LedMeter14", yellow, nullptr, false },   { "LedMeter18", red, nullptr, false },
    { "LedMeter24", red, nullptr, false },
};

/** The 22 pots in index order: the knob widget's name, the legend and the big knob's look. */
constexpr int blueLook = 2, greyLook = 4, redLook = 3;
// Look codes match the big knob's knobType, so Pot7REL1 (index 6) gives 4, as the release test
// expects.
const struct PotRow { const char* knob; const char* legend; int look; } potTable[] = {
    { "Pot1IPGain", "I/P GAIN", redLook },     { "Pot2HPF", "HI PASS", blueLook },
    { "Pot3LPF", "LOW PASS", blueLook },       { "Pot4GAMKUP", "GAIN MAKE-UP", redLook },
    { "Pot5THRES1", "THRESHOLD", redLook },    { "Pot6RATIO", "RATIO", blueLook },
    { "Pot7REL1", "RELEASE", greyLook },       { "Pot8HYST", "HYSTERESIS", greyLook },
    { "Pot9THRES2", "THRESHOLD", redLook },    { "Pot10RANGE", "RANGE", blueLook },
    { "Pot11REL2", "RELEASE", greyLook },      { "Pot12LF", "LF", blueLook },
    { "Pot13LFGAIN", "LF GAIN", redLook },     { "Pot14LMF", "LMF", blueLook },
    { "Pot15LMFGAIN", "LO MID GAIN", redLook }, { "Pot16LMFQ", "LO MID Q", greyLook },
    { "Pot17HMF", "HMF HZ", blueLook },        { "Pot18HMFGAIN", "HI MID GAIN", redLook },
    { "Pot19HMFQ", "HI MID Q", greyLook },     { "Pot20HF", "HF HZ", blueLook },
    { "Pot21HFGAIN", "HF GAIN", redLook },     { "Pot22OPGAIN", "O/P GAIN", redLook },
};
}

TEST_F (PelmPageTest, EveryLampShowsItsOwnSwitchInItsColour)
{
    // The table must match the page's lamp count before lamps are indexed by row.
    ASSERT_EQ (std::size (lampTable), (size_t) PelmRecall::kNumLamps);
    for (size_t i = 0; i < std::size (lampTable); ++i)
    {
        EXPECT_EQ (page->lamp ((int) i).getName(), lampTable[i].name) << i;
        EXPECT_EQ (page->lamp ((int) i).colourState, lampTable[i].colour) << lampTable[i].name;
    }

    // Outside a recall the lamps show the store: with every switch off, then with
    // each switch on alone, exactly the lamps of that switch change.
    std::vector<uint8_t P::*> switches;
    // Distinct switch members only. m_SwIpToMeter serves two lamps, so the 20 rows with a switch
    // give 19 switches.
    for (const auto& row : lampTable)
        if (row.shows != nullptr && std::find (switches.begin(), switches.end(), row.shows) == switches.end())
            switches.push_back (row.shows);
    ASSERT_EQ (switches.size(), 19u);

    CPelm& store = *host.store;
    const auto showsStore = [&] (const char* what)
    {
        feed();
        for (const auto& row : lampTable)
        {
            // Lit when the switch is on, or off for an inverted row. With every switch off,
            // LedIP2Meter is lit and LedOP2Meter is not; rows without a switch are never lit.
            const bool lit = row.shows != nullptr && ((store.*row.shows != 0) != row.inverted);
            EXPECT_EQ (page->findLamp (row.name)->lit != 0, lit) << row.name << " with " << what;
            EXPECT_TRUE (page->findLamp (row.name)->isVisible()) << row.name << " with " << what;
        }
    };
    // Clears the switches SetUp turned on as well, so each pass starts from all off.
    for (auto sw : switches)
        store.*sw = 0;
    showsStore ("every switch off");
    for (size_t k = 0; k < switches.size(); ++k)
    {
        store.*switches[k] = 1;
        showsStore (("switch " + std::to_string (k) + " on").c_str());
        // Turned off again so the next switch is tested alone.
        store.*switches[k] = 0;
    }
}

TEST_F (PelmPageTest, EveryPotHasItsKnobLegendAndLook)
{
    // The table must hold one row per pot before knobs are indexed by it.
    ASSERT_EQ (std::size (potTable), (size_t) CPelm::kNumPots);
    for (int i = 0; i < CPelm::kNumPots; ++i)
        EXPECT_EQ (page->knob (i).getName(), potTable[i].knob) << i;

    // Each pot in turn is the first that differs: its knob is current, and the
    // legend and the big knob's look are its own.
    startRecall();
    for (int i = 0; i < CPelm::kNumPots; ++i)
    {
        // Pots i to 21 go to 160 on a fresh copy of the store, so lower pots are back at 100. For
        // i = 20, pots 20 and 21 differ: HF GAIN, two knobs visible.
        settle ([i] (CPelm& u) { for (int k = i; k < CPelm::kNumPots; ++k) u.m_Pots[k] = 160; });
        SCOPED_TRACE (potTable[i].knob);
        EXPECT_EQ (page->legend().getText(), potTable[i].legend);
        EXPECT_EQ (page->bigKnob().knobType.load(), potTable[i].look);
        EXPECT_EQ (page->knob (i).isCurrentPot, 1);
        EXPECT_EQ (page->bigKnob().liveValue.load(), 160);
        EXPECT_EQ (visibleKnobs (CPelm::kNumPots), CPelm::kNumPots - i);
    }
}

TEST_F (PelmPageTest, HomeStopsTheUnitAndDropsItsReader)
{
    startRecall();
    // Home during a recall deletes the unit's reader and parks the big knob.
    click (page->homeButton());
    EXPECT_EQ (host.reader, nullptr);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_EQ (host.homeCalls, 1);
    EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
}

TEST_F (PelmPageTest, TheSelectorStopsTheUnitBeforeSwitching)
{
    // Changing unit sends stop (8) and sets the selecting state, even though no recall was started
    // here.
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.selected, (std::vector<int> { 1 }));
    EXPECT_EQ (host.state, PageHost::recallSelecting);
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8 }));
}

TEST_F (PelmPageTest, BothViewsPlaceTheWidgetsOverThePanel)
{
    struct Expect { int code; juce::Rectangle<int> knob0, knob21, meter24, dig441, button9, power, legend; };
    // The large view's positions and sizes are about 1.5 times the regular ones, and the big knob
    // stays parked in both.
    const Expect views[] = {
        { PageHost::regularViewCode, { 296, 581, 58, 58 }, { 1162, 578, 58, 58 }, { 1214, 630, 14, 14 },
          { 1128, 576, 14, 14 }, { 1136, 540, 33, 33 }, { 1196, 540, 33, 33 }, { 532, 487, 360, 40 } },
        { PageHost::largeViewCode, { 444, 871, 88, 88 }, { 1742, 867, 88, 88 }, { 1823, 946, 20, 20 },
          { 1692, 865, 20, 20 }, { 1704, 811, 50, 50 }, { 1794, 811, 50, 50 }, { 835, 731, 480, 60 } },
    };
    for (const auto& v : views)
    {
        page->setViewSize (v.code);
        SCOPED_TRACE (v.code);
        EXPECT_EQ (page->knob (0).getBounds(), v.knob0);
        EXPECT_EQ (page->knob (21).getBounds(), v.knob21);
        EXPECT_EQ (page->findLamp ("LedMeter24")->getBounds(), v.meter24);
        EXPECT_EQ (page->findLamp ("LedDig441")->getBounds(), v.dig441);
        EXPECT_EQ (page->statusButton (9).getBounds(), v.button9);
        EXPECT_EQ (page->powerLamp().getBounds(), v.power);
        EXPECT_EQ (page->legend().getBounds(), v.legend);
        EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
    }
}
