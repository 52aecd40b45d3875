#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

/** Knob angles in single-precision degrees, clockwise from 12 o'clock. Pure
    arithmetic, shared by every image knob skin. */
namespace KnobAngles
{
    /** The factor every skin turns degrees into radians with. */
    constexpr float radiansPerDegree = 0.017453292f;

    float toRadians (float degrees);

    /** Angle of a raw pot byte on a continuous knob: the bytes 24 to 238 are
        spread over the sweep, centred on 12 o'clock; bytes outside that span
        wrap on into the gap at the bottom. */
    float continuousDegrees (std::uint8_t value, float sweepDegrees);

    /** Angle of the fast-attack knob for a raw pot byte; the result lies in (0, 360]. */
    float fastAttackDegrees (std::uint8_t value);
}

/** The detent angles of one stepped knob family, indexed by detent. */
class DetentTable
{
public:
    DetentTable (std::initializer_list<float> degrees);

    int size() const noexcept { return (int) angles.size(); }

    /** Angle of a detent. A store file can carry any byte, so an index past
        the end reads the last detent rather than past the table. */
    float degreesAt (std::uint8_t index) const noexcept;

    static const DetentTable& potMeter();
    static const DetentTable& compressRecovery();   // also the limit-recovery knob
    static const DetentTable& gainMakeup();
    static const DetentTable& compressThreshold();
    static const DetentTable& compressRatio();
    static const DetentTable& limitLevel();
    static const DetentTable& limitRecovery();

private:
    std::vector<float> angles;
};

/** Where a knob family takes its angle from: a detent table, the fast-attack
    formula or the continuous sweep. */
class KnobAngle
{
public:
    static KnobAngle detents (const DetentTable& table) { return KnobAngle (Kind::Detents, &table); }
    static KnobAngle fastAttack()                      { return KnobAngle (Kind::FastAttack, nullptr); }
    static KnobAngle continuous()                      { return KnobAngle (Kind::Continuous, nullptr); }

    /** Degrees for a value byte; sweepDegrees is read by the continuous kind only. */
    float degrees (std::uint8_t value, float sweepDegrees = 300.0f) const noexcept;

    const DetentTable* getTable() const noexcept { return table; }

private:
    enum class Kind { Detents, FastAttack, Continuous };

    KnobAngle (Kind k, const DetentTable* t) : kind (k), table (t) {}

    Kind kind;
    const DetentTable* table;
};
