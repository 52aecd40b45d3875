// The real main component, reader threads and timers against emulated units.

#include "QuenlowTestFixture.h"
#include "TestWaits.h"
#include "Rack.h"
#include "RecallMessage.h"

namespace
{
// Fixture for discovery tests: each test plugs emulated units into the shared bus, builds the main
// component through startAndScan, and reads the resulting table and dialogs.
class Discovery : public QuenlowFixture
{
protected:
    void TearDown() override
    {
        // The main component goes first so its readers and timers stop before the bus loses the
        // units they hold open.
        main.reset();
        // The bus is a singleton shared by every test, so it is emptied for the next one.
        sim::Bus::instance().unplugAll();
        QuenlowFixture::TearDown();
    }

    /** Builds the main component and waits for its first scan to end. */
    Quenlow& startAndScan (int timeoutMs = TestWaits::mustHappenMs)
    {
        auto& q = makeMain();
        const int before = scanRequestCount;
        // Both a new scan request beyond the count at construction and an idle scan are required,
        // so a scan that has not yet started is not taken for one that has ended.
        EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount > before && q.scanIdle(); }, timeoutMs));
        // Warnings the scan leaves are drained before the test reads the answerer's record.
        warningShown (q);
        return q;
    }

    void rescanAndWait (Quenlow& q, int timeoutMs = TestWaits::mustHappenMs)
    {
        const int before = scanRequestCount;
        // Rescan is clicked through buttonClicked, the same path the user's click takes.
        q.buttonClicked (q.m_RescanButton.get());
        EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount > before && ! q.m_Scanning; }, timeoutMs));
        warningShown (q);
    }

    /** Waits until the pending-warning timer has shown what the scan left and the
        warning was answered, then a while longer in which nothing else must show. */
    static void warningShown (const Quenlow& q)
    {
        EXPECT_TRUE (pumpUntil ([&] { return q.m_PendingWarning.isEmpty()
                                             && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        // The extra 300 ms lets any later dialog appear, so the answerer records it and the test
        // can catch it.
        pumpMessages (300);
    }

    static std::vector<std::string> labels (const Quenlow& q)
    {
        std::vector<std::string> out;
        // Only visible rack buttons count; each becomes "model|name|role", with an empty role for
        // models without primary or secondary.
        for (const auto& rack : q.m_RackButtons)
            if (rack->isVisible())
                out.push_back ((rack->getModelText() + "|" + rack->unitName + "|" + rack->roleText).toStdString());
        return out;
    }

    // A reference to the singleton bus, so the tests plug and unplug through it.
    sim::Bus& bus = sim::Bus::instance();
};
}

TEST_F (Discovery, MixedRackIsOrderedLabelledAndRead)
{
    // Units are plugged out of order, with a foreign device in between, so the table has to sort
    // them and leave the foreign one out.
    bus.plug<sim::EmulatedKovo> ("K2");
    bus.plug<sim::EmulatedPelm> ("Vox");
    auto tumoS = bus.plug<sim::EmulatedTumo> ("Sub", false);
    bus.plug<sim::EmulatedDrel> ("Mix10");
    auto faskP = bus.plug<sim::EmulatedFask> ("FadersA", true);
    bus.plug<sim::EmulatedPelm> ("Bass");
    auto tumoP = bus.plug<sim::EmulatedTumo> ("Main", true);
    bus.plug<sim::EmulatedDrel> ("Mix9");
    auto faskS = bus.plug<sim::EmulatedFask> ("FadersB", false);
    bus.plugForeign (0x046D, 0xC52B, "Logi", "Receiver");
    bus.plug<sim::EmulatedKovo> ("K1");

    auto& q = startAndScan();
    // Expected order: Tumo primary then secondary, Fask primary then secondary, then Drel, Pelm
    // and Kovo/R, each by name. Mix9 comes before Mix10, so numbers within names compare by value
    // and not character by character.
    const std::vector<std::string> expected = {
        "Tumo|Main|(Primary)", "Tumo|Sub|(Secondary)", "Fask|FadersA|(Primary)", "Fask|FadersB|(Secondary)",
        "Drel|Mix9|", "Drel|Mix10|", "Pelm|Bass|", "Pelm|Vox|", "Kovo/R|K1|", "Kovo/R|K2|",
    };
    EXPECT_EQ (labels (q), expected);
    // Eleven devices are plugged, but the foreign one gets no row, leaving ten.
    ASSERT_EQ (q.m_Units.size(), 10u);
    for (size_t i = 0; i < q.m_Units.size(); ++i)
    {
        // Each row's rackIndex equals its position, and every emulated unit reports vendor 0x04D8.
        EXPECT_EQ (q.m_Units[i].rackIndex, (int) i);
        EXPECT_EQ (q.m_Units[i].vendorId, 0x04D8);
        EXPECT_FALSE (q.m_Units[i].excluded);
        EXPECT_EQ (q.m_Units[i].unit->m_Name, q.m_Units[i].name);
    }
    EXPECT_EQ (q.m_Units[0].path, juce::String (tumoP->path()));
    EXPECT_EQ (q.m_Units[2].unit->m_Master, 1);
    EXPECT_EQ (q.m_Units[9].unit->m_Master, 2);

    // Each of the four persistent readers is bound to its row: Tumo primary 0, secondary 1, Fask
    // primary 2, secondary 3. No current-unit reader exists after a scan.
    ASSERT_NE (q.m_TumoReader, nullptr);
    ASSERT_NE (q.m_TumoReaderS, nullptr);
    ASSERT_NE (q.m_FaskReader, nullptr);
    ASSERT_NE (q.m_FaskReaderS, nullptr);
    EXPECT_EQ (q.m_TumoReader->m_unitIndex, 0);
    EXPECT_EQ (q.m_TumoReaderS->m_unitIndex, 1);
    EXPECT_EQ (q.m_FaskReader->m_unitIndex, 2);
    EXPECT_EQ (q.m_FaskReaderS->m_unitIndex, 3);
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_EQ (tumoP->openHandleCount(), 1);   // the persistent reader, not the handshake's

    EXPECT_EQ (q.m_RescanButton->state, 0);
    EXPECT_TRUE (answerer->seen.empty()) << answerer->seen.front().text;
    // The scan information lists every device, the foreign one included, with IDs in decimal:
    // 0x046D is 1133 and 0xC52B is 50475.
    EXPECT_TRUE (q.m_ScanInfo.contains ("  1240 (1) Tumo "));
    EXPECT_TRUE (q.m_ScanInfo.contains ("  1133 50475 Logi Receiver"));
    // Eleven lines: ten units plus the foreign device.
    EXPECT_EQ (juce::StringArray::fromLines (q.m_ScanInfo.trimEnd()).size(), 11);

    // The handshake asked each unit for its info and one data frame.
    EXPECT_GE (faskS->commandCount (5), 1);
    EXPECT_GE (tumoS->commandCount (4), 1);
}

TEST_F (Discovery, HandshakeRetriesAndGivesUp)
{
    // Three faults: Late answers only after 400 ms, Quiet never answers, and Odd replies with 60
    // bytes.
    auto late = bus.plug<sim::EmulatedPelm> ("Late");
    auto silent = bus.plug<sim::EmulatedDrel> ("Quiet");
    auto odd = bus.plug<sim::EmulatedKovo> ("Odd");
    sim::Faults lateFault;
    lateFault.answerDelayMs = 400;   // the first info request goes unanswered for 300 ms
    late->setFaults (lateFault);
    sim::Faults silentFault;
    silentFault.silent = true;
    silent->setFaults (silentFault);
    sim::Faults lengthFault;
    lengthFault.replyLength = 60;
    odd->setFaults (lengthFault);

    auto& q = startAndScan();
    EXPECT_EQ (labels (q), (std::vector<std::string> { "Pelm|Late|" }));
    // Late's first info request times out and its second is answered, so it is asked twice; Quiet
    // is asked twice and then dropped. Odd is asked only once, since a wrong-length reply is not
    // retried.
    EXPECT_EQ (late->commandCount (5), 2);
    EXPECT_EQ (silent->commandCount (5), 2);
    EXPECT_EQ (odd->commandCount (5), 1);
    ASSERT_EQ (answerer->seen.size(), 1u);   // the wrong length is passed over silently
    EXPECT_EQ (answerer->seen[0].text, "Drel present but unresponsive, re-power the unit");
}

TEST_F (Discovery, TumoWithoutFramesOrPower)
{
    // This Tumo answers with only half a data frame.
    auto halfOnly = bus.plug<sim::EmulatedTumo> ("Half", true);
    sim::Faults noSecond;
    noSecond.noSecondHalf = true;
    halfOnly->setFaults (noSecond);
    auto& q = startAndScan();
    EXPECT_TRUE (q.m_Units.empty());
    EXPECT_TRUE (answerer->sawText ("Tumo Unresponsive"));
    // The first half arrives, so the request is sent once more after the waits; the unit is then
    // reported unresponsive and left out.
    EXPECT_EQ (halfOnly->commandCount (3), 2);   // asked once more after 50 waits

    // The same main component is reused; only the bus contents change before the rescan.
    bus.unplugAll();
    auto unpowered = bus.plug<sim::EmulatedTumo> ("Off", true);
    sim::Faults off;
    off.unpowered = true;
    unpowered->setFaults (off);
    answerer->seen.clear();
    rescanAndWait (q);
    EXPECT_TRUE (q.m_Units.empty());
    EXPECT_TRUE (answerer->sawText ("Tumo present but not powered"));
    // An unpowered Tumo gets no row and no persistent reader.
    EXPECT_EQ (q.m_TumoReader, nullptr);
}

TEST_F (Discovery, TwoPrimaryFaskUnitsEndTheScan)
{
    bus.plug<sim::EmulatedPelm> ("Vox");
    bus.plug<sim::EmulatedFask> ("A", true);
    auto second = bus.plug<sim::EmulatedFask> ("B", true);

    auto& q = startAndScan();
    // Two primary Fask units abandon the scan as a whole: the scan list is cleared, and neither
    // reader nor hold-off timer is left running.
    EXPECT_TRUE (q.m_Units.empty());
    EXPECT_TRUE (q.m_ScanList.empty());
    EXPECT_TRUE (labels (q).empty());
    EXPECT_EQ (q.m_FaskReader, nullptr);
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_FALSE (q.isTimerRunning (Quenlow::holdOffTimer));
    EXPECT_TRUE (answerer->sawText ("Multiple Primary or Secondary units.\nCorrect before continuing"));
    // The duplicate-role warning replaces the empty-rack warning that a table with no rows would
    // otherwise bring.
    EXPECT_FALSE (answerer->sawText ("No Racks Found"));

    // Rescan works again once the second unit is gone.
    bus.unplug (second);
    answerer->seen.clear();
    rescanAndWait (q);
    // After the second primary is unplugged, the same component scans normally again.
    EXPECT_EQ (labels (q), (std::vector<std::string> { "Fask|A|(Primary)", "Pelm|Vox|" }));
    EXPECT_NE (q.m_FaskReader, nullptr);
}

TEST_F (Discovery, TwinNamesWarnButStayInTheTable)
{
    bus.plug<sim::EmulatedPelm> ("Vox");
    bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan();
    // Units with the same name both keep their rows; the clash only brings a warning.
    EXPECT_EQ (q.m_Units.size(), 2u);
    EXPECT_TRUE (answerer->sawText ("Multiple Pelm racks with the same name, advise rename"));

    bus.unplugAll();
    // Two unnamed units also both stay, with a warning about naming.
    bus.plug<sim::EmulatedKovo> ("");
    bus.plug<sim::EmulatedKovo> ("");
    answerer->seen.clear();
    rescanAndWait (q);
    EXPECT_EQ (q.m_Units.size(), 2u);
    EXPECT_TRUE (answerer->sawText ("Multiple Kovo/R racks with no name, advise naming"));
}

TEST_F (Discovery, NoUnitsAndFirmwareMode)
{
    auto& q = startAndScan();
    EXPECT_TRUE (q.m_Units.empty());
    // With nothing plugged, the empty-rack warning shows exactly once, with the title "Warning".
    EXPECT_EQ (answerer->count ("No Racks Found"), 1);
    EXPECT_EQ (answerer->seen[0].title, "Warning");

    auto waiting = bus.plug<sim::EmulatedPelm> ("Dfu");
    // A unit in firmware mode is not counted as a rack, but it replaces the empty-rack warning
    // with the DFU warning.
    waiting->startInFirmwareMode();
    answerer->seen.clear();
    rescanAndWait (q);
    EXPECT_TRUE (answerer->sawText ("Rack Reported In DFU Mode! Firmware Update Needed"));
    EXPECT_FALSE (answerer->sawText ("No Racks Found"));
}

TEST_F (Discovery, RescanAfterUnplugAndPlug)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto& q = startAndScan();
    ASSERT_EQ (q.m_Units.size(), 2u);
    // Clicking a rack button toggles exclusion for that row.
    q.buttonClicked (q.m_RackButtons[1].get());   // exclude the Pelm
    EXPECT_TRUE (q.m_Units[1].excluded);

    // The Tumo's log size is marked so that later commands can be told apart from those already
    // sent.
    const auto tumoLog = tumo->logSize();
    bus.unplug (pelm);
    bus.plug<sim::EmulatedDrel> ("Eq");
    rescanAndWait (q);

    EXPECT_EQ (labels (q), (std::vector<std::string> { "Tumo|Main|(Primary)", "Drel|Eq|" }));
    // After the rescan row 1 is the new Drel, and the exclusion of the old row 1 is not carried
    // over to it.
    EXPECT_FALSE (q.m_Units[1].excluded);
    EXPECT_FALSE (q.m_RackButtons[1]->getToggleState());
    // Command 8 sent after the mark shows that the Tumo's previous reader was shut down during the
    // rescan.
    EXPECT_TRUE (tumo->waitForCommand (8, TestWaits::mustHappenMs, -1, tumoLog).has_value());   // the old reader was stopped
}

