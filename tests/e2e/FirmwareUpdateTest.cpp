// The firmware update through the home page's button: the real main component,
// its dialogs, progress windows and packet I/O against emulated units.

#include "DeviceSlot.h"
#include "EmulatedFileChoosers.h"
#include "EmulatedRack.h"
#include "HexText.h"
#include "NameDialog.h"
#include "Poller.h"
#include "QuenlowTestFixture.h"
#include "Rack.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace
{
using Answer = DialogAnswerer::Answer;

// Dialog texts are matched exactly, both by the answerer's rules and by texts(), so any change in
// wording breaks these tests.
const juce::String firstQuestion ("Are you sure you want to update rack firmware?");
const juce::String brickQuestion ("INSTALLING THE WRONG FIRMWARE CAN BRICK YOUR HARDWARE");
const juce::String cancelled ("Update Cancelled");
const juce::String powerCycle ("Power Off and Disconnect/ Reconnect The Unit");
const juce::String multipleRacks ("Multiple racks found");

// Fixture for firmware-update tests: each test plugs emulated units, chooses a hex file through
// emulated file choosers, clicks Firmware Update, and then reads the dialogs and the unit's
// command log and flash.
class FirmwareUpdate : public QuenlowFixture
{
protected:
    void SetUp() override
    {
        QuenlowFixture::SetUp();
        // Firmware files are written into a folder under the test's own config home.
        folder = configHome.getChildFile ("firmware");
        folder.createDirectory();
        // By default every question is answered OK.
        answerWith ({});
    }

    void TearDown() override
    {
        // The main component is destroyed before the bus is emptied, so no reader is left holding
        // an unplugged unit.
        main.reset();
        bus.unplugAll();
        QuenlowFixture::TearDown();
    }

    /** Answers each dialog by its first text (OK when no rule names it); the
        progress windows are left to close by themselves. */
    void answerWith (std::map<juce::String, Answer> rules, std::function<void (const DialogAnswerer::Seen&)> onSeen = {})
    {
        // The rules and callback are captured by value, so the policy stays valid after answerWith
        // returns.
        answerer->policy = [rules, onSeen] (const DialogAnswerer::Seen& s)
        {
            // onSeen runs before the answer is chosen, so a test can change the rack the moment a
            // given dialog appears.
            if (onSeen)
                onSeen (s);
            // A negative mode marks a progress window, which is left open to close by itself.
            if (s.mode < 0)
                return Answer::leaveOpen;
            // The rule is found by exact text; anything unlisted is answered OK.
            const auto rule = rules.find (s.text);
            return rule != rules.end() ? rule->second : Answer::ok;
        };
    }

    Quenlow& startAndScan (size_t units)
    {
        // The count is read before the component is built, so the scan it starts on construction
        // is counted as new.
        const int before = scanRequestCount;
        auto& q = makeMain();
        // The wait also requires the expected number of rows, so a scan still filling the table
        // does not end it early.
        EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount > before && q.m_Units.size() == units
                                             && q.scanIdle(); }));
        // A warning the scan left shows on a timer: answered before the test goes on.
        EXPECT_TRUE (pumpUntil ([&] { return q.m_PendingWarning.isEmpty()
                                             && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpMessages (400);   // and nothing else shows: the tests read every dialog from here on
        return q;
    }

    /** A Kovo waiting for firmware, with the faults given. */
    std::shared_ptr<sim::EmulatedKovo> kovoWaitingForFirmware (const std::function<void (sim::Faults&)>& fault)
    {
        // The unit starts in firmware mode and answers no handshake.
        auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
        kovo->startInFirmwareMode();
        // The current faults are read, changed and set back, so faults already set are kept.
        auto faults = kovo->faults();
        fault (faults);
        kovo->setFaults (faults);
        return kovo;
    }

    /** Clicks Rescan; true once the scan has found one unit. */
    bool rescanFindsOne (Quenlow& q)
    {
        q.buttonClicked (q.m_RescanButton.get());
        // Button state 0 shows the rescan has finished with the button back at rest.
        return pumpUntil ([&] { return q.m_Units.size() == 1 && q.scanIdle() && q.m_RescanButton->state == 0; });
    }

    juce::File firmwareFile (const juce::String& name, const std::vector<uint8_t>& bytes, size_t perLine = 32)
    {
        auto file = folder.getChildFile (name);
        // The image starts at 0x1100, with perLine data bytes per record.
        file.replaceWithText (HexText::image (0x1100, bytes, perLine));
        return file;
    }

    /** Two records, at 0x1100 and 0x7FF0: a span of two erase requests. */
    juce::File twoRequestFile (const std::vector<uint8_t>& low, const std::vector<uint8_t>& high)
    {
        // The name is what gives Kovo and version 3 in the update's questions.
        auto file = folder.getChildFile ("down_Kovo_3.hex");
        file.replaceWithText (HexText::data (0x1100, low) + "\n" + HexText::data (0x7FF0, high) + "\n"
                              + HexText::endOfFile() + "\n");
        return file;
    }

    /** The image at 0x1100 as a firmware build writes it: by the toolchain's objcopy
        where this program can start it, else in the same records of 16 bytes. */
    juce::File builtFirmwareFile (const juce::String& name, const std::vector<uint8_t>& bytes)
    {
       #ifdef QUENLOW_OBJCOPY
        // The raw bytes go to a binary file, which objcopy turns into hex records at 0x1100.
        const auto binary = folder.getChildFile ("image.bin");
        binary.replaceWithData (bytes.data(), bytes.size());
        const auto file = folder.getChildFile (name);
        const juce::String command = juce::String (QUENLOW_OBJCOPY) + " -I binary -O ihex --change-addresses 0x1100 "
                                     + binary.getFullPathName().quoted() + " " + file.getFullPathName().quoted();
        // A non-zero exit status fails the test and prints the command.
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
        return file;
       #else
        // Without objcopy, 16-byte records hold the same bytes.
        return firmwareFile (name, bytes, 16);
       #endif
    }

    /** Clicks "Firmware Update" with the given file to choose; returns when the update has ended. */
    void update (Quenlow& q, const juce::File& chosen)
    {
        // The answer is queued before the click, because the chooser is opened by the click.
        fileChoosers->answers.push_back (chosen);
        q.buttonClicked (q.m_FirmwareButton.get());
        // Posted messages are run until none remain, so the update has finished when this returns.
        EXPECT_TRUE (runPostedMessages());
    }

    std::vector<juce::String> texts() const
    {
        std::vector<juce::String> out;
        for (const auto& s : answerer->seen)
            out.push_back (s.mode < 0 ? "[" + s.title + "]" : s.text);
        return out;
    }

    static int firmwareCommands (const sim::EmulatedUnit& unit)
    {
        // Commands 11, 12 and 14 together count every firmware-related packet a unit received.
        return unit.commandCount (11) + unit.commandCount (12) + unit.commandCount (14);
    }

    /** The commands the test wants, in order, a packet that came twice in a row
        once: a write that outlasts its bound is sent again and may reach the unit twice. */
    static std::vector<sim::LogEntry> packetsOnce (const sim::EmulatedUnit& unit,
                                                   const std::function<bool (const sim::LogEntry&)>& wanted)
    {
        // Only consecutive repeats are merged: reports A, A, B give A, B, but A, B, A stay three.
        std::vector<sim::LogEntry> packets;
        for (const auto& c : unit.commands())
            if (wanted (c) && (packets.empty() || packets.back().report != c.report))
                packets.push_back (c);
        return packets;
    }

    static std::vector<sim::LogEntry> eraseRequests (const sim::EmulatedUnit& unit)
    {
        std::vector<sim::LogEntry> erases;
        // Erase requests are command 11 with sub-command 0x80; repeats are kept, so a resent
        // request counts twice.
        for (const auto& c : unit.commands())
            if (c.command() == 11 && c.subCommand() == 0x80)
                erases.push_back (c);
        return erases;
    }

    /** The unit takes what it was sent in order, some time after the write: once it
        has taken the end, it has programmed every packet before it. */
    static bool uploadTaken (const sim::EmulatedUnit& unit)
    {
        return TestWaits::waitUntil ([&] { return unit.uploadFinished(); });
    }

    static bool flashHolds (const sim::EmulatedUnit& unit, const std::vector<uint8_t>& bytes)
    {
        const auto flash = unit.flash();
        // Only the image's own length is compared, starting at 0x1100.
        return std::equal (bytes.begin(), bytes.end(), flash.begin() + 0x1100);
    }

    static bool hasReaders (const Quenlow& q)
    {
        return q.m_Reader || q.m_TumoReader || q.m_TumoReaderS || q.m_FaskReader || q.m_FaskReaderS;
    }

    void expectFinalState (const Quenlow& q)
    {
        EXPECT_TRUE (q.m_Units.empty());
        for (const auto& rack : q.m_RackButtons)
            EXPECT_FALSE (rack->isVisible());
        EXPECT_FALSE (hasReaders (q));
        EXPECT_FALSE (hid::activeUnitSlot().isConnected());
        EXPECT_EQ (q.m_RescanButton->state, 3);
        EXPECT_EQ (q.m_ProgressBar, nullptr);
        EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
        EXPECT_FALSE (q.isTimerRunning (Quenlow::scanRequestTimer));
    }

    sim::Bus& bus = sim::Bus::instance();
    juce::File folder;
};

using Ms = std::chrono::milliseconds;
// Whole milliseconds between two logged commands, truncated.
Ms between (const sim::LogEntry& a, const sim::LogEntry& b) { return std::chrono::duration_cast<Ms> (b.time - a.time); }
}

