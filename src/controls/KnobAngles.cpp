/*
 * Turns a knob's byte value into a drawing angle in degrees, by one of three rules that KnobAngle
 * selects: a detent table indexed by the value, the fast-attack line, or a continuous sweep. The
 * last two wrap negative results to just below 360. Tables are built once and handed out by
 * reference.
 */
#include "KnobAngles.h"

#include <algorithm>

namespace KnobAngles
{
float toRadians (float degrees)
{
    return degrees * radiansPerDegree;
}

float continuousDegrees (std::uint8_t value, float sweepDegrees)
{
    // The sweep spans 214 steps starting at value 24. With a sweep of 300: value 24 gives a = 0,
    // which becomes 210; value 131 gives 150, which becomes 360; value 238 gives 300, which
    // becomes 150. Values under 24 wrap as bytes, so value 0 becomes 232 steps and lands at about
    // 175.
    const float perStep = sweepDegrees / 214.0f;
    const auto fromStart = (std::uint8_t) (value - 24);     // byte difference, wraps
    const float a = (float) fromStart * perStep;
    const float half = sweepDegrees * 0.5f;

    return a > half ? a - half : a + (360.0f - half);
}

float fastAttackDegrees (std::uint8_t value)
{
    // For example, value 127 gives 150.43, which becomes 0.43, and value 126 gives 149, which
    // becomes 359.
    const float a = (float) value * 1.4285715f - 31.0f;
    return a > 150.0f ? a - 150.0f : 360.0f - (150.0f - a);
}
}

//==============================================================================
DetentTable::DetentTable (std::initializer_list<float> degrees)
    : angles (degrees)
{
}

float DetentTable::degreesAt (std::uint8_t index) const noexcept
{
    // An empty table gives 0. An index past the end clamps to the last detent, so potMeter with
    // value 7 gives 30.
    if (angles.empty())
        return 0.0f;

    return angles[std::min ((size_t) index, angles.size() - 1)];
}

const DetentTable& DetentTable::potMeter()
{
    // The function-local static is built on the first call and returned by reference, so a
    // KnobAngle can keep a pointer to it.
    static const DetentTable t { 330.0f, 0.0f, 30.0f };
    return t;
}

const DetentTable& DetentTable::compressRecovery()
{
    static const DetentTable t { 315.0f, 345.0f, 15.0f, 45.0f };
    return t;
}

const DetentTable& DetentTable::gainMakeup()
{
    static const DetentTable t { 210.0f, 240.0f, 270.0f, 300.0f, 330.0f, 0.0f,
                                 30.0f, 60.0f, 90.0f, 120.0f, 150.0f };
    return t;
}

const DetentTable& DetentTable::compressThreshold()
{
    static const DetentTable t { 240.0f, 255.0f, 270.0f, 285.0f, 300.0f, 315.0f, 330.0f, 345.0f,
                                 0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 75.0f, 90.0f, 105.0f };
    return t;
}

const DetentTable& DetentTable::compressRatio()
{
    static const DetentTable t { 300.0f, 330.0f, 0.0f, 30.0f, 60.0f };
    return t;
}

const DetentTable& DetentTable::limitLevel()
{
    static const DetentTable t { 240.0f, 255.0f, 270.0f, 285.0f, 300.0f, 315.0f, 330.0f, 345.0f,
                                 0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 75.0f, 90.0f, 105.0f, 120.0f };
    return t;
}

const DetentTable& DetentTable::limitRecovery()
{
    // The limiter's recovery switch has the same detents as the compressor's.
    return compressRecovery();
}

//==============================================================================
float KnobAngle::degrees (std::uint8_t value, float sweepDegrees) const noexcept
{
    switch (kind)
    {
        // The Detents rule dereferences table, so table must be set; sweepDegrees matters only for
        // the Continuous rule.
        case Kind::Detents:    return table->degreesAt (value);
        case Kind::FastAttack: return KnobAngles::fastAttackDegrees (value);
        case Kind::Continuous: return KnobAngles::continuousDegrees (value, sweepDegrees);
    }

    // Reached only for a kind value outside the enum.
    return 0.0f;
}
