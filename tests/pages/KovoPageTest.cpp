#include "PageTestSupport.h"
#include "TestWaits.h"
#include "VorlKovoEdit.h"

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
// Raw readings on the detents of the store below: limit level on detent 5,
// fast attack at 100, everything else on detent 0.
const std::array<uint8_t, 8> onStore { 121, 0, 100, 0, 0, 0, 0, 0 };
// A raw limit-level reading the page shows as 6, one detent above the stored 5.
constexpr uint8_t limitLevelDetent6 = 108;

class KovoPageTest : public PageFixture<VorlKovoEdit, CKovo>
{
protected:
    // Store values first, then openPage, so the page binds to them from the start.
    void SetUp() override
    {
        host.store->m_Pots[CKovo::LimitLevel] = 5;
        host.store->m_Pots[CKovo::FastAttack] = 100;
        host.store->SwLimit = 1;
        host.store->SwIn = 1;
        openPage ({ "Kovo 1", "Kovo 2" });
    }

    // The switches default to 0; the Kovo page does not compare them.
    void feed (std::array<uint8_t, 8> readings, uint8_t switches = 0)
    {
        const auto block = kovoBlock (readings, switches);
        host.reader->publish (block.data());
        page->handleUpdate();
    }
};

TEST_F (KovoPageTest, StartStreamsThenSetsTheStoredSwitches)
{
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    click (page->startButton());

    const auto& sent = host.reader->sent;
    // Start sends 7, then 15, then 1.
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 15, 1 }));
    EXPECT_EQ (sent[0].bytes.size(), 19u);
    // At least about 100 ms between 7 and 15; 99 leaves room for timer rounding.
    EXPECT_GE (sent[1].timeMs - sent[0].timeMs, 99.0);
    EXPECT_EQ (sent[1].bytes[3], 0x01);
    EXPECT_EQ (sent[1].bytes[4], 0x01);
    EXPECT_EQ (sent[2].bytes.size(), 18u);
    // Command 1 carries the stored switches in byte 7.
    EXPECT_EQ (sent[2].bytes[7], 0x70 | 0x02 | 0x80);   // limit and meter in
    // Byte 2 counts up across commands; the uint8_t cast keeps the check true when it wraps from
    // 255 to 0.
    EXPECT_EQ (uint8_t (sent[1].bytes[2] + 1), sent[2].bytes[2]);   // one sequence across commands
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - t0, 3000.0);   // bounded, not a queue that never drains

    EXPECT_EQ (host.state, PageHost::recallRunning);
    EXPECT_TRUE (host.refreshRunning);
    EXPECT_FALSE (page->unitCombo().isEnabled());
    EXPECT_EQ (page->startButton().getButtonText(), "Stop");
    EXPECT_TRUE (page->legend().isVisible());
    EXPECT_EQ (page->bigKnob().getBounds(), juce::Rectangle<int> (520, 0, 400, 400));
    // The knob is placed but draws nothing until a pot differs.
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
}

TEST_F (KovoPageTest, OutsideARecallTheKnobsAndLampsShowTheStore)
{
    // The unit reads one detent up and 180 for fast attack, yet outside a recall the knobs show
    // the stored 5 and 100.
    feed ({ limitLevelDetent6, 0, 180, 0, 0, 0, 0, 0 });
    EXPECT_EQ (visibleKnobs (8), 8);
    EXPECT_EQ (page->knob (0).storedValue, 5);
    EXPECT_EQ (page->knob (0).liveValue, 5);
    EXPECT_EQ (page->knob (2).liveValue, 100);
    EXPECT_FALSE (page->legend().isVisible());
    EXPECT_EQ (page->lamp (VorlKovoEdit::limitLamp).colourState, 3);
    EXPECT_EQ (page->lamp (VorlKovoEdit::meterInLamp).colourState, 3);
    EXPECT_EQ (page->lamp (VorlKovoEdit::fastAttackLamp).colourState, 0);
    EXPECT_EQ (page->lamp (VorlKovoEdit::powerLamp).colourState, 6);
}