TEST_F (FirmwareUpdate, UnitInNormalModeIsProgrammedAndRescansWithItsNewVersion)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    // The version the unit will report after it is programmed and power cycled.
    tumo->setUploadedFirmwareVersion (8);
    auto& q = startAndScan (1);
    ASSERT_NE (q.m_TumoReader, nullptr);

    // A 600-byte image: 38 data packets of 16 bytes.
    const auto image = HexText::pattern (600, 4);
    update (q, firmwareFile ("down_Tumo_8.hex", image));

    const std::vector<juce::String> expected {
        firstQuestion,
        "Filename Indicates Tumo Version 8 Firmware Selected",
        brickQuestion,
        "[Putting Unit Into DFU Mode]",
        "[Erasing Flash]",
        "[Updating Firmware]",
        powerCycle,
    };
    EXPECT_EQ (texts(), expected);
    ASSERT_EQ (fileChoosers->asked.size(), 1u);
    EXPECT_EQ (fileChoosers->asked[0].title, "Select The .hex Firmware File For Your Unit");
    EXPECT_EQ (fileChoosers->asked[0].patterns, "*.hex");
    // The picture question carries the model the file name indicates in its second text.
    EXPECT_EQ (answerer->seen[1].text2, "IS THE ATTACHED RACK AN Tumo?");
    EXPECT_EQ (answerer->seen[1].mode, NameDialog::pictureQuestion);

    // What the unit heard, in order and with the fixed waits between.
    const auto firmware = packetsOnce (*tumo, [] (const sim::LogEntry& c)
    {
        return c.command() == 11 || c.command() == 12 || c.command() == 14;
    });
    // Rounded up: (600 + 15) / 16 gives 38.
    const size_t packets = (image.size() + 15) / 16;
    // One mode request, one erase request, 38 data packets and one end command: 41 in all.
    ASSERT_EQ (firmware.size(), 2 + packets + 1);
    EXPECT_EQ (firmware[0].subCommand(), 0x00) << "firmware-update mode request";
    // Byte 4 of the mode request must be 0xFF.
    EXPECT_EQ (firmware[0].report[4], 0xFF);
    const auto& erase = firmware[1];
    EXPECT_EQ (erase.subCommand(), 0x80);
    // With integer division, (600 − 8 + 16) / 64 + 1 = 9 + 1 = 10 blocks.
    EXPECT_EQ (erase.report[5], (600 - 8 + 16) / 64 + 1);
    // Bytes 7 and 8 hold the start address with the low byte first.
    EXPECT_EQ (erase.report[7] | erase.report[8] << 8, 0x1100);
    EXPECT_EQ (firmware.back().command(), 14);
    EXPECT_GE (between (firmware[0], erase), Ms (4000)) << "the unit is given 4 s to restart";
    EXPECT_GE (between (erase, firmware[2]), Ms (4100)) << "and 4 s to erase, then 100 ms";
    // From the second data packet on, each must come at least 100 ms after the one before it.
    for (size_t i = 3; i < 2 + packets; ++i)
        EXPECT_GE (between (firmware[i - 1], firmware[i]), Ms (100)) << "packet " << i - 1;
    // The end command comes at least 400 ms after the last data packet.
    EXPECT_GE (between (firmware[firmware.size() - 2], firmware.back()), Ms (400));

    EXPECT_TRUE (uploadTaken (*tumo));
    EXPECT_TRUE (flashHolds (*tumo, image));
    EXPECT_EQ (tumo->badPackets(), 0);
    EXPECT_TRUE (q.m_uploadOk);
    expectFinalState (q);

    // The user powers the unit off and on and rescans.
    tumo->powerCycle();
    q.buttonClicked (q.m_RescanButton.get());
    ASSERT_TRUE (pumpUntil ([&] { return q.m_Units.size() == 1 && ! q.m_Scanning && q.m_RescanButton->state == 0; }, TestWaits::mustHappenMs));
    EXPECT_EQ (q.m_Units[0].firmwareVersion, 8);
    EXPECT_TRUE (q.m_RackButtons[0]->isVisible());
    EXPECT_NE (q.m_TumoReader, nullptr);
}

