#include "LinkTestSupport.h"
#include "TestWaits.h"

#include <algorithm>
#include <cstring>

using namespace linktest;
using namespace std::chrono_literals;

namespace
{
// Every payload byte of frame f carries f, so a block assembled from two frames shows it.
void counterFrame (uint32_t frame, uint8_t* block)
{
    std::memset (block, (int) (frame & 0xff), 120);
}

struct Outcome
{
    int decodes = 0;
    int distinctFrames = 0;
    int torn = 0;    // a report's bytes from two frames: the hand-over let a write through
    int split = 0;   // whole reports of two frames in one block
};

bool uniform (const uint8_t* bytes, size_t n)
{
    return std::all_of (bytes, bytes + n, [&] (uint8_t b) { return b == bytes[0]; });
}

// Enough frames seen to trust that none came torn.
constexpr int enoughFrames = 100;

// Decodes for at least the given time, then on until more than enoughFrames
// frames have come: a loaded machine streams fewer in the time.
// reportBytes: how much of the block one input report carries.
Outcome decodeWhileStreaming (PacketReader& reader, size_t payloadBytes, size_t reportBytes,
                              std::chrono::milliseconds duration)
{
    Outcome outcome;
    int lastCount = 0;
    const auto start = Clock::now();
    const auto done = [&]
    {
        return (Clock::now() - start >= duration && outcome.distinctFrames > enoughFrames
                && outcome.decodes > outcome.distinctFrames)
               || msSince (start) > TestWaits::mustHappenMs;
    };
    while (! done())
    {
        const int count = reader.frameCount();
        if (count == 0)
            continue;
        const auto block = reader.latestData();
        ++outcome.decodes;
        if (count != lastCount)
            ++outcome.distinctFrames;
        lastCount = count;

        bool torn = false;
        for (size_t at = 0; at < payloadBytes; at += reportBytes)
            torn = torn || ! uniform (block.data() + at, std::min (reportBytes, payloadBytes - at));
        if (torn)
            ++outcome.torn;
        else if (! uniform (block.data(), payloadBytes))
            ++outcome.split;
    }
    return outcome;
}
}

using Stress = RackTest;

TEST_F (Stress, DecodesNeverSeeTwoFramesMixed)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    auto fask = bus.plug<sim::EmulatedFask> ("F");
    for (auto* unit : { (sim::EmulatedUnit*) tumo.get(), (sim::EmulatedUnit*) fask.get() })
    {
        unit->setFrameSource (counterFrame);
        unit->setStreamInterval (200us);
    }

    auto tumoReader = startReader<ReaderTumo> (*tumo);
    auto faskReader = std::make_unique<ReaderFask> (fask->path(), hid::getDevices());
    // As a page opens a Fask: the reader drops the older two of these three.
    faskReader->requestCommand15();
    faskReader->requestCommand3();
    protocol::queueStartStreaming (*faskReader);
    faskReader->startThread();
    protocol::queueStartStreaming (*tumoReader);

    // A Tumo frame comes in two reports of 60 block bytes; the Fask's 50-byte
    // reports carry block bytes 0-47.
    const auto tumoOutcome = decodeWhileStreaming (*tumoReader, 120, 60, 1500ms);
    const auto faskOutcome = decodeWhileStreaming (*faskReader, 48, 48, 1000ms);

    EXPECT_EQ (tumoOutcome.torn, 0);
    EXPECT_EQ (faskOutcome.torn, 0);
    // A reader a whole queue behind (a loaded machine, frames every 200 us) loses
    // reports as a real HID buffer would, and a second half may then complete an
    // older first half: nothing tells the halves of two frames apart. Without a
    // lost report the halves always belong together.
    if (tumo->droppedReports() == 0)
    {
        EXPECT_EQ (tumoOutcome.split, 0);
    }
    EXPECT_GT (tumoOutcome.distinctFrames, enoughFrames);
    EXPECT_GT (faskOutcome.distinctFrames, enoughFrames);
    EXPECT_GT (tumoOutcome.decodes, tumoOutcome.distinctFrames);
}
