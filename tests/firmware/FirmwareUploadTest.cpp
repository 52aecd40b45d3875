// The upload loop and the waiting mode against a scripted unit.

#include "FirmwarePackets.h"
#include "FirmwareUpload.h"
#include "HexText.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using Packet = std::array<uint8_t, FirmwarePackets::kLength>;

/** Records what the upload does, in order, and answers as the test says. */
struct ScriptedUnit
{
    // Only writes that succeeded are stored, whole, so the size counts packets that reached the
    // unit and not attempts.
    std::vector<Packet> sent;
    std::vector<int> waits;
    std::vector<double> progress;
    // One log across all five callbacks, so a test can check the order of calls and not only their
    // totals.
    std::vector<std::string> events;   // "send", "wait 50", "read", "progress"
    // Both limits default to 1 << 30, far more than any test here sends, so a default unit answers
    // every read and accepts every write.
    int answersLeft = 1 << 30;         // data packets answered before the unit goes quiet
    int writesLeft = 1 << 30;          // packets written before writes fail
    int stopAfterPackets = -1;         // the window asks to stop after so many packets

    // Each callback captures this, so the ScriptedUnit must outlive every call made through the
    // returned Io.
    FirmwareUpload::Io io()
    {
        FirmwareUpload::Io io;
        io.send = [this] (const uint8_t* p)
        {
            events.push_back ("send");
            // The counter is tested before it drops: with writesLeft 2 the first two writes
            // succeed and the third returns false, logged as "send" but not stored in sent.
            if (writesLeft-- <= 0)
                return false;
            Packet copy;
            std::copy (p, p + copy.size(), copy.begin());
            sent.push_back (copy);
            return true;
        };
        io.read = [this] (uint8_t* buffer)
        {
            events.push_back ("read");
            // With answersLeft 5 the first five reads get five bytes of 0x0C each, and every read
            // from the sixth on gets 0 bytes.
            if (answersLeft-- <= 0)
                return 0;
            std::fill (buffer, buffer + 5, (uint8_t) 0x0C);
            return 5;
        };
        io.wait = [this] (int ms) { waits.push_back (ms); events.push_back ("wait " + std::to_string (ms)); };
        io.progress = [this] (double p) { progress.push_back (p); events.push_back ("progress"); };
        // Counted against stored packets, so stopAfterPackets 4 asks to stop once the fourth
        // packet has been written; the default -1 never asks.
        io.shouldStop = [this] { return stopAfterPackets >= 0 && (int) sent.size() >= stopAfterPackets; };
        return io;
    }
};

// Writes 16-byte records from 0x1100 to a temporary file and deletes it right after reading, so
// the HexFile must hold all it needs once constructed.
std::unique_ptr<HexFile> imageOf (int records)
{
    const auto text = HexText::image (0x1100, HexText::pattern ((size_t) records * 16));
    const auto file = juce::File::createTempFile (".hex");
    file.replaceWithText (text);
    auto hex = std::make_unique<HexFile> (file);
    file.deleteFile();
    EXPECT_TRUE (hex->isUsable()) << hex->refusal();
    return hex;
}

// The end command is all zero bytes apart from 0x0E at index 1.
bool isEndCommand (const Packet& p)
{
    Packet end {};
    end[1] = 0x0E;
    return p == end;
}
}

TEST (FirmwareUpload, ThreeRecordsThenTheEndCommand)
{
    auto hex = imageOf (3);
    ScriptedUnit unit;
    Packet buffer {};
    EXPECT_EQ (FirmwareUpload::upload (*hex, buffer.data(), unit.io()), FirmwareUpload::Result::completed);

    // Three data packets, then the end command. Each data packet has the two counters at indexes 2
    // and 3, starting at 0 and 0x80, and the byte count 16 at index 5. The address sits
    // little-endian in 7 and 8, e.g. 0x1120 for record 2.
    ASSERT_EQ (unit.sent.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = unit.sent[(size_t) i];
        EXPECT_EQ (p[1], 0x0C);
        EXPECT_EQ (p[2], i);
        EXPECT_EQ (p[3], 0x80 + i);
        EXPECT_EQ (p[5], 16);
        EXPECT_EQ (p[7] | p[8] << 8, 0x1100 + 16 * i);
    }
    EXPECT_TRUE (isEndCommand (unit.sent[3]));
    // Progress is reported after each record's answer as the share done before that record, so 1.0
    // is never reported.
    EXPECT_EQ (unit.progress, (std::vector<double> { 0.0, 1.0 / 3.0, 2.0 / 3.0 }));

    // Each record is sent, then 50 ms, the answer is read, then 50 ms and progress. After the last
    // record a 300 ms pause comes before the end command, and no read follows it.
    const std::vector<std::string> perRecord { "send", "wait 50", "read", "wait 50", "progress" };
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert (expected.end(), perRecord.begin(), perRecord.end());
    expected.insert (expected.end(), { "wait 300", "send" });
    EXPECT_EQ (unit.events, expected);
    // Here the waits add up to 3 × (50 + 50) + 300 = 600 ms, which fixedWaitMs (3) must equal.
    EXPECT_EQ (std::accumulate (unit.waits.begin(), unit.waits.end(), 0), FirmwareUpload::fixedWaitMs (3));
}