TEST_F (FirmwareUpdate, UnitAlreadyWaitingForFirmwareIsErasedAtOnce)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
    kovo->startInFirmwareMode();
    // A unit in firmware mode gets no row, so the scan expects zero rows; the DFU warning it
    // leaves is cleared from the record.
    auto& q = startAndScan (0);
    answerer->seen.clear();

    const auto image = HexText::pattern (100, 6);
    update (q, firmwareFile ("down_Kovo_3.hex", image, 16));

    const std::vector<juce::String> expected {
        firstQuestion, "Filename Indicates Kovo Version 3 Firmware Selected", brickQuestion,
        "[Erasing Flash]", "[Updating Firmware]", powerCycle,
    };
    EXPECT_EQ (texts(), expected);
    // Already in firmware mode, the unit gets no mode request and no "Putting Unit Into DFU Mode"
    // window.
    EXPECT_EQ (kovo->commandCount (11, 0x00), 0) << "no firmware-update mode request";
    EXPECT_TRUE (uploadTaken (*kovo));
    // 100 bytes fit in one erase request; the unit's own erase count is only required to be at
    // least one.
    EXPECT_EQ (packetsOnce (*kovo, [] (const sim::LogEntry& c) { return c.command() == 11 && c.subCommand() == 0x80; }).size(), 1u);
    EXPECT_GE (kovo->eraseCount(), 1);
    EXPECT_TRUE (flashHolds (*kovo, image));
    expectFinalState (q);
}

