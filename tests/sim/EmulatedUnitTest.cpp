/*
 * Exercises sim::Bus and its emulated units through the hidapi functions. Plugged units appear in
 * hid_enumerate, and handles opened on them receive reply and data reports. Commands written to a
 * unit are taken by the unit some time after the write, in order. Each command starts with its
 * number: 5 asks for the info reply, 3 and 4 for a frame or half frame, 7 and 8 start and stop
 * streaming, 1 sets switches and 15 carries unit commands. Faults set on a unit make it refuse
 * opens, answer late, short or not at all, stall writes or leave them pending, or send faulty
 * frames, and unplugging fails the handles still open.
 */
#include "SimTestSupport.h"
#include "TestWaits.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <utility>

using namespace simtest;
using namespace std::chrono_literals;

namespace
{
// Whole milliseconds elapsed on the sim clock since start.
int64_t msSince (sim::Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (sim::Clock::now() - start).count();
}

// Plugs one unit by model code: codes 1 to 4 as listed, and any other code gives a Drel. Only Tumo
// and Fask take the primary flag.
std::shared_ptr<sim::EmulatedUnit> plugModel (sim::Bus& bus, int code, const std::string& name, bool primary = true)
{
    switch (code)
    {
        case 1: return bus.plug<sim::EmulatedTumo> (name, primary);
        case 2: return bus.plug<sim::EmulatedKovo> (name);
        case 3: return bus.plug<sim::EmulatedFask> (name, primary);
        case 4: return bus.plug<sim::EmulatedPelm> (name);
        default: return bus.plug<sim::EmulatedDrel> (name);
    }
}
}

using Enumeration = BusTest;

// An empty bus enumerates to null. Units and foreign devices are listed in plug order, each with
// its own path.
TEST_F (Enumeration, ListsUnitsInPlugOrderWithTheirIdentity)
{
    EXPECT_EQ (hid_enumerate (0, 0), nullptr);

    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto mouse = bus.plugForeign (0x046d, 0xc077, "Mice Inc", "Optical Mouse");
    auto drel = bus.plug<sim::EmulatedDrel> ("Eq");

    auto* list = hid_enumerate (0, 0);
    std::vector<hid_device_info*> entries;
    for (auto* e = list; e != nullptr; e = e->next)
        entries.push_back (e);
    ASSERT_EQ (entries.size(), 3u);

    EXPECT_EQ (entries[0]->vendor_id, 0x04D8);
    EXPECT_EQ (entries[0]->product_id, 1);
    EXPECT_EQ (std::string (entries[0]->path), tumo->path());
    EXPECT_EQ (std::wstring (entries[0]->product_string), L"Tumo");
    EXPECT_EQ (entries[1]->vendor_id, 0x046d);
    EXPECT_EQ (entries[2]->product_id, 5);
    EXPECT_NE (std::string (entries[0]->path), std::string (entries[2]->path));
    hid_free_enumeration (list);

    // Vendor 0x04D8 with product 5 leaves only the Drel.
    auto* only = hid_enumerate (0x04D8, 5);
    ASSERT_NE (only, nullptr);
    EXPECT_EQ (only->next, nullptr);
    EXPECT_EQ (std::string (only->path), drel->path());
    hid_free_enumeration (only);

    // With the Tumo unplugged, the mouse comes first.
    bus.unplug (tumo);
    list = hid_enumerate (0, 0);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (std::string (list->path), mouse->path());
    hid_free_enumeration (list);
}

// Each model's product id is its model code; a unit started in firmware mode reports 0.
TEST_F (Enumeration, ProductIdIsModelCodeAndZeroWaitingForFirmware)
{
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ (plugModel (bus, code, "x")->identity().productId, code);

    auto waiting = bus.plug<sim::EmulatedPelm> ("P");
    waiting->startInFirmwareMode();
    EXPECT_EQ (waiting->identity().productId, 0);
}

