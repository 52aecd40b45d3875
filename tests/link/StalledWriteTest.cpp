// A write that the library reports as failed while its transfer may still be
// pending on the handle and the bytes, as Windows' overlapped writes are when
// hidapi stops waiting for them.

#include "HidDevice.h"
#include "LinkTestSupport.h"
#include "TestWaits.h"

#include <cstring>
#include <optional>

using namespace linktest;

namespace
{
using FailedWrite = hid::Device::FailedWrite;

#if JUCE_WINDOWS
constexpr bool kPlatformLeavesWritesPending = true;
#else
constexpr bool kPlatformLeavesWritesPending = false;
#endif

constexpr uint8_t kFirst[15]  = { 0, 15, 9, 4, 'F', 'i', 'r', 's', 't', 0, 0, 0, 0, 0, 0x11 };
constexpr uint8_t kSecond[15] = { 0, 15, 9, 4, 'S', 'e', 'c', 'o', 'n', 'd', 0, 0, 0, 0, 0x22 };

/** The bytes as the unit receives them: zero-filled to the output report. */
std::vector<uint8_t> asReceived (const uint8_t* bytes, size_t length)
{
    std::vector<uint8_t> report (sim::EmulatedDevice::kOutputReportLength, 0);
    std::memcpy (report.data(), bytes, length);
    return report;
}

bool logged (const sim::EmulatedDevice& unit, sim::Event event)
{
    for (const auto& entry : unit.log())
        if (entry.event == event)
            return true;
    return false;
}

void expectTransferUntouched (const sim::EmulatedDevice& unit)
{
    const auto seen = unit.pendingWrites();
    EXPECT_EQ (seen.pending, 1) << "the stalled transfer is still pending";
    EXPECT_FALSE (seen.handleReused) << "a later write went to the stalled handle";
    EXPECT_FALSE (seen.bufferRewritten) << "the stalled transfer's bytes were rewritten";
    EXPECT_FALSE (seen.handleClosed) << "the stalled handle was closed, freeing what its transfer uses";
}
}

using StalledWrite = RackTest;

TEST_F (StalledWrite, FailedWriteGivesTheDeviceUpWhereItMayStillBePending)
{
    struct Case
    {
        const char* what;
        std::optional<FailedWrite> failedWrite;   // none: the platform's own
        bool givesUp;
    };
    const Case cases[] = {
        { "hidraw's writes end when they fail", FailedWrite::ended, false },
        { "overlapped writes may stay pending", FailedWrite::mayBePending, true },
        { "the platform's own", std::nullopt, kPlatformLeavesWritesPending },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        const juce::String path (kovo->path());
        auto device = c.failedWrite ? hid::Device::open (path, *c.failedWrite) : hid::Device::open (path);
        ASSERT_NE (device, nullptr);

        // Any failure counts: the library's text does not tell a time-out apart.
        kovo->setFaults ({ .failWrites = true });
        juce::String error;
        EXPECT_EQ (device->write (kFirst, sizeof (kFirst), TestWaits::mustHappenMs, error), -1);
        EXPECT_EQ (error, "Broken pipe");
        kovo->setFaults ({});
        EXPECT_EQ (device->hasFailed(), c.givesUp);

        error.clear();
        const int written = device->write (kSecond, sizeof (kSecond), TestWaits::mustHappenMs, error);
        EXPECT_EQ (written, c.givesUp ? -1 : 65) << error;
        EXPECT_EQ (kovo->commands().empty(), c.givesUp) << "a refused write never reaches the library";

        uint8_t buffer[64];
        error.clear();
        const int read = device->read (buffer, 62, 100, error);
        EXPECT_EQ (read < 0, c.givesUp) << error;
        juce::String flagError;
        EXPECT_EQ (device->setBlocking (true, flagError), ! c.givesUp);

        device->close();
        EXPECT_EQ (kovo->log().back().event == sim::Event::closed, ! c.givesUp)
            << "a handle given up stays open for good";
        bus.unplug (kovo);
    }
}

TEST_F (StalledWrite, PendingTransferKeepsItsHandleAndBytesUntilItEnds)
{
    struct Case
    {
        const char* what;
        int pendingMs;
        bool closeAtOnce;   // while the library still waits for the transfer
    };
    const Case cases[] = {
        { "the library gives up within the caller's bound", 20, false },
        { "the caller's bound runs out first", 400, false },
        { "closed while the library still waits", 400, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        auto device = hid::Device::open (juce::String (kovo->path()), FailedWrite::mayBePending);
        ASSERT_NE (device, nullptr);
        kovo->setFaults ({ .pendingWriteMs = c.pendingMs });

        juce::String error;
        EXPECT_EQ (device->write (kFirst, sizeof (kFirst), hid::DeviceHandle::kWriteBoundMs, error), -1);
        if (! c.closeAtOnce)
        {
            ASSERT_TRUE (waitUntil ([&] { return device->hasFailed(); }));
            EXPECT_EQ (device->write (kSecond, sizeof (kSecond), hid::DeviceHandle::kWriteBoundMs, error), -1);
        }

        device->close();
        EXPECT_TRUE (device->hasFailed());
        device.reset();
        expectTransferUntouched (*kovo);

        // The transfer ends at last and takes its bytes as they are now: they
        // must still be there (a freed buffer shows under AddressSanitizer).
        kovo->completePendingWrites();
        const auto taken = kovo->commands();
        ASSERT_FALSE (taken.empty());
        EXPECT_EQ (taken.back().report, asReceived (kFirst, sizeof (kFirst)));
        bus.unplug (kovo);
    }
}

TEST_F (StalledWrite, ReaderOpensItsUnitAnewWhileTheStalledTransferKeepsItsHandle)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto reader = std::make_unique<ReaderKovo> (juce::String (kovo->path()), hid::getDevices());
    // The reader's slot, opened again as where writes may stay pending.
    hid::activeUnitSlot().open (recordOf (*kovo), FailedWrite::mayBePending);
    reader->startThread();
    kovo->clearLog();

    kovo->setFaults ({ .pendingWriteMs = 300 });
    protocol::queueRename (*reader, "Stuck");
    ASSERT_TRUE (waitUntil ([&] { return kovo->pendingWrites().pending > 0; }));
    kovo->setFaults ({});

    // As after an unplug, the unit is opened anew, and the new handle works.
    ASSERT_TRUE (waitUntil ([&] { return logged (*kovo, sim::Event::opened); }));
    // The slot counts as connected once the open has returned.
    EXPECT_TRUE (waitUntil ([&] { return reader->isDeviceOpen(); }));
    EXPECT_EQ (reader->commandsFailed(), 1) << "the stalled rename counts as not sent";
    reader->requestCommand3();
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() > 0; }));

    reader.reset();
    expectTransferUntouched (*kovo);
    kovo->completePendingWrites();
    const auto rename = kovo->waitForCommand (protocol::unitCommand, TestWaits::mustHappenMs, protocol::rename);
    ASSERT_TRUE (rename.has_value());
    EXPECT_EQ (std::string ((const char*) rename->report.data() + 4, 5), "Stuck");
}
