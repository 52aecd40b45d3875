/*
 * Runs each unit reader class against the emulated bus. A reader's constructor opens the slot its
 * class uses, and its thread writes the queued commands and turns incoming reports into published
 * frames or replies. Deleting a reader ends its thread and closes its slot. The tests check which
 * slot each class takes, which queued commands each model discards at startup, how many bytes each
 * model writes, how frames of one or two reports are put together and kept apart from replies, and
 * what happens with a device that is missing, refusing, unplugged, slow or failing.
 */
#include "LinkTestSupport.h"
#include "TestWaits.h"

#include <cstring>

using namespace linktest;
using namespace std::chrono_literals;

namespace
{
// Gives the sequence bytes (report index 2) of the commands the unit received with that code, in
// the order they arrived.
std::vector<int> sequencesReceived (const sim::EmulatedDevice& unit, int command)
{
    std::vector<int> seq;
    for (const auto& entry : unit.commands())
        if (entry.command() == command)
            seq.push_back (entry.report[2]);
    return seq;
}

// A fresh reader numbers these 1 to count, which lets the discard test see which of them reached
// the unit.
void queueStops (PacketReader& reader, int count)
{
    for (int i = 0; i < count; ++i)
        protocol::queueStopStreaming (reader);
}

// Builds a report of the given length filled with fill, with the kind as its first byte. Here 3
// opens a data frame, 4 is a Tumo frame's second half and 5 is a reply.
std::vector<uint8_t> report (int kind, size_t length, uint8_t fill)
{
    std::vector<uint8_t> r (length, fill);
    r[0] = (uint8_t) kind;
    return r;
}
}

using Readers = RackTest;

TEST_F (Readers, EachClassOpensItsOwnSlotAndClosesItOnDeletion)
{
    // Holds the factory for one reader class, the slot that class must use, whether its unit is
    // plugged as primary, and whether the unit is a Tumo.
    struct Case
    {
        std::function<std::unique_ptr<UnitReader> (const juce::String&)> make;
        hid::DeviceSlot* slot;
        bool primary;
        bool tumo;
    };
    const auto devices = [] { return hid::getDevices(); };
    // The D classes take the active unit slot; the S classes take the secondary slots and are
    // given units that are not primary.
    const Case cases[] = {
        { [&] (auto& p) { return std::make_unique<ReaderFask> (p, devices()); },  &hid::primaryFaskSlot(),   true,  false },
        { [&] (auto& p) { return std::make_unique<ReaderFaskS> (p, devices()); }, &hid::secondaryFaskSlot(), false, false },
        { [&] (auto& p) { return std::make_unique<ReaderFaskD> (p, devices()); }, &hid::activeUnitSlot(),    true,  false },
        { [&] (auto& p) { return std::make_unique<ReaderTumo> (p, devices()); },  &hid::primaryTumoSlot(),   true,  true },
        { [&] (auto& p) { return std::make_unique<ReaderTumoS> (p, devices()); }, &hid::secondaryTumoSlot(), false, true },
        { [&] (auto& p) { return std::make_unique<ReaderTumoD> (p, devices()); }, &hid::activeUnitSlot(),    true,  true },
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<sim::EmulatedUnit> unit;
        if (c.tumo)
            unit = bus.plug<sim::EmulatedTumo> ("T", c.primary);
        else
            unit = bus.plug<sim::EmulatedFask> ("F", c.primary);

        auto reader = c.make (juce::String (unit->path()));
        reader->startThread();
        EXPECT_TRUE (c.slot->isConnected());
        EXPECT_TRUE (reader->isDeviceOpen());
        // Deleting the reader must leave its slot disconnected and the unit with no open handle.
        reader.reset();
        EXPECT_FALSE (c.slot->isConnected());
        EXPECT_EQ (unit->openHandleCount(), 0);
        bus.unplug (unit);
    }

    // Both readers are built on an empty path and an empty list. ReaderFaskD runs under the thread
    // name ReaderFask, while ReaderTumoS keeps its own name.
    EXPECT_EQ (juce::String (ReaderFaskD ("", {}).getThreadName()), "ReaderFask");
    EXPECT_EQ (juce::String (ReaderTumoS ("", {}).getThreadName()), "ReaderTumoS");
}

