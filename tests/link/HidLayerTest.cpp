#include "HidDevice.h"
#include "TestWaits.h"
#include "LinkTestSupport.h"

using namespace linktest;
using namespace std::chrono_literals;

using HidLayer = RackTest;

TEST_F (HidLayer, EnumerationCopiesEveryDeviceInOrder)
{
    EXPECT_TRUE (hid::getDevices().isEmpty());

    auto mouse = bus.plugForeign (0x046d, 0xc077, "", "");
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", false);
    const auto devices = hid::getDevices();
    ASSERT_EQ (devices.size(), 2);

    EXPECT_EQ (devices[0].vendorId, 0x046d);
    EXPECT_TRUE (devices[0].manufacturer.isEmpty());
    EXPECT_TRUE (devices[0].product.isEmpty());
    EXPECT_FALSE (hid::isUnitDevice (devices[0]));

    EXPECT_EQ (devices[1].path, juce::String (tumo->path()));
    EXPECT_EQ (devices[1].vendorId, 0x04D8);
    EXPECT_EQ (devices[1].productId, protocol::tumoModel);
    EXPECT_EQ (devices[1].product, "Tumo");
    EXPECT_EQ (devices[1].serialNumber, juce::String (tumo->path()));
    EXPECT_TRUE (hid::isUnitDevice (devices[1]));
}

TEST_F (HidLayer, LibraryThatCannotStartReportsIt)
{
    EXPECT_TRUE (hid::initHid().wasOk());
    bus.setInitFails (true);
    const auto result = hid::initHid();
    bus.setInitFails (false);
    EXPECT_EQ (result.getErrorMessage(), "could not initialize hidapi");
    EXPECT_TRUE (hid::exitHid().wasOk());
}

using DeviceHandle = RackTest;

TEST_F (DeviceHandle, ShortWriteIsPaddedToTheOutputReportLength)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    const auto handle = hid::activeUnitSlot().open (recordOf (*kovo));
    ASSERT_TRUE (handle.hasDevice());

    uint8_t bytes[15] = { 0, 15, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x77 };
    int64_t count = 0;
    const auto result = handle.writeReport (bytes, sizeof (bytes), &count);
    // A loaded machine may not run the writer within the write's bound; the report
    // still goes out as it was handed over, and its padding is what this checks.
    if (result.wasOk())
    {
        EXPECT_EQ (count, 65);
    }
    else
    {
        EXPECT_EQ (result.getErrorMessage(), "write timed out");
    }

    const auto seen = kovo->waitForCommand (15, TestWaits::mustHappenMs);
    ASSERT_TRUE (seen.has_value());
    ASSERT_EQ (seen->report.size(), 65u);
    EXPECT_EQ (seen->report[14], 0x77);
    for (size_t i = 15; i < 65; ++i)
        EXPECT_EQ (seen->report[i], 0) << i;
}

TEST_F (DeviceHandle, WriteGivesUpAfter100msAndCloseWaitsForTheTransfer)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    // The stall is long enough that a write that waited for it could not pass
    // for a bounded one, however loaded the machine.
    drel->setFaults ({ .writeStallMs = 3000 });
    const auto handle = hid::activeUnitSlot().open (recordOf (*drel));

    const uint8_t bytes[19] = { 0, 8, 1 };
    int64_t count = 0;
    const auto start = Clock::now();
    const auto result = handle.writeReport (bytes, sizeof (bytes), &count);
    const auto took = msSince (start);
    EXPECT_TRUE (result.failed());
    EXPECT_FALSE (result.getErrorMessage().isEmpty());
    EXPECT_EQ (count, -1);
    EXPECT_GE (took, 95);
    EXPECT_LT (took, 1500);

    // A second write while the first still hangs keeps its bound too.
    const auto again = Clock::now();
    EXPECT_TRUE (handle.writeReport (bytes, sizeof (bytes)).failed());
    EXPECT_LT (msSince (again), 1500);

    // A read meanwhile keeps its own bound.
    uint8_t buffer[64];
    const auto readStart = Clock::now();
    EXPECT_TRUE (handle.readReport (buffer).failed());
    EXPECT_LT (msSince (readStart), 1500);

    // The stalled transfer completes before the device goes.
    hid::activeUnitSlot().close();
    EXPECT_GE (msSince (start), 2990);
    const auto log = drel->log();
    ASSERT_EQ (log.size(), 3u) << "opened, the one stalled command, closed";
    EXPECT_EQ (log[1].event, sim::Event::command);
    EXPECT_EQ (log.back().event, sim::Event::closed);
}

