/*
 * Pins down the arithmetic that turns a knob's byte value into a dial angle. The cases cover
 * continuous knobs spread over a sweep centred on 12 o'clock, the fast-attack mapping, and the
 * conversion to radians. They also check each stepped family's detent table, entry by entry and
 * for indices past its end, and confirm that KnobAngle picks the right source and ignores the
 * sweep where it does not apply. Angles are degrees clockwise from 12 o'clock, and 12 o'clock
 * itself is written as 360 rather than 0.
 */
#include "KnobAngles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct AngleCase
{
    int value;
    float degrees;
};

// Angles are compared to 0.01 degree: the examples are given to two decimals.
constexpr float tolerance = 0.01f;

// Over 300 degrees each step is 300 / 214, about 1.402. 24 gives 210, and 131 gives 210 + 107 ×
// 1.402 = 360. 132 passes 360 and wraps to 1.40. 0, 23 and 255 lie outside 24 to 238 and do not
// follow this line.
TEST (KnobAngles, ContinuousSpreads24To238Over300Degrees)
{
    const std::vector<AngleCase> cases {
        { 24, 210.0f }, { 131, 360.0f }, { 132, 1.40f }, { 238, 150.0f },
        { 0, 175.23f }, { 23, 207.48f }, { 255, 173.83f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (KnobAngles::continuousDegrees ((std::uint8_t) c.value, 300.0f), c.degrees, tolerance)
            << "value " << c.value;
}

TEST (KnobAngles, ContinuousTwelveOClockIsExactly360)
{
    // a == half is not "greater", so 131 lands on 360, never on 0.
    EXPECT_EQ (KnobAngles::continuousDegrees (131, 300.0f), 360.0f);
}

TEST (KnobAngles, ContinuousOtherSweepStaysCentredOnTwelve)
{
    // 200 degrees: the ends sit 100 degrees either side of 12 o'clock.
    EXPECT_NEAR (KnobAngles::continuousDegrees (24, 200.0f), 260.0f, tolerance);
    EXPECT_NEAR (KnobAngles::continuousDegrees (131, 200.0f), 360.0f, tolerance);
    EXPECT_NEAR (KnobAngles::continuousDegrees (238, 200.0f), 100.0f, tolerance);
}

// Each step is 180 / 126, about 1.4286 degrees, starting from 179: 126 lands on 359, 127 on
// 360.43, which wraps to 0.43, and 232 on 510.43, or 150.43.
TEST (KnobAngles, FastAttackExamples)
{
    const std::vector<AngleCase> cases {
        { 0, 179.0f }, { 22, 210.43f }, { 126, 359.0f }, { 127, 0.43f },
        { 232, 150.43f }, { 238, 159.0f }, { 255, 183.29f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (KnobAngles::fastAttackDegrees ((std::uint8_t) c.value), c.degrees, tolerance)
            << "value " << c.value;
}

// All 256 inputs must land in the half-open range (0, 360].
TEST (KnobAngles, FastAttackStaysInHalfOpenCircle)
{
    for (int v = 0; v < 256; ++v)
    {
        const float d = KnobAngles::fastAttackDegrees ((std::uint8_t) v);
        EXPECT_GT (d, 0.0f) << v;
        EXPECT_LE (d, 360.0f) << v;
    }
}

// EXPECT_EQ compares exactly, so the conversion must use this single-precision factor and no
// other.
TEST (KnobAngles, RadiansUseTheSinglePrecisionFactor)
{
    EXPECT_EQ (KnobAngles::toRadians (90.0f), 90.0f * 0.017453292f);
    EXPECT_EQ (KnobAngles::toRadians (0.0f), 0.0f);
}

//==============================================================================
struct TableCase
{
    const char* name;
    const DetentTable& table;
    std::vector<float> angles;
};

// Builds count angles spaced step apart from start, each wrapped into [0, 360); for example,
// stepped (240, 15, 16) ends at 465 − 360 = 105.
std::vector<float> stepped (float start, float step, int count)
{
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
    {
        float a = start + step * (float) i;
        while (a >= 360.0f)
            a -= 360.0f;
        out.push_back (a);
    }
    return out;
}

std::vector<TableCase> allTables()
{
    return {
        { "pot meter", DetentTable::potMeter(), { 330, 0, 30 } },
        { "compression recovery", DetentTable::compressRecovery(), { 315, 345, 15, 45 } },
        { "gain make-up", DetentTable::gainMakeup(), stepped (210, 30, 11) },
        { "compression threshold", DetentTable::compressThreshold(), stepped (240, 15, 16) },
        { "compression ratio", DetentTable::compressRatio(), { 300, 330, 0, 30, 60 } },
        { "limit level", DetentTable::limitLevel(), stepped (240, 15, 17) },
        { "limit recovery", DetentTable::limitRecovery(), { 315, 345, 15, 45 } },
    };
}

TEST (DetentTables, EveryEntryAndLength)
{
    for (const auto& c : allTables())
    {
        ASSERT_EQ (c.table.size(), (int) c.angles.size()) << c.name;
        for (size_t i = 0; i < c.angles.size(); ++i)
            EXPECT_EQ (c.table.degreesAt ((std::uint8_t) i), c.angles[i]) << c.name << " index " << i;
    }
}

TEST (DetentTables, KnownDetentsFromThePanels)
{
    EXPECT_EQ (DetentTable::compressThreshold().degreesAt (8), 0.0f);
    EXPECT_EQ (DetentTable::compressThreshold().degreesAt (15), 105.0f);
    EXPECT_EQ (DetentTable::limitLevel().degreesAt (0), 240.0f);
    EXPECT_EQ (DetentTable::limitLevel().degreesAt (8), 0.0f);
    EXPECT_EQ (DetentTable::limitLevel().degreesAt (12), 60.0f);
    EXPECT_EQ (DetentTable::limitLevel().degreesAt (4), 300.0f);
    EXPECT_EQ (DetentTable::limitLevel().degreesAt (16), 120.0f);
    EXPECT_EQ (DetentTable::gainMakeup().degreesAt (5), 0.0f);
}

// Indices equal to the table size, one past it, and 255 must all clamp to the last angle.
TEST (DetentTables, IndexPastTheEndReadsTheLastDetent)
{
    for (const auto& c : allTables())
        for (int index : { c.table.size(), c.table.size() + 1, 255 })
            EXPECT_EQ (c.table.degreesAt ((std::uint8_t) index), c.angles.back()) << c.name << " index " << index;
}

// Each KnobAngle factory must route to its own source.
TEST (KnobAngle, SourcesDispatch)
{
    EXPECT_EQ (KnobAngle::detents (DetentTable::potMeter()).degrees (0), 330.0f);
    EXPECT_NEAR (KnobAngle::fastAttack().degrees (127), 0.43f, tolerance);
    EXPECT_NEAR (KnobAngle::continuous().degrees (24, 300.0f), 210.0f, tolerance);
    EXPECT_NEAR (KnobAngle::continuous().degrees (24, 200.0f), 260.0f, tolerance);
    // The sweep does not touch stepped or fast-attack angles.
    EXPECT_EQ (KnobAngle::detents (DetentTable::potMeter()).degrees (2, 10.0f), 30.0f);
}
}