TEST (FirmwareUpload, DataPacketLayout)
{
    HexRecord record (HexText::data (0x1234, { 0x01, 0x02, 0xFF }).toStdString());
    ASSERT_TRUE (record.isSound()) << record.problem;
    Packet p;
    // Filling with 0xEE first shows every byte of the packet is written: the expected packet is
    // zero wherever no field is set.
    p.fill (0xEE);
    FirmwarePackets::makeDataPacket (p.data(), record, 0x07, 0x87);

    Packet expected {};
    expected[1] = 0x0C;
    expected[2] = 0x07;
    expected[3] = 0x87;
    // Count 3, address 0x1234 stored low byte first, data from index 10.
    expected[5] = 3;
    expected[7] = 0x34;
    expected[8] = 0x12;
    expected[10] = 0x01;
    expected[11] = 0x02;
    expected[12] = 0xFF;
    expected[26] = 0x02;
    EXPECT_EQ (p, expected);
}

TEST (FirmwareUpload, NoPacketCarriesMoreThanSixteenBytes)
{
    // A record of 32 bytes as parsed from its line: only 16 fit a packet, and
    // nothing is written past byte 26.
    std::array<uint8_t, FirmwarePackets::kLength + 8> guarded;
    // Eight guard bytes follow the packet and must keep their 0xA5.
    guarded.fill (0xA5);
    HexRecord record (HexText::data (0x1100, HexText::pattern (32)).toStdString());
    FirmwarePackets::makeDataPacket (guarded.data(), record, 0, 0x80);
    // The count byte says 16 although the record holds 32.
    EXPECT_EQ (guarded[5], 16);
    for (size_t i = FirmwarePackets::kLength; i < guarded.size(); ++i)
        EXPECT_EQ (guarded[i], 0xA5) << i;
}

TEST (FirmwareUpload, CountersWrapIndependently)
{
    auto hex = imageOf (300);
    ScriptedUnit unit;
    Packet buffer {};
    ASSERT_EQ (FirmwareUpload::upload (*hex, buffer.data(), unit.io()), FirmwareUpload::Result::completed);
    ASSERT_EQ (unit.sent.size(), 301u);
    // Packet numbers here start at one, so packet 256 is sent[255].
    const auto counters = [&] (int packetNumber) { const auto& p = unit.sent[(size_t) packetNumber - 1]; return std::make_pair (p[2], p[3]); };
    // The first counter starts at 0 and wraps after 256 packets. The second starts at 0x80,
    // reaches 0xFF at packet 128 and wraps to 0 at packet 129.
    EXPECT_EQ (counters (256).first, 0xFF);
    EXPECT_EQ (counters (257).first, 0x00);
    EXPECT_EQ (counters (128).second, 0xFF);
    EXPECT_EQ (counters (129).second, 0x00);
}

TEST (FirmwareUpload, EndsWithoutTheEndCommandWhenTheUnitFails)
{
    struct Failure { const char* what; int answers, writes, stopAfter; FirmwareUpload::Result result; size_t dataPackets; };
    // Five answers give six stored packets, since the sixth is written but never answered. Two
    // writes give two, since the third write fails. A stop after four gives four.
    const Failure failures[] = {
        { "stops answering after the fifth record", 5, 1 << 30, -1, FirmwareUpload::Result::notAnswered, 6 },
        { "a write fails at the third record", 1 << 30, 2, -1, FirmwareUpload::Result::notWritten, 2 },
        { "the window asks to stop", 1 << 30, 1 << 30, 4, FirmwareUpload::Result::stopped, 4 },
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE (f.what);
        auto hex = imageOf (10);
        ScriptedUnit unit;
        unit.answersLeft = f.answers;
        unit.writesLeft = f.writes;
        unit.stopAfterPackets = f.stopAfter;
        Packet buffer {};
        EXPECT_EQ (FirmwareUpload::upload (*hex, buffer.data(), unit.io()), f.result);
        EXPECT_EQ (unit.sent.size(), f.dataPackets);
        // Every stored packet has 0x0C at index 1, so no end command went out in any of these
        // failures.
        for (const auto& p : unit.sent)
            EXPECT_EQ (p[1], 0x0C) << "no end command";
    }
}

TEST (FirmwareUpload, EndCommandThatCannotBeWrittenIsAFailure)
{
    auto hex = imageOf (2);
    ScriptedUnit unit;
    // The two data packets use both writes, so only the end command fails.
    unit.writesLeft = 2;
    Packet buffer {};
    EXPECT_EQ (FirmwareUpload::upload (*hex, buffer.data(), unit.io()), FirmwareUpload::Result::endNotWritten);
}

TEST (FirmwareUpload, AnotherRunStartsAgainFromTheFirstRecord)
{
    auto hex = imageOf (2);
    Packet buffer {};
    ScriptedUnit first, second;
    // Both runs use the same HexFile; equal packets show each upload starts from the first record,
    // not from where the previous run left off.
    FirmwareUpload::upload (*hex, buffer.data(), first.io());
    FirmwareUpload::upload (*hex, buffer.data(), second.io());
    EXPECT_EQ (first.sent, second.sent);
}

TEST (FirmwareUpload, WaitingModeMovesTheBarAndSendsNothing)
{
    ScriptedUnit unit;
    // A default unit never asks to stop: 100 steps, each waiting 40 ms and reporting i / 100, with
    // no packet sent.
    EXPECT_EQ (FirmwareUpload::waitSteps (unit.io()), FirmwareUpload::Result::completed);
    EXPECT_TRUE (unit.sent.empty());
    ASSERT_EQ (unit.progress.size(), 100u);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_DOUBLE_EQ (unit.progress[i], (double) i / 100.0);
    EXPECT_EQ (unit.waits, std::vector<int> (100, 40));
}