TEST_F (DeviceHandle, SilentReadsAndReplies)
{
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    const auto handle = hid::activeUnitSlot().open (recordOf (*fask));
    uint8_t buffer[64];
    int64_t count = -5;

    auto start = Clock::now();
    auto result = handle.readReport (buffer, &count);
    EXPECT_GE (msSince (start), 95);
    EXPECT_EQ (result.getErrorMessage(), "no bytes read");
    EXPECT_EQ (count, 0);

    // Reply read: at once while not blocking (well inside the blocking bound), bounded while blocking.
    start = Clock::now();
    EXPECT_EQ (handle.readReply (buffer, &count).getErrorMessage(), "no bytes read");
    EXPECT_LT (msSince (start), hid::DeviceHandle::kReplyBoundMs / 2);

    EXPECT_TRUE (handle.setBlocking().wasOk());
    start = Clock::now();
    EXPECT_TRUE (handle.readReply (buffer, &count).failed());
    EXPECT_GE (msSince (start), hid::DeviceHandle::kReplyBoundMs - 5);

    // A blocking reply read returns as soon as the answer is there.
    const uint8_t info[19] = { 0, 5, 1 };
    handle.writeReport (info, sizeof (info));
    EXPECT_TRUE (handle.readReply (buffer, &count).wasOk());
    EXPECT_EQ (count, 5);
    EXPECT_EQ (buffer[0], 5);
}

TEST_F (DeviceHandle, UnpluggedDeviceFailsWithATextAndHandleWithoutDeviceToo)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    const auto handle = hid::activeUnitSlot().open (recordOf (*pelm));
    bus.unplug (pelm);

    uint8_t buffer[64];
    int64_t count = 0;
    // An error, not a silent time-out: the count tells them apart.
    auto result = handle.readReport (buffer, &count);
    EXPECT_EQ (count, -1);
    EXPECT_FALSE (result.getErrorMessage().isEmpty());
    EXPECT_TRUE (handle.writeReport (buffer, 15, &count).failed());
    EXPECT_EQ (count, -1);

    const hid::DeviceHandle none;
    EXPECT_FALSE (none.hasDevice());
    EXPECT_TRUE (none.readReport (buffer).failed());
    EXPECT_TRUE (none.writeReport (buffer, 15).failed());
    EXPECT_TRUE (none.setBlocking().failed());
}

TEST_F (DeviceHandle, DeviceErrorsCarryTheLibrarysTextOrUnknownError)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    // A device that gave up after the first failed write would refuse the second.
    const auto handle = hid::primaryTumoSlot().open (recordOf (*tumo), hid::Device::FailedWrite::ended);
    const uint8_t bytes[19] = { 0, 8, 1 };
    int64_t count = 0;

    sim::Faults faults;
    faults.failWrites = true;
    tumo->setFaults (faults);
    EXPECT_EQ (handle.writeReport (bytes, sizeof (bytes), &count).getErrorMessage(), "Broken pipe");
    EXPECT_EQ (count, -1);

    faults.writeError = "";
    tumo->setFaults (faults);
    EXPECT_EQ (handle.writeReport (bytes, sizeof (bytes), &count).getErrorMessage(), "Unknown Error");
    EXPECT_EQ (count, -1);
}
