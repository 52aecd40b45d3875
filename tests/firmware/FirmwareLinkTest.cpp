// The firmware packet I/O on a device slot and a whole erase and upload to an
// emulated unit waiting for firmware, without the program around it.

#include "DeviceSlot.h"
#include "TestWaits.h"
#include "FirmwareLink.h"
#include "FirmwarePackets.h"
#include "FirmwareUpload.h"
#include "HexText.h"
#include "HidLayer.h"
#include "Rack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
class FirmwareLinkFixture : public ::testing::Test
{
protected:
    void SetUp() override { hid::initHid(); }
    void TearDown() override
    {
        slot.close();
        bus.unplugAll();
        hid::exitHid();
    }

    /** A Kovo waiting for firmware, open on the slot. */
    std::shared_ptr<sim::EmulatedKovo> openUnitInFirmwareMode()
    {
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        kovo->startInFirmwareMode();
        for (const auto& d : hid::getDevices())
            if (d.path == juce::String (kovo->path()))
                slot.open (d);
        EXPECT_TRUE (slot.isConnected());
        return kovo;
    }

    FirmwareUpload::Io io (std::function<bool()> stop = {})
    {
        FirmwareUpload::Io io;
        io.send = [this] (const uint8_t* p)
        {
            dataPacketsSent += p[1] == FirmwarePackets::data ? 1 : 0;
            return hid::FirmwareLink::writePacket (slot, p, error);
        };
        io.read = [this, stop] (uint8_t* b) { return hid::FirmwareLink::readAnswer (slot, b, error, stop); };
        io.wait = [] (int) {};
        io.progress = [] (double) {};
        io.shouldStop = stop;
        return io;
    }

    std::unique_ptr<HexFile> image (const std::vector<uint8_t>& bytes, size_t perLine)
    {
        const auto file = juce::File::createTempFile (".hex");
        file.replaceWithText (HexText::image (0x1100, bytes, perLine));
        auto hex = std::make_unique<HexFile> (file);
        file.deleteFile();
        EXPECT_TRUE (hex->isUsable()) << hex->refusal();
        return hex;
    }

    sim::Bus& bus = sim::Bus::instance();
    hid::DeviceSlot slot;
    juce::String error;
    std::array<uint8_t, FirmwarePackets::kLength> packet {};
    int dataPacketsSent = 0;
};
}

TEST_F (FirmwareLinkFixture, EraseAndUploadWriteTheFlashByteForByte)
{
    auto kovo = openUnitInFirmwareMode();
    const auto bytes = HexText::pattern (1000, 5);
    auto hex = image (bytes, 32);   // as tools that write 32-byte records do

    ASSERT_TRUE (hex->makeStartPacket (packet.data()));
    ASSERT_TRUE (hid::FirmwareLink::writePacket (slot, packet.data(), error)) << error;
    EXPECT_TRUE (error.isEmpty());
    EXPECT_GT (hid::FirmwareLink::readAnswer (slot, packet.data(), error), 0) << error;
    // Twice when its write overran the bound on a loaded machine and went out again.
    EXPECT_GE (kovo->eraseCount(), 1);

    EXPECT_EQ (FirmwareUpload::upload (*hex, packet.data(), io()), FirmwareUpload::Result::completed);
    ASSERT_TRUE (kovo->waitForCommand (FirmwarePackets::end, TestWaits::mustHappenMs).has_value());
    // An answer read may be the one to a packet written twice, so the last packets
    // can still wait at the unit: it takes them in order, and the end last.
    ASSERT_TRUE (TestWaits::waitUntil ([&] { return kovo->uploadFinished(); }));

    const auto flash = kovo->flash();
    EXPECT_TRUE (std::equal (bytes.begin(), bytes.end(), flash.begin() + 0x1100));
    EXPECT_EQ (dataPacketsSent, 63);   // 1000 bytes in packets of at most 16
    // Each reached the unit. A write that overran its bound on a loaded machine is
    // written again, and the unit may then program that packet twice.
    EXPECT_GE (kovo->packetsProgrammed(), 63);
    EXPECT_EQ (kovo->badPackets(), 0);
}

