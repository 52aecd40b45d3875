// The Tumo page against a stand-in main component: its commands at Start, on
// the first refresh, at Stop and Exit, what its lamps, LEDs and knobs show,
// and how it gets by without a reader.

#include "EmulatedTumo.h"
#include "PageTestSupport.h"
#include "VorlTumoEdit.h"

#include <CTumo.h>

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
using Panel = sim::EmulatedTumo::Panel;

/** A panel and the store that matches it exactly. */
Panel matchingPanel()
{
    // The store is parsed from this panel's own block in SetUp, so each test starts with unit and
    // store agreeing; tests then alter a copy to make single differences.
    Panel p;
    for (int c = 0; c < 16; ++c)
    {
        // Levels rise by 5 from 60 on channel 1 to 135 on channel 16, and the page shows them as
        // knobs 16 to 31, so knob 16 stores 60 and a change to levels[2] shows on knob 18.
        p.levels[(size_t) c] = (uint8_t) (60 + 5 * c);
        // Pans fall from 130 to 115 and appear as knobs 0 to 15, so knob 0 stores 130 even when no
        // reader is present.
        p.pans[(size_t) c] = (uint8_t) (130 - c);
    }
    // Seven monitor pots follow the 32 channel pots, so monitorPots[6] is knob 38.
    p.monitorPots = { 40, 50, 60, 70, 80, 90, 100 };
    // Cue on channel 3 is lamp 2, which shows yellow outside a recall and grey when the unit lacks
    // it.
    p.cue[2] = true;
    // Cut on channel 10 is lamp 25 (16 + 9), which shows red outside a recall.
    p.cut[9] = true;
    // Together with the monitor choice below, these leave LedSum and Led2TR as the only LEDs lit
    // when the store is shown.
    p.unitSwitches = sim::EmulatedTumo::summing | sim::EmulatedTumo::w;
    p.monitor = sim::EmulatedTumo::twoTrack;
    return p;
}

// Returns the bytes an emulated unit with this panel would report, in the form the store parses
// and the reader publishes.
std::vector<uint8_t> blockOf (const Panel& panel)
{
    sim::EmulatedTumo unit ("tumo-page-test", "Test");
    unit.setPanel (panel);
    const auto block = unit.currentBlock();
    // The bytes are copied into a vector the caller owns, because the emulated unit is local to
    // this function.
    return { block.begin(), block.end() };
}

/** The Tumo page holds the persistent reader of its role, not a unit reader. */
class TumoPageTest : public PageFixture<VorlTumoEdit, CTumo>
{
protected:
    // With the pair role, host.reader exists from the start; tests that need no reader or a
    // non-draining one reset or replace it afterwards.
    TumoPageTest() : PageFixture (StandInHost::ReaderRole::pair) {}

    void SetUp() override
    {
        // Parsing the same block the emulated unit produces makes the store equal to the live
        // panel, which the "matched" cases depend on.
        const auto block = blockOf (matchingPanel());
        host.store->parseHid (block.data());   // the store is what the unit shows now
        openPage ({ "Tumo [Main] (Primary)" });
    }

    // Runs one refresh tick. The block goes through the reader when there is one, and the page
    // updates either way, so the same helper also drives the reader-less case.
    void feed (const Panel& panel)
    {
        const auto block = blockOf (panel);
        if (host.reader != nullptr)
            host.reader->publish (block.data());
        page->handleUpdate();
    }

    // Lists the indices of the visible lamps in ascending order, so tests can compare against a
    // sorted expected list.
    std::vector<int> shownLamps() const
    {
        std::vector<int> shown;
        for (int i = 0; i < TumoRecall::kNumLamps; ++i)
            if (page->lamp (i).isVisible())
                shown.push_back (i);
        return shown;
    }
};
}