TEST_F (KovoPageTest, TheFirstDifferingPotIsOnTheBigKnob)
{
    startRecall();
    // Pots 0 and 5 differ; the lower index, limit level, goes to the big knob with live 6 against
    // stored 5.
    feed ({ limitLevelDetent6, 0, 100, 0, 0, 3, 0, 0 });   // limit level and gain make-up differ

    EXPECT_EQ (page->legend().getText(), "LIMIT LEVEL dBu");
    auto& big = page->bigKnob();
    EXPECT_EQ (big.drawEnabled.load(), 1);
    EXPECT_EQ (big.knobType.load(), 1);
    EXPECT_EQ (big.minValue.load(), 0);
    EXPECT_EQ (big.maxValue.load(), 16);
    EXPECT_EQ (big.startAngle.load(), 50);
    EXPECT_EQ (big.endAngle.load(), 310);
    EXPECT_EQ (big.liveValue.load(), 6);
    EXPECT_EQ (big.storedValue.load(), 5);
    // Only the two differing knobs stay visible.
    EXPECT_EQ (visibleKnobs (8), 2);
    EXPECT_EQ (page->knob (0).isCurrentPot, 1);
    EXPECT_EQ (page->knob (5).isCurrentPot, 0);

    // The limit level back on its detent: it is hidden and pot 5 takes the big knob with its own
    // end angle, 340.
    feed ({ 121, 0, 100, 0, 0, 3, 0, 0 });
    EXPECT_EQ (page->legend().getText(), "GAIN MAKEUP");
    EXPECT_EQ (big.endAngle.load(), 340);
    EXPECT_FALSE (page->knob (0).isVisible());
    EXPECT_EQ (page->knob (0).isCurrentPot, 0);
    EXPECT_EQ (page->knob (5).isCurrentPot, 1);
}

TEST_F (KovoPageTest, FullMatchMarksTheUnitOnceAndStopsAfterTwoSeconds)
{
    startRecall();
    feed (onStore, 0x00);   // the unit's switches differ: the Kovo page does not compare them
    // All pots matching gives UNIT RESET, marks unit 0 once and starts the auto-stop timer.
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_EQ (host.resetMarks, (std::vector<int> { 0 }));
    EXPECT_EQ (page->unitCombo().getText(), "Kovo 1(Reset)");
    // The mark renames the entry but keeps selection id 1.
    EXPECT_EQ (page->unitCombo().getSelectedId(), 1);
    EXPECT_TRUE (page->isTimerRunning (VorlKovoEdit::autoStopTimerId));

    // A second matching frame does not mark the unit again.
    feed (onStore);
    EXPECT_EQ (host.resetMarks.size(), 1u);

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    // Runs the message loop in 20 ms slices until the timer stops the recall, or until
    // mustHappenMs runs out.
    while (host.state == PageHost::recallRunning
           && juce::Time::getMillisecondCounterHiRes() - t0 < TestWaits::mustHappenMs)
        runMessageLoop (20);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - t0;
    EXPECT_EQ (host.state, PageHost::recallStopped);
    EXPECT_GT (elapsed, 1800.0);   // a timer may wake late on a loaded machine, never this early
    // The automatic stop sends 15, this time with 0x00 in byte 4 where Start sent 0x01, and then
    // 8.
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 15, 8 }));
    EXPECT_EQ (host.reader->sent[0].bytes[3], 0x01);
    EXPECT_EQ (host.reader->sent[0].bytes[4], 0x00);
    EXPECT_EQ (page->startButton().getButtonText(), "Start");
    EXPECT_TRUE (page->unitCombo().isEnabled());
    EXPECT_FALSE (host.refreshRunning);
    EXPECT_EQ (visibleKnobs (8), 8);
}

TEST_F (KovoPageTest, ADriftDuringTheCountdownCancelsIt)
{
    startRecall();
    feed (onStore);
    ASSERT_TRUE (page->isTimerRunning (VorlKovoEdit::autoStopTimerId));
    // The fast attack, stored at 100, no longer matches; the countdown stops and that pot takes
    // the big knob.
    feed ({ 121, 0, 120, 0, 0, 0, 0, 0 });   // smoothed: the fast attack reads 112
    EXPECT_FALSE (page->isTimerRunning (VorlKovoEdit::autoStopTimerId));
    EXPECT_EQ (page->legend().getText(), "ATTACK TIME");
    EXPECT_EQ (page->bigKnob().knobType.load(), 4);
    // 2200 ms outlasts the two-second countdown, so a recall still running shows it was cancelled.
    runMessageLoop (2200);   // the countdown would have stopped it by now
    EXPECT_EQ (host.state, PageHost::recallRunning);
}

