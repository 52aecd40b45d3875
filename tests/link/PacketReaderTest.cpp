/*
 * Tests PacketReader's command queue and the protocol's command builders with no thread and no
 * device. QueueProbe gives run an empty body and exposes popCommand, so each queued record can be
 * popped and read back. The reader keeps a command image: queueCommand copies at most 24 given
 * bytes over that image and queues the whole image, so a shorter command carries the tail of the
 * command before it. The queue is first in, first out and bounded, and it drops the oldest entry
 * when full. Each builder advances a sequence byte at index 2.
 */
#include "PacketReader.h"
#include "UnitProtocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A reader without a thread body: the queue and the builders on their own.
struct QueueProbe : PacketReader
{
    QueueProbe() : PacketReader ("probe") {}
    void run() override {}
    using PacketReader::popCommand;
};

std::vector<uint8_t> bytes (std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back ((uint8_t) v);
    return out;
}
}

TEST (CommandQueue, StartsEmptyWithNothingReceived)
{
    QueueProbe reader;
    EXPECT_EQ (reader.queueLength(), 0);
    EXPECT_EQ (reader.frameCount(), 0);
    EXPECT_EQ (reader.replyLength(), 0);
    EXPECT_EQ (reader.m_unitIndex, -1);
    for (auto b : reader.latestData())
        EXPECT_EQ (b, 0);
    for (auto b : reader.m_command)
        EXPECT_EQ (b, 0);
}

TEST (CommandQueue, ShorterCommandKeepsTheRestOfTheEarlierImage)
{
    QueueProbe reader;
    std::vector<uint8_t> first (24);
    for (int i = 0; i < 24; ++i)
        first[(size_t) i] = (uint8_t) (100 + i);
    // The image now holds 100 to 118 in bytes 0-18, and bytes 19 onwards stay zero.
    reader.queueCommand (19, first.data());

    std::vector<uint8_t> second (24, 7);
    // Only bytes 0-15 become 7; bytes 16-18 keep 116-118 from the first command.
    reader.queueCommand (16, second.data());
    // A length of 0 reads nothing through the null pointer.
    reader.queueCommand (0, nullptr);

    std::vector<uint8_t> longer (40, 9);
    reader.queueCommand (40, longer.data());
    EXPECT_EQ (reader.queueLength(), 4);

    const auto a = reader.popCommand();
    EXPECT_EQ (a[18], 118);
    EXPECT_EQ (a[19], 0) << "bytes past the first length come from the zero image";

    const auto b = reader.popCommand();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (b[(size_t) i], 7);
    EXPECT_EQ (b[16], 116);
    EXPECT_EQ (b[18], 118);
    EXPECT_EQ (b[19], 0);

    EXPECT_EQ (reader.popCommand(), b) << "length 0 queues the image unchanged";
    const auto d = reader.popCommand();
    EXPECT_EQ (d[23], 9) << "over 24 copies 24";
    EXPECT_EQ (reader.queueLength(), 0);
}

TEST (CommandQueue, FirstInFirstOutAndBoundedDroppingTheOldest)
{
    QueueProbe reader;
    const int total = PacketReader::kMaxQueuedCommands + 10;
    for (int i = 0; i < total; ++i)
    {
        reader.m_command[1] = (uint8_t) i;
        // m_command is the image itself, so from one command to the next only byte 1 changes.
        reader.queueCommand (19, reader.m_command);
    }
    EXPECT_EQ (reader.queueLength(), PacketReader::kMaxQueuedCommands);
    // The 10 oldest commands are dropped, and each drop counts as queued, settled and failed.
    EXPECT_EQ (reader.droppedCommands(), 10);
    EXPECT_EQ (reader.commandsQueued(), total);
    EXPECT_EQ (reader.commandsSettled(), 10) << "dropped commands are done with, unsent";
    EXPECT_EQ (reader.commandsFailed(), 10);
    EXPECT_EQ (reader.popCommand()[1], 10);
    EXPECT_EQ (reader.popCommand()[1], 11);
}

TEST (CommandBuilders, EachCommandCountsTheSequenceAndSetsItsBytes)
{
    QueueProbe reader;
    reader.requestCommand15();
    reader.requestCommand3();
    protocol::queueStartStreaming (reader);
    reader.requestCommand4();
    protocol::queueStopStreaming (reader);
    protocol::queueInfoRequest (reader);
    protocol::queueModeFlag (reader, false);
    protocol::queueIdentify (reader);

    // Byte 1 is the command code and byte 2 the sequence, which runs 1 to 8 in queue order. Bytes
    // 3 and 4 are arguments; a builder that sets none leaves the earlier command's values in
    // place.
    const std::vector<std::vector<uint8_t>> expected = {
        bytes ({ 0, 15, 1, 1, 1 }),
        bytes ({ 0, 3, 2, 1, 0 }),
        bytes ({ 0, 7, 3, 1, 0 }),    // arguments left by the data request
        bytes ({ 0, 4, 4, 1, 0 }),
        bytes ({ 0, 8, 5, 1, 0 }),
        bytes ({ 0, 5, 6, 1, 0 }),
        bytes ({ 0, 15, 7, 1, 0 }),
        bytes ({ 0, 15, 8, 5, 0 }),
    };
    for (const auto& e : expected)
    {
        const auto record = reader.popCommand();
        EXPECT_EQ (std::vector<uint8_t> (record.begin(), record.begin() + 5), e);
    }
}

TEST (CommandBuilders, RenameSendsEightBytesAndKeepsTheImageTail)
{
    QueueProbe reader;
    for (int i = 3; i < 24; ++i)
        reader.m_command[i] = 0xee;
    reader.queueCommand (24, reader.m_command);
    reader.popCommand();

    // The rename is a 16-byte command: code 15, argument 4, then the name padded with zeros to
    // eight bytes in bytes 4-11.
    protocol::queueRename (reader, "Mix");
    const auto record = reader.popCommand();
    EXPECT_EQ (std::vector<uint8_t> (record.begin(), record.begin() + 12),
               bytes ({ 0, 15, 1, 4, 'M', 'i', 'x', 0, 0, 0, 0, 0 }));
    EXPECT_EQ (record[16], 0xee) << "a 16-byte command leaves bytes 16 on from the earlier image";

    // A ten-character name keeps only its first eight characters.
    protocol::queueRename (reader, "LongName42");
    const auto longer = reader.popCommand();
    EXPECT_EQ (std::vector<uint8_t> (longer.begin() + 4, longer.begin() + 12), bytes ({ 'L', 'o', 'n', 'g', 'N', 'a', 'm', 'e' }));
}

TEST (CommandBuilders, SequenceWrapsAtEightBits)
{
    QueueProbe reader;
    // A sequence of 255 advances to 0.
    reader.m_command[2] = 255;
    reader.requestCommand3();
    EXPECT_EQ (reader.popCommand()[2], 0);
}
