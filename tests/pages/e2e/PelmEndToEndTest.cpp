// The Pelm through the real main component, its reader threads and timers,
// against an emulated Pelm: loading a store opens the page, a recall walks a
// pot and a switch to the automatic stop, and the "Audio Router" dialog
// changes the unit's routing and follows it.

#include "PageEndToEnd.h"
#include "TestWaits.h"
#include "RouterDrag.h"

#include <AudioRouterModel.h>
#include <CPelm.h>

namespace
{
using Panel = sim::EmulatedPelm::Panel;
using M = AudioRouterModel;

constexpr int gainMakeUp = 3;
constexpr uint8_t hardKneeBit = 0x01;   // report byte 4, bit 0

/** The stored unit: every pot at 120, Mic input, hard knee, EQ, dynamics and
    insert in, the unit's order EQ, DYN, INS. */
CPelm storedUnit()
{
    CPelm u;
    for (int i = 0; i < CPelm::kNumPots; ++i)
        u.m_Pots[i] = 120;
    u.m_SwMic = 1;
    u.m_SwHardKnee = 1;
    u.m_SwEQ = u.m_SwDynamics = u.m_SwInsert = 1;
    u.m_SwHLPFilter = u.m_SwLPFilter = u.m_SwThreshKey = 1;
    u.m_ProcOrder[0] = 4;
    u.m_ProcOrder[1] = 3;
    u.m_ProcOrder[2] = 5;
    u.setName ("Vox");
    u.setModel ("Pelm");
    return u;
}

/** The panel that reports a unit object. */
Panel panelOf (const CPelm& u)
{
    uint8_t packet[CPelm::kSwitchPacketBytes] {};
    u.makeSwitchPacket (packet);
    Panel p;
    for (size_t i = 0; i < 3; ++i)
        p.switches[i] = packet[6 + i];
    p.inputToMeter = u.m_SwIpToMeter != 0;
    p.input = u.m_SwMic != 0 ? sim::EmulatedPelm::mic : u.m_SwDI != 0 ? sim::EmulatedPelm::di : sim::EmulatedPelm::line;
    for (size_t i = 0; i < 3; ++i)
        p.processingOrder[i] = u.m_ProcOrder[i];
    for (int i = 0; i < CPelm::kNumPots; ++i)
        p.pots[(size_t) i] = u.getPot (i);
    return p;
}

/** What the emulated unit's switches say about its routing. */
M::UnitRouting routingOf (const sim::EmulatedPelm& unit)
{
    const auto block = unit.currentBlock();
    CPelm decoded;
    decoded.parseHid (block.data());
    return M::UnitRouting::of (decoded);
}

/** Runs a scenario inside the Audio Router's modal loop once the dialog is up,
    and makes sure the dialog ends even when the scenario gave up early. */
void whileTheRouterIsOpen (std::function<void (OrderPelm&)> scenario)
{
    juce::MessageManager::callAsync ([scenario]
    {
        OrderPelm* dialog = nullptr;
        pumpUntil ([&]
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            dialog = window != nullptr ? dynamic_cast<OrderPelm*> (window->getContentComponent()) : nullptr;
            return dialog != nullptr && window->isShowing();
        });
        if (dialog == nullptr)
        {
            ADD_FAILURE() << "no Audio Router dialog";
            return;
        }
        juce::Component::SafePointer<OrderPelm> alive (dialog);
        scenario (*dialog);
        if (alive != nullptr)
            alive->closeDialog();
    });
}

class PelmEndToEnd : public PageEndToEnd
{
protected:
    std::shared_ptr<sim::EmulatedPelm> pelm;

    void SetUp() override
    {
        PageEndToEnd::SetUp();
        pelm = sim::Bus::instance().plug<sim::EmulatedPelm> ("Vox");
        auto live = storedUnit();
        live.m_Pots[gainMakeUp] = 160;
        live.m_SwHardKnee = 0;
        pelm->setPanel (panelOf (live));
    }

    /** Scans, then loads a store file for the unit: the load pairs them and opens the page. */
    VorlPelmEdit& openPage()
    {
        auto& q = scanned (1);
        loadStore (writeStoreFile ("pelm-store.xml", storedUnit(), "VorlPelm"));
        EXPECT_TRUE (q.m_PelmPage->isVisible());
        EXPECT_TRUE (pumpUntil ([&] { return pelm->isStreaming(); }, TestWaits::mustHappenMs));
        return *q.m_PelmPage;
    }

    void setPanel (const std::function<void (Panel&)>& change)
    {
        auto p = pelm->panel();
        change (p);
        pelm->setPanel (p);
    }

    bool legendBecomes (VorlPelmEdit& page, const juce::String& text)
    {
        return pumpUntil ([&] { return page.legend().getText() == text; }, TestWaits::mustHappenMs);
    }

