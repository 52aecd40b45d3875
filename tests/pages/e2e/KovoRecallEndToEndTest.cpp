// A Kovo recall through the real main component, its reader thread and its
// timers, against an emulated Kovo: opening, Start, walking the pots, the
// automatic stop, the view size during a recall and Exit.

#include "PageEndToEnd.h"

#include <CKovo.h>

namespace
{
using Panel = sim::EmulatedKovo::Panel;

// Readings on detents: limit level 5, limit recovery 1, attack 100, ratio 1,
// threshold 5, make-up 4, compression recovery 2, meter 1.
Panel storedPanel()
{
    Panel p;
    // The eight readings go in panel order, and storedPanel feeds both the store file and the live
    // panel in SetUp, so the two differ only where SetUp changes them.
    p.controls = { 121, 85, 100, 121, 54, 31, 170, 128 };
    p.fastAttack = p.compressor = p.meterIn = true;
    return p;
}

/** The stored object a store file would give for a panel (on-detent readings). */
CKovo* newStoreOf (const Panel& panel)
{
    // The block starts zero-filled and each reading goes into every second byte from index 6, so
    // control i lands at byte 6 + 2i (control 3 at byte 12) before parseHid decodes the block.
    std::array<uint8_t, kDataBlockSize> block {};
    for (size_t i = 0; i < panel.controls.size(); ++i)
        block[6 + 2 * i] = panel.controls[i];
    // The caller owns the returned object; openPage holds it in a unique_ptr only while
    // writeStoreFile writes it out.
    auto* store = new CKovo();
    store->parseHid (block.data());
    // The switches are assigned after parseHid, so they follow the panel whatever parseHid made of
    // the block's other bytes.
    store->SwFastAttack = panel.fastAttack;
    store->SwLimit = panel.limiter;
    store->SwCompress = panel.compressor;
    store->SwIn = panel.meterIn;
    store->SwLink = panel.meterLink;
    store->setName ("Vocal");
    store->setModel ("Kovo/R");
    return store;
}

class KovoRecallEndToEnd : public PageEndToEnd
{
protected:
    std::shared_ptr<sim::EmulatedKovo> kovo;

    void SetUp() override
    {
        PageEndToEnd::SetUp();
        // The emulated unit takes the name "Vocal", the same name newStoreOf gives the store;
        // PageEndToEnd's TearDown unplugs it after each test.
        kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Vocal");
        Panel live = storedPanel();
        // The live panel differs from the stored one in two controls and three switches, which
        // gives a recall pots to walk; the tests turn controls 0 and 3 back to the stored 121 to
        // match.
        live.controls[0] = 108;   // limit level detent 6
        live.controls[3] = 196;   // ratio detent 2
        live.fastAttack = live.compressor = live.meterIn = false;
        kovo->setPanel (live);
    }

    /** Scans, then loads a store file for the unit: the load pairs them and opens the page. */
    VorlKovoEdit& openPage()
    {
        auto& q = scanned (1);
        std::unique_ptr<CKovo> store (newStoreOf (storedPanel()));
        loadStore (writeStoreFile ("kovo-store.xml", *store, "VorlKovo"));
        EXPECT_TRUE (q.m_KovoPage->isVisible());
        // The tests start only once the unit is streaming its readings, so the legend and the knob
        // values reflect the live panel.
        EXPECT_TRUE (pumpUntil ([&] { return kovo->isStreaming(); }, TestWaits::mustHappenMs));
        return *q.m_KovoPage;
    }

    void turn (int control, uint8_t reading)
    {
        auto p = kovo->panel();
        // The current panel is read first, so only the named control changes and any other reading
        // or switch set earlier stays as it was.
        p.controls[(size_t) control] = reading;
        kovo->setPanel (p);
    }

    bool legendBecomes (VorlKovoEdit& page, const juce::String& text)
    {
        // Pumps messages until the legend shows the text or the wait runs out; false means a
        // timeout, and most callers ASSERT on it to end the test there.
        return pumpUntil ([&] { return page.legend().getText() == text; }, TestWaits::mustHappenMs);
    }
};
}

