// The Fask page and the "Direct Output Controls" dialog through the real main
// component, the persistent Fask readers and the timers, against emulated Fask
// (and Tumo) units: the recall toggles, the live fader monitor, the dialog round
// trip, a secondary Fask, Exit and the "V2 Fader" setting.

#include "PageEndToEnd.h"
#include "TestWaits.h"

#include <CFask.h>
#include <PrePostFask.h>

#ifndef QUENLOW_E2E_PICTURES
 #error "QUENLOW_E2E_PICTURES names the folder of the end-to-end pictures"
#endif

namespace
{
using Panel = sim::EmulatedFask::Panel;
using Row = FaskRecall::Row;

constexpr uint8_t readingOf (int level) { return (uint8_t) (level + 22); }

/** The unit as it stands: faders spread out, nothing cut, all direct outputs pre fader. */
Panel unitPanel()
{
    Panel p;
    for (size_t c = 0; c < 16; ++c)
        p.levels[c] = readingOf (20 + 10 * (int) c);
    p.mainMixL = p.mainMixR = readingOf (180);
    return p;
}

/** The store: channel 3's fader higher, solo mode with channel 2 soloed,
    channels 1 and 9 post fader with post cut. */
CFask storeFor (bool primary)
{
    CFask s;
    const auto panel = unitPanel();
    for (size_t c = 0; c < 16; ++c)
    {
        s.m_Channels[c].Channel = (uint8_t) (c + 1);
        s.m_Channels[c].Level = (uint8_t) (panel.levels[c] - 22);
    }
    s.m_Channels[2].Level = 120;
    s.m_Channels[1].Solo = 1;
    s.CutSoloIn = 1;
    for (size_t c : { 0u, 8u })
        s.m_Channels[c].Pfl = s.m_Channels[c].DO = 1;
    s.MainMixL = s.MainMixR = 180;
    s.setModel ("Fask");
    s.m_Master = primary ? 1 : 0;
    return s;
}

/** Runs steps one per tick while the message loop runs (also a modal one),
    each step repeated until it reports done. */
class Stepper : private juce::Timer
{
public:
    explicit Stepper (std::vector<std::function<bool()>> s) : steps (std::move (s)) { startTimer (20); }
    ~Stepper() override { stopTimer(); }
    bool finished() const { return next >= steps.size(); }

private:
    void timerCallback() override
    {
        // A step may run a nested modal loop (a question); the ticks meanwhile wait.
        if (busy || finished())
            return;
        busy = true;
        if (steps[next]())
            ++next;
        busy = false;
    }

    std::vector<std::function<bool()>> steps;
    size_t next = 0;
    bool busy = false;
};

PrePostFask* openDialog()
{
    if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()))
        return dynamic_cast<PrePostFask*> (window->getContentComponent());
    return nullptr;
}

class FaskEndToEnd : public PageEndToEnd
{
protected:
    std::shared_ptr<sim::EmulatedFask> fask;

    std::shared_ptr<sim::EmulatedFask> plugFask (const std::string& name, bool primary)
    {
        auto unit = sim::Bus::instance().plug<sim::EmulatedFask> (name, primary);
        unit->setStreamInterval (std::chrono::milliseconds (20));
        unit->setPanel (unitPanel());
        return unit;
    }

    /** A store file of one Fask, its channel strips beside it. */
    juce::File writeStoreFile (const CFask& store) const
    {
        return PageEndToEnd::writeStoreFile ("fask-store.xml", store, "VorlFask",
                                             [&] (juce::XmlElement& snapshot) { snapshot.addChildElement (store.channelsToXml().release()); });
    }

    /** Scans the rack, then loads a store of one Fask: the load pairs it and opens its page. */
    VorlFaskEdit& openPage (size_t units, bool primary = true)
    {
        auto& q = scanned (units);
        loadStore (writeStoreFile (storeFor (primary)));
        EXPECT_TRUE (q.m_FaskPage->isVisible());
        EXPECT_TRUE (pumpUntil ([&] { return fask->isStreaming() && openCommandsSent(); }, TestWaits::mustHappenMs));
        return *q.m_FaskPage;
    }

