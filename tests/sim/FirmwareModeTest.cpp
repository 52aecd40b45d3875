/*
 * Drives emulated units on the simulated bus through hidapi while they wait for firmware. The
 * tests cover entering that mode from a running unit, erasing and programming flash with
 * checksummed packets, losing answers under an injected fault, and leaving the mode by power
 * cycle. dataPacket builds the bytes of a programming packet, and writeBytes sends any such list
 * behind report id 0, as Opened::command does for brace lists. Each test plugs one unit into the
 * BusTest fixture, whose teardown empties the bus, opens the unit by path, writes, reads the
 * reply, then checks the emulator's own state.
 */
#include "SimTestSupport.h"
#include "TestWaits.h"

#include <algorithm>

using namespace simtest;

namespace
{
// Lays out a programming packet as a 26-entry list standing for report bytes 1 to 26, so index i
// is byte i + 1. The data must hold at most 16 bytes so it ends at index 24, before the checksum
// slot at 25. The checksum is the low byte of the data sum plus checksumDelta: { 1, 2, 0xff } sums
// to 258, giving 0x02, and any nonzero delta makes it wrong on purpose.
std::vector<int> dataPacket (int seqA, int seqB, int address, std::vector<int> data, int checksumDelta = 0)
{
    // Bytes from 1: command, two counters, 0, count, 0, address (low first), 0, data..., checksum at 26.
    std::vector<int> bytes (26, 0);
    bytes[0] = 12;
    bytes[1] = seqA;
    bytes[2] = seqB;
    bytes[4] = (int) data.size();
    bytes[6] = address & 0xff;
    bytes[7] = address >> 8;
    int sum = 0;
    for (size_t i = 0; i < data.size(); ++i)
    {
        bytes[9 + i] = data[i];
        sum += data[i];
    }
    bytes[25] = (sum + checksumDelta) & 0xff;
    return bytes;
}

// Sends the list as one output report with report id 0 in front and returns what hid_write
// returns; it takes a vector so dataPacket results can be passed straight in.
int writeBytes (const Opened& h, const std::vector<int>& fromOne)
{
    std::vector<unsigned char> report (1, 0);
    for (int b : fromOne)
        report.push_back ((unsigned char) b);
    return hid_write (h.dev, report.data(), report.size());
}
}

using FirmwareMode = BusTest;

TEST_F (FirmwareMode, RequestMakesTheUnitReenumerateWithProductIdZero)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    // Set before the request is written, so it applies to the reboot that the request causes.
    tumo->setRebootDelayMs (20);
    Opened h (*tumo);
    writeBytes (h, { 11, 0, 0, 0xff });

    uint8_t buffer[64];
    // hidapi gives 0 on a plain time-out and -1 on failure, so -1 here shows the old handle died
    // when the unit left the bus.
    EXPECT_EQ (hid_read_timeout (h.dev, buffer, 62, TestWaits::mustHappenMs), -1) << "the old handle is gone";
    EXPECT_TRUE (tumo->inFirmwareMode());
    EXPECT_EQ (tumo->identity().productId, 0);
    EXPECT_EQ (tumo->log().back().event, sim::Event::reenumerated);

    // A fresh handle is needed because the unit came back as a new device with product id 0.
    Opened again (*tumo);
    ASSERT_NE (again.dev, nullptr);
    again.command ({ 5 });
    // The short 50 ms time-out keeps the test fast, since silence is the expected outcome.
    EXPECT_TRUE (again.read (50).empty()) << "a unit waiting for firmware takes no unit commands";
}

TEST_F (FirmwareMode, EraseAndProgramTheFlashImage)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    // Starting in firmware mode skips the reboot that the first test waits for.
    kovo->startInFirmwareMode();
    Opened h (*kovo);

    // Erase one block at 0x1100, then program three bytes there and one bad packet.
    writeBytes (h, { 11, 0, 0x80, 0, 1, 0, 0x00, 0x11 });
    const auto erased = h.read();
    ASSERT_FALSE (erased.empty());
    EXPECT_LE (erased.size(), 5u);
    EXPECT_EQ (kovo->eraseCount(), 1);

    // Three bytes at 0x1100 with counters 0x00 and 0x80; each later packet raises both counters by
    // one.
    writeBytes (h, dataPacket (0x00, 0x80, 0x1100, { 1, 2, 0xff }));
    EXPECT_FALSE (h.read().empty());
    // Data { 9 } sums to 9, but a delta of 1 makes the checksum 10; the unit still answers, yet
    // counts the packet as bad and leaves 0x1110 erased.
    writeBytes (h, dataPacket (0x01, 0x81, 0x1110, { 9 }, 1));
    EXPECT_FALSE (h.read().empty());
    writeBytes (h, { 14 });
    // The test waits first for the unit to log the command and then polls uploadFinished, because
    // the unit's own thread may finish the upload after the write returns.
    ASSERT_TRUE (kovo->waitForCommand (14, TestWaits::mustHappenMs).has_value());
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return kovo->uploadFinished(); }));

    const auto flash = kovo->flash();
    EXPECT_EQ (flash[0x1100], 1);
    EXPECT_EQ (flash[0x1101], 2);
    EXPECT_EQ (flash[0x1102], 0xff);
    // 0x1110 lies in the block erased above, so 0xff there means the bad packet wrote nothing.
    EXPECT_EQ (flash[0x1110], 0xff) << "a packet with a wrong checksum is not programmed";
    EXPECT_EQ (kovo->packetsProgrammed(), 1);
    EXPECT_EQ (kovo->badPackets(), 1);
    EXPECT_TRUE (kovo->uploadFinished());

    // A power cycle after the finished upload brings the unit back as a running unit with its
    // normal product id.
    kovo->powerCycle();
    EXPECT_FALSE (kovo->inFirmwareMode());
    EXPECT_EQ (kovo->identity().productId, 2);
}