    /** Names of the switch lamps and the status buttons on screen. */
    static std::vector<juce::String> switchesShown (VorlPelmEdit& page)
    {
        std::vector<juce::String> shown;
        for (int i = 0; i < PelmRecall::kNumLamps; ++i)
            if (PelmRecall::lamps()[(size_t) i].shows != nullptr && page.lamp (i).isVisible())
                shown.push_back (page.lamp (i).getName());
        for (int b = 0; b < PelmRecall::kNumStatusButtons; ++b)
            if (page.statusButton (b).isVisible())
                shown.push_back ("button " + juce::String (b));
        return shown;
    }
};
}

TEST_F (PelmEndToEnd, LoadingAStoreOpensThePageWithItsStartCommands)
{
    auto& q = scanned (1);
    const auto from = pelm->commands().size();
    loadStore (writeStoreFile ("pelm-store.xml", storedUnit(), "VorlPelm"));

    EXPECT_TRUE (q.m_PelmPage->isVisible());
    EXPECT_FALSE (q.m_KovoPage->isVisible());
    EXPECT_EQ (q.m_PelmPage->getName(), "EditPelm");
    EXPECT_EQ (q.m_CurrentModel, 4);
    EXPECT_EQ (q.m_PelmPage->getBounds(), q.getLocalBounds());
    ASSERT_TRUE (pumpUntil ([&] { return pelm->isStreaming(); }, TestWaits::mustHappenMs));

    // Opened once by the load and once more by the page's own selector.
    // A Pelm reader drops the older half of what its opener queued before its loop
    // began, so of 15, 3 and 7 the unit may hear only the last, which starts streaming.
    // The load opens the unit, the page's own selector once more (each stops it first).
    const auto log = pelm->commands();
    std::vector<std::vector<int>> openings (1);
    for (auto i = from; i < log.size(); ++i)
    {
        const int c = log[i].command();
        if (c == 15)
        {
            EXPECT_EQ (log[i].report[3], 1);
            EXPECT_EQ (log[i].report[4], 1);
        }
        if (c == 3)
        {
            EXPECT_EQ (log[i].report[3], 1);
            EXPECT_EQ (log[i].report[4], 0);
        }
        if (c != 8)
            openings.back().push_back (c);
        if (c == 7)
            openings.emplace_back();
    }
    ASSERT_TRUE (openings.back().empty()) << "the last opening does not end in 7";
    openings.pop_back();
    EXPECT_TRUE (openings.size() == 1 || openings.size() == 2);
    const std::vector<int> full { 15, 3, 7 };
    for (const auto& o : openings)
        EXPECT_TRUE (std::equal (o.rbegin(), o.rend(), full.rbegin()) && o.size() <= 3) << ::testing::PrintToString (o);

    // The store is shown: every knob at its stored value, the stored switches lit.
    auto& page = *q.m_PelmPage;
    EXPECT_EQ (page.knob (gainMakeUp).liveValue, 120);
    EXPECT_EQ (page.findLamp ("LedMic")->lit, 1);
    EXPECT_EQ (page.findLamp ("LedHardKnee")->lit, 1);
}

