#include "LinkTestSupport.h"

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
    int mixed = 0;
};

Outcome decodeWhileStreaming (PacketReader& reader, size_t payloadBytes, std::chrono::milliseconds duration)
{
    Outcome outcome;
    int lastCount = 0;
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
    {
        const int count = reader.frameCount();
        if (count == 0)
            continue;
        const auto block = reader.latestData();
        ++outcome.decodes;
        if (count != lastCount)
            ++outcome.distinctFrames;
        lastCount = count;
        for (size_t i = 1; i < payloadBytes; ++i)
        {
            if (block[i] != block[0])
            {
                ++outcome.mixed;
                break;
            }
        }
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

    // The Fask's 50-byte reports carry block bytes 0-47.
    const auto tumoOutcome = decodeWhileStreaming (*tumoReader, 120, 1500ms);
    const auto faskOutcome = decodeWhileStreaming (*faskReader, 48, 1000ms);

    EXPECT_EQ (tumoOutcome.mixed, 0);
    EXPECT_EQ (faskOutcome.mixed, 0);
    EXPECT_GT (tumoOutcome.distinctFrames, 100);
    EXPECT_GT (faskOutcome.distinctFrames, 100);
    EXPECT_GT (tumoOutcome.decodes, tumoOutcome.distinctFrames);
}