using InfoReply = BusTest;

// The info reply echoes command 5 in byte 0, carries the firmware version in byte 2 and the role
// in byte 4 (0 primary, 1 otherwise), and holds a nul-terminated name at a model's offset: 6 for
// Kovo, 9 for Drel and 5 for the rest.
TEST_F (InfoReply, CarriesVersionRoleAndNameAtTheModelsPlace)
{
    struct Case { int code; bool primary; size_t length; int nameOffset; int roleByte; };
    const Case cases[] = {
        { 1, true, 62, 5, 0 }, { 1, false, 62, 5, 1 }, { 2, true, 23, 6, 0 },
        { 3, true, 50, 5, 0 }, { 3, false, 50, 5, 1 }, { 4, true, 62, 5, 0 }, { 5, true, 59, 9, 0 },
    };
    for (const auto& c : cases)
    {
        auto unit = plugModel (bus, c.code, "Rack 12", c.primary);
        unit->setFirmwareVersion (9);
        Opened h (*unit);
        ASSERT_NE (h.dev, nullptr);
        ASSERT_EQ (h.command ({ 5 }), 2);
        const auto reply = h.read();
        ASSERT_EQ (reply.size(), c.length) << c.code;
        EXPECT_EQ (reply[0], 5);
        EXPECT_EQ (reply[2], 9);
        EXPECT_EQ (reply[4], c.roleByte) << c.code;
        EXPECT_EQ (std::string ((const char*) reply.data() + c.nameOffset, 7), "Rack 12") << c.code;
        EXPECT_EQ (reply[(size_t) c.nameOffset + 7], 0) << c.code;
    }
}

using Handles = BusTest;

// A read with a 100 ms time-out on a unit that sends nothing returns 0 only after the time-out; in
// non-blocking mode it returns 0 without waiting.
TEST_F (Handles, ReadWaitsForItsTimeOutOnASilentUnit)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    Opened h (*kovo);
    uint8_t buffer[64];
    const auto start = sim::Clock::now();
    EXPECT_EQ (hid_read_timeout (h.dev, buffer, 62, 100), 0);
    EXPECT_GE (msSince (start), 95);

    hid_set_nonblocking (h.dev, 1);
    const auto again = sim::Clock::now();
    EXPECT_EQ (hid_read (h.dev, buffer, 62), 0);
    EXPECT_LT (msSince (again), 1000);   // a blocking read of a silent unit would never return
}

// Two handles on one unit both receive the reply to a command written through one of them.
TEST_F (Handles, EveryOpenHandleGetsEachReport)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    Opened a (*drel), b (*drel);
    EXPECT_EQ (drel->openHandleCount(), 2);
    a.command ({ 5 });
    EXPECT_EQ (a.read().size(), 59u);
    EXPECT_EQ (b.read().size(), 59u);
}

// hid_write reports the 5 bytes it was given, but the unit sees a 65-byte report with byte 2 as
// written and every byte from 5 on zero.
TEST_F (Handles, WritesArriveZeroFilledToTheOutputReportLength)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    Opened h (*pelm);
    const unsigned char bytes[] = { 0, 15, 7, 5, 0 };
    EXPECT_EQ (hid_write (h.dev, bytes, sizeof (bytes)), 5);

    const auto seen = pelm->waitForCommand (15, TestWaits::mustHappenMs, 5);
    ASSERT_TRUE (seen.has_value());
    ASSERT_EQ (seen->report.size(), 65u);
    EXPECT_EQ (seen->report[2], 7);
    for (size_t i = 5; i < 65; ++i)
        EXPECT_EQ (seen->report[i], 0);
}