TEST_F (FirmwareUpdate, WholeApplicationImageAndASecondOneOverItLandByteForByte)
{
    // The unit's flash holds other data everywhere. Programming only clears bits,
    // so any byte the erase requests miss comes out wrong.
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    // All-zero flash means any byte left unerased reads wrong after programming.
    tumo->setFlash (0, std::vector<uint8_t> (sim::EmulatedUnit::kFlashSize, 0x00));
    auto& q = startAndScan (1);

    // First a whole 28 KiB image, 0x1100 to 0x7FFF, as objcopy writes it. Then,
    // over it, an image of the same span with other bytes in three records only:
    // every byte between them must read erased, or an erase request fell short.
    // (Uploading a whole image takes three minutes of the packets' fixed waits;
    // the second one needs only the erases to check the span.)
    const auto whole = HexText::pattern (0x8000 - 0x1100, 5);
    // The sparse image is erased flash (0xFF) apart from three 16-byte records.
    std::vector<uint8_t> sparse (whole.size(), 0xFF);
    std::vector<std::pair<int, std::vector<uint8_t>>> records;
    for (const int address : { 0x1100, 0x50C0, 0x7FF0 })
    {
        // The pattern is seeded with each record's address, so the three records differ from one
        // another and from the first image.
        records.push_back ({ address, HexText::pattern (16, address) });
        std::copy (records.back().second.begin(), records.back().second.end(), sparse.begin() + (address - 0x1100));
    }
    juce::String sparseText;
    for (const auto& [address, bytes] : records)
        sparseText << HexText::data (address, bytes) << "\n";
    sparseText << HexText::endOfFile() << "\n";

    struct Update
    {
        int version;
        const std::vector<uint8_t>* expected;
        juce::File file;
        int packets;
    };
    // The packets field is the minimum number of data commands: 1,776 for the whole image and 3
    // for the sparse one.
    const Update updates[] {
        { 8, &whole, builtFirmwareFile ("down_Tumo_8.hex", whole), (int) whole.size() / 16 },
        { 9, &sparse, folder.getChildFile ("down_Tumo_9.hex"), (int) records.size() },
    };
    // The sparse file is written as raw text, since its records are not contiguous.
    updates[1].file.replaceWithText (sparseText);

    for (const auto& u : updates)
    {
        SCOPED_TRACE (u.version);
        answerer->seen.clear();
        // The log is cleared, so the counts and erase requests below belong to this pass only.
        tumo->clearLog();
        tumo->setUploadedFirmwareVersion (u.version);
        update (q, u.file);

        const std::vector<juce::String> expected {
            firstQuestion, "Filename Indicates Tumo Version " + juce::String (u.version) + " Firmware Selected", brickQuestion,
            "[Putting Unit Into DFU Mode]", "[Erasing Flash]", "[Erasing Flash]", "[Updating Firmware]", powerCycle,
        };
        EXPECT_EQ (texts(), expected);
        EXPECT_TRUE (uploadTaken (*tumo));
        // A packet whose write outlasts its bound is sent again, and may reach the
        // unit twice; the flash below must hold each once, byte for byte.
        EXPECT_GE (tumo->commandCount (12), u.packets);
        EXPECT_EQ (tumo->badPackets(), 0);
        EXPECT_TRUE (flashHolds (*tumo, *u.expected));
        const auto flash = tumo->flash();
        // The first 0x1100 bytes, below the image, must still hold the zeros they were set to.
        EXPECT_TRUE (std::all_of (flash.begin(), flash.begin() + 0x1100, [] (uint8_t b) { return b == 0x00; }))
            << "the loader is never erased";

        // 445 blocks: 255 from 0x1100, then 190 from where they ended, each
        // given its waiting window before the next (less what a write may take to
        // reach the unit: its bound is 100 ms).
        const auto erases = eraseRequests (*tumo);
        ASSERT_EQ (erases.size(), 2u);
        EXPECT_EQ (erases[0].report[5], 255);
        EXPECT_EQ (erases[0].report[7] | erases[0].report[8] << 8, 0x1100);
        EXPECT_EQ (erases[1].report[5], 190);
        EXPECT_EQ (erases[1].report[7] | erases[1].report[8] << 8, 0x50C0);
        EXPECT_GE (between (erases[0], erases[1]), Ms (3900));
        // The first data packet is looked up in the log that has already been recorded.
        const auto firstData = tumo->waitForCommand (12, 0);
        ASSERT_TRUE (firstData.has_value());
        // The data packets wait the full 4 s after the second erase request.
        EXPECT_GE (between (erases[1], *firstData), Ms (4000));

        expectFinalState (q);

        tumo->powerCycle();
        // Each pass ends with a power cycle and a rescan, so the second update runs over the first
        // image.
        ASSERT_TRUE (rescanFindsOne (q));
        EXPECT_EQ (q.m_Units[0].firmwareVersion, u.version);
    }
}