    /** What the page sent the unit since from, without the cut/solo link's
        requests for data (15 with its mode argument, 3, then 7), which it sends
        any unit whose frames stall, whatever page is open. One 7 stands for a
        page's 7 and a request's 7 that meet. */
    static std::vector<int> pageCommandsFrom (const sim::EmulatedFask& unit, size_t from)
    {
        std::vector<int> out;
        bool afterRequest = false;
        const auto log = unit.commands();
        for (auto i = from; i < log.size(); ++i)
        {
            const int c = log[i].command();
            if (c == 3 || (c == 15 && log[i].subCommand() == 1))
            {
                afterRequest = true;
                continue;
            }
            const bool requestsSeven = c == 7 && (afterRequest || (! out.empty() && out.back() == 7));
            afterRequest = false;
            if (! requestsSeven)
                out.push_back (c);
        }
        return out;
    }

    /** The opener's commands have left the reader of the open unit's role. */
    bool openCommandsSent() const
    {
        auto* reader = main->pairReader();
        return reader != nullptr && reader->queueLength() == 0;
    }

    static bool showsLevels (const VorlFaskEdit& page, const Panel& p)
    {
        for (size_t k = 0; k < 18; ++k)
        {
            const int reading = k < 16 ? p.levels[k] : (k == 16 ? p.mainMixL : p.mainMixR);
            if (std::abs (page.faderView().faderLiveValues[k].load() - (reading - 22)) > 1)
                return false;
        }
        return true;
    }
};
}