// Opening the handle, writing one command and closing it at the end of the scope leave three log
// entries, in time order, after the test's start.
TEST_F (Handles, LogTimestampsOpensCommandsAndCloses)
{
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    const auto before = sim::Clock::now();
    {
        Opened h (*fask);
        h.command ({ 8 });
    }
    const auto log = fask->log();
    ASSERT_EQ (log.size(), 3u);
    EXPECT_EQ (log[0].event, sim::Event::opened);
    EXPECT_EQ (log[1].event, sim::Event::command);
    EXPECT_EQ (log[1].command(), 8);
    EXPECT_EQ (log[2].event, sim::Event::closed);
    EXPECT_GE (log[0].time, before);
    EXPECT_LE (log[1].time, log[2].time);
}

using Frames = BusTest;

// Command 3 asks for one frame. Byte 0 echoes it, and the bytes from 2 on equal the first length
// minus 2 bytes of the unit's current block. A further 30 ms read finds nothing.
TEST_F (Frames, DataRequestSendsOneFrameOfTheModelsReportLength)
{
    struct Case { int code; size_t length; };
    for (const auto& c : { Case { 2, 23 }, Case { 3, 50 }, Case { 4, 62 }, Case { 5, 59 } })
    {
        auto unit = plugModel (bus, c.code, "u");
        Opened h (*unit);
        h.command ({ 3, 1, 1, 0 });
        const auto frame = h.read();
        ASSERT_EQ (frame.size(), c.length) << c.code;
        EXPECT_EQ (frame[0], 3);
        const auto block = unit->currentBlock();
        EXPECT_EQ (0, std::memcmp (frame.data() + 2, block.data(), c.length - 2)) << c.code;
        EXPECT_TRUE (h.read (30).empty()) << "one report per request";
    }
}

// A Tumo frame comes as two 62-byte reports. Command 3 gives the first half and 4 the second,
// whose 60 data bytes are block bytes 60 to 119. Command 7 streams both halves in turn, 3 then 4,
// at the set 5 ms interval, and 8 stops it.
TEST_F (Frames, TumoSendsHalvesOnThreeAndFourAndBothWhileStreaming)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    Opened h (*tumo);
    h.command ({ 3, 1, 1, 0 });
    auto first = h.read();
    ASSERT_EQ (first.size(), 62u);
    EXPECT_EQ (first[0], 3);
    EXPECT_TRUE (h.read (30).empty());

    h.command ({ 4, 2, 1, 0 });
    auto second = h.read();
    ASSERT_EQ (second.size(), 62u);
    EXPECT_EQ (second[0], 4);
    const auto block = tumo->currentBlock();
    EXPECT_EQ (0, std::memcmp (second.data() + 2, block.data() + 60, 60));

    tumo->setStreamInterval (5ms);
    h.command ({ 7, 3 });
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (h.read()[0], 3);
        EXPECT_EQ (h.read()[0], 4);
    }
    EXPECT_TRUE (tumo->isStreaming());
    h.command ({ 8, 4 });
    // Once the unit has taken the stop, what it sent before is all queued already.
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! tumo->isStreaming(); }));
    // Drain what was queued before the stop; a further 50 ms read must then find nothing.
    while (! h.read (20).empty()) {}
    EXPECT_TRUE (h.read (50).empty());
}

// The frame source fills the 120-byte block in place of the panel state, called with a frame count
// starting at 0. So byte 10 of each reply, block byte 8, reads 40 and then 41.
TEST_F (Frames, FrameSourceReplacesThePanel)
{
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    fask->setFrameSource ([] (uint32_t frame, uint8_t* block) { std::memset (block, (int) (frame + 40), 120); });
    Opened h (*fask);
    h.command ({ 3, 1, 1, 0 });
    h.command ({ 3, 2, 1, 0 });
    EXPECT_EQ (h.read()[10], 40);
    EXPECT_EQ (h.read()[10], 41);
}

using UnitCommands = BusTest;

