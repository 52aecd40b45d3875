/*
 * Checks that GLViewFields hands its fields over through snapshot(): a fresh object yields the
 * constructor values, a snapshot copies every kind of field written, and a writer thread racing a
 * reader never produces a torn value or a width and height from different writes.
 */
#include "GLViewFields.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST (FieldsSnapshot, StartsWithTheConstructorValues)
{
    GLViewFields fields;
    const auto p = fields.snapshot();

    EXPECT_EQ (p.storedValue, 50);
    EXPECT_EQ (p.liveValue, 50);
    EXPECT_EQ (p.knobType, 3);
    EXPECT_EQ (p.minValue, 0);
    EXPECT_EQ (p.maxValue, 100);
    EXPECT_FALSE (p.drawEnabled);
    EXPECT_EQ (p.displayMode, 1);
    EXPECT_TRUE (p.useFaderLaw);
    EXPECT_EQ (p.startAngle, 0);
    EXPECT_EQ (p.endAngle, 0);
    // The size stays 0 by 0 until setViewSize is called.
    EXPECT_EQ (p.width, 0);
    EXPECT_EQ (p.height, 0);

    // Every fader and LED entry starts at zero.
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        EXPECT_EQ (p.faderStoredValues[(std::size_t) i], 0);
        EXPECT_EQ (p.faderLiveValues[(std::size_t) i], 0);
        EXPECT_EQ (p.faderCapVisible[(std::size_t) i], 0);
        EXPECT_EQ (p.faderMarkerVisible[(std::size_t) i], 0);
    }
    for (auto state : p.ledStates)
        EXPECT_EQ (state, 0);
}

TEST (FieldsSnapshot, CopiesWhatThePageWrote)
{
    GLViewFields fields;
    fields.storedValue = 200;
    fields.liveValue = 7;
    fields.knobType = 1;
    fields.minValue = -3;
    fields.maxValue = 16;
    fields.startAngle = 50;
    fields.endAngle = 310;
    fields.drawEnabled = 1;
    fields.displayMode = 3;
    fields.useFaderLaw = 0;
    fields.faderStoredValues[17] = 214;
    fields.faderLiveValues[0] = 12;
    fields.faderCapVisible[16] = 1;
    fields.faderMarkerVisible[2] = 1;
    fields.ledStates[16] = 2;
    // Width and height go in through one call, so the snapshot can report them as a pair.
    fields.setViewSize (1184, 434);

    const auto p = fields.snapshot();
    EXPECT_EQ (p.storedValue, 200);
    EXPECT_EQ (p.liveValue, 7);
    EXPECT_EQ (p.knobType, 1);
    EXPECT_EQ (p.minValue, -3);
    EXPECT_EQ (p.maxValue, 16);
    EXPECT_EQ (p.startAngle, 50);
    EXPECT_EQ (p.endAngle, 310);
    EXPECT_TRUE (p.drawEnabled);
    EXPECT_EQ (p.displayMode, 3);
    EXPECT_FALSE (p.useFaderLaw);
    EXPECT_EQ (p.faderStoredValues[17], 214);
    EXPECT_EQ (p.faderLiveValues[0], 12);
    EXPECT_EQ (p.faderCapVisible[16], 1);
    EXPECT_EQ (p.faderMarkerVisible[2], 1);
    EXPECT_EQ (p.ledStates[16], 2);
    EXPECT_EQ (p.width, 1184);
    EXPECT_EQ (p.height, 434);
}

// A writer flips every field between two patterns while a reader takes
// snapshots: each value read is one of the two written, whole, and the size
// never pairs one pattern's width with the other's height. Under
// ThreadSanitizer this also shows the hand-over is free of data races.
TEST (FieldsSnapshot, ConcurrentWritesArriveWhole)
{
    GLViewFields fields;
    std::atomic<bool> stop { false };

    std::thread writer ([&]
    {
        for (int round = 0; ! stop.load(); ++round)
        {
            // Even and odd rounds write the two patterns in turn.
            const bool odd = (round & 1) != 0;
            // Each pair of patterns differs in most bytes, so a read mixing bytes of both writes
            // matches neither and fails the checks below.
            fields.knobType = odd ? 0x01010101 : 0x02020202;
            fields.minValue = odd ? -1 : 0x7f00ff00;
            fields.liveValue = odd ? 0xff : 0x0f;
            fields.setViewSize (odd ? 1184 : 400, odd ? 434 : 600);
            // -70000 does not fit in 16 bits, so a value half-written in either half shows up as a
            // third number.
            for (auto& v : fields.faderLiveValues)
                v = odd ? 214 : -70000;
            for (auto& s : fields.ledStates)
                s = odd ? 2 : 0;
        }
    });

    int snapshots = 0;
    for (; snapshots < 200000; ++snapshots)
    {
        const auto p = fields.snapshot();
        // A snapshot taken before the writer's first round still holds the constructor values (3,
        // 0, 50, size 0 by 0), so those pass too.
        ASSERT_TRUE (p.knobType == 3 || p.knobType == 0x01010101 || p.knobType == 0x02020202);
        ASSERT_TRUE (p.minValue == 0 || p.minValue == -1 || p.minValue == 0x7f00ff00);
        ASSERT_TRUE (p.liveValue == 50 || p.liveValue == 0xff || p.liveValue == 0x0f);
        ASSERT_TRUE ((p.width == 0 && p.height == 0) || (p.width == 1184 && p.height == 434)
                     || (p.width == 400 && p.height == 600));
        for (auto v : p.faderLiveValues)
            ASSERT_TRUE (v == 0 || v == 214 || v == -70000);
    }

    // The writer runs for the whole read loop and must be joined before fields, captured by
    // reference, is destroyed.
    stop = true;
    writer.join();
    EXPECT_EQ (snapshots, 200000);
}
}