TEST_F (FirmwareUpdate, UnitThatDoesNotAnswerAnEraseRequestGetsNothing)
{
    // A span of two erase requests. Whichever goes unanswered, nothing more is
    // sent and the scan looks for the unit again.
    struct Case { const char* what; int answered; std::vector<juce::String> windows; };
    // answered is how many erase requests the unit acknowledges; the next one goes unanswered.
    const Case cases[] = {
        { "the first", 0, { "[Erasing Flash]" } },
        { "the second", 1, { "[Erasing Flash]", "[Erasing Flash]" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case plugs a fresh unit waiting for firmware, with only the erase fault changed.
        auto kovo = kovoWaitingForFirmware ([&] (sim::Faults& f) { f.eraseAnswers = c.answered; });
        auto& q = startAndScan (0);
        answerer->seen.clear();

        update (q, twoRequestFile (HexText::pattern (16), HexText::pattern (16, 2)));

        std::vector<juce::String> expected { firstQuestion, "Filename Indicates Kovo Version 3 Firmware Selected", brickQuestion };
        expected.insert (expected.end(), c.windows.begin(), c.windows.end());
        expected.push_back ("Unit Didn't Respond After Erase, Power Cycle And Retry");
        EXPECT_EQ (texts(), expected);
        EXPECT_EQ (answerer->seen.back().title, "Warning");
        // The requests sent are the answered ones plus the unanswered one; nothing follows it.
        EXPECT_EQ (packetsOnce (*kovo, [] (const sim::LogEntry& e) { return e.command() == 11 && e.subCommand() == 0x80; }).size(),
                   (size_t) c.answered + 1);
        EXPECT_EQ (kovo->commandCount (12), 0) << "nothing uploaded";
        EXPECT_EQ (kovo->commandCount (14), 0);
        EXPECT_EQ (kovo->packetsProgrammed(), 0);
        EXPECT_FALSE (kovo->uploadFinished());
        EXPECT_FALSE (hid::activeUnitSlot().isConnected());
        EXPECT_FALSE (hasReaders (q));
        // The scan the update ends with finds the unit still in firmware mode and reports it.
        EXPECT_TRUE (pumpUntil ([&] { return answerer->sawText ("Rack Reported In DFU Mode! Firmware Update Needed") && q.scanIdle(); },
                                TestWaits::mustHappenMs)) << "the scan after the update found the unit";

        // The component and bus are rebuilt for the next case, so state does not carry across.
        main.reset();
        bus.unplugAll();
    }
}

TEST_F (FirmwareUpdate, EraseRequestWhoseWriteFailsIsSentAgainOnAFreshConnection)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
    kovo->startInFirmwareMode();
    // All-zero flash makes any byte the erase requests missed show up.
    kovo->setFlash (0, std::vector<uint8_t> (sim::EmulatedUnit::kFlashSize, 0x00));
    auto& q = startAndScan (0);
    answerer->seen.clear();

    // Once the first of two requests is taken, the connection breaks: every try
    // of the second fails on it, until the update opens the unit again.
    bool broken = false;
    answerWith ({}, [&] (const DialogAnswerer::Seen& s)
    {
        // std::exchange sets the flag and returns its old value, so only the first "Erasing Flash"
        // window breaks the connection.
        if (s.mode < 0 && s.title == "Erasing Flash" && ! std::exchange (broken, true))
        {
            auto faults = kovo->faults();
            faults.breakHandleAtWrite = 0;
            kovo->setFaults (faults);
        }
    });
    const auto low = HexText::pattern (16);
    const auto high = HexText::pattern (16, 2);
    update (q, twoRequestFile (low, high));

    const std::vector<juce::String> expected {
        firstQuestion, "Filename Indicates Kovo Version 3 Firmware Selected", brickQuestion,
        "[Erasing Flash]", "[Erasing Flash]", "[Updating Firmware]", powerCycle,
    };
    EXPECT_EQ (texts(), expected);

    // The second request, not the first, went out again.
    const auto erases = eraseRequests (*kovo);
    // The failed writes of the second request never reached the unit, so the log holds just one of
    // each request.
    ASSERT_EQ (erases.size(), 2u);
    EXPECT_EQ (erases[0].report[7] | erases[0].report[8] << 8, 0x1100);
    EXPECT_EQ (erases[1].report[5], 190);
    EXPECT_EQ (erases[1].report[7] | erases[1].report[8] << 8, 0x50C0);

    EXPECT_TRUE (uploadTaken (*kovo));
    const auto flash = kovo->flash();
    EXPECT_TRUE (std::equal (low.begin(), low.end(), flash.begin() + 0x1100));
    EXPECT_TRUE (std::equal (high.begin(), high.end(), flash.begin() + 0x7FF0));
    // From just past the first record up to the last, every byte must read 0xFF.
    EXPECT_TRUE (std::all_of (flash.begin() + 0x1110, flash.begin() + 0x7FF0, [] (uint8_t b) { return b == 0xFF; }))
        << "the span between the records is erased";
    EXPECT_TRUE (std::all_of (flash.begin(), flash.begin() + 0x1100, [] (uint8_t b) { return b == 0x00; }))
        << "the loader is never erased";
    expectFinalState (q);
}

TEST_F (FirmwareUpdate, EmulatedProgramsUnitPowerCyclesItselfAndComesBackWithTheFilesVersion)
{
    // The unit is built from a rack-file entry, with product ID 2 and the name Comp.
    EmulatedRack::RackUnit unit;
    unit.productId = 2;
    unit.name = "Comp";
    EmulatedRack::plug ({ unit });
    // The bus holds only this unit, which must be an emulated unit for the checks below.
    auto kovo = std::dynamic_pointer_cast<sim::EmulatedUnit> (bus.devices().at (0));
    ASSERT_NE (kovo, nullptr);
    auto& q = startAndScan (1);
    // The main component's own choosers are handed to an EmulatedFileChoosers, which replaces
    // them.
    q.m_FileChoosers = std::make_unique<EmulatedFileChoosers> (std::move (q.m_FileChoosers));

    const auto image = HexText::pattern (96, 3);
    update (q, firmwareFile ("down_Kovo_5.hex", image));
    EXPECT_EQ (texts().back(), powerCycle);

    // Nobody power cycles it: it does so by itself, and the next Rescan finds it.
    // (It restarts only once it has taken every packet, so the flash is whole by then.)
    ASSERT_TRUE (pumpUntil ([&] { return ! kovo->inFirmwareMode(); }));
    EXPECT_TRUE (flashHolds (*kovo, image));
    answerer->seen.clear();
    ASSERT_TRUE (rescanFindsOne (q));
    // A pending warning would have shown within 600 ms, so none having appeared is meaningful.
    pumpMessages (600);   // a pending warning would show by now
    EXPECT_EQ (q.m_Units[0].firmwareVersion, 5);
    EXPECT_TRUE (answerer->seen.empty()) << "no unit waiting for firmware is reported";
}

TEST_F (FirmwareUpdate, UnitThatStopsAnsweringMidUploadIsReported)
{
    // The unit answers five data packets, and none after them.
    auto kovo = kovoWaitingForFirmware ([] (sim::Faults& f) { f.firmwareAnswers = 5; });
    auto& q = startAndScan (0);
    answerer->seen.clear();

    // The high-resolution counter times the whole update, failure included.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (320)));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    const auto seen = texts();
    ASSERT_GE (seen.size(), 2u);
    EXPECT_EQ (seen[seen.size() - 2], "Unit Not Responding, Power Cycle And Retry");
    // The error comes second to last, titled "ERROR"; the power-cycle notice still ends the
    // update.
    EXPECT_EQ (answerer->seen[seen.size() - 2].title, "ERROR");
    EXPECT_EQ (seen.back(), powerCycle);
    // Five answered packets plus the sixth, which got no answer, make six distinct data packets.
    EXPECT_EQ (packetsOnce (*kovo, [] (const sim::LogEntry& c) { return c.command() == 12; }).size(), 6u);
    EXPECT_EQ (kovo->commandCount (14), 0) << "no end command after a failed upload";
    EXPECT_FALSE (kovo->uploadFinished());
    EXPECT_FALSE (q.m_uploadOk);
    EXPECT_FALSE (q.m_lastHidError.isEmpty());
    // A 320-byte image is 20 packets; the whole run must end within 90 s, since every wait for the
    // unit has a bound.
    EXPECT_LT (elapsed, 90000.0) << "every wait for the unit is bounded";
    expectFinalState (q);
}

TEST_F (FirmwareUpdate, UnitThatNeverComesBackInFirmwareMode)
{
    struct Case { const char* what; bool unplug; const char* title; const char* text; };
    const Case cases[] = {
        { "it restarts in normal mode", false, "ERROR", "Device Not In DFU Mode - Power Cycle And Retry" },
        { "it leaves the bus", true, "Warning", "Device not responding - Power cycle and re-try" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
        // A million-millisecond delay keeps the unit in normal mode after it takes the request.
        kovo->setRebootDelayMs (1000 * 1000);   // the request is taken, the unit does not restart
        auto& q = startAndScan (1);
        answerer->seen.clear();
        std::optional<Poller> unplugger;
        // In the unplug case, the unit is taken off the bus once it has received the mode request,
        // and only while it is still plugged.
        if (c.unplug)
            unplugger.emplace ([&] { if (kovo->isPlugged() && kovo->commandCount (11, 0x00) > 0) bus.unplug (kovo); });

        update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (64)));

        ASSERT_FALSE (answerer->seen.empty());
        EXPECT_EQ (answerer->seen.back().title, c.title);
        EXPECT_EQ (answerer->seen.back().text, c.text);
        // The mode request is sent exactly once, and no erase or data packet follows it.
        EXPECT_EQ (kovo->commandCount (11, 0x00), 1);
        EXPECT_EQ (kovo->commandCount (11, 0x80), 0) << "nothing erased";
        EXPECT_EQ (kovo->commandCount (12), 0);
        EXPECT_FALSE (hid::activeUnitSlot().isConnected());
        EXPECT_FALSE (hasReaders (q));
        EXPECT_EQ (q.m_RescanButton->state, 3);

        // The unplugger is destroyed before the component and bus, so its callback no longer
        // touches the unit.
        unplugger.reset();
        main.reset();
        bus.unplugAll();
    }
}

