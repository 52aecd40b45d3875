// The firmware update through the home page's button: the real main component,
// its dialogs, progress windows and packet I/O against emulated units.

#include "DeviceSlot.h"
#include "HexText.h"
#include "NameDialog.h"
#include "Poller.h"
#include "QuenlowTestFixture.h"
#include "Rack.h"

#include <map>

namespace
{
using Answer = DialogAnswerer::Answer;

const juce::String firstQuestion ("Are you sure you want to update rack firmware?");
const juce::String brickQuestion ("INSTALLING THE WRONG FIRMWARE CAN BRICK YOUR HARDWARE");
const juce::String cancelled ("Update Cancelled");
const juce::String powerCycle ("Power Off and Disconnect/ Reconnect The Unit");
const juce::String multipleRacks ("Multiple racks found");

class FirmwareUpdate : public QuenlowFixture
{
protected:
    void SetUp() override
    {
        QuenlowFixture::SetUp();
        folder = configHome.getChildFile ("firmware");
        folder.createDirectory();
        answerWith ({});
    }

    void TearDown() override
    {
        main.reset();
        bus.unplugAll();
        QuenlowFixture::TearDown();
    }

    /** Answers each dialog by its first text (OK when no rule names it); the
        progress windows are left to close by themselves. */
    void answerWith (std::map<juce::String, Answer> rules, std::function<void (const DialogAnswerer::Seen&)> onSeen = {})
    {
        answerer->policy = [rules, onSeen] (const DialogAnswerer::Seen& s)
        {
            if (onSeen)
                onSeen (s);
            if (s.mode < 0)
                return Answer::leaveOpen;
            const auto rule = rules.find (s.text);
            return rule != rules.end() ? rule->second : Answer::ok;
        };
    }

    Quenlow& startAndScan (size_t units)
    {
        const int before = scanRequestCount;
        auto& q = makeMain();
        EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount > before && q.m_Units.size() == units
                                             && q.scanIdle(); }, 15000));
        pumpMessages (400);
        return q;
    }

    juce::File firmwareFile (const juce::String& name, const std::vector<uint8_t>& bytes, size_t perLine = 32)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (HexText::image (0x1100, bytes, perLine));
        return file;
    }

    /** Clicks "Firmware Update" with the given file to choose; returns when the update has ended. */
    void update (Quenlow& q, const juce::File& chosen)
    {
        fileChoosers->answers.push_back (chosen);
        q.buttonClicked (q.m_FirmwareButton.get());
        pumpMessages (50);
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
        return unit.commandCount (11) + unit.commandCount (12) + unit.commandCount (14);
    }

    static bool flashHolds (const sim::EmulatedUnit& unit, const std::vector<uint8_t>& bytes)
    {
        const auto flash = unit.flash();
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
Ms between (const sim::LogEntry& a, const sim::LogEntry& b) { return std::chrono::duration_cast<Ms> (b.time - a.time); }
}

TEST_F (FirmwareUpdate, UnitInNormalModeIsProgrammedAndRescansWithItsNewVersion)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    tumo->setUploadedFirmwareVersion (8);
    auto& q = startAndScan (1);
    ASSERT_NE (q.m_TumoReader, nullptr);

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
    EXPECT_EQ (answerer->seen[1].text2, "IS THE ATTACHED RACK AN Tumo?");
    EXPECT_EQ (answerer->seen[1].mode, NameDialog::pictureQuestion);

    // What the unit heard, in order and with the fixed waits between.
    std::vector<sim::LogEntry> firmware;
    for (const auto& c : tumo->commands())
        if (c.command() == 11 || c.command() == 12 || c.command() == 14)
            firmware.push_back (c);
    const size_t packets = (image.size() + 15) / 16;
    ASSERT_EQ (firmware.size(), 2 + packets + 1);
    EXPECT_EQ (firmware[0].subCommand(), 0x00) << "firmware-update mode request";
    EXPECT_EQ (firmware[0].report[4], 0xFF);
    const auto& erase = firmware[1];
    EXPECT_EQ (erase.subCommand(), 0x80);
    EXPECT_EQ (erase.report[5], (600 - 8 + 16) / 64 + 1);
    EXPECT_EQ (erase.report[7] | erase.report[8] << 8, 0x1100);
    EXPECT_EQ (firmware.back().command(), 14);
    EXPECT_GE (between (firmware[0], erase), Ms (4000)) << "the unit is given 4 s to restart";
    EXPECT_GE (between (erase, firmware[2]), Ms (4100)) << "and 4 s to erase, then 100 ms";
    for (size_t i = 3; i < 2 + packets; ++i)
        EXPECT_GE (between (firmware[i - 1], firmware[i]), Ms (100)) << "packet " << i - 1;
    EXPECT_GE (between (firmware[firmware.size() - 2], firmware.back()), Ms (400));

    EXPECT_TRUE (flashHolds (*tumo, image));
    EXPECT_EQ (tumo->badPackets(), 0);
    EXPECT_TRUE (tumo->uploadFinished());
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
    auto& q = startAndScan (0);
    answerer->seen.clear();

    const auto image = HexText::pattern (100, 6);
    update (q, firmwareFile ("down_Kovo_3.hex", image, 16));

    const std::vector<juce::String> expected {
        firstQuestion, "Filename Indicates Kovo Version 3 Firmware Selected", brickQuestion,
        "[Erasing Flash]", "[Updating Firmware]", powerCycle,
    };
    EXPECT_EQ (texts(), expected);
    EXPECT_EQ (kovo->commandCount (11, 0x00), 0) << "no firmware-update mode request";
    EXPECT_EQ (kovo->eraseCount(), 1);
    EXPECT_TRUE (flashHolds (*kovo, image));
    EXPECT_TRUE (kovo->uploadFinished());
    expectFinalState (q);
}