TEST_F (TumoPageTest, StartAndStopSendTheStoredSwitchesEachTime)
{
    // The expected payload is taken from the store's own switch packet, so the test follows
    // whatever the store holds instead of fixed bytes.
    const auto switchCommand = [&]
    {
        uint8_t buffer[32] {};
        host.store->makeSwitchPacket (buffer);
        return std::vector<uint8_t> (buffer + 3, buffer + 17);   // past command and sequence
    }();
    const auto payload = [] (const RecordingReader::Sent& s) { return std::vector<uint8_t> (s.bytes.begin() + 3, s.bytes.begin() + 17); };

    // Two rounds check that a stopped recall can be started again and sends the same commands
    // again.
    for (int round = 0; round < 2; ++round)
    {
        // The log is cleared each round, so the expected lists count only that round's commands.
        host.reader->sent.clear();
        click (page->startButton());
        EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 1 })) << "round " << round;
        EXPECT_EQ (host.state, PageHost::recallRunning);
        EXPECT_TRUE (host.refreshRunning);
        EXPECT_FALSE (page->unitCombo().isEnabled());

        // The first refresh of a recall sends them again, later ones do not.
        feed (matchingPanel());
        feed (matchingPanel());
        // Start's 7 and 1 plus exactly one more 1 from the first refresh; the second refresh added
        // nothing.
        ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 1, 1 }));
        // Entries 1 and 2 are the two switch commands. Each is 19 bytes long and carries the
        // store's switches.
        for (size_t k : { 1u, 2u })
        {
            EXPECT_EQ (host.reader->sent[k].bytes.size(), 19u);
            EXPECT_EQ (payload (host.reader->sent[k]), switchCommand);
        }

        host.reader->sent.clear();
        click (page->startButton());   // Stop
        // Stop sends 8 and then the switch command once more.
        EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1 }));
        EXPECT_EQ (host.state, PageHost::recallStopped);
        EXPECT_FALSE (host.refreshRunning);
        EXPECT_TRUE (page->unitCombo().isEnabled());
    }
}

TEST_F (TumoPageTest, AUnitAlreadyOnTheStoreShowsSwitchesChangedForOneTickThenResets)
{
    click (page->startButton());
    feed (matchingPanel());
    EXPECT_EQ (page->legend().getText(), "SWITCHES CHANGED");
    for (int i = TumoRecall::kFirstComparedLed; i < TumoRecall::kNumLeds; ++i)
        EXPECT_TRUE (page->led (i).isVisible()) << i;
    EXPECT_EQ (page->led (TumoRecall::kFirstComparedLed + 1).lit, 1);   // Led2TR
    // With everything matching, only lamps 40 and 41 stay visible and no knob is shown.
    EXPECT_EQ (shownLamps(), (std::vector<int> { 40, 41 }));
    EXPECT_EQ (visibleKnobs (TumoRecall::kNumPots), 0);

    // The second tick of the same matching panel moves on to "UNIT RESET". It marks unit 0 once,
    // hides the compared LEDs and arms the automatic stop.
    feed (matchingPanel());
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    for (int i = TumoRecall::kFirstComparedLed; i < TumoRecall::kNumLeds; ++i)
        EXPECT_FALSE (page->led (i).isVisible()) << i;
    EXPECT_EQ (host.resetMarks, (std::vector<int> { 0 }));
    EXPECT_TRUE (page->isTimerRunning (UnitPage::autoStopTimerId));
    EXPECT_TRUE (page->unitCombo().getText().endsWith ("(Reset)"));
}

TEST_F (TumoPageTest, DuringARecallOnlyDifferencesAreShown)
{
    click (page->startButton());
    auto p = matchingPanel();
    // These edits show where the match tolerance lies: a one-step difference counts as matched, so
    // knob 4 stays hidden, while two steps on levels[2] make knob 18 the pot to turn.
    p.pans[4] += 1;       // one step: matched
    p.levels[2] += 2;     // two steps: the pot to turn
    p.monitorPots[6] += 9;
    p.cue[2] = false;     // lamp 2 differs, shown grey
    p.unitSwitches |= sim::EmulatedTumo::cutSolo;   // solo mode, nothing soloed: the cut lamps go dark
    p.solo[4] = true;     // ... but channel 5 is soloed: it shows yellow, the others red
    feed (p);
    // The panel is fed twice because the first tick of a recall reports switches changed; the
    // second tick gives the steady view checked below.
    feed (p);

    EXPECT_EQ (page->legend().getText(), "LEVEL 3");
    // Knobs 18 and 38 both differ, and 18 is the one chosen as the current pot, with its legend
    // naming channel 3.
    EXPECT_EQ (page->recall().currentPot(), 18);
    EXPECT_TRUE (page->knob (18).isVisible());
    EXPECT_EQ (page->knob (18).isCurrentPot, 1);
    EXPECT_TRUE (page->knob (38).isVisible());
    EXPECT_EQ (page->knob (38).isCurrentPot, 0);
    EXPECT_FALSE (page->knob (4).isVisible());
    EXPECT_EQ (visibleKnobs (TumoRecall::kNumPots), 2);
    EXPECT_EQ (page->bigKnob().knobType.load(), 3);
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 1);

    // Cue 3 grey; every cut/solo lamp: the store's cut on channel 10 is red in
    // cut mode, but the unit is in solo mode, which both looks follow.
    auto shown = shownLamps();
    EXPECT_EQ (page->lamp (2).colourState, TumoRecall::kLookOff);
    EXPECT_EQ (page->lamp (16 + 4).colourState, TumoRecall::kLookYellow);
    EXPECT_EQ (page->lamp (16 + 0).colourState, TumoRecall::kLookRed);
    std::vector<int> expected { 2 };
    for (int i = 16; i < 32; ++i)
        expected.push_back (i);
    expected.insert (expected.end(), { 33, 40, 41 });
    // Expected lamps are cue lamp 2, every cut/solo lamp from 16 to 31, then 33, 40 and 41.
    EXPECT_EQ (shown, expected);
}