TEST_F (FirmwareUpdate, TwoUnitsConnected)
{
    // The question repeats until one unit is taken away, or ends the update on Cancel.
    for (const bool unplugOne : { true, false })
    {
        SCOPED_TRACE (unplugOne ? "one unit unplugged" : "Cancel");
        auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
        kovo->startInFirmwareMode();
        auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
        // The Kovo in firmware mode gets no row, so one row is expected: the Pelm.
        auto& q = startAndScan (1);
        answerer->seen.clear();
        answerWith ({ { multipleRacks, Answer::cancel } });
        // This replaces the cancel rule: the question is answered OK, after the Pelm has already
        // been unplugged, so the update continues with the Kovo alone.
        if (unplugOne)
            answerWith ({}, [&] (const DialogAnswerer::Seen& s) { if (s.text == multipleRacks) bus.unplug (pelm); });

        const auto image = HexText::pattern (48);
        update (q, firmwareFile ("down_Kovo_3.hex", image));

        // Either way the question is asked once: it is answered after the Pelm is gone, or
        // cancelled.
        EXPECT_EQ (answerer->count (multipleRacks), 1);
        EXPECT_EQ (firmwareCommands (*pelm), 0);
        if (unplugOne)
        {
            EXPECT_TRUE (flashHolds (*kovo, image));
            EXPECT_EQ (texts().back(), powerCycle);
        }
        else
        {
            EXPECT_EQ (firmwareCommands (*kovo), 0);
            EXPECT_EQ (texts().back(), multipleRacks);
            // Cancelled at the question, the update ends before any file chooser opens and starts
            // a scan.
            EXPECT_TRUE (fileChoosers->asked.empty());
            EXPECT_FALSE (q.scanIdle()) << "a scan is on its way";
        }

        main.reset();
        bus.unplugAll();
        // The default rule is restored for the next pass.
        answerWith ({});
    }
}