TEST_F (Readers, StartupDiscardDropsTheOlderHalfOnPelmDrelAndFaskOnly)
{
    // Each case holds a model, how many stop commands are queued before the thread starts, and the
    // sequences expected to reach the unit.
    struct Case { int model; int queued; std::vector<int> sent; };
    // Pelm, Drel and Fask keep only the newest half, rounded down. On a Pelm, 3 queued (sequences
    // 1-3) sends only 3 and 1 queued sends nothing; on a Drel, 5 queued sends 4 and 5. Kovo and
    // Tumo send every command.
    const Case cases[] = {
        { protocol::pelmModel, 1, {} },
        { protocol::pelmModel, 3, { 3 } },
        { protocol::pelmModel, 4, { 3, 4 } },
        { protocol::drelModel, 5, { 4, 5 } },
        { protocol::faskModel, 2, { 2 } },
        { protocol::kovoModel, 3, { 1, 2, 3 } },
        { protocol::tumoModel, 3, { 1, 2, 3 } },
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<sim::EmulatedUnit> unit;
        std::unique_ptr<UnitReader> reader;
        const auto devices = [&] { return hid::getDevices(); };
        switch (c.model)
        {
            case protocol::pelmModel: unit = bus.plug<sim::EmulatedPelm> ("P"); reader = std::make_unique<ReaderPelm> (unit->path(), devices()); break;
            case protocol::drelModel: unit = bus.plug<sim::EmulatedDrel> ("D"); reader = std::make_unique<ReaderDrel> (unit->path(), devices()); break;
            case protocol::faskModel: unit = bus.plug<sim::EmulatedFask> ("F"); reader = std::make_unique<ReaderFask> (unit->path(), devices()); break;
            case protocol::kovoModel: unit = bus.plug<sim::EmulatedKovo> ("K"); reader = std::make_unique<ReaderKovo> (unit->path(), devices()); break;
            default:                  unit = bus.plug<sim::EmulatedTumo> ("T"); reader = std::make_unique<ReaderTumo> (unit->path(), devices()); break;
        }
        // The commands are queued before startThread, so the startup discard sees all of them.
        queueStops (*reader, c.queued);
        reader->startThread();
        EXPECT_TRUE (waitUntil ([&] { return reader->queueLength() == 0; }));
        // 8 is the stop command's code, as the builder test shows.
        EXPECT_TRUE (waitUntil ([&] { return unit->commandCount (8) >= (int) c.sent.size(); }));
        // Every command dropped or written: none is left to reach the unit later.
        EXPECT_TRUE (waitUntil ([&] { return reader->commandsSettled() == c.queued; }));
        EXPECT_EQ (sequencesReceived (*unit, 8), c.sent) << "model " << c.model << ", " << c.queued << " queued";
        reader.reset();
        bus.unplug (unit);
    }
}