TEST_F (KovoRecallEndToEnd, FromStartThroughEveryPotToTheAutomaticStop)
{
    auto& page = openPage();
    auto& q = *main;
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (q.m_CurrentModel, 2);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateSelecting);

    // Commands logged before Start are left out; every check below indexes the log from this
    // point.
    const auto from = kovo->commands().size();
    page.buttonClicked (&page.startButton());
    // Waiting for command 1, the third one expected, makes sure the first three commands are in
    // the log before it is copied.
    ASSERT_TRUE (pumpUntil ([&] { return kovo->commandCount (1) > 0; }, TestWaits::mustHappenMs));
    const auto log = kovo->commands();
    ASSERT_GE (log.size(), from + 3);
    EXPECT_EQ (log[from].command(), 7);
    EXPECT_EQ (log[from + 1].command(), 15);
    EXPECT_EQ (log[from + 1].report[3], 1);
    EXPECT_EQ (log[from + 1].report[4], 1);
    // The pause is taken from the two log timestamps and must be about 100 ms or more; 99 leaves
    // room for rounding.
    const double pauseMs = std::chrono::duration<double, std::milli> (log[from + 1].time - log[from].time).count();
    EXPECT_GE (pauseMs, 99.0);
    EXPECT_EQ (log[from + 2].command(), 1);
    // The whole byte is compared, so any extra or missing bit fails the check.
    EXPECT_EQ (log[from + 2].report[7], 0x70 | 0x01 | 0x04 | 0x80);

    ASSERT_TRUE (legendBecomes (page, "LIMIT LEVEL dBu"));
    // The big knob shows the live limit level as detent 6, from the reading 108 set in SetUp.
    EXPECT_EQ (page.bigKnob().liveValue.load(), 6);
    turn (0, 121);
    ASSERT_TRUE (legendBecomes (page, "COMPRESS RATIO"));
    turn (3, 121);
    ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
    // Once both pots are back on their stored readings, the unit's selector item gains the reset
    // mark.
    EXPECT_TRUE (page.unitCombo().getText().endsWith ("(Reset)"));

    // Moving the ratio away again brings the page back to that pot; the stop is then timed from
    // the second match, which shows the countdown starts again.
    turn (3, 196);   // drift during the countdown
    ASSERT_TRUE (legendBecomes (page, "COMPRESS RATIO"));
    turn (3, 121);
    ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
    const auto matchedAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pumpUntil ([&] { return q.getRecallState() == Quenlow::stateStopped; }, TestWaits::mustHappenMs));
    const auto after = juce::Time::getMillisecondCounterHiRes() - matchedAt;
    // The stop must come between 1.9 and 2.6 s after the match: roughly a two-second countdown
    // plus some margin.
    EXPECT_GT (after, 1900.0);
    EXPECT_LT (after, 2600.0);
    EXPECT_TRUE (page.unitCombo().getText().endsWith ("(Reset)"));
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    EXPECT_TRUE (pumpUntil ([&] { return ! kovo->isStreaming(); }, TestWaits::mustHappenMs));
}

TEST_F (KovoRecallEndToEnd, ViewSizeDuringARecallKeepsItRunning)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (legendBecomes (page, "LIMIT LEVEL dBu"));

    saveSnapshot (page, "kovo-recall-regular.png");
    page.buttonClicked (&page.sizeButton());
    EXPECT_TRUE (q.m_LargeView);
    // The large view is 2001 wide, against 1334 in the regular view, and both the main component
    // and the page take that width.
    EXPECT_EQ (q.getWidth(), 2001);
    EXPECT_EQ (page.getWidth(), 2001);
    EXPECT_EQ (page.bigKnob().getBounds(), juce::Rectangle<int> (780, 0, 600, 600));
    // Changing the size leaves the recall running, and the next pot is still reached afterwards.
    EXPECT_EQ (q.getRecallState(), Quenlow::stateRecall);
    saveSnapshot (page, "kovo-recall-large.png");
    turn (0, 121);
    ASSERT_TRUE (legendBecomes (page, "COMPRESS RATIO"));

    page.buttonClicked (&page.sizeButton());
    EXPECT_FALSE (q.m_LargeView);
    EXPECT_EQ (page.getWidth(), 1334);
    turn (3, 121);
    EXPECT_TRUE (legendBecomes (page, "UNIT RESET"));
}