TEST_F (PelmEndToEnd, RecallOfAPotAndASwitchToTheAutomaticStop)
{
    auto& page = openPage();
    auto& q = *main;

    const auto from = pelm->commands().size();
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (pumpUntil ([&] { return pelm->commandCount (1) > 0; }, TestWaits::mustHappenMs));
    {
        const auto sent = commandsFrom (*pelm, from);
        ASSERT_EQ (sent, (std::vector<int> { 7, 1 }));
        const auto log = pelm->commands();
        const auto& switches = log[from + 1];
        EXPECT_EQ (switches.report[2], 1);
        EXPECT_EQ (switches.report[7] & hardKneeBit, hardKneeBit);
        EXPECT_EQ (switches.report[10], 1);   // Mic
    }
    // The unit took the stored switches; now its hard knee is switched off again by hand.
    ASSERT_TRUE (pumpUntil ([&] { return (pelm->panel().switches[1] & hardKneeBit) != 0; }, TestWaits::mustHappenMs));
    setPanel ([] (Panel& p) { p.switches[1] &= (uint8_t) ~hardKneeBit; });

    ASSERT_TRUE (legendBecomes (page, "GAIN MAKE-UP"));
    EXPECT_EQ (page.bigKnob().storedValue.load(), 120);
    EXPECT_NEAR (page.bigKnob().liveValue.load(), 160, 1);
    EXPECT_EQ (page.bigKnob().knobType.load(), 3);
    EXPECT_EQ (page.bigKnob().drawEnabled.load(), 1);
    EXPECT_TRUE (page.knob (gainMakeUp).isVisible());
    // The refresh itself sends nothing.
    pumpMessages (100);
    EXPECT_EQ (commandsFrom (*pelm, from).size(), 2u);

    setPanel ([] (Panel& p) { p.pots[gainMakeUp] = 120; });
    ASSERT_TRUE (legendBecomes (page, "SWITCHES CHANGED"));
    EXPECT_EQ (switchesShown (page), (std::vector<juce::String> { "LedHardKnee" }));
    EXPECT_EQ (page.findLamp ("LedHardKnee")->lit, 0);
    EXPECT_EQ (page.bigKnob().drawEnabled.load(), 0);
    pumpMessages (2300);   // no automatic stop while a switch differs
    EXPECT_EQ (q.getRecallState(), Quenlow::stateRecall);

    const auto beforeMatch = pelm->commands().size();
    setPanel ([] (Panel& p) { p.switches[1] |= hardKneeBit; });
    ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
    const auto matchedAt = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (switchesShown (page).empty());
    const auto text = page.unitCombo().getText();
    EXPECT_TRUE (text.endsWith ("(Reset)"));
    EXPECT_EQ (text.indexOf ("(Reset)"), text.lastIndexOf ("(Reset)"));

    ASSERT_TRUE (pumpUntil ([&] { return q.getRecallState() == Quenlow::stateStopped; }, TestWaits::mustHappenMs));
    const auto after = juce::Time::getMillisecondCounterHiRes() - matchedAt;
    EXPECT_GT (after, 1900.0);
    EXPECT_LT (after, 3500.0);
    EXPECT_EQ (page.startButton().getButtonText(), "Start");
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));

    // The stop: streaming ends, then the stored switches once more.
    ASSERT_TRUE (pumpUntil ([&] { return commandsFrom (*pelm, beforeMatch).size() >= 2; }, TestWaits::mustHappenMs));
    EXPECT_EQ (commandsFrom (*pelm, beforeMatch), (std::vector<int> { 8, 1 }));
    EXPECT_TRUE (pumpUntil ([&] { return ! pelm->isStreaming(); }, TestWaits::mustHappenMs));
    EXPECT_TRUE (text.endsWith ("(Reset)"));
}

TEST_F (PelmEndToEnd, BothViewsDuringARecall)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (legendBecomes (page, "GAIN MAKE-UP"));
    page.buttonClicked (&page.sizeButton());
    EXPECT_EQ (page.getWidth(), 2001);
    EXPECT_EQ (page.bigKnob().getBounds(), juce::Rectangle<int> (780, 0, 600, 600));
    EXPECT_EQ (page.knob (0).getWidth(), 88);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateRecall);
    setPanel ([] (Panel& p) { p.pots[gainMakeUp] = 120; });
    EXPECT_TRUE (legendBecomes (page, "UNIT RESET"));   // Start has set the stored switches
    page.buttonClicked (&page.sizeButton());
    EXPECT_EQ (page.getWidth(), 1334);
    EXPECT_EQ (page.bigKnob().getBounds(), juce::Rectangle<int> (520, 0, 400, 400));
}

TEST_F (PelmEndToEnd, HomeStopsTheUnitAndDropsItsReader)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.homeButton());
    EXPECT_FALSE (page.isVisible());
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
    EXPECT_TRUE (pumpUntil ([&] { return ! pelm->isStreaming(); }, TestWaits::mustHappenMs));
}

