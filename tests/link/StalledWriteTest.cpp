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
    // How a write fails: at once (nothing moved), at once though the unit took it
    // (hidapi on Windows reports a write that completed at once so), or after the
    // library's wait ran out, the transfer left pending.
    enum class Failure { atOnce, deliveredAtOnce, afterTheLibrarysWait };
    struct Case
    {
        const char* what;
        std::optional<FailedWrite> failedWrite;   // none: the platform's own
        Failure failure;
        bool givesUp;
    };
    const Case cases[] = {
        { "hidraw's writes end when they fail", FailedWrite::ended, Failure::atOnce, false },
        { "a write that failed at once ended", FailedWrite::mayBePending, Failure::atOnce, false },
        { "a write that completed at once ended", FailedWrite::mayBePending, Failure::deliveredAtOnce, false },
        { "a write whose wait ran out may stay pending", FailedWrite::mayBePending, Failure::afterTheLibrarysWait, true },
        { "the platform's own, after the wait", std::nullopt, Failure::afterTheLibrarysWait, kPlatformLeavesWritesPending },
        { "the platform's own, at once", std::nullopt, Failure::deliveredAtOnce, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        const juce::String path (kovo->path());
        auto device = c.failedWrite ? hid::Device::open (path, *c.failedWrite) : hid::Device::open (path);
        ASSERT_NE (device, nullptr);

        // The library's text does not tell a time-out apart: only the time taken does.
        sim::Faults faults;
        faults.failWrites = c.failure == Failure::atOnce;
        faults.deliveredWritesFail = c.failure == Failure::deliveredAtOnce;
        faults.pendingWriteMs = c.failure == Failure::afterTheLibrarysWait ? hid::Device::kLibraryWriteWaitMs : 0;
        kovo->setFaults (faults);
        juce::String error;
        EXPECT_EQ (device->write (kFirst, sizeof (kFirst), TestWaits::mustHappenMs, error), -1);
        EXPECT_FALSE (error.isEmpty());
        kovo->setFaults ({});
        EXPECT_EQ (device->hasFailed(), c.givesUp);
        const auto taken = kovo->commands().size();

        error.clear();
        const int written = device->write (kSecond, sizeof (kSecond), TestWaits::mustHappenMs, error);
        EXPECT_EQ (written, c.givesUp ? -1 : 65) << error;
        EXPECT_EQ (kovo->commands().size(), c.givesUp ? taken : taken + 1) << "a refused write never reaches the library";
        EXPECT_FALSE (kovo->pendingWrites().handleReused);

        uint8_t buffer[64];
        error.clear();
        const int read = device->read (buffer, 62, 100, error);
        EXPECT_EQ (read < 0, c.givesUp) << error;
        juce::String flagError;
        EXPECT_EQ (device->setBlocking (true, flagError), ! c.givesUp);

        device->close();
        EXPECT_EQ (kovo->log().back().event == sim::Event::closed, ! c.givesUp)
            << "a handle given up stays open for good";
        EXPECT_EQ (kovo->openHandleCount(), c.givesUp ? 1 : 0);
        // A transfer left pending holds its handle, and the handle its unit: it ends here.
        kovo->completePendingWrites();
        bus.unplug (kovo);
    }
}

// Writes that fail at once on every call, as hidapi on Windows reports each write
// that completed at once: the reader keeps its handle, nothing is given up or
// kept open for good, and the unit still answers what it took.
TEST_F (StalledWrite, WritesThatFailAtOnceLeaveTheReaderItsHandle)
{
    for (const bool delivered : { false, true })
    {
        SCOPED_TRACE (delivered ? "delivered" : "not delivered");
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        auto reader = std::make_unique<ReaderKovo> (juce::String (kovo->path()), hid::getDevices());
        hid::activeUnitSlot().open (recordOf (*kovo), FailedWrite::mayBePending);
        reader->startThread();
        ASSERT_TRUE (waitUntil ([&] { return reader->isDeviceOpen(); }));
        kovo->clearLog();

        sim::Faults faults;
        faults.failWrites = ! delivered;
        faults.deliveredWritesFail = delivered;
        kovo->setFaults (faults);
        constexpr int commands = 5;
        for (int i = 0; i < commands; ++i)
            protocol::queueRename (*reader, "Again" + juce::String (i));
        ASSERT_TRUE (waitUntil ([&] { return reader->commandsSettled() == commands; }));
        EXPECT_EQ (reader->commandsFailed(), commands);
        EXPECT_EQ (kovo->commandCount (protocol::unitCommand, protocol::rename), delivered ? commands : 0);

        kovo->setFaults ({});
        reader->requestCommand3();
        ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() > 0; }));
        EXPECT_FALSE (logged (*kovo, sim::Event::opened)) << "the reader opened its unit anew";
        EXPECT_TRUE (reader->isDeviceOpen());

        reader.reset();
        hid::activeUnitSlot().close();
        EXPECT_EQ (kovo->openHandleCount(), 0) << "a handle was kept open for good";
        bus.unplug (kovo);
    }
}

TEST_F (StalledWrite, PendingTransferKeepsItsHandleAndBytesUntilItEnds)
{
    struct Case
    {
        const char* what;
        int boundMs;        // the caller's
        bool closeAtOnce;   // while the library still waits for the transfer
    };
    const Case cases[] = {
        { "the library gives up within the caller's bound", TestWaits::mustHappenMs, false },
        { "the caller's bound runs out first", hid::DeviceHandle::kWriteBoundMs, false },
        { "closed while the library still waits", hid::DeviceHandle::kWriteBoundMs, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto kovo = bus.plug<sim::EmulatedKovo> ("K");
        auto device = hid::Device::open (juce::String (kovo->path()), FailedWrite::mayBePending);
        ASSERT_NE (device, nullptr);
        kovo->setFaults ({ .pendingWriteMs = hid::Device::kLibraryWriteWaitMs });

        juce::String error;
        EXPECT_EQ (device->write (kFirst, sizeof (kFirst), c.boundMs, error), -1);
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

    kovo->setFaults ({ .pendingWriteMs = hid::Device::kLibraryWriteWaitMs });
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