TEST_F (Discovery, ExclusionToggleAndRefusals)
{
    bus.plug<sim::EmulatedPelm> ("A");
    bus.plug<sim::EmulatedDrel> ("B");
    auto& q = startAndScan();
    ASSERT_EQ (q.m_Units.size(), 2u);
    for (int i = 0; i < 2; ++i)
        q.buttonClicked (q.m_RackButtons[(size_t) i].get());
    // Both rows excluded: saving is refused with a dialog. Clicking a row again includes it.
    EXPECT_TRUE (q.m_Units[0].excluded && q.m_Units[1].excluded);
    q.buttonClicked (q.m_SaveButton.get());
    EXPECT_TRUE (answerer->sawText ("All Racks Excluded From Recall"));
    q.buttonClicked (q.m_RackButtons[0].get());
    EXPECT_FALSE (q.m_Units[0].excluded);
}

TEST_F (Discovery, CloseAndExitStopEveryReader)
{
    std::vector<std::shared_ptr<sim::EmulatedUnit>> units = {
        bus.plug<sim::EmulatedTumo> ("T1", true), bus.plug<sim::EmulatedTumo> ("T2", false),
        bus.plug<sim::EmulatedFask> ("F1", true), bus.plug<sim::EmulatedFask> ("F2", false),
    };
    auto& q = startAndScan();
    ASSERT_EQ (q.m_Units.size(), 4u);
    std::vector<size_t> marks;
    for (auto& u : units)
        marks.push_back (u->logSize());

    const auto start = juce::Time::getMillisecondCounter();
    // closeFlag asks the main component to close, which must stop every reader before it reports
    // quit.
    closeFlag = true;
    ASSERT_TRUE (pumpUntil ([&] { return q.m_QuitRequested; }, TestWaits::mustHappenMs));
    // Four readers stopped one after another take at least 200 ms in total.
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 200u);   // 50 ms per reader
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_TRUE (units[i]->waitForCommand (8, TestWaits::mustHappenMs, -1, marks[i]).has_value()) << i;
    for (auto* r : { &q.m_TumoReader, &q.m_TumoReaderS, &q.m_FaskReader, &q.m_FaskReaderS })
        EXPECT_EQ (*r, nullptr);
    main.reset();
    // Once the main component is destroyed, no emulated unit has a handle left open.
    for (auto& u : units)
        EXPECT_EQ (u->openHandleCount(), 0);
}

