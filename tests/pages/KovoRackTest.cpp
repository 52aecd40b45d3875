/*
 * Tests drive a VorlKovoEdit page against an emulated Kovo plugged into the simulated bus, through
 * a RackHost that holds the stored settings. The fixture makes the live panel differ from the
 * stored one in controls 0, 3 and 5 and in all three switches. A recall therefore steps through
 * the limit level, ratio and make-up legends, and then reaches UNIT RESET. Each test moves pots
 * with turn(), waits on the page's legend, and checks the unit's command log from a logMark()
 * taken before the action.
 */
#include "PageTestSupport.h"
#include "TestWaits.h"
#include "RackHost.h"
#include "VorlKovoEdit.h"

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
using Panel = sim::EmulatedKovo::Panel;

// Readings on detents: limit level 5, limit recovery 1, attack 100, ratio 1,
// threshold 5, make-up 4, compression recovery 2, meter 1.
Panel storedPanel()
{
    Panel p;
    p.controls = { 121, 85, 100, 121, 54, 31, 170, 128 };
    p.fastAttack = true;
    p.compressor = true;
    p.meterIn = true;
    return p;
}

/** A Kovo page driving an emulated Kovo through a real reader, the unit
    opened and its page reset as the main component does. */
class KovoRackTest : public ::testing::Test
{
protected:
    std::shared_ptr<sim::EmulatedKovo> kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Vocal");
    std::unique_ptr<RackHost> host;
    std::unique_ptr<VorlKovoEdit> page;

    void SetUp() override
    {
        // Shortens the emulated unit's stream interval to 20 ms so that panel changes reach the
        // page well inside the test waits.
        kovo->setStreamInterval (std::chrono::milliseconds (20));
        Panel live = storedPanel();
        live.controls[0] = 108;   // limit level detent 6
        live.controls[3] = 196;   // ratio detent 2
        live.controls[5] = 64;    // make-up detent 6
        live.fastAttack = live.compressor = live.meterIn = false;
        kovo->setPanel (live);

        host = std::make_unique<RackHost> (kovo);
        // The host's store is the target of the recall; the emulated panel set above is what the
        // page reads as live.
        host->store = storeOf (storedPanel());
        page = std::make_unique<VorlKovoEdit>();
        page->m_Owner = host.get();
        host->page = page.get();
        page->unitCombo().addItem ("Kovo - Vocal", 1);
        // Selecting without notification keeps the selection handler from running; the entry's
        // text gets "(Reset)" appended once the recall matches.
        page->unitCombo().setSelectedId (1, juce::dontSendNotification);
        page->setViewSize (PageHost::regularViewCode);
        page->setVisible (true);

        // Same order as the main component: open the unit, reset the page, then wait for the unit
        // to stream, so no test starts before readings arrive.
        host->openUnit();
        page->resetPage();
        runUntil ([this] { return kovo->isStreaming(); }, TestWaits::mustHappenMs);
    }

    void TearDown() override
    {
        // The page's owner pointer is cleared before the page and then the host are destroyed, so
        // the page never points at a destroyed host.
        page->m_Owner = nullptr;
        page.reset();
        host.reset();
        // Unplugging from the shared bus lets the next test plug a fresh "Vocal" unit; the message
        // loop then runs once to let queued messages drain.
        sim::Bus::instance().unplug (kovo);
        runMessageLoop (1);
    }

    void turn (int control, uint8_t reading)
    {
        // Reads the whole current panel and rewrites it with one reading changed, so the other
        // pots and the switches keep their values.
        auto p = kovo->panel();
        p.controls[(size_t) control] = reading;
        kovo->setPanel (p);
    }

    bool legendBecomes (const juce::String& text, int timeoutMs = TestWaits::mustHappenMs)
    {
        return runUntil ([&] { return page->legend().getText() == text; }, timeoutMs);
    }

    // The log size is the index where later commands start; tests slice the log from it.
    size_t logMark() const { return kovo->commands().size(); }
};

TEST_F (KovoRackTest, StartSendsStreamingModeAndSwitchesInOrder)
{
    const auto from = logMark();
    page->buttonClicked (&page->startButton());
    ASSERT_TRUE (runUntil ([&] { return kovo->commandCount (1) > 0; }, TestWaits::mustHappenMs));

    const auto log = kovo->commands();
    std::vector<sim::LogEntry> sent (log.begin() + (long) from, log.end());
    ASSERT_GE (sent.size(), 3u);
    EXPECT_EQ (sent[0].command(), 7);
    EXPECT_EQ (sent[1].command(), 15);
    // Byte 4 of command 15 is 1 here and 0 in the stop sequence checked in the auto-stop test.
    EXPECT_EQ (sent[1].report[3], 1);
    EXPECT_EQ (sent[1].report[4], 1);
    // The second command must follow the first by at least about 100 ms.
    const double pauseMs = std::chrono::duration<double, std::milli> (sent[1].time - sent[0].time).count();
    EXPECT_GE (pauseMs, 99.0);
    EXPECT_EQ (sent[2].command(), 1);
    EXPECT_EQ (sent[2].report[7], 0x70 | 0x01 | 0x04 | 0x80);   // fast attack, compress, meter in

    // The unit logs a command before it applies it.
    const auto applied = [this]
    {
        const auto p = kovo->panel();
        return p.fastAttack && p.compressor && p.meterIn && ! (p.limiter || p.meterLink);
    };
    // The panel must end with the three stored switches on and limiter and meter link off.
    EXPECT_TRUE (runUntil (applied, TestWaits::mustHappenMs));
}