// Command 15 with sub-commands 1 to 3 renames the unit, counts an identify and sets the mode flag.
TEST_F (UnitCommands, RenameIdentifyAndModeFlag)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("Old");
    Opened h (*pelm);
    h.command ({ 15, 1, 4, 'V', 'o', 'x', 0, 0, 0, 0, 0 });
    h.command ({ 15, 2, 5, 0 });
    h.command ({ 15, 3, 1, 1 });
    // The unit's thread takes them in order, some time after they were written.
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return pelm->modeFlag(); }));
    EXPECT_EQ (pelm->name(), "Vox");
    EXPECT_EQ (pelm->identifyCount(), 1);
    EXPECT_TRUE (pelm->modeFlag());

    // Sub-command 4 writes an eight-character name, which the next info reply carries from byte 5.
    h.command ({ 15, 4, 4, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' });
    h.command ({ 5, 5 });
    const auto reply = h.read();
    EXPECT_EQ (std::string ((const char*) reply.data() + 5, 8), "ABCDEFGH");
}

TEST_F (UnitCommands, SetSwitchesShowInTheNextFrame)
{
    // Each model's command bytes, written from its set-switches layout, and the
    // data block bytes they must change.
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    Opened hk (*kovo), hf (*fask), ht (*tumo);

    hk.command ({ 1, 1, 0, 0, 0, 0, 0x70 | 0x08 | 0x01 });        // link + fast attack
    hk.command ({ 3, 2, 1, 0 });
    EXPECT_EQ (hk.read()[2 + 4], 0x80 | 0x01);                     // block: link in bit 7

    hf.command ({ 1, 1, 0, 0xcd, 0xcd, 0x01, 0x80, 0x02, 0x00, 1 });
    hf.command ({ 15, 2, 3, 0x04, 0x00, 0x00, 0x10 });
    hf.command ({ 3, 3, 1, 0 });
    const auto f = hf.read();
    EXPECT_EQ (f[2 + 3], 0x01);   // solo 1-8
    EXPECT_EQ (f[2 + 4], 0x80);   // solo 9-16
    EXPECT_EQ (f[2 + 5], 0x02);   // cut 1-8
    EXPECT_EQ (f[2 + 7], 0x01);   // cut/solo mode
    EXPECT_EQ (f[2 + 8], 0x04);   // pfl 1-8
    EXPECT_EQ (f[2 + 11], 0x10);  // direct out 9-16

    // The values 0x80, 0x01, 0x40 and 0xa5 reappear at block offsets 6, 7, 10 and 12, 0xcf loses
    // its low nibble at offset 13, and the panel's cut entry 1 is set.
    ht.command ({ 1, 1, 0x21, 0x10, 0x01, 0x08, 0x00, 0x30, 0x80, 0x01, 0, 0, 0x40, 0, 0xa5, 0xcf });
    ht.command ({ 3, 2, 1, 0 });
    const auto t = ht.read();
    EXPECT_EQ (t[2 + 6], 0x80);
    EXPECT_EQ (t[2 + 7], 0x01);
    EXPECT_EQ (t[2 + 10], 0x40);
    EXPECT_EQ (t[2 + 12], 0xa5);
    EXPECT_EQ (t[2 + 13], 0xc0);   // bits 3-0 are not the unit's
    EXPECT_TRUE (tumo->panel().cut[1]);
}

using Faults = BusTest;

// A unit set to fail opens returns null, leaves error text and logs the refusal; a path no unit
// has also opens to null.
TEST_F (Faults, RefusedOpenIsLoggedAndGivesAnErrorText)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    kovo->setFaults ({ .failOpen = true });
    EXPECT_EQ (hid_open_path (kovo->path().c_str()), nullptr);
    EXPECT_NE (std::wstring (hid_error (nullptr)), L"");
    EXPECT_EQ (kovo->log().back().event, sim::Event::openRefused);
    EXPECT_EQ (hid_open_path ("/dev/none"), nullptr);
}