TEST_F (KovoRecallEndToEnd, ExitDuringARecallEndsCleanly)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (legendBecomes (page, "LIMIT LEVEL dBu"));
    ASSERT_TRUE (pumpUntil ([&] { return kovo->commandCount (1) > 0; }, TestWaits::mustHappenMs));
    const auto from = kovo->commands().size();

    page.buttonClicked (&page.exitButton());
    EXPECT_TRUE (q.m_QuitRequested);
    // Exit drops the reader at once, before any messages are pumped.
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! kovo->isStreaming(); }));   // the unit takes the stop a little later
    // After Exit the log from this point holds the pair 15, 8 twice.
    EXPECT_EQ (commandsFrom (*kovo, from), (std::vector<int> { 15, 8, 15, 8 }));
    main.reset();   // the destructor follows once the message loop ends
}

TEST_F (KovoRecallEndToEnd, HomeLeavesThePageAndStopsTheUnit)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.homeButton());
    EXPECT_FALSE (page.isVisible());
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
    EXPECT_TRUE (q.m_RackButtons[0]->isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return ! kovo->isStreaming(); }, TestWaits::mustHappenMs));
}

TEST_F (KovoRecallEndToEnd, SelectingTheOpenUnitAgainStopsItAndOpensItAfresh)
{
    openPage();
    auto& q = *main;
    const auto from = kovo->commands().size();
    q.selectUnit (1);
    ASSERT_TRUE (pumpUntil ([&] { return commandsFrom (*kovo, from).size() >= 3; }, TestWaits::mustHappenMs));
    // Selecting the open unit again sends 8 first and then 3 and 7; a reader exists afterwards,
    // and a single open handle shows the earlier one was given up.
    EXPECT_EQ (commandsFrom (*kovo, from), (std::vector<int> { 8, 3, 7 }));
    EXPECT_NE (q.m_Reader, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return kovo->openHandleCount() == 1; }, TestWaits::mustHappenMs));
}

TEST_F (KovoRecallEndToEnd, AnUnknownItemOpensNothingButSizesThePages)
{
    openPage();
    auto& q = *main;
    q.m_LargeView = true;
    q.selectUnit (9);
    // Item 9 leaves the open unit at 8, yet the page still takes the large-view width set just
    // before the call.
    EXPECT_EQ (q.m_OpenUnit, 8);
    EXPECT_EQ (q.m_KovoPage->getWidth(), 2001);
    q.markUnitReset (5);   // no such item: nothing to mark
    EXPECT_FALSE (q.m_KovoPage->unitCombo().getItemText (0).contains ("(Reset)"));
}

TEST_F (KovoRecallEndToEnd, TheResetMarkIsAddedOnce)
{
    openPage();
    auto& q = *main;
    q.markUnitReset (0);
    q.markUnitReset (0);
    const auto text = q.m_KovoPage->unitCombo().getItemText (0);
    EXPECT_TRUE (text.endsWith ("(Reset)"));
    // The first and last positions of the mark are equal, so two calls add it only once.
    EXPECT_EQ (text.indexOf ("(Reset)"), text.lastIndexOf ("(Reset)"));
}

TEST_F (KovoRecallEndToEnd, StartOnThePageLeftWithoutItsUnitClaimsNoReset)
{
    auto& page = openPage();
    auto& q = *main;
    ASSERT_TRUE (page.isVisible());

    // The page stays on screen after its reader has gone (the unit's reader given
    // up, or taken by another action): Start must not pretend to recall.
    q.deleteUnitReader();
    page.buttonClicked (&page.startButton());
    // Pumping for 300 ms gives any page refresh that would wrongly report a match time to run.
    pumpMessages (300);   // refreshes that would claim one
    const auto legend = page.legend().getText();
    // The legend counts only while it is visible, and its text is added to the failure message.
    EXPECT_FALSE (page.legend().isVisible() && (legend == "UNIT RESET" || legend == "SWITCHES CHANGED")) << legend;
    EXPECT_NE (q.getRecallState(), Quenlow::stateRecall);
    EXPECT_EQ (page.startButton().getButtonText(), "Start");
    for (int i = 0; i < page.unitCombo().getNumItems(); ++i)
        EXPECT_FALSE (page.unitCombo().getItemText (i).contains ("(Reset)"));
}