TEST_F (FirmwareUpdate, CancelledAtMultipleRacksTheRackIsSavedWithoutAWarning)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan (2);
    answerer->seen.clear();
    answerWith ({ { multipleRacks, Answer::cancel } });
    // Clicked directly, with no file queued, since the update ends at the question before any
    // chooser opens.
    q.buttonClicked (q.m_FirmwareButton.get());
    EXPECT_EQ (texts().back(), multipleRacks);

    // The units come back as a Rescan would bring them.
    EXPECT_TRUE (pumpUntil ([&] { return q.scanIdle() && q.m_Units.size() == 2 && q.m_TumoReader != nullptr; }, TestWaits::mustHappenMs));
    for (const auto& entry : q.m_Units)
        EXPECT_TRUE (q.m_RackButtons[(size_t) entry.rackIndex]->isVisible()) << entry.name;

    answerer->seen.clear();
    const auto store = configHome.getChildFile ("after-update.xml");
    // The file chooser opened by Save is answered with this path.
    fileChoosers->answers.push_back (store);
    q.buttonClicked (q.m_SaveButton.get());
    EXPECT_TRUE (store.existsAsFile());
    // On failure, the text of the first unexpected dialog is printed.
    EXPECT_TRUE (answerer->seen.empty()) << (answerer->seen.empty() ? "" : answerer->seen.front().text);
    const auto written = store.loadFileAsString();
    EXPECT_TRUE (written.contains ("\"Main\"") && written.contains ("\"Vox\"")) << written;
}

TEST_F (FirmwareUpdate, CancelledWithAUnitWaitingForFirmwareTheScanReportsIt)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
    kovo->startInFirmwareMode();
    auto& q = startAndScan (0);
    answerer->seen.clear();
    answerWith ({ { brickQuestion, Answer::cancel } });
    update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (48)));

    // Cancelled at the brick question, the update rescans, and the scan reports the unit waiting
    // for firmware.
    EXPECT_TRUE (pumpUntil ([&] { return answerer->sawText ("Rack Reported In DFU Mode! Firmware Update Needed") && q.scanIdle(); },
                            TestWaits::mustHappenMs));
    EXPECT_EQ (firmwareCommands (*kovo), 0);
}

TEST_F (FirmwareUpdate, NoUnitConnected)
{
    auto& q = startAndScan (0);
    answerer->seen.clear();
    answerWith ({ { "No racks founds", Answer::cancel } });
    update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (48)));
    // With no rack, the update ends at the dialog that follows the first question.
    EXPECT_EQ (texts(), (std::vector<juce::String> { firstQuestion, "No racks founds" }));
    EXPECT_EQ (answerer->seen.back().text2, "Connect a rack for firmware update");
}