//==============================================================================
TEST_F (PelmEndToEnd, TheAudioRouterSetsAndFollowsTheUnitsRouting)
{
    auto& q = scanned (1);
    pelm->setPanel (panelOf (storedUnit()));
    q.m_CurrentUnit = 0;

    bool ran = false;
    size_t atOpen = 0;
    whileTheRouterIsOpen ([&] (OrderPelm& dialog)
    {
        ran = true;
        EXPECT_EQ (dialog.model().geometry().width, 834);
        // Laid out from the unit: DYN in the path with SC under it, the unit's order.
        ASSERT_TRUE (pumpUntil ([&] { return dialog.model().order()
                                             == std::array<int, 3> { M::codeEq, M::codeDyn, M::codeIns }; }));
        EXPECT_EQ (dialog.model().row (M::Dyn), M::channelPath);
        EXPECT_TRUE (dialog.block (M::Sc).isVisible());
        ASSERT_TRUE (pumpUntil ([&] { return pelm->isStreaming() && pelm->commands().back().command() == 7; }, TestWaits::mustHappenMs));
        atOpen = pelm->commands().size();

        // INS to the front of the path: the unit gets the new order.
        dragBlock (dialog, M::Ins, { dialog.block (M::Eq).getX() - 10, 50 });
        auto wanted = routingOf (*pelm);
        wanted.order = { 5, 4, 3 };
        EXPECT_TRUE (dialog.model().routing() == wanted);
        ASSERT_TRUE (pumpUntil ([&] { return routingOf (*pelm) == wanted; }, TestWaits::mustHappenMs));
        pumpUntil ([&] { return commandsFrom (*pelm, atOpen).size() >= 3; });
        EXPECT_EQ (commandsFrom (*pelm, atOpen), (std::vector<int> { 8, 1, 7 }));
        EXPECT_EQ (pelm->commands()[atOpen + 1].report[2], 1);
        EXPECT_EQ (pelm->panel().input, sim::EmulatedPelm::mic);   // the other switches stay
        EXPECT_TRUE (pumpUntil ([&] { return pelm->isStreaming(); }, TestWaits::mustHappenMs));

        // The filters go to the side chain together.
        dragBlock (dialog, M::Hpf, { dialog.block (M::Hpf).getX(), 160 });
        ASSERT_TRUE (pumpUntil ([&] { return routingOf (*pelm).filtersToSideChain == 1; }, TestWaits::mustHappenMs));
        EXPECT_EQ (dialog.model().row (M::Lpf), M::sideChain);

        // Changed on the unit: the open dialog follows within a tick.
        const auto changedAt = juce::Time::getMillisecondCounterHiRes();
        setPanel ([] (Panel& p) { p.switches[2] |= 0x02; });   // EQ to the side chain
        ASSERT_TRUE (pumpUntil ([&] { return dialog.model().row (M::Eq) == M::sideChain; }, TestWaits::mustHappenMs));
        // One 500 ms tick and a frame; the margin is for a loaded machine.
        const auto followMs = juce::Time::getMillisecondCounterHiRes() - changedAt;
        RecordProperty ("followMs", juce::String (followMs, 0).toStdString());
        EXPECT_LT (followMs, 1500.0);
        EXPECT_EQ (dialog.block (M::Eq).getY(), 150);
        EXPECT_FALSE (dialog.hasPendingChange());

        if (auto* window = dialog.findParentComponentOfClass<juce::DialogWindow>())
        {
            EXPECT_EQ (window->getName(), "Audio Router");
            savePicture (dialog, juce::File (QUENLOW_E2E_PICTURES).getChildFile ("audio-router.png"));
        }
        dialog.closeButton().triggerClick();
    });

    q.showAudioRouter();
    EXPECT_TRUE (ran);
    EXPECT_EQ (q.m_Reader, nullptr);
    const auto log = pelm->commands();
    ASSERT_FALSE (log.empty());
    EXPECT_EQ (log.back().command(), 8);
    EXPECT_TRUE (pumpUntil ([&] { return ! pelm->isStreaming(); }, TestWaits::mustHappenMs));
    EXPECT_EQ (routingOf (*pelm).eqToSideChain, 1);   // closing sends nothing more
}

TEST_F (PelmEndToEnd, TheAudioRouterOpensOnItsOwnReaderInTheViewsSize)
{
    auto& q = scanned (1);
    q.m_CurrentUnit = 0;
    const auto from = pelm->commands().size();
    std::vector<int> atOpen;
    whileTheRouterIsOpen ([&] (OrderPelm& dialog)
    {
        EXPECT_NE (main->m_Reader, nullptr);
        EXPECT_EQ (dialog.model().geometry().width, 834);
        pumpUntil ([&] { return commandsFrom (*pelm, from).size() >= 2; });
        atOpen = commandsFrom (*pelm, from);
    });
    q.showAudioRouter();
    EXPECT_EQ (atOpen, (std::vector<int> { 3, 7 }));

    q.m_LargeView = true;
    whileTheRouterIsOpen ([&] (OrderPelm& dialog) { EXPECT_EQ (dialog.model().geometry().width, 1251); });
    q.showAudioRouter();
    EXPECT_EQ (q.m_Reader, nullptr);
}

TEST_F (PelmEndToEnd, AnExitWhileTheAudioRouterIsOpenEndsIt)
{
    auto& q = scanned (1);
    q.m_CurrentUnit = 0;
    bool closed = false;
    whileTheRouterIsOpen ([&] (OrderPelm& dialog)
    {
        juce::Component::SafePointer<juce::Component> window (dialog.getParentComponent());
        q.exitApplication();   // as the close poll does on a close request
        EXPECT_EQ (q.m_Reader, nullptr);
        closed = pumpUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); });
    });
    q.showAudioRouter();
    EXPECT_TRUE (closed);
    EXPECT_EQ (q.m_Reader, nullptr);
}

TEST_F (PelmEndToEnd, TheAudioRouterIsOnlyForAPelm)
{
    auto& q = scanned (1);
    q.m_CurrentUnit = 5;   // no such unit
    q.showAudioRouter();
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_EQ (pelm->commandCount (7), 0);
}