TEST_F (FirmwareUpdate, UnitThatStopsAnsweringMidUploadIsReported)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Comp");
    kovo->startInFirmwareMode();
    auto faults = kovo->faults();
    faults.firmwareAnswers = 5;
    kovo->setFaults (faults);
    auto& q = startAndScan (0);
    answerer->seen.clear();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (320)));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    const auto seen = texts();
    ASSERT_GE (seen.size(), 2u);
    EXPECT_EQ (seen[seen.size() - 2], "Unit Not Responding, Power Cycle And Retry");
    EXPECT_EQ (answerer->seen[seen.size() - 2].title, "ERROR");
    EXPECT_EQ (seen.back(), powerCycle);
    EXPECT_EQ (kovo->commandCount (12), 6);
    EXPECT_EQ (kovo->commandCount (14), 0) << "no end command after a failed upload";
    EXPECT_FALSE (kovo->uploadFinished());
    EXPECT_FALSE (q.m_uploadOk);
    EXPECT_FALSE (q.m_lastHidError.isEmpty());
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
        kovo->setRebootDelayMs (1000 * 1000);   // the request is taken, the unit does not restart
        auto& q = startAndScan (1);
        answerer->seen.clear();
        std::optional<Poller> unplugger;
        if (c.unplug)
            unplugger.emplace ([&] { if (kovo->isPlugged() && kovo->commandCount (11, 0x00) > 0) bus.unplug (kovo); });

        update (q, firmwareFile ("down_Kovo_3.hex", HexText::pattern (64)));

        ASSERT_FALSE (answerer->seen.empty());
        EXPECT_EQ (answerer->seen.back().title, c.title);
        EXPECT_EQ (answerer->seen.back().text, c.text);
        EXPECT_EQ (kovo->commandCount (11, 0x00), 1);
        EXPECT_EQ (kovo->commandCount (11, 0x80), 0) << "nothing erased";
        EXPECT_EQ (kovo->commandCount (12), 0);
        EXPECT_FALSE (hid::activeUnitSlot().isConnected());
        EXPECT_FALSE (hasReaders (q));
        EXPECT_EQ (q.m_RescanButton->state, 3);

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
        auto& q = startAndScan (1);
        answerer->seen.clear();
        answerWith ({ { multipleRacks, Answer::cancel } });
        if (unplugOne)
            answerWith ({}, [&] (const DialogAnswerer::Seen& s) { if (s.text == multipleRacks) bus.unplug (pelm); });

        const auto image = HexText::pattern (48);
        update (q, firmwareFile ("down_Kovo_3.hex", image));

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
            EXPECT_TRUE (fileChoosers->asked.empty());
            EXPECT_FALSE (q.scanIdle()) << "a scan is on its way";
        }

        main.reset();
        bus.unplugAll();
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
    q.buttonClicked (q.m_FirmwareButton.get());
    EXPECT_EQ (texts().back(), multipleRacks);

    // The units come back as a Rescan would bring them.
    EXPECT_TRUE (pumpUntil ([&] { return q.scanIdle() && q.m_Units.size() == 2 && q.m_TumoReader != nullptr; }, TestWaits::mustHappenMs));
    for (const auto& entry : q.m_Units)
        EXPECT_TRUE (q.m_RackButtons[(size_t) entry.rackIndex]->isVisible()) << entry.name;

    answerer->seen.clear();
    const auto store = configHome.getChildFile ("after-update.xml");
    fileChoosers->answers.push_back (store);
    q.buttonClicked (q.m_SaveButton.get());
    EXPECT_TRUE (store.existsAsFile());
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
    EXPECT_EQ (texts(), (std::vector<juce::String> { firstQuestion, "No racks founds" }));
    EXPECT_EQ (answerer->seen.back().text2, "Connect a rack for firmware update");
}

namespace
{
struct Refusal
{
    const char* name;
    std::map<juce::String, Answer> answers;
    juce::String fileName;          // empty: the file dialog is cancelled
    juce::String fileText;          // empty: a sound image
    std::vector<juce::String> lastTexts;
    juce::String lastText2;         // checked when given
};

void PrintTo (const Refusal& r, std::ostream* os) { *os << r.name; }

const auto badChecksum = HexText::data (0x1100, { 1, 2 }) + "\n" + HexText::line (0, 0x1102, { 3 }, 1) + "\n"
                         + HexText::endOfFile() + "\n";

class FirmwareRefusals : public FirmwareUpdate, public ::testing::WithParamInterface<Refusal> {};
}

TEST_P (FirmwareRefusals, UnitIsNotTouched)
{
    const auto& r = GetParam();
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto& q = startAndScan (1);
    answerer->seen.clear();
    answerWith (r.answers);

    juce::File chosen;
    if (r.fileName.isNotEmpty())
    {
        chosen = folder.getChildFile (r.fileName);
        chosen.replaceWithText (r.fileText.isNotEmpty() ? r.fileText : HexText::image (0x1100, HexText::pattern (64)));
    }
    update (q, chosen);

    const auto seen = texts();
    ASSERT_GE (seen.size(), r.lastTexts.size());
    EXPECT_EQ (std::vector<juce::String> (seen.end() - (long) r.lastTexts.size(), seen.end()), r.lastTexts);
    if (r.lastText2.isNotEmpty())
    {
        EXPECT_EQ (answerer->seen.back().text2, r.lastText2);
    }
    EXPECT_EQ (answerer->seen.back().title, "Firmware Update");
    EXPECT_EQ (firmwareCommands (*tumo), 0);
    EXPECT_EQ (tumo->eraseCount(), 0);
    EXPECT_FALSE (hid::activeUnitSlot().isConnected());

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