namespace
{
struct Refusal
{
    // Test name, used both when printing the parameter and in the generated test names.
    const char* name;
    // Dialog rules passed to answerWith; an empty map answers OK to everything.
    std::map<juce::String, Answer> answers;
    juce::String fileName;          // empty: the file dialog is cancelled
    juce::String fileText;          // empty: a sound image
    // The tail of the dialog record the case must end with.
    std::vector<juce::String> lastTexts;
    juce::String lastText2;         // checked when given
};

// gtest prints the parameter by its name instead of its bytes.
void PrintTo (const Refusal& r, std::ostream* os) { *os << r.name; }

const auto badChecksum = HexText::data (0x1100, { 1, 2 }) + "\n" + HexText::line (0, 0x1102, { 3 }, 1) + "\n"
                         + HexText::endOfFile() + "\n";

// The parameterised suite reuses FirmwareUpdate's setup, answerer and helpers.
class FirmwareRefusals : public FirmwareUpdate, public ::testing::WithParamInterface<Refusal> {};
}

TEST_P (FirmwareRefusals, UnitIsNotTouched)
{
    const auto& r = GetParam();
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto& q = startAndScan (1);
    answerer->seen.clear();
    answerWith (r.answers);

    // A default-constructed file is queued when no name is given.
    juce::File chosen;
    if (r.fileName.isNotEmpty())
    {
        chosen = folder.getChildFile (r.fileName);
        // A sound 64-byte image at 0x1100 is written unless the case supplies its own text.
        chosen.replaceWithText (r.fileText.isNotEmpty() ? r.fileText : HexText::image (0x1100, HexText::pattern (64)));
    }
    update (q, chosen);

    const auto seen = texts();
    ASSERT_GE (seen.size(), r.lastTexts.size());
    // Only the last dialogs are compared, since the earlier ones vary from case to case.
    EXPECT_EQ (std::vector<juce::String> (seen.end() - (long) r.lastTexts.size(), seen.end()), r.lastTexts);
    if (r.lastText2.isNotEmpty())
    {
        EXPECT_EQ (answerer->seen.back().text2, r.lastText2);
    }
    EXPECT_EQ (answerer->seen.back().title, "Firmware Update");
    // In every refusal, no firmware command and no erase reaches the unit.
    EXPECT_EQ (firmwareCommands (*tumo), 0);
    EXPECT_EQ (tumo->eraseCount(), 0);
    EXPECT_FALSE (hid::activeUnitSlot().isConnected());

    // A case that saw only the first question was declined before the update stopped anything.
    const bool declinedAtOnce = seen.size() == 1;
    if (declinedAtOnce)
    {
        EXPECT_TRUE (hasReaders (q)) << "nothing was stopped";
        EXPECT_EQ (q.m_Units.size(), 1u);
        EXPECT_EQ (q.m_RescanButton->state, 0);
        EXPECT_TRUE (q.scanIdle());
    }
    else
    {
        // The update stopped the readers; the scan it ends with brings the unit back.
        EXPECT_TRUE (pumpUntil ([&] { return q.scanIdle() && q.m_Units.size() == 1 && hasReaders (q); }, TestWaits::mustHappenMs));
        EXPECT_EQ (q.m_RescanButton->state, 0);
        EXPECT_TRUE (q.m_RackButtons[(size_t) q.m_Units[0].rackIndex]->isVisible());
    }
}

// Each case's name field becomes its test name, so failures read as the refusal they cover.
INSTANTIATE_TEST_SUITE_P (Firmware, FirmwareRefusals, ::testing::Values (
    Refusal { "FirstQuestionCancelled", { { firstQuestion, Answer::cancel } }, "down_Tumo_8.hex", {}, { firstQuestion }, {} },
    Refusal { "FirstQuestionClosed", { { firstQuestion, Answer::close } }, "down_Tumo_8.hex", {}, { firstQuestion }, {} },
    Refusal { "FileDialogCancelled", {}, {}, {}, { firstQuestion, cancelled }, {} },
    Refusal { "PictureQuestionNo", { { "Filename Indicates Tumo Version 8 Firmware Selected", Answer::cancel } },
              "down_Tumo_8.hex", {}, { "Filename Indicates Tumo Version 8 Firmware Selected", cancelled }, {} },
    Refusal { "BrickQuestionNo", { { brickQuestion, Answer::cancel } }, "down_Tumo_8.hex", {}, { brickQuestion, cancelled }, {} },
    Refusal { "NotAHexFile", {}, "down_Tumo_8.bin", {}, { firstQuestion, "Not A Firmware File" }, {} },
    Refusal { "NameWithoutDown", {}, "Tumo_8.hex", {}, { "Unexpected Filename", cancelled }, {} },
    Refusal { "NameWithoutModel", {}, "down_Rack_8.hex", {}, { firstQuestion, "Rack Type Not Part Of File Name, Firmware Cancelled" }, {} },
    Refusal { "FileWithABadChecksum", {}, "down_Tumo_8.hex", badChecksum,
              { brickQuestion, "Firmware File Not Valid, Update Cancelled" },
              "Line 2: checksum EA does not match the record (it should be E9)" },
    Refusal { "FileWithoutDataForTheUnit", {}, "down_Tumo_8.hex", HexText::image (0x0800, HexText::pattern (64)),
              { brickQuestion, "Firmware File Not Valid, Update Cancelled" }, "The file holds no data at or above 0x1100" }),
    [] (const ::testing::TestParamInfo<Refusal>& info) { return std::string (info.param.name); });