TEST_F (Readers, WriteFifteenBytesOrNineteenOnTheTumo)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    auto kovoReader = startReader<ReaderKovo> (*kovo);
    auto tumoReader = startReader<ReaderTumo> (*tumo);

    // Both readers get the same image: bytes 3-23 set to 0xab, a 24-byte stop command, and then
    // the 16-byte rename.
    for (auto* reader : { (PacketReader*) kovoReader.get(), (PacketReader*) tumoReader.get() })
    {
        for (int i = 3; i < 24; ++i)
            reader->m_command[i] = 0xab;
        reader->m_command[1] = protocol::stopStreaming;
        reader->queueCommand (24, reader->m_command);
        protocol::queueRename (*reader, "Abc");
    }

    // The renames are the last commands queued, so once they arrive both commands are logged.
    ASSERT_TRUE (kovo->waitForCommand (15, TestWaits::mustHappenMs, protocol::rename).has_value());
    ASSERT_TRUE (tumo->waitForCommand (15, TestWaits::mustHappenMs, protocol::rename).has_value());

    const auto k = kovo->commands();
    ASSERT_EQ (k.size(), 2u);
    // Byte 14 carries the image and byte 15 is zero, so the Kovo got 15 bytes of the 24.
    EXPECT_EQ (k[0].report[14], 0xab);
    EXPECT_EQ (k[0].report[15], 0);

    const auto t = tumo->commands();
    ASSERT_EQ (t.size(), 2u);
    // The Tumo gets 19 bytes: byte 18 comes from the image and byte 19 is zero.
    EXPECT_EQ (t[0].report[18], 0xab);
    EXPECT_EQ (t[0].report[19], 0);
    // The 16-byte rename goes out as 19: bytes 16-18 from the image before it.
    EXPECT_EQ (t[1].report[4], 'A');
    EXPECT_EQ (t[1].report[7], 0);
    EXPECT_EQ (t[1].report[16], 0xab);
    EXPECT_EQ (t[1].report[18], 0xab);
    EXPECT_EQ (t[1].report[19], 0);
}

TEST_F (Readers, PublishesOneReportFramesWhole)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    sim::EmulatedKovo::Panel panel;
    // This panel is what the emulated Kovo reports in its data block.
    panel.controls = { 230, 85, 99, 121, 33, 64, 170, 128 };
    panel.compressor = panel.meterLink = true;
    kovo->setPanel (panel);

    auto reader = startReader<ReaderKovo> (*kovo);
    // A stray longer report first: its tail must not survive into the next frame.
    kovo->sendReport (report (3, 62, 0x55));
    // On a one-report reader, the stray report alone makes a frame.
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 1; }));

    // Command 3 is the data request, and the unit's answer becomes the second frame.
    reader->requestCommand3();
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 2; }));
    const auto data = reader->latestData();
    const auto sent = kovo->currentBlock();
    // The frame holds the unit's 21-byte block followed by zeros, with none of the stray report's
    // 0x55 tail.
    EXPECT_EQ (0, std::memcmp (data.data(), sent.data(), 21));
    for (size_t i = 21; i < data.size(); ++i)
        ASSERT_EQ (data[i], 0) << i;

    // A second half means nothing to a one-report reader.
    kovo->sendReport (report (4, 62, 0x66));
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (reader->frameCount(), 2);
    EXPECT_EQ (reader->latestData(), data);
}

TEST_F (Readers, TooShortDataReportsAreIgnored)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    auto reader = startReader<ReaderPelm> (*pelm);
    // Data reports of 30 bytes and of 2 bytes both fall short of a frame and are dropped.
    pelm->sendReport (report (3, 30, 0x42));
    pelm->sendReport (report (3, 2, 0x42));
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (reader->frameCount(), 0);

    pelm->sendReport (report (3, 62, 0x42));
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 1; }));
    // Each 62-byte report gives 60 bytes of frame, so index 59 is the last byte taken from this
    // one.
    EXPECT_EQ (reader->latestData()[59], 0x42);
}

TEST_F (Readers, TumoPublishesBothHalvesTogether)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    auto reader = startReader<ReaderTumo> (*tumo);

    tumo->sendReport (report (3, 62, 0x11));
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (reader->frameCount(), 0);
    EXPECT_EQ (reader->latestData()[0], 0) << "a first half alone is not published";

    tumo->sendReport (report (4, 62, 0x22));
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 1; }));
    const auto data = reader->latestData();
    // The first half fills bytes 0-59 of the frame and the second half fills bytes 60-119.
    EXPECT_EQ (data[0], 0x11);
    EXPECT_EQ (data[59], 0x11);
    EXPECT_EQ (data[60], 0x22);
    EXPECT_EQ (data[119], 0x22);

    // The protocol's own way: 3 then 4.
    reader->requestCommand3();
    reader->requestCommand4();
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 2; }));
    // Once requested, the two halves give the unit's whole block.
    EXPECT_EQ (reader->latestData(), tumo->currentBlock());
}