TEST_F (KovoPageTest, NothingIsComparedBeforeTheUnitsFirstFrame)
{
    startRecall();
    // No frame yet: no comparison, no legend, no mark, no timer, and every knob still shown.
    page->handleUpdate();   // the reader has not published a frame yet
    EXPECT_TRUE (page->legend().getText().isEmpty());
    EXPECT_TRUE (host.resetMarks.empty());
    EXPECT_FALSE (page->isTimerRunning (VorlKovoEdit::autoStopTimerId));
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
    EXPECT_EQ (visibleKnobs (8), 8);

    // The first frame is compared at once.
    feed ({ limitLevelDetent6, 0, 100, 0, 0, 0, 0, 0 });
    EXPECT_EQ (page->legend().getText(), "LIMIT LEVEL dBu");
}

TEST_F (KovoPageTest, StartWithoutItsUnitLeavesThePageAsItWas)
{
    // A recall that ended on "UNIT RESET" leaves that text in the hidden legend.
    startRecall();
    feed (onStore);
    // Stop hides the legend but keeps its text, which the cases below must not bring back into
    // view.
    ASSERT_EQ (page->legend().getText(), "UNIT RESET");
    click (page->startButton());
    host.resetMarks.clear();

    const struct { const char* what; bool reader; bool store; } cases[] = {
        { "no reader", false, true },
        { "no store", true, false },
    };
    // Keeps the moved-out store alive for the second case.
    std::unique_ptr<CKovo> setAside;   // the page still shows it
    for (const auto& c : cases)
    {
        // The second case needs a reader again, since the first case dropped it.
        if (! c.reader)
            host.reader.reset();
        else if (host.reader == nullptr)
            host.reader = std::make_unique<RecordingReader>();
        if (! c.store)
            setAside = std::move (host.store);
        const int stateBefore = host.state;

        // Start is refused: state, legend, selector and button stay as before, and nothing goes to
        // the unit.
        click (page->startButton());
        page->handleUpdate();
        EXPECT_EQ (host.state, stateBefore) << c.what;
        EXPECT_FALSE (host.refreshRunning) << c.what;
        EXPECT_EQ (page->startButton().getButtonText(), "Start") << c.what;
        EXPECT_FALSE (page->legend().isVisible()) << c.what;
        EXPECT_TRUE (page->unitCombo().isEnabled()) << c.what;
        EXPECT_TRUE (host.resetMarks.empty()) << c.what;
        // Only a present reader can be checked for sent commands.
        if (host.reader != nullptr)
        {
            EXPECT_TRUE (host.reader->sent.empty()) << c.what;
        }
    }
}

TEST_F (KovoPageTest, WithoutAReaderHomeAndExitStillWork)
{
    host.reader.reset();
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    // With no reader, Home and Exit still reach the host once each.
    click (page->homeButton());
    EXPECT_EQ (host.homeCalls, 1);
    click (page->exitButton());
    EXPECT_EQ (host.exitCalls, 1);
    // Bounded: no click waits for a reader that is not there.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - t0, 5000.0);
}

TEST_F (KovoPageTest, StopGivesUpOnAReaderThatNeverDrains)
{
    // A reader built with false keeps every command queued.
    host.reader = std::make_unique<RecordingReader> (false);
    startRecall();
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    click (page->startButton());
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - t0;
    // Stop waits at least about 270 ms for the queue, then gives up and still stops the recall.
    EXPECT_GE (elapsed, 270.0);
    EXPECT_LT (elapsed, 5000.0);   // bounded: the queue never drains
    EXPECT_EQ (host.state, PageHost::recallStopped);
}

TEST_F (KovoPageTest, HomeDuringARecallStopsTheUnitAndDropsItsReader)
{
    startRecall();
    feed ({ limitLevelDetent6, 0, 100, 0, 0, 0, 0, 0 });
    click (page->homeButton());
    EXPECT_EQ (host.reader, nullptr);
    // The reader is gone from the host before it is deleted.
    EXPECT_TRUE (host.readerGoneBeforeDelete);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_EQ (host.homeCalls, 1);
    EXPECT_FALSE (host.refreshRunning);
    EXPECT_FALSE (page->legend().isVisible());
    // Home puts the big knob back in its parked place.
    EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
    // Stop's 15 and 8, then Home's own.
    EXPECT_EQ (host.deletedReaderCommands, (std::vector<int> { 15, 8, 15, 8 }));
}