TEST_F (TumoPageTest, OutsideARecallTheStoreIsShown)
{
    // The unit differs everywhere; the page shows the store all the same.
    Panel other;
    // A default panel with every unit switch bit set differs from the store almost everywhere.
    other.unitSwitches = 0xff;
    feed (other);
    EXPECT_EQ (visibleKnobs (TumoRecall::kNumPots), TumoRecall::kNumPots);
    EXPECT_EQ (shownLamps().size(), (size_t) TumoRecall::kNumLamps);
    EXPECT_EQ (page->knob (16).storedValue, 60);
    // Outside a recall the live value also shows the stored 60, not the unit's reading.
    EXPECT_EQ (page->knob (16).liveValue, 60);
    EXPECT_EQ (page->lamp (2).colourState, TumoRecall::kLookYellow);
    EXPECT_EQ (page->lamp (16 + 9).colourState, TumoRecall::kLookRed);
    EXPECT_EQ (page->lamp (41).colourState, TumoRecall::kLookFixed);
    for (int i = 0; i < TumoRecall::kNumLeds; ++i)
    {
        EXPECT_TRUE (page->led (i).isVisible());
        const bool lit = page->led (i).getComponentID() == "LedSum" || page->led (i).getComponentID() == "Led2TR";
        EXPECT_EQ (page->led (i).lit != 0, lit) << page->led (i).getComponentID();
    }
    EXPECT_FALSE (page->legend().isVisible());
}

TEST_F (TumoPageTest, ExitGivesUpOnAReaderThatNeverDrainsAndDeletesIt)
{
    // This reader is built with false and, as the test name says, never drains, so Stop and Exit
    // each have to give up on their waits.
    host.reader = std::make_unique<RecordingReader> (false);
    click (page->startButton());
    feed (matchingPanel());

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    click (page->exitButton());
    const auto took = juce::Time::getMillisecondCounterHiRes() - t0;
    EXPECT_LT (took, 3000.0);   // two bounded waits (Stop, then Exit) of at most 275 ms each
    EXPECT_TRUE (host.readerDeleted);
    EXPECT_EQ (host.reader, nullptr);
    EXPECT_EQ (host.exitCalls, 1);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_EQ (page->startButton().getButtonText(), "Start");
    // After Exit the page is back at its idle state: Start label, home state and the big knob
    // parked.
    EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
}

TEST_F (TumoPageTest, HomeKeepsTheReader)
{
    click (page->startButton());
    host.reader->sent.clear();
    click (page->homeButton());
    // Home keeps the reader, unlike Exit, which deletes it.
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1, 8 }));   // Stop, then Home's own stop
    EXPECT_FALSE (host.readerDeleted);
    EXPECT_EQ (host.homeCalls, 1);
    EXPECT_EQ (host.state, PageHost::recallHome);
}

TEST_F (TumoPageTest, WithoutAReaderThePageShowsTheStoreAndEveryButtonWorks)
{
    host.reader.reset();
    // The page is reset after the reader is removed, so it redraws from the store alone; knob 0
    // shows pans[0], which is 130.
    page->resetPage();
    EXPECT_EQ (visibleKnobs (TumoRecall::kNumPots), TumoRecall::kNumPots);
    EXPECT_EQ (page->knob (0).storedValue, 130);

    const int state = host.state;
    click (page->startButton());
    // A tick with no reader must not start a recall or show a legend.
    page->handleUpdate();
    EXPECT_EQ (host.state, state) << "no recall without the unit";
    // Start without a unit leaves the state unchanged and produces exactly one message for the
    // user.
    EXPECT_EQ (host.messages.size(), 1u);
    // Nothing from the unit: nothing claims it is reset.
    EXPECT_FALSE (page->legend().isVisible());
    EXPECT_TRUE (host.resetMarks.empty());
    click (page->homeButton());
    EXPECT_EQ (host.homeCalls, 1);
    click (page->exitButton());
    EXPECT_EQ (host.exitCalls, 1);
}

TEST_F (TumoPageTest, ChoosingAUnitKeepsTheRecallState)
{
    page->unitCombo().addItem ("Tumo [Sub] (Secondary)", 2);
    host.state = PageHost::recallStopped;
    page->unitCombo().setSelectedId (2, juce::dontSendNotification);
    // The change is delivered by hand because setSelectedId was told not to notify.
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.selected, (std::vector<int> { 2 }));
    EXPECT_EQ (host.state, PageHost::recallStopped);
    EXPECT_TRUE (host.reader->sent.empty());

    host.state = PageHost::recallRunning;
    page->comboBoxChanged (&page->unitCombo());
    // While a recall runs, a second change is ignored and the selected list stays at one entry.
    EXPECT_EQ (host.selected.size(), 1u);
}

