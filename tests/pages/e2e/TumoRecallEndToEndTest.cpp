// Tumo recalls through the real main component, the persistent readers and the
// timers, against an emulated primary and secondary Tumo: the commands each
// unit receives, whole frames only, and a store of every model opening pages.

#include "PageEndToEnd.h"
#include "TestWaits.h"

#include <CTumo.h>
#include <StoreWriter.h>

#include <set>

namespace
{
using Panel = sim::EmulatedTumo::Panel;

Panel storedPanel (uint8_t base)
{
    Panel p;
    for (int c = 0; c < 16; ++c)
    {
        p.levels[(size_t) c] = (uint8_t) (base + 4 * c);
        p.pans[(size_t) c] = (uint8_t) (200 - 3 * c);
    }
    p.monitorPots = { 60, 70, 80, 90, 100, 110, 120 };
    p.cue[0] = p.cue[15] = true;
    p.cut[4] = true;
    p.unitSwitches = sim::EmulatedTumo::summing | sim::EmulatedTumo::altSpeakers;
    p.monitor = sim::EmulatedTumo::iMon | sim::EmulatedTumo::insert;
    return p;
}

/** The unit away from its store: pots and switches both. */
Panel movedPanel (Panel p)
{
    p.pans[1] = (uint8_t) (p.pans[1] + 10);    // PAN 2
    p.levels[6] = (uint8_t) (p.levels[6] - 8); // LEVEL 7
    p.monitorPots[1] = 200;                    // HP
    p.cue[15] = false;
    p.cut[4] = false;
    p.solo[2] = true;
    p.unitSwitches = 0;
    p.monitor = sim::EmulatedTumo::source12;
    return p;
}

/** The stored object a store file holds for a panel. */
std::unique_ptr<CTumo> storeOf (const Panel& panel, const std::string& name, bool primary)
{
    sim::EmulatedTumo unit ("tumo-store", name, primary);
    unit.setPanel (panel);
    const auto block = unit.currentBlock();
    auto store = std::make_unique<CTumo>();
    store->parseHid (block.data());
    store->setName (name);
    return store;
}

/** Bytes 3-16 of every set-switches command received from `from` on. */
std::vector<std::vector<uint8_t>> switchPayloads (const sim::EmulatedDevice& unit, size_t from)
{
    std::vector<std::vector<uint8_t>> out;
    const auto log = unit.commands();
    for (auto i = from; i < log.size(); ++i)
        if (log[i].command() == 1)
            out.emplace_back (log[i].report.begin() + 3, log[i].report.begin() + 17);
    return out;
}

std::vector<uint8_t> expectedPayload (const CTumo& store)
{
    uint8_t buffer[32] {};
    store.makeSwitchPacket (buffer);
    return { buffer + 3, buffer + 17 };
}

class TumoRecallEndToEnd : public PageEndToEnd
{
protected:
    std::shared_ptr<sim::EmulatedTumo> primary, secondary;
    std::unique_ptr<CTumo> primaryStore, secondaryStore;

    void SetUp() override
    {
        PageEndToEnd::SetUp();
        primary = sim::Bus::instance().plug<sim::EmulatedTumo> ("Main", true);
        secondary = sim::Bus::instance().plug<sim::EmulatedTumo> ("Sub", false);
        primaryStore = storeOf (storedPanel (60), "Main", true);
        secondaryStore = storeOf (storedPanel (90), "Sub", false);
        primary->setPanel (movedPanel (storedPanel (60)));
        secondary->setPanel (movedPanel (storedPanel (90)));
    }

    juce::File writeStoreFile()
    {
        juce::XmlElement root ("QuenlowData");
        StoreWriter::addSnapshot (root, 0, *primaryStore);
        StoreWriter::addSnapshot (root, 1, *secondaryStore);
        auto file = configHome.getChildFile ("tumo-store.xml");
        root.writeTo (file);
        return file;
    }

    /** Scans, then loads a store of both units: the primary's page opens. */
    VorlTumoEdit& openPage()
    {
        auto& q = scanned (2);
        loadStore (writeStoreFile());
        EXPECT_TRUE (q.m_TumoPage->isVisible());
        EXPECT_TRUE (pumpUntil ([&] { return primary->isStreaming(); }, TestWaits::mustHappenMs));
        return *q.m_TumoPage;
    }