TEST_F (FaskEndToEnd, RecallTogglesDecideWhatTheUnitGetsOnTheFirstTick)
{
    struct Case
    {
        const char* what;
        bool withTumo;
        bool clickCutSolo, clickDirectOut;
        std::vector<int> commands;   // after Start
        bool cutSoloDefault;
    };
    const Case cases[] = {
        { "no Tumo: both settings recalled",      false, false, false, { 7, 1, 15 }, true },
        { "a Tumo of the role: no cut/solo",      true,  false, false, { 7, 15 },    false },
        { "both toggles off: command 7 only",     false, true,  true,  { 7 },        true },
        { "cut/solo switched on beside a Tumo",   true,  true,  false, { 7, 1, 15 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::shared_ptr<sim::EmulatedTumo> tumo;
        if (c.withTumo)
            tumo = sim::Bus::instance().plug<sim::EmulatedTumo> ("Main", true);
        fask = plugFask ("Faders", true);
        auto& page = openPage (c.withTumo ? 2 : 1);
        EXPECT_EQ (page.recallsCutSolo(), c.cutSoloDefault);
        EXPECT_TRUE (page.recallsDirectOutputs());
        EXPECT_EQ (page.cutSoloToggle().getToggleState(), c.cutSoloDefault);

        if (c.clickCutSolo)
            page.buttonClicked (&page.cutSoloToggle());
        if (c.clickDirectOut)
            page.buttonClicked (&page.directOutToggle());

        const auto from = fask->commands().size();
        page.buttonClicked (&page.startButton());
        EXPECT_EQ (main->getRecallState(), Quenlow::stateRecall);
        ASSERT_TRUE (pumpUntil ([&] { return pageCommandsFrom (*fask, from).size() >= c.commands.size(); }, TestWaits::mustHappenMs));
        pumpMessages (200);   // nothing more follows
        EXPECT_EQ (pageCommandsFrom (*fask, from), c.commands);
        EXPECT_FALSE (page.recallsCutSolo());
        EXPECT_FALSE (page.recallsDirectOutputs());
        EXPECT_FALSE (page.directOutToggle().getToggleState());

        const auto p = fask->panel();
        const bool cutSoloSent = c.commands.size() == 3;
        EXPECT_EQ (p.cutSoloIn && p.solo[1], cutSoloSent);
        const bool directSent = c.commands.back() == 15;
        EXPECT_EQ (p.pfl[0] && p.directOut[0] && p.pfl[8] && p.directOut[8] && ! p.pfl[1], directSent);

        main.reset();
        sim::Bus::instance().unplugAll();
    }
}

TEST_F (FaskEndToEnd, FadersMovedOnTheUnitShowInTheViewAndARecallDropsMatchedOnes)
{
    fask = plugFask ("Faders", true);
    auto& page = openPage (1);
    auto& q = *main;
    EXPECT_EQ (q.getRecallState(), Quenlow::stateSelecting);
    EXPECT_TRUE (q.isTimerRunning (Quenlow::pageRefreshTimer));

    // Outside a recall the page monitors the unit: every fader, every cap.
    ASSERT_TRUE (pumpUntil ([&] { return showsLevels (page, unitPanel()); }, TestWaits::mustHappenMs));
    auto moved = unitPanel();
    moved.levels[5] = readingOf (200);
    moved.mainMixR = readingOf (10);
    moved.cutSoloIn = true;
    moved.solo[3] = true;
    moved.pfl[7] = moved.directOut[7] = true;
    fask->setPanel (moved);
    EXPECT_TRUE (pumpUntil ([&] { return showsLevels (page, moved); }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.faderView().faderCapVisible[5].load(), 1);
    EXPECT_EQ (page.faderView().faderMarkerVisible[5].load(), 1);
    EXPECT_EQ (page.faderView().faderStoredValues[5].load(), 70);
    EXPECT_TRUE (pumpUntil ([&] { return page.faderView().ledStates[3].load() == FaskRecall::lampSolo; }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.faderView().ledStates[0].load(), FaskRecall::lampCut);
    EXPECT_EQ (page.faderView().ledStates[16].load(), FaskRecall::lampSolo);
    EXPECT_EQ (page.matrixButton (Row::postRow, 7).colourState, FaskRecall::kGreen);
    EXPECT_TRUE (page.matrixButton (Row::cutRow, 7).isVisible());
    EXPECT_FALSE (page.matrixButton (Row::cutRow, 6).isVisible());

    // "From Store" puts every cap on its marker and shows the store's matrix.
    page.buttonClicked (&page.fromStoreToggle());
    EXPECT_TRUE (page.fromStoreToggle().getToggleState());
    EXPECT_FALSE (page.fromUnitToggle().getToggleState());
    EXPECT_EQ (page.faderView().faderLiveValues[2].load(), 120);
    EXPECT_EQ (page.matrixButton (Row::postRow, 0).colourState, FaskRecall::kGreen);

    // Start shows the unit again; the faders that differ keep cap and marker.
    fask->setPanel (unitPanel());
    page.buttonClicked (&page.startButton());
    EXPECT_FALSE (page.showsStore());
    EXPECT_FALSE (page.fromStoreToggle().isEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return page.faderView().faderCapVisible[0].load() == 0; }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.faderView().faderCapVisible[2].load(), 1);
    EXPECT_FALSE (page.legend().isVisible());
    EXPECT_TRUE (page.v2Note().isVisible());

    // Within a step is a match: the last fader matched says "UNIT RESET", marks
    // the selector once and stops the recall 2000 ms later.
    auto matched = unitPanel();
    matched.levels[2] = readingOf (121);
    fask->setPanel (matched);
    ASSERT_TRUE (pumpUntil ([&] { return page.legend().isVisible(); }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.faderView().faderCapVisible[2].load(), 0);
    EXPECT_EQ (page.legend().getText(), "UNIT RESET");
    EXPECT_FALSE (page.v2Note().isVisible());
    EXPECT_TRUE (page.unitCombo().getText().endsWith ("(Reset)"));
    ASSERT_TRUE (pumpUntil ([&] { return q.getRecallState() == Quenlow::stateStopped; }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.startButton().getButtonText(), "Start");
    EXPECT_TRUE (q.isTimerRunning (Quenlow::pageRefreshTimer)) << "the page goes on monitoring";
    EXPECT_TRUE (page.recallsDirectOutputs()) << "the toggles are back at their defaults";
    EXPECT_EQ (page.faderView().faderCapVisible[2].load(), 1);
}

TEST_F (FaskEndToEnd, DirectOutputsRoundTripFromTheDialogToTheUnitAndThePage)
{
    fask = plugFask ("Faders", true);
    auto panel = unitPanel();
    panel.pfl[0] = panel.directOut[0] = panel.pfl[8] = panel.directOut[8] = true;
    fask->setPanel (panel);
    auto& page = openPage (1);
    auto& q = *main;
    ASSERT_TRUE (pumpUntil ([&] { return page.matrixButton (Row::postRow, 8).colourState == FaskRecall::kGreen; }, TestWaits::mustHappenMs));

    int questions = 0;
    answerer->policy = [&] (const DialogAnswerer::Seen& s)
    {
        ++questions;
        EXPECT_EQ (s.title, "Quenlow Info");
        EXPECT_EQ (s.text, PrePostFask::closeQuestionText());
        return DialogAnswerer::Answer::cancel;   // stay in the dialog
    };

    bool loadedPre = false, postShown = false;
    PrePostFask* dialog = nullptr;
    Stepper stepper ({
        [&] { return (dialog = openDialog()) != nullptr; },
        [&]
        {
            if (! dialog->settings().isLoaded())
                return false;
            loadedPre = dialog->channelButton (Row::preRow, 4).colourState == FaskRecall::kRed
                        && dialog->channelButton (Row::postRow, 8).colourState == FaskRecall::kGreen
                        && dialog->channelButton (Row::cutRow, 8).colourState == FaskRecall::kRed
                        && ! dialog->channelButton (Row::cutRow, 7).isVisible();
            return true;
        },
        [&]
        {
            dialog->buttonClicked (&dialog->channelButton (Row::postRow, 4));
            dialog->buttonClicked (&dialog->channelButton (Row::cutRow, 4));
            postShown = dialog->channelButton (Row::postRow, 4).colourState == FaskRecall::kGreen
                        && dialog->channelButton (Row::cutRow, 4).isVisible();

            auto* window = dialog->getParentComponent();
            const auto image = window->createComponentSnapshot (window->getLocalBounds());
            auto file = juce::File (QUENLOW_E2E_PICTURES).getChildFile ("direct-outputs.png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
            dialog->buttonClicked (&dialog->textButton ("CLOSE"));   // unsent: asks, Cancel stays
            return true;
        },
        [&]
        {
            EXPECT_EQ (openDialog(), dialog);
            dialog->buttonClicked (&dialog->textButton ("SET"));
            dialog->buttonClicked (&dialog->textButton ("CLOSE"));   // nothing unsent: closes at once
            return true;
        },
    });

    const auto from = fask->commands().size();
    const auto logFrom = fask->logSize();
    q.showDirectOutputs();
    EXPECT_TRUE (stepper.finished());
    EXPECT_TRUE (loadedPre);
    EXPECT_TRUE (postShown);
    EXPECT_EQ (questions, 1);

    ASSERT_TRUE (pumpUntil ([&] { return fask->panel().pfl[4]; }, TestWaits::mustHappenMs));
    EXPECT_TRUE (fask->panel().directOut[4]);
    EXPECT_FALSE (fask->panel().pfl[3]);
    ASSERT_EQ (pageCommandsFrom (*fask, from), (std::vector<int> { 15 }));
    const auto sent = fask->waitForCommand (15, TestWaits::mustHappenMs, 3, logFrom);
    ASSERT_TRUE (sent.has_value());
    EXPECT_EQ (sent->report[4], 0x11);   // channel 5 joins channel 1, channel 9 stays
    EXPECT_EQ (sent->report[5], 0x01);
    EXPECT_EQ (sent->report[6], 0x11);
    EXPECT_EQ (sent->report[7], 0x01);

    // The page shows what the unit now reports.
    EXPECT_TRUE (pumpUntil ([&] { return page.matrixButton (Row::postRow, 4).colourState == FaskRecall::kGreen; }, TestWaits::mustHappenMs));
    EXPECT_EQ (page.matrixButton (Row::preRow, 4).colourState, FaskRecall::kGrey);
    EXPECT_TRUE (page.matrixButton (Row::cutRow, 4).isVisible());
    EXPECT_EQ (page.matrixButton (Row::cutRow, 4).colourState, FaskRecall::kRed);
}

TEST_F (FaskEndToEnd, ASecondaryFaskUsesTheSecondaryReaderOnly)
{
    auto primary = plugFask ("FadersA", true);
    fask = plugFask ("FadersB", false);
    auto secondaryPanel = unitPanel();
    secondaryPanel.levels[0] = readingOf (150);
    fask->setPanel (secondaryPanel);

    auto& q = makeMain();
    ASSERT_TRUE (pumpUntil ([&] { return q.m_Units.size() == 2 && ! q.m_Scanning; }, TestWaits::mustHappenMs));
    ASSERT_NE (q.m_FaskReader, nullptr);
    ASSERT_NE (q.m_FaskReaderS, nullptr);
    const auto primaryFrom = primary->commands().size();
    loadStore (writeStoreFile (storeFor (false)));
    auto& page = *q.m_FaskPage;
    ASSERT_TRUE (page.isVisible());
    EXPECT_FALSE (page.m_Primary);
    EXPECT_EQ (q.pairReader(), q.m_FaskReaderS.get());
    EXPECT_TRUE (pumpUntil ([&] { return openCommandsSent() && showsLevels (page, secondaryPanel); }, TestWaits::mustHappenMs));

    const auto from = fask->commands().size();
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (pumpUntil ([&] { return pageCommandsFrom (*fask, from).size() >= 3; }, TestWaits::mustHappenMs));
    EXPECT_EQ (pageCommandsFrom (*fask, from), (std::vector<int> { 7, 1, 15 }));
    page.buttonClicked (&page.startButton());   // Stop
    EXPECT_EQ (commandsFrom (*fask, from).back(), 8);

    // The cut/solo link keeps asking every paired unit for data (7, 15, 3); the
    // page sends the primary nothing of its own.
    for (int command : commandsFrom (*primary, primaryFrom))
        EXPECT_TRUE (command == 7 || command == 15 || command == 3) << command;
    EXPECT_EQ (primary->commandCount (1), 0);
    EXPECT_EQ (primary->commandCount (15, 3), 0);   // no direct outputs
}

TEST_F (FaskEndToEnd, ExitDuringARecallDeletesTheReaderAndKeepsTheV2Choice)
{
    fask = plugFask ("Faders", true);
    auto& page = openPage (1);
    auto& q = *main;
    EXPECT_TRUE (page.getV2Fader()) << "no setting yet: on";
    EXPECT_TRUE (page.v2Toggle().getToggleState());
    EXPECT_EQ (page.faderView().useFaderLaw.load(), 1);

    page.buttonClicked (&page.v2Toggle());
    EXPECT_FALSE (page.getV2Fader());
    EXPECT_EQ (page.faderView().useFaderLaw.load(), 0);

    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (pumpUntil ([&] { return fask->commandCount (15, 3) > 0; }, TestWaits::mustHappenMs));
    const auto from = fask->commands().size();
    page.buttonClicked (&page.exitButton());
    EXPECT_TRUE (q.m_QuitRequested);
    EXPECT_EQ (q.m_FaskReader, nullptr);
    EXPECT_FALSE (page.isVisible());
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! fask->isStreaming(); }));   // the unit takes the stop a little later
    EXPECT_EQ (commandsFrom (*fask, from), (std::vector<int> { 8, 8 }));   // the stop, then Exit's own

    main.reset();   // the destructor keeps the choice
    juce::PropertiesFile settings (settingsFile(), Quenlow::settingsOptions());
    ASSERT_TRUE (settings.containsKey ("PrefScale"));
    EXPECT_FALSE (settings.getBoolValue ("PrefScale", true));

    // The next start takes it up.
    auto& again = makeMain();
    EXPECT_FALSE (again.m_FaskPage->getV2Fader());
    EXPECT_EQ (again.m_FaskPage->faderView().useFaderLaw.load(), 0);
}

TEST_F (FaskEndToEnd, HomeStopsTheUnitButKeepsItsReader)
{
    fask = plugFask ("Faders", true);
    auto& page = openPage (1);
    auto& q = *main;
    page.buttonClicked (&page.homeButton());
    EXPECT_FALSE (page.isVisible());
    EXPECT_NE (q.m_FaskReader, nullptr);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    EXPECT_TRUE (pumpUntil ([&] { return ! fask->isStreaming(); }, TestWaits::mustHappenMs));
}