TEST_F (FirmwareLinkFixture, ErasingUpToTheTopLeavesTheLoaderAlone)
{
    // Images off a block edge whose data reach 0xFFFF. The unit erases from the
    // address it is given and wraps at 16 bits, so a request reaching past 0xFFFF
    // would erase the start of its loader.
    struct Case { const char* what; int first; };
    const Case cases[] = {
        { "one record at 0xFFF0", 0xFFF0 },
        { "0x1234 to 0xFFFF", 0x1234 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = openUnitInFirmwareMode();
        kovo->setFlash (0, std::vector<uint8_t> (sim::EmulatedUnit::kFlashSize, 0x00));
        const auto file = juce::File::createTempFile (".hex");
        file.replaceWithText (HexText::image (c.first, HexText::pattern ((size_t) (0x10000 - c.first))));
        HexFile hex (file);
        file.deleteFile();
        ASSERT_TRUE (hex.isUsable()) << hex.refusal();

        for (size_t i = 0; hex.makeStartPacket (packet.data(), i); ++i)
        {
            ASSERT_TRUE (hid::FirmwareLink::writePacket (slot, packet.data(), error)) << error;
            ASSERT_GT (hid::FirmwareLink::readAnswer (slot, packet.data(), error), 0) << error;
        }
        // A request written twice (its write overran the bound) answers twice, and
        // the last request's answer read may be the earlier one's: the flash is
        // read once the unit has taken every request that reached it.
        ASSERT_TRUE (TestWaits::waitUntil ([&]
        {
            return kovo->eraseCount() == kovo->commandCount (FirmwarePackets::modeRequest, FirmwarePackets::erase);
        }));

        const auto flash = kovo->flash();
        EXPECT_TRUE (std::all_of (flash.begin(), flash.begin() + 0x1100, [] (uint8_t b) { return b == 0x00; }))
            << "the loader is never erased";
        EXPECT_TRUE (std::all_of (flash.begin() + c.first, flash.end(), [] (uint8_t b) { return b == 0xFF; }))
            << "every byte the image programs is erased first";

        slot.close();
        bus.unplugAll();
    }
}

TEST_F (FirmwareLinkFixture, UnitThatStopsAnsweringEndsTheUploadInBoundedTime)
{
    auto kovo = openUnitInFirmwareMode();
    auto faults = kovo->faults();
    faults.firmwareAnswers = 3;
    kovo->setFaults (faults);
    auto hex = image (HexText::pattern (160), 16);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (FirmwareUpload::upload (*hex, packet.data(), io()), FirmwareUpload::Result::notAnswered);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_FALSE (error.isEmpty());
    EXPECT_EQ (kovo->commandCount (FirmwarePackets::end), 0);
    // Four packets, told apart by their counter: a write that overran its bound on
    // a loaded machine went out again.
    std::set<int> dataPackets;
    for (const auto& entry : kovo->commands())
        if (entry.command() == FirmwarePackets::data)
            dataPackets.insert (entry.report[2]);
    EXPECT_EQ (dataPackets.size(), 4u);
    // Eleven reads of at most a second each, with room for a loaded machine.
    EXPECT_LT (elapsed, 30000.0);
}

TEST_F (FirmwareLinkFixture, StopEndsTheWaitForAnAnswer)
{
    auto kovo = openUnitInFirmwareMode();
    auto faults = kovo->faults();
    faults.silent = true;
    kovo->setFaults (faults);
    auto hex = image (HexText::pattern (64), 16);

    int reads = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto result = FirmwareUpload::upload (*hex, packet.data(), io ([&] { return ++reads > 2; }));
    EXPECT_EQ (result, FirmwareUpload::Result::stopped);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 8000.0) << "fewer than the eleven tries";
}

TEST_F (FirmwareLinkFixture, NothingMovesOnAClosedSlot)
{
    EXPECT_FALSE (hid::FirmwareLink::writePacket (slot, packet.data(), error));
    EXPECT_FALSE (error.isEmpty());
    error.clear();
    EXPECT_EQ (hid::FirmwareLink::readAnswer (slot, packet.data(), error), 0);
    EXPECT_FALSE (error.isEmpty());
}