TEST_F (Readers, TumoSecondHalfWithoutItsFirstHalfIsNotPublished)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    auto reader = startReader<ReaderTumo> (*tumo);

    // Opened mid-frame: the first report is a second half.
    tumo->sendReport (report (4, 62, 0x22));
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (reader->frameCount(), 0);

    tumo->sendReport (report (3, 62, 0x11));
    tumo->sendReport (report (4, 62, 0x33));
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 1; }));
    // A second half after a completed frame has no first half of its own.
    tumo->sendReport (report (4, 62, 0x44));
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (reader->frameCount(), 1);
    const auto data = reader->latestData();
    EXPECT_EQ (data[0], 0x11);
    // The frame paired 0x11 with the 0x33 half that came right after it; the later 0x44 half was
    // dropped.
    EXPECT_EQ (data[60], 0x33);
}

TEST_F (Readers, ReplyIsKeptApartFromTheDataBlock)
{
    // A secondary Fask that streams every 5 ms; its commands are queued before the thread starts,
    // so they go out first.
    auto fask = bus.plug<sim::EmulatedFask> ("F", false);
    fask->setStreamInterval (5ms);
    auto reader = std::make_unique<ReaderFaskS> (fask->path(), hid::getDevices());
    reader->requestCommand15();
    reader->requestCommand3();
    protocol::queueStartStreaming (*reader);
    reader->startThread();
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() >= 3; }));

    protocol::queueInfoRequest (*reader);
    ASSERT_TRUE (waitUntil ([&] { return reader->replyLength() != 0; }));
    // The info reply is 50 bytes long, and its byte 4 is set to 1 on a secondary unit.
    EXPECT_EQ (reader->replyLength(), 50);
    EXPECT_EQ (reader->latestReply()[4], 1) << "secondary";

    auto stray = report (5, 23, 0x5a);
    // A 23-byte reply report replaces the stored reply as a whole.
    fask->sendReport (stray);
    ASSERT_TRUE (waitUntil ([&] { return reader->replyLength() == 23; }));
    const auto reply = reader->latestReply();
    EXPECT_EQ (reply[22], 0x5a);
    EXPECT_EQ (reply[23], 0) << "nothing of the longer reply before it survives";
    EXPECT_EQ (reader->latestData(), fask->currentBlock());
}

TEST_F (Readers, ReaderWithoutItsDeviceEndsAtOnceAndKeepsABoundedQueue)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("D");
    // No device has this path, so the constructor opens nothing even though a Drel is plugged.
    auto reader = std::make_unique<ReaderDrel> ("/dev/not-there", hid::getDevices());
    EXPECT_FALSE (reader->isDeviceOpen());
    reader->startThread();
    // With no device, the thread ends on its own.
    EXPECT_TRUE (waitUntil ([&] { return ! reader->isThreadRunning(); }, TestWaits::mustHappenMs));

    // A stopped reader still accepts queued commands up to the bound, dropping the oldest.
    for (int i = 0; i < 1000; ++i)
        reader->requestCommand3();
    EXPECT_EQ (reader->queueLength(), PacketReader::kMaxQueuedCommands);
    EXPECT_EQ (reader->frameCount(), 0);
    EXPECT_TRUE (drel->commands().empty());
    EXPECT_EQ (drel->openHandleCount(), 0);

    // The Drel now refuses to open; the constructor's two tries show up as two refusals in its
    // log.
    drel->setFaults ({ .failOpen = true });
    auto refused = std::make_unique<ReaderDrel> (drel->path(), hid::getDevices());
    EXPECT_FALSE (refused->isDeviceOpen());
    int refusals = 0;
    for (const auto& e : drel->log())
        refusals += e.event == sim::Event::openRefused ? 1 : 0;
    EXPECT_EQ (refusals, 2) << "the constructor tries twice";
}