TEST_F (Faults, SilentLateAndWrongLengthAnswers)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    Opened h (*pelm);

    // Each fault is set only once the unit has answered the command before it:
    // a command still waiting would be answered under the next fault. The silent
    // one comes last, as nothing tells when the unit has taken it.
    pelm->setFaults ({ .replyLength = 60 });
    h.command ({ 5 });
    EXPECT_EQ (h.read().size(), 60u);

    // Though 150 ms late, the reply still has the full 62 bytes.
    pelm->setFaults ({ .answerDelayMs = 150 });
    const auto sent = sim::Clock::now();
    h.command ({ 5 });
    EXPECT_EQ (h.read().size(), 62u);
    EXPECT_GE (msSince (sent), 145);

    pelm->setFaults ({ .silent = true });
    h.command ({ 5 });
    EXPECT_TRUE (h.read (100).empty());
    // The unit took all three commands, even the one it left unanswered.
    EXPECT_EQ (pelm->commandCount (5), 3);
}

// A write stalled for 150 ms still succeeds and returns 2 once the stall ends.
TEST_F (Faults, StalledWriteBlocksTheWriter)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    drel->setFaults ({ .writeStallMs = 150 });
    Opened h (*drel);
    const auto start = sim::Clock::now();
    EXPECT_EQ (h.command ({ 8 }), 2);
    EXPECT_GE (msSince (start), 145);
}

// A pending write fails after 150 ms with error text naming hid_write/WaitForSingleObject, and the
// unit has not yet taken the command. pendingWrites then counts open transfers and flags a buffer
// rewritten, a handle written again or a handle closed while a write is pending.
TEST_F (Faults, PendingWriteFailsYetKeepsReadingTheCallersBuffer)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    drel->setFaults ({ .pendingWriteMs = 150 });
    Opened h (*drel), other (*drel);
    std::vector<unsigned char> bytes { 0, 8, 1, 2, 3 };

    const auto start = sim::Clock::now();
    EXPECT_EQ (hid_write (h.dev, bytes.data(), bytes.size()), -1);
    EXPECT_GE (msSince (start), 145);
    EXPECT_NE (std::wstring (hid_error (h.dev)).find (L"hid_write/WaitForSingleObject"), std::wstring::npos);
    EXPECT_TRUE (drel->commands().empty()) << "not taken yet";

    struct Step { const char* what; std::function<void()> act; sim::PendingWrites expected; };
    const Step steps[] = {
        { "left pending", [] {}, { 1, false, false, false } },
        { "buffer rewritten", [&] { bytes[2] = 7; }, { 1, true, false, false } },
        { "another handle's write", [&] { hid_write (other.dev, bytes.data(), bytes.size()); }, { 2, true, false, false } },
        { "same handle written again", [&] { hid_write (h.dev, bytes.data(), bytes.size()); }, { 3, true, true, false } },
        { "closed while pending", [&] { hid_close (std::exchange (h.dev, nullptr)); }, { 3, true, true, true } },
    };
    for (const auto& step : steps)
    {
        step.act();
        const auto seen = drel->pendingWrites();
        EXPECT_EQ (seen.pending, step.expected.pending) << step.what;
        EXPECT_EQ (seen.bufferRewritten, step.expected.bufferRewritten) << step.what;
        EXPECT_EQ (seen.handleReused, step.expected.handleReused) << step.what;
        EXPECT_EQ (seen.handleClosed, step.expected.handleClosed) << step.what;
    }

    // Completed, each transfer takes the buffer as it is then.
    bytes[2] = 9;
    // The 9 written after every write is what each completed report carries, at the full output
    // report length.
    drel->completePendingWrites();
    EXPECT_EQ (drel->pendingWrites().pending, 0);
    const auto taken = drel->commands();
    ASSERT_FALSE (taken.empty());
    for (const auto& entry : taken)
    {
        EXPECT_EQ (entry.report.size(), sim::EmulatedDevice::kOutputReportLength);
        EXPECT_EQ (entry.report[2], 9);
    }
}