TEST_F (KovoPageTest, ExitDuringARecallStopsTheUnitFirst)
{
    startRecall();
    click (page->exitButton());
    EXPECT_EQ (host.exitCalls, 1);
    EXPECT_EQ (host.reader, nullptr);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_FALSE (host.refreshRunning);
    // Stop's 15 and 8, then Exit's own.
    EXPECT_EQ (host.deletedReaderCommands, (std::vector<int> { 15, 8, 15, 8 }));
}

TEST_F (KovoPageTest, TheSelectorIsIgnoredWhileARecallRuns)
{
    startRecall();
    // While a recall runs, a selector change reaches no host selection.
    page->unitCombo().setSelectedId (2, juce::dontSendNotification);
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_TRUE (host.selected.empty());

    // After Stop, the combo still holds id 2; clearing the sent list leaves only the selector's
    // own command to check.
    click (page->startButton());
    host.reader->sent.clear();
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.selected, (std::vector<int> { 2 }));
    EXPECT_EQ (host.state, PageHost::recallSelecting);
    // Outside a recall the selector sends 8 and then selects unit 2.
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8 }));
}

TEST_F (KovoPageTest, BothViewsPlaceTheWidgetsOverThePanel)
{
    // Expected bounds for each view size: the page, two knobs, two lamps and the fixed controls.
    struct Expect { int code; juce::Rectangle<int> page, knob0, knob7, lampMeterLink, power, legend, combo, start, size; };
    const Expect views[] = {
        { PageHost::regularViewCode, { 0, 0, 1334, 666 }, { 242, 554, 74, 74 }, { 1004, 561, 58, 58 }, { 966, 610, 33, 33 },
          { 966, 540, 33, 33 }, { 497, 487, 440, 40 }, { 120, 0, 310, 24 }, { 0, 0, 120, 100 }, { 0, 300, 120, 100 } },
        { PageHost::largeViewCode, { 0, 0, 2001, 999 }, { 362, 830, 112, 112 }, { 1506, 842, 88, 88 }, { 1449, 916, 50, 50 },
          { 1449, 810, 50, 50 }, { 790, 731, 580, 60 }, { 180, 0, 420, 36 }, { 0, 0, 180, 150 }, { 0, 450, 180, 150 } },
    };
    for (const auto& v : views)
    {
        page->setViewSize (v.code);
        SCOPED_TRACE (v.code);
        EXPECT_EQ (page->getLocalBounds(), v.page);
        EXPECT_EQ (page->knob (0).getBounds(), v.knob0);
        EXPECT_EQ (page->knob (7).getBounds(), v.knob7);
        EXPECT_EQ (page->lamp (VorlKovoEdit::meterLinkLamp).getBounds(), v.lampMeterLink);
        EXPECT_EQ (page->lamp (VorlKovoEdit::powerLamp).getBounds(), v.power);
        EXPECT_EQ (page->legend().getBounds(), v.legend);
        EXPECT_EQ (page->unitCombo().getBounds(), v.combo);
        EXPECT_EQ (page->startButton().getBounds(), v.start);
        EXPECT_EQ (page->sizeButton().getBounds(), v.size);
        // Outside a recall the big knob stays parked in either view.
        EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
    }
    // An unknown view code gives the large view's width.
    page->setViewSize (4711);
    EXPECT_EQ (page->getWidth(), 2001);
}

TEST_F (KovoPageTest, SizeDuringARecallKeepsItRunningWithTheKnobInPlace)
{
    startRecall();
    feed ({ limitLevelDetent6, 0, 100, 0, 0, 0, 0, 0 });
    // The size button alone only counts a toggle on the host; the view is resized here as a host
    // would do it.
    page->setViewSize (PageHost::largeViewCode);   // what the main component does on toggle
    click (page->sizeButton());
    EXPECT_EQ (host.sizeToggles, 1);
    EXPECT_EQ (host.state, PageHost::recallRunning);
    // The running big knob moves to the large view's placement and keeps its pot.
    EXPECT_EQ (page->bigKnob().getBounds(), juce::Rectangle<int> (780, 0, 600, 600));
    EXPECT_EQ (page->bigKnob().knobType.load(), 1);
    // The same frame after the resize still puts limit level on the big knob.
    feed ({ limitLevelDetent6, 0, 100, 0, 0, 0, 0, 0 });
    EXPECT_EQ (page->legend().getText(), "LIMIT LEVEL dBu");
}
}