    bool legendBecomes (VorlTumoEdit& page, const juce::String& text)
    {
        return pumpUntil ([&] { return page.legend().getText() == text; }, TestWaits::mustHappenMs);
    }

    void setPot (sim::EmulatedTumo& unit, const std::function<void (Panel&)>& change)
    {
        auto p = unit.panel();
        change (p);
        unit.setPanel (p);
    }

    /** Start, walk the three pots back and let the recall stop by itself. */
    void fullRecall (VorlTumoEdit& page, sim::EmulatedTumo& unit)
    {
        auto& q = *main;
        // The stored object the load made: what the page sends.
        const auto* store = dynamic_cast<const CTumo*> (q.currentStore());
        ASSERT_NE (store, nullptr);
        const Panel stored = storedPanel (store->m_Channels[0].Level);
        const auto from = unit.commands().size();

        page.buttonClicked (&page.startButton());
        ASSERT_EQ (q.getRecallState(), Quenlow::stateRecall);
        ASSERT_TRUE (legendBecomes (page, "PAN 2"));
        EXPECT_EQ (page.bigKnob().knobType.load(), 4);
        EXPECT_TRUE (page.knob (1).isVisible());
        EXPECT_FALSE (page.knob (0).isVisible());

        setPot (unit, [&] (Panel& p) { p.pans[1] = (uint8_t) (stored.pans[1] + 1); });   // one step off is close enough
        ASSERT_TRUE (legendBecomes (page, "LEVEL 7"));
        EXPECT_EQ (page.bigKnob().knobType.load(), 3);
        setPot (unit, [&] (Panel& p) { p.levels[6] = stored.levels[6]; });
        ASSERT_TRUE (legendBecomes (page, "HP"));
        EXPECT_EQ (page.bigKnob().knobType.load(), 2);
        setPot (unit, [&] (Panel& p) { p.monitorPots[1] = stored.monitorPots[1]; });

        // The switches were set by command: nothing is left to do.
        ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
        for (int i = 0; i < TumoRecall::kNumSwitchLamps; ++i)
            EXPECT_FALSE (page.lamp (i).isVisible()) << "lamp " << i;
        EXPECT_TRUE (page.unitCombo().getText().endsWith ("(Reset)"));
        ASSERT_TRUE (pumpUntil ([&] { return q.getRecallState() == Quenlow::stateStopped; }, TestWaits::mustHappenMs));
        EXPECT_TRUE (pumpUntil ([&] { return ! unit.isStreaming(); }, TestWaits::mustHappenMs));

        // Start: 7 and the switches; the first tick sends them again; the stop: 8 and the
        // switches, which follow the stop's wait (longer on a loaded machine).
        EXPECT_TRUE (pumpUntil ([&] { return commandsFrom (unit, from).size() >= 5; }, TestWaits::mustHappenMs));
        pumpMessages (100);   // and nothing more follows
        EXPECT_EQ (commandsFrom (unit, from), (std::vector<int> { 7, 1, 1, 8, 1 }));
        const auto payloads = switchPayloads (unit, from);
        for (const auto& payload : payloads)
            EXPECT_EQ (payload, expectedPayload (*store));

        const auto now = unit.panel();
        EXPECT_EQ (now.cue, stored.cue);
        EXPECT_EQ (now.cut, stored.cut);
        EXPECT_EQ (now.solo, stored.solo);
        EXPECT_EQ (now.unitSwitches, stored.unitSwitches);
        EXPECT_EQ (now.monitor, stored.monitor);
    }
};
}

TEST_F (TumoRecallEndToEnd, FullRecallOfThePrimaryLeavesTheSecondaryAlone)
{
    auto& page = openPage();
    auto& q = *main;
    EXPECT_EQ (q.m_CurrentModel, 1);
    EXPECT_EQ (q.m_CurrentUnit, 0);
    EXPECT_EQ (page.m_Primary, 1);
    // The opener's commands: start streaming, mode flag, data request.
    const auto opened = primary->commands();
    ASSERT_GE (opened.size(), 3u);
    EXPECT_EQ ((std::vector<int> { opened[opened.size() - 3].command(), opened[opened.size() - 2].command(),
                                   opened.back().command() }), (std::vector<int> { 7, 15, 3 }));
    EXPECT_EQ (opened[opened.size() - 2].report[3], 1);
    EXPECT_EQ (opened[opened.size() - 2].report[4], 1);
    EXPECT_EQ (opened.back().report[3], 1);
    EXPECT_EQ (opened.back().report[4], 0);

    const auto secondaryBefore = secondary->commands().size();
    fullRecall (page, *primary);
    EXPECT_EQ (secondary->commands().size(), secondaryBefore);
    EXPECT_FALSE (secondary->isStreaming());
    EXPECT_NE (q.m_TumoReader, nullptr);
    EXPECT_NE (q.m_TumoReaderS, nullptr);
}