TEST_F (Discovery, SeventeenthUnitIsDropped)
{
    for (int i = 17; i >= 1; --i)   // plugged in reverse, so the table must reorder them
        bus.plug<sim::EmulatedKovo> ("K" + std::to_string (i));
    // The timeout is raised to 30 s, since seventeen handshakes take far longer than a normal
    // scan.
    auto& q = startAndScan (30000);
    ASSERT_EQ (q.m_Units.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        // Rows sort by name with numbers by value: K2 to K17 fill the sixteen rows.
        EXPECT_EQ (q.m_Units[(size_t) i].name, "K" + std::to_string (i + 2)) << i;   // K1 came last and was dropped
        EXPECT_TRUE (q.m_RackButtons[(size_t) i]->isVisible());
    }
    EXPECT_EQ (q.m_CurrentModel, 2);
    EXPECT_EQ (q.m_OpenUnit, 16);
    // Dropping the seventeenth unit brings no warning.
    EXPECT_TRUE (answerer->seen.empty());
}

TEST_F (Discovery, CurrentUnitReaderForKovoPelmAndDrelOnly)
{
    bus.plug<sim::EmulatedTumo> ("Main", true);
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan();
    ASSERT_EQ (q.m_Units.size(), 2u);

    // Row 0 is the Tumo, which has its persistent reader, and row 7 does not exist; neither
    // creates a current-unit reader.
    q.createUnitReader (0);   // the Tumo: nothing new
    EXPECT_EQ (q.m_Reader, nullptr);
    q.createUnitReader (7);   // no such row
    EXPECT_EQ (q.m_Reader, nullptr);

    q.createUnitReader (1);
    ASSERT_NE (q.m_Reader, nullptr);
    EXPECT_EQ (q.m_Reader->getThreadName(), "ReaderPelm");
    // The reader thread opens the unit asynchronously, so its handle is waited for.
    EXPECT_TRUE (pumpUntil ([&] { return pelm->openHandleCount() == 1; }, TestWaits::mustHappenMs));
    q.m_Reader.reset();
    // Destroying the reader closes the handle before reset returns, since the count is checked
    // with no messages pumped.
    EXPECT_EQ (pelm->openHandleCount(), 0);
}