TEST_F (FirmwareMode, PowerCycleWithoutUploadStaysWaiting)
{
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    fask->startInFirmwareMode();
    // With no finished upload, the power cycle leaves the unit in firmware mode with product id 0.
    fask->powerCycle();
    EXPECT_TRUE (fask->inFirmwareMode());
    EXPECT_EQ (fask->identity().productId, 0);
}

TEST_F (FirmwareMode, UnitThatStopsAnsweringAndTheVersionOfTheUploadedFirmware)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    drel->setUploadedFirmwareVersion (9);
    // The faults are read, changed and written back, so the other fault settings keep their
    // values; with firmwareAnswers at 1 the unit answers the first packet and not the second.
    auto faults = drel->faults();
    faults.firmwareAnswers = 1;
    drel->setFaults (faults);
    drel->startInFirmwareMode();
    Opened h (*drel);

    writeBytes (h, dataPacket (0x00, 0x80, 0x1100, { 1 }));
    EXPECT_FALSE (h.read().empty());
    writeBytes (h, dataPacket (0x01, 0x81, 0x1101, { 2 }));
    // A 200 ms time-out, shorter than mustHappenMs, keeps the expected silence from stalling the
    // test.
    EXPECT_TRUE (h.read (200).empty()) << "the second packet goes unanswered";
    EXPECT_EQ (drel->flash()[0x1101], 0xff) << "and is not programmed";

    // Only a finished upload brings the new version.
    drel->powerCycle();
    EXPECT_TRUE (drel->inFirmwareMode());
    Opened again (*drel);
    writeBytes (again, { 14 });
    ASSERT_TRUE (drel->waitForCommand (14, TestWaits::mustHappenMs).has_value());
    ASSERT_TRUE (TestWaits::waitUntil ([&] { return drel->uploadFinished(); }));
    // After the finished upload but before a power cycle the version still reads 7; the 9 set at
    // the start appears only after the power cycle.
    EXPECT_EQ (drel->firmwareVersion(), 7);
    drel->powerCycle();
    EXPECT_FALSE (drel->inFirmwareMode());
    EXPECT_EQ (drel->firmwareVersion(), 9);
}

TEST_F (FirmwareMode, FlashClearsBitsOnlyUntilErasedBlockByBlock)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    kovo->startInFirmwareMode();
    // 0x80 zero bytes at 0x1100 cover 0x1100 to 0x117F, two 64-byte blocks with every bit cleared.
    kovo->setFlash (0x1100, std::vector<uint8_t> (0x80, 0x00));   // an older firmware
    Opened h (*kovo);
    // Sends an erase of the given block count at the address, low byte first, and yields true when
    // the unit answers.
    const auto eraseAt = [&] (int address, int blocks)
    {
        writeBytes (h, { 11, 0, 0x80, 0, blocks, 0, address & 0xff, address >> 8 });
        return ! h.read().empty();
    };

    // 0x5A written over 0x00 gives 0x5A AND 0x00 = 0x00, so the byte keeps its old value.
    writeBytes (h, dataPacket (0x00, 0x80, 0x1100, { 0x5A }));
    EXPECT_FALSE (h.read().empty());
    EXPECT_EQ (kovo->flash()[0x1100], 0x00) << "bits cleared stay cleared without an erase";

    ASSERT_TRUE (eraseAt (0x1100, 0));
    EXPECT_EQ (kovo->flash()[0x1100], 0x00) << "a count of 0 erases nothing";

    ASSERT_TRUE (eraseAt (0x1100, 1));
    const auto erased = kovo->flash();
    EXPECT_TRUE (std::all_of (erased.begin() + 0x1100, erased.begin() + 0x1140, [] (uint8_t b) { return b == 0xff; }));
    // 0x1140 starts the second block, which a count of 1 leaves at 0x00.
    EXPECT_EQ (erased[0x1140], 0x00) << "one block is 64 bytes";

    writeBytes (h, dataPacket (0x01, 0x81, 0x1100, { 0x5A, 0x0F }));
    EXPECT_FALSE (h.read().empty());
    // This write lands on the 0x0F left by the previous packet: 0x0F AND 0xF1 = 0x01.
    writeBytes (h, dataPacket (0x02, 0x82, 0x1101, { 0xF1 }));
    EXPECT_FALSE (h.read().empty());
    const auto programmed = kovo->flash();
    EXPECT_EQ (programmed[0x1100], 0x5A);
    EXPECT_EQ (programmed[0x1101], 0x01) << "the AND of what was there and what was written";
}

TEST_F (FirmwareMode, UnitToldSoPowerCyclesItselfAfterAFinishedUpload)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    pelm->setUploadedFirmwareVersion (4);
    // With a power cycle after upload set, the unit leaves firmware mode by itself after command
    // 14, so the test never calls powerCycle.
    pelm->setPowerCycleAfterUpload (100);
    pelm->startInFirmwareMode();
    Opened h (*pelm);
    writeBytes (h, { 14 });

    ASSERT_TRUE (pelm->waitForCommand (14, TestWaits::mustHappenMs).has_value());
    // Polled because the unit power-cycles on its own time after logging the command.
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return ! pelm->inFirmwareMode(); }));
    EXPECT_EQ (pelm->identity().productId, 4);
    EXPECT_EQ (pelm->firmwareVersion(), 4);
    EXPECT_EQ (pelm->log().back().event, sim::Event::reenumerated);
}