TEST_F (TumoRecallEndToEnd, FullRecallOfTheSecondaryLeavesThePrimaryAlone)
{
    auto& page = openPage();
    auto& q = *main;

    const auto primaryBefore = primary->commands().size();
    const auto secondaryBefore = secondary->commands().size();
    page.unitCombo().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (settle());
    EXPECT_EQ (q.m_CurrentUnit, 1);
    EXPECT_EQ (page.m_Primary, 0);
    EXPECT_TRUE (page.isVisible());
    // Choosing the secondary stops the primary, which keeps its reader.
    EXPECT_EQ (commandsFrom (*primary, primaryBefore), (std::vector<int> { 8 }));
    EXPECT_EQ (commandsFrom (*secondary, secondaryBefore), (std::vector<int> { 7, 15, 3 }));
    EXPECT_TRUE (pumpUntil ([&] { return ! primary->isStreaming() && secondary->isStreaming(); }, TestWaits::mustHappenMs));

    const auto primaryNow = primary->commands().size();
    fullRecall (page, *secondary);
    EXPECT_EQ (primary->commands().size(), primaryNow);
    EXPECT_EQ (primary->panel().unitSwitches, 0);   // still where the test left it
}

TEST_F (TumoRecallEndToEnd, ExitDeletesTheReaderOfTheOpenRoleAndQuits)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (legendBecomes (page, "PAN 2"));
    ASSERT_TRUE (pumpUntil ([&] { return primary->commandCount (1) >= 2; }, TestWaits::mustHappenMs));   // Start's and the first tick's
    const auto from = primary->commands().size();

    page.buttonClicked (&page.exitButton());
    EXPECT_TRUE (q.m_QuitRequested);
    EXPECT_EQ (q.m_TumoReader, nullptr);
    EXPECT_EQ (q.m_TumoReaderS, nullptr);   // the exit sequence takes the rest
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    const auto sent = commandsFrom (*primary, from);
    ASSERT_GE (sent.size(), 3u);
    EXPECT_EQ (std::vector<int> (sent.begin(), sent.begin() + 3), (std::vector<int> { 8, 1, 8 }));
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! primary->isStreaming(); }));   // the unit takes the stop a little later
    main.reset();
}

TEST_F (TumoRecallEndToEnd, HomeKeepsBothReaders)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.homeButton());
    EXPECT_FALSE (page.isVisible());
    EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
    EXPECT_NE (q.m_TumoReader, nullptr);
    EXPECT_NE (q.m_TumoReaderS, nullptr);
    EXPECT_TRUE (q.m_RackButtons[0]->isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return ! primary->isStreaming(); }, TestWaits::mustHappenMs));
}