// Unplugging 50 ms into a read ends it with -1 before its time-out. A later write fails and leaves
// error text, and the bus lists nothing.
TEST_F (Faults, UnplugFailsReadsAndWritesOfOpenHandles)
{
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    Opened h (*fask);
    std::thread unplugger ([&] { std::this_thread::sleep_for (50ms); bus.unplug (fask); });
    uint8_t buffer[64];
    const auto start = sim::Clock::now();
    EXPECT_EQ (hid_read_timeout (h.dev, buffer, 62, TestWaits::mustHappenMs), -1);
    EXPECT_LT (msSince (start), TestWaits::mustHappenMs);   // ended by the unplug, not by its time-out
    unplugger.join();
    EXPECT_EQ (h.command ({ 8 }), -1);
    EXPECT_NE (std::wstring (hid_error (h.dev)), L"");
    EXPECT_EQ (hid_enumerate (0, 0), nullptr);
}

// An unpowered Tumo answers with 0xff in every data byte, 2 to 61.
TEST_F (Faults, UnpoweredTumoSendsFramesOfFF)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    tumo->setFaults ({ .unpowered = true });
    Opened h (*tumo);
    h.command ({ 3, 1, 1, 0 });
    const auto half = h.read();
    ASSERT_EQ (half.size(), 62u);
    for (size_t i = 2; i < 62; ++i)
        EXPECT_EQ (half[i], 0xff);
}

// Without a second half, command 4 gets no answer and streaming sends only first halves.
TEST_F (Faults, TumoWithoutSecondHalf)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    tumo->setFaults ({ .noSecondHalf = true });
    tumo->setStreamInterval (5ms);
    Opened h (*tumo);
    h.command ({ 4, 1, 1, 0 });
    EXPECT_TRUE (h.read (50).empty());
    h.command ({ 7, 2 });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (h.read()[0], 3);
}

using DemoRack = BusTest;

// DemoRack::plug puts one unit of each model on the bus, in the order Tumo, Fask, Drel, Pelm, Kovo
// by product id. Each unit answers its info request, and the returned rack names its Pelm Vox 1.
TEST_F (DemoRack, OneUnitOfEveryModelAnswers)
{
    const auto rack = sim::DemoRack::plug();
    std::vector<int> models;
    for (const auto& device : bus.devices())
    {
        const auto id = device->identity();
        models.push_back (id.productId);
        Opened h (*device);
        h.command ({ 5 });
        EXPECT_EQ (h.read()[0], 5) << id.product;
    }
    EXPECT_EQ (models, (std::vector<int> { 1, 3, 5, 4, 2 }));
    EXPECT_EQ (rack.pelm->name(), "Vox 1");
}

// Twenty-five units, five per model with alternating primary flags, get distinct paths. A command
// on one handle is counted by that unit alone.
TEST_F (Enumeration, FiveUnitsOfEveryModelAnswerOnTheirOwnPaths)
{
    std::vector<std::shared_ptr<sim::EmulatedUnit>> units;
    for (int code = 1; code <= 5; ++code)
        for (int n = 0; n < 5; ++n)
            units.push_back (plugModel (bus, code, "Unit " + std::to_string (n), n % 2 == 0));

    auto* list = hid_enumerate (0x04D8, 0);
    std::set<std::string> paths;
    for (auto* e = list; e != nullptr; e = e->next)
        paths.insert (e->path);
    hid_free_enumeration (list);
    EXPECT_EQ (paths.size(), 25u);

    for (const auto& unit : units)
    {
        Opened h (*unit);
        h.command ({ 5 });
        const auto reply = h.read();
        ASSERT_FALSE (reply.empty()) << unit->path();
        EXPECT_EQ (reply[0], 5);
        EXPECT_EQ (unit->commandCount (5), 1) << "each unit hears only its own handle";
    }
}