namespace
{
/** Queues the start command twice: a reader that has not yet run drops the older half of its queue. */
void startStreaming (PacketReader& reader)
{
    for (int i = 0; i < 2; ++i)
    {
        // Byte 2 is incremented on each pass so the two queued start commands differ.
        reader.m_command[1] = 7;
        reader.m_command[2] = static_cast<uint8_t> (reader.m_command[2] + 1);
        reader.queueCommand (19, reader.m_command);
    }
}
}

TEST_F (Discovery, AReplacedReaderIsGoneBeforeItsSuccessorOpensTheUnit)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan();
    ASSERT_EQ (q.m_Units.size(), 2u);
    // Row 1 is the Pelm, whose product ID is 4.
    ASSERT_EQ (q.m_Units[1].productId, 4);

    // The current-unit reader, made twice in a row.
    q.createUnitReader (1);
    // The second call replaces the reader made by the first; the handle count is checked to stay
    // at one.
    q.createUnitReader (1);
    ASSERT_NE (q.m_Reader, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return pelm->openHandleCount() == 1; }, TestWaits::mustHappenMs));
    startStreaming (*q.m_Reader);
    EXPECT_TRUE (pumpUntil ([&] { return q.m_Reader->frameCount() > 0; }, TestWaits::mustHappenMs));
    // The first reader must have closed its handle before its successor opened one, or two handles
    // would show.
    EXPECT_EQ (pelm->openHandleCount(), 1);

    // The Tumo's persistent reader, replaced in its place.
    q.startPersistentReader (0);
    ASSERT_NE (q.m_TumoReader, nullptr);
    EXPECT_EQ (q.m_TumoReader->m_unitIndex, 0);
    EXPECT_EQ (q.m_TumoReader->getThreadName(), "ReaderTumo");
    EXPECT_TRUE (pumpUntil ([&] { return tumo->openHandleCount() == 1; }, TestWaits::mustHappenMs));
    startStreaming (*q.m_TumoReader);
    EXPECT_TRUE (pumpUntil ([&] { return q.m_TumoReader->frameCount() > 0; }, TestWaits::mustHappenMs));
    EXPECT_EQ (tumo->openHandleCount(), 1);

    // A Pelm row has no persistent reader: neither the secondary Tumo nor the primary Fask slot is
    // filled.
    q.startPersistentReader (1);   // a Pelm row has no persistent reader
    EXPECT_EQ (q.m_TumoReaderS, nullptr);
    EXPECT_EQ (q.m_FaskReader, nullptr);
}