// Every frame carries one tag in both halves: the cue banks (first report) and
// the CUE and MON pots (second report), which the decode takes unsmoothed. The
// unit streams faster than the page refreshes, so frames arrive while the page
// decodes, but not so fast that a starved reader's input queue overflows: the
// protocol carries no frame number that would tell the halves of a gap apart.
TEST_F (TumoRecallEndToEnd, DecodingNeverMixesTheHalvesOfTwoFrames)
{
    primary->setStreamInterval (std::chrono::milliseconds (8));
    primary->setFrameSource ([] (uint32_t frame, uint8_t* block)
    {
        const auto tag = (uint8_t) frame;
        block[1] = 0x10;   // primary, model word valid
        block[6] = tag;
        block[7] = (uint8_t) ~tag;
        block[81] = tag;
        block[93] = (uint8_t) ~tag;
    });
    auto& page = openPage();
    auto& q = *main;
    auto live = std::dynamic_pointer_cast<CTumo> (q.m_Units[0].unit);
    ASSERT_NE (live, nullptr);

    page.buttonClicked (&page.startButton());
    // From the first refresh on, the live unit holds what the page decoded: the
    // scan's handshake asked for the halves one by one, each a sample of its own.
    const int frames = q.m_TumoReader->frameCount();
    ASSERT_TRUE (pumpUntil ([&] { return q.m_TumoReader->frameCount() > frames + 2; }, TestWaits::mustHappenMs));
    ASSERT_TRUE (pumpUntil ([&] { return ! page.recall().wantsUnsmoothedDecode(); }, TestWaits::mustHappenMs))
        << "no refresh decoded a frame";
    // Three seconds of samples at least, and until the page has shown enough
    // frames: a loaded machine refreshes less often.
    std::set<int> tags;
    int mixed = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto sampling = [&]
    {
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        return elapsed < 3000 || (tags.size() <= 10u && elapsed < TestWaits::mustHappenMs);
    };
    for (int round = 0; sampling(); ++round)
    {
        // Now and then the second report of a frame goes missing.
        auto faults = primary->faults();
        faults.noSecondHalf = round % 7 == 3;
        primary->setFaults (faults);
        pumpMessages (7);
        const bool whole = live->cueBits1to8() == live->PotCue1_14 && live->cueBits9to16() == live->PotMon
                           && (uint8_t) (live->cueBits1to8() ^ live->cueBits9to16()) == 0xff;
        if (! whole)
            ADD_FAILURE() << "round " << round << ": cue " << int (live->cueBits1to8()) << "/" << int (live->cueBits9to16())
                          << ", CUE pot " << int (live->PotCue1_14) << ", MON pot " << int (live->PotMon);
        mixed += whole ? 0 : 1;
        tags.insert (live->PotCue1_14);
    }
    EXPECT_EQ (mixed, 0);
    EXPECT_GT (tags.size(), 10u);   // the page really followed the stream
    EXPECT_EQ (q.getRecallState(), Quenlow::stateRecall);
}

// A rack of every model and a store saved from it.
TEST_F (TumoRecallEndToEnd, AStoreOfEveryModelOpensThePrimaryTumoAndTheSelectorReachesEveryUnit)
{
    auto& bus = sim::Bus::instance();
    bus.plug<sim::EmulatedFask> ("Faders", true);
    bus.plug<sim::EmulatedFask> ("Faders2", false);
    bus.plug<sim::EmulatedKovo> ("Comp");
    bus.plug<sim::EmulatedPelm> ("Vox");
    bus.plug<sim::EmulatedDrel> ("Eq");

    auto& q = makeMain();
    ASSERT_TRUE (pumpUntil ([&] { return q.m_Units.size() == 7 && ! q.m_Scanning; }, TestWaits::mustHappenMs));
    EXPECT_TRUE (settle());
    const auto file = configHome.getChildFile ("rack.xml");
    fileChoosers->answers.push_back (file);
    q.buttonClicked (q.m_SaveButton.get());
    ASSERT_TRUE (file.existsAsFile());

    loadStore (file);
    ASSERT_EQ (q.m_Stores.size(), 7u);
    EXPECT_TRUE (answerer->seen.empty());   // one unit and one store per model pair by themselves

    // The table starts with the primary Tumo, the first paired unit.
    EXPECT_EQ (q.m_Units[0].productId, 1);
    EXPECT_TRUE (q.m_Units[0].primary);
    EXPECT_EQ (q.m_CurrentUnit, 0);
    EXPECT_TRUE (q.m_TumoPage->isVisible());
    EXPECT_EQ (q.m_TumoPage->m_Primary, 1);

    for (int id = 1; id <= (int) q.m_Units.size(); ++id)
    {
        // Chosen in the selector of the page on show, as a user would.
        auto* shown = q.pageOfModel (q.m_CurrentModel);
        ASSERT_NE (shown, nullptr);
        ASSERT_TRUE (shown->isVisible());
        shown->unitCombo().setSelectedId (id, juce::sendNotificationSync);
        EXPECT_TRUE (settle());

        const auto& entry = q.m_Units[(size_t) id - 1];
        SCOPED_TRACE (entry.model + " " + std::to_string (id));
        EXPECT_EQ (q.m_CurrentUnit, id - 1);
        EXPECT_EQ (q.m_OpenUnit, id - 1);
        EXPECT_NE (q.getRecallState(), Quenlow::stateRecall);
        auto* page = q.pageOfModel (entry.productId);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (q.m_CurrentModel, entry.productId);
        EXPECT_TRUE (page->isVisible());
        for (auto* other : q.unitPages())
            EXPECT_EQ (other->isVisible(), other == page);
        EXPECT_EQ (page->unitCombo().getSelectedId(), id);
    }
}