TEST_F (Readers, DeletingAStreamingReaderEndsItsThreadAndClosesTheDevice)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    tumo->setStreamInterval (2ms);
    auto reader = startReader<ReaderTumo> (*tumo);
    protocol::queueStartStreaming (*reader);
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() >= 5; }));

    const auto start = Clock::now();
    reader.reset();
    // Deletion ends a streaming thread and closes the device within 450 ms.
    EXPECT_LT (msSince (start), 450);
    EXPECT_FALSE (hid::primaryTumoSlot().isConnected());
    EXPECT_EQ (tumo->openHandleCount(), 0);
    EXPECT_EQ (tumo->log().back().event, sim::Event::closed);
}

TEST_F (Readers, DeletionWaitsForAPassHeldPastHalfASecond)
{
    // A reader thread that gets no CPU for a while returns from its read late.
    // Its deletion waits for that pass, longer than any fixed limit, and never
    // kills the thread (which would take this process down).
    constexpr int holdMs = 3000;
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto reader = startReader<ReaderKovo> (*kovo);
    // Each read of the device is now held for 3000 ms. The wait makes sure the thread is inside a
    // held read before the reader is deleted.
    kovo->setFaults ({ .readHoldMs = holdMs });
    ASSERT_TRUE (waitUntil ([&] { return kovo->heldReads() > 0; }));

    const auto start = Clock::now();
    reader.reset();
    const auto took = msSince (start);
    // A time over 500 ms shows that deletion waited for the held read to return.
    EXPECT_GT (took, 500) << "the pass was not held past half a second: the case proves nothing";
    EXPECT_FALSE (hid::activeUnitSlot().isConnected());
    EXPECT_EQ (kovo->openHandleCount(), 0);
}

TEST_F (Readers, UnplugWhileStreamingLeavesAReaderThatPollsAndDeletesCleanly)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("P");
    pelm->setStreamInterval (2ms);
    // A Pelm reader uses the active unit slot.
    auto reader = std::make_unique<ReaderPelm> (pelm->path(), hid::getDevices());
    reader->requestCommand15();
    reader->requestCommand3();
    protocol::queueStartStreaming (*reader);
    reader->startThread();
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() >= 3; }));

    bus.unplug (pelm);
    // After the unplug, at most one more frame may be counted, and the thread keeps running.
    const auto frames = reader->frameCount();
    std::this_thread::sleep_for (50ms);
    EXPECT_TRUE (reader->isThreadRunning());
    EXPECT_LE (reader->frameCount(), frames + 1);
    reader->requestCommand3();

    const auto start = Clock::now();
    reader.reset();
    EXPECT_LT (msSince (start), 450);
    EXPECT_FALSE (hid::activeUnitSlot().isConnected());
}

TEST_F (Readers, FailedWriteDropsTheCommand)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto reader = startReader<ReaderKovo> (*kovo);
    // Writes fail from this point, so the identify command goes out on a failing write.
    kovo->setFaults ({ .failWrites = true });
    protocol::queueIdentify (*reader);
    // The failed command is settled and gone from the queue; it is not kept for another try.
    ASSERT_TRUE (waitUntil ([&] { return reader->commandsSettled() == 1; }));
    EXPECT_EQ (reader->queueLength(), 0);
    EXPECT_EQ (reader->commandsFailed(), 1) << "the caller can tell it did not go out";

    kovo->setFaults ({});
    protocol::queueStopStreaming (*reader);
    // With writes working again, the stop command arrives.
    ASSERT_TRUE (kovo->waitForCommand (protocol::stopStreaming, TestWaits::mustHappenMs).has_value());
    EXPECT_TRUE (waitUntil ([&] { return reader->commandsSettled() == 2; }));
    EXPECT_EQ (reader->commandsQueued(), 2);
    EXPECT_EQ (reader->commandsFailed(), 1);
    std::this_thread::sleep_for (150ms);
    // The pause gives time for any resend to arrive; the Kovo's log holds only the stop command.
    EXPECT_EQ (kovo->commandCount (protocol::unitCommand), 0) << "a failed command is not sent again";
    EXPECT_EQ (kovo->commands().size(), 1u);
}