TEST_F (TumoPageTest, BothLayoutsPlaceTheTables)
{
    EXPECT_EQ (page->knob (0).getBounds(), juce::Rectangle<int> (189, 474, 58, 58));
    EXPECT_EQ (page->knob (31).getBounds(), juce::Rectangle<int> (849, 535, 58, 58));
    EXPECT_EQ (page->knob (38).getBounds(), juce::Rectangle<int> (1177, 582, 58, 58));
    EXPECT_EQ (page->lamp (16).getBounds(), juce::Rectangle<int> (202, 595, 33, 33));
    EXPECT_EQ (page->lamp (34).getBounds(), juce::Rectangle<int> (957, 553, 33, 33));
    EXPECT_EQ (page->legend().getBounds(), juce::Rectangle<int> (140, 370, 375, 40));

    // The large view widens the page to 2001 and scales the parts: knobs go from 58 to 88 and
    // lamps from 33 to 49.
    page->setViewSize (PageHost::largeViewCode);
    EXPECT_EQ (page->getWidth(), 2001);
    EXPECT_EQ (page->knob (0).getBounds(), juce::Rectangle<int> (278, 710, 88, 88));
    EXPECT_EQ (page->knob (16).getBounds(), juce::Rectangle<int> (277, 802, 88, 88));
    EXPECT_EQ (page->lamp (37).getBounds(), juce::Rectangle<int> (1649, 831, 49, 49));
    EXPECT_EQ (page->legend().getBounds(), juce::Rectangle<int> (300, 555, 470, 60));
    EXPECT_NE (dynamic_cast<VorlButtonLargeLnF*> (&page->lamp (0).getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<RedKnobLargeLnF*> (&page->knob (37).getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<BlueKnobLargeLnF*> (&page->knob (33).getLookAndFeel()), nullptr);
}

// Every LED by its name, so two LEDs swapped in the page's list show.
TEST_F (TumoPageTest, BothLayoutsPlaceEveryLedByName)
{
    struct Place { const char* name; int x, y, largeX, largeY; };
    // Regular positions are 14 by 14 and large ones 20 by 20. The table covers all kNumLeds
    // entries, so an extra or missing LED name fails the lookup.
    const Place places[TumoRecall::kNumLeds] = {
        { "LedDig44", 945, 444, 1420, 666 },   { "LedDig48", 958, 444, 1439, 666 },   { "LedDig88", 972, 444, 1459, 666 },
        { "LedDig96", 985, 444, 1478, 666 },   { "LedDig176", 999, 444, 1498, 666 },  { "LedDig192", 1012, 444, 1517, 666 },
        { "LedDigDSD", 1026, 444, 1537, 666 }, { "LedDigWCK", 1080, 436, 1615, 654 }, { "LedDigAES", 1080, 452, 1615, 678 },
        { "LedSum", 1182, 566, 1771, 850 },    { "Led2TR", 1193, 566, 1789, 850 },    { "Led12", 1204, 566, 1807, 850 },
        { "LediMon", 1215, 566, 1825, 850 },
    };
    // Finds an LED by component ID rather than list position, returning null when no LED has that
    // name.
    const auto ledNamed = [&] (const juce::String& name) -> VorlButton*
    {
        for (int i = 0; i < TumoRecall::kNumLeds; ++i)
            if (page->led (i).getComponentID() == name)
                return &page->led (i);
        return nullptr;
    };

    // The regular view is checked first and then the large one, so switching back and forth is
    // also exercised.
    for (bool large : { false, true })
    {
        page->setViewSize (large ? PageHost::largeViewCode : PageHost::regularViewCode);
        for (const auto& p : places)
        {
            auto* led = ledNamed (p.name);
            ASSERT_NE (led, nullptr) << p.name;
            EXPECT_EQ (led->getBounds(), large ? juce::Rectangle<int> (p.largeX, p.largeY, 20, 20)
                                               : juce::Rectangle<int> (p.x, p.y, 14, 14))
                << p.name << (large ? ", large view" : ", regular view");
            if (large)
                EXPECT_NE (dynamic_cast<VorlButtonLargeLedLnF*> (&led->getLookAndFeel()), nullptr) << p.name;
            else
                EXPECT_NE (dynamic_cast<VorlButtonSmallLedLnF*> (&led->getLookAndFeel()), nullptr) << p.name;
        }
    }
}