TEST_F (KovoRackTest, AFullRecallFromFirstPotToAutoStop)
{
    page->buttonClicked (&page->startButton());
    ASSERT_TRUE (legendBecomes ("LIMIT LEVEL dBu"));
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 1);
    // Live reading 108 sits on detent 6 and stored 121 on detent 5, as the fixture's comments give
    // them.
    EXPECT_EQ (page->bigKnob().liveValue.load(), 6);
    EXPECT_EQ (page->bigKnob().storedValue.load(), 5);

    turn (0, 121);
    ASSERT_TRUE (legendBecomes ("COMPRESS RATIO"));
    turn (3, 121);
    ASSERT_TRUE (legendBecomes ("GAIN MAKEUP"));
    turn (5, 31);
    ASSERT_TRUE (legendBecomes ("UNIT RESET"));
    // Matching the last differing control marks the unit reset once, renames the selector entry
    // and stops the big knob drawing.
    EXPECT_EQ (host->resetMarks, 1);
    EXPECT_EQ (page->unitCombo().getText(), "Kovo - Vocal(Reset)");
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);

    // A drift during the countdown cancels it; matching again restarts it, unmarked.
    turn (5, 64);
    ASSERT_TRUE (legendBecomes ("GAIN MAKEUP"));
    EXPECT_FALSE (page->isTimerRunning (VorlKovoEdit::autoStopTimerId));
    turn (5, 31);
    ASSERT_TRUE (legendBecomes ("UNIT RESET"));
    const auto matchedAt = juce::Time::getMillisecondCounterHiRes();
    const auto from = logMark();

    ASSERT_TRUE (runUntil ([&] { return host->state == PageHost::recallStopped; }, TestWaits::mustHappenMs));
    const auto stoppedAfter = juce::Time::getMillisecondCounterHiRes() - matchedAt;
    // The auto stop comes about two seconds after the final match; the test accepts 1.9 to 2.6 s.
    EXPECT_GT (stoppedAfter, 1900.0);
    EXPECT_LT (stoppedAfter, 2600.0);
    // The restarted countdown added no second reset mark.
    EXPECT_EQ (host->resetMarks, 1);
    EXPECT_FALSE (host->isRefreshing());
    EXPECT_EQ (page->startButton().getButtonText(), "Start");

    ASSERT_TRUE (runUntil ([&] { return ! kovo->isStreaming(); }, TestWaits::mustHappenMs));
    const auto log = kovo->commands();
    std::vector<int> after;
    for (auto i = from; i < log.size(); ++i)
        after.push_back (log[i].command());
    // Stopping sends command 15, this time with byte 4 at 0, and then command 8.
    EXPECT_EQ (after, (std::vector<int> { 15, 8 }));
    EXPECT_EQ (log[from].report[4], 0);
}

TEST_F (KovoRackTest, SwitchingViewSizeDuringARecallKeepsItRunning)
{
    page->buttonClicked (&page->startButton());
    ASSERT_TRUE (legendBecomes ("LIMIT LEVEL dBu"));
    page->buttonClicked (&page->sizeButton());
    // The large view is 1.5 times the regular one: width 1334 becomes 2001, and the big knob at x
    // 520 and 400 px square becomes x 780 and 600 px.
    EXPECT_EQ (page->getWidth(), 2001);
    EXPECT_EQ (page->bigKnob().getBounds(), juce::Rectangle<int> (780, 0, 600, 600));
    EXPECT_EQ (host->state, PageHost::recallRunning);
    EXPECT_TRUE (host->isRefreshing());

    turn (0, 121);
    ASSERT_TRUE (legendBecomes ("COMPRESS RATIO"));
    page->buttonClicked (&page->sizeButton());
    EXPECT_EQ (page->getWidth(), 1334);
    EXPECT_EQ (page->bigKnob().getBounds(), juce::Rectangle<int> (520, 0, 400, 400));
    turn (3, 121);
    EXPECT_TRUE (legendBecomes ("GAIN MAKEUP"));
}

TEST_F (KovoRackTest, ExitDuringARecallStopsTheUnitAndLetsGoOfItsReader)
{
    page->buttonClicked (&page->startButton());
    ASSERT_TRUE (legendBecomes ("LIMIT LEVEL dBu"));
    ASSERT_TRUE (runUntil ([&] { return kovo->commandCount (1) > 0; }, TestWaits::mustHappenMs));
    const auto from = logMark();
    page->buttonClicked (&page->exitButton());
    EXPECT_EQ (host->exitCalls, 1);
    // Exit releases the reader and stops refreshing at once, while the emulated unit stops
    // streaming only later.
    EXPECT_EQ (host->reader, nullptr);
    EXPECT_FALSE (host->isRefreshing());
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! kovo->isStreaming(); }));   // the unit takes the stop a little later
    const auto log = kovo->commands();
    std::vector<int> after;
    for (auto i = from; i < log.size(); ++i)
        after.push_back (log[i].command());
    // Two stop pairs are expected after the mark, each 15 followed by 8.
    EXPECT_EQ (after, (std::vector<int> { 15, 8, 15, 8 }));
}
}
