/*
 * Describes the unit's 22 pots, 44 lamps and 10 status buttons as fixed tables, and derives from
 * them the recall table, the knob types and each refresh's switch display. The pot rows are turned
 * into a RecallTable once, on the first call to table(). Lamps and buttons name the CPelm byte
 * they reflect through a pointer-to-member, so compareSwitches reads the store and the live unit
 * through the same member. A null member marks a lamp or button that no switch drives.
 */
#include "PelmRecall.h"

namespace
{
constexpr int oneStep = 1;

// Each row gives a pot's widget name, its legend and its colour kind. Row i must match getPot(i).
struct PotRow { const char* knobName; const char* legend; PelmRecall::Kind kind; };

using K = PelmRecall::Kind;
const PotRow potRows[PelmRecall::kNumPots] = {
    { "Pot1IPGain",   "I/P GAIN",     K::red },
    { "Pot2HPF",      "HI PASS",      K::blue },
    { "Pot3LPF",      "LOW PASS",     K::blue },
    { "Pot4GAMKUP",   "GAIN MAKE-UP", K::red },
    { "Pot5THRES1",   "THRESHOLD",    K::red },
    { "Pot6RATIO",    "RATIO",        K::blue },
    { "Pot7REL1",     "RELEASE",      K::grey },
    { "Pot8HYST",     "HYSTERESIS",   K::grey },
    { "Pot9THRES2",   "THRESHOLD",    K::red },
    { "Pot10RANGE",   "RANGE",        K::blue },
    { "Pot11REL2",    "RELEASE",      K::grey },
    { "Pot12LF",      "LF",           K::blue },
    { "Pot13LFGAIN",  "LF GAIN",      K::red },
    { "Pot14LMF",     "LMF",          K::blue },
    { "Pot15LMFGAIN", "LO MID GAIN",  K::red },
    { "Pot16LMFQ",    "LO MID Q",     K::grey },
    { "Pot17HMF",     "HMF HZ",       K::blue },
    { "Pot18HMFGAIN", "HI MID GAIN",  K::red },
    { "Pot19HMFQ",    "HI MID Q",     K::grey },
    { "Pot20HF",      "HF HZ",        K::blue },
    { "Pot21HFGAIN",  "HF GAIN",      K::red },
    { "Pot22OPGAIN",  "O/P GAIN",     K::red },
};

// Every pot is a continuous reading shown over 23..238 on a 20..340 degree sweep.
RecallTable makeTable()
{
    std::vector<PotSpec> rows;
    for (const auto& p : potRows)
        rows.push_back ({ p.knobName, p.legend, PelmRecall::knobTypeOf (p.kind), 23, 238, 20, 340, 23, 238, oneStep });
    return { std::move (rows), oneStep };
}

using P = CPelm;
// These short aliases keep each lamp row to one line.
constexpr int R = PelmRecall::kRed, B = PelmRecall::kBlue, G = PelmRecall::kGreen, Y = PelmRecall::kYellow;

// LedIP2Meter and LedOP2Meter read the same switch, and only the first is inverted. So for either
// value of m_SwIpToMeter exactly one of them is lit.
const std::array<PelmRecall::LampInfo, PelmRecall::kNumLamps> lampTable { {
    { "LedLine", G, &P::m_SwLine, false },
    { "LedMic", R, &P::m_SwMic, false },
    { "LedDI", Y, &P::m_SwDI, false },
    { "LedDig", B, &P::m_SwDig, false },
    { "LedLPFIn", R, &P::m_SwLPFilter, false },
    { "LedHardKnee", Y, &P::m_SwHardKnee, false },
    { "LedLink", Y, &P::m_SwThreshLink, false },
    { "LedRatioFast", Y, &P::m_SwFastRatio, false },
    { "LedAutoRelease", Y, &P::m_SwAutoRelease, false },
    { "LedLFShelf", Y, &P::m_SwLfGainShelf, false },
    { "LedHFShelf", Y, &P::m_SwHfGainShelf, false },
    { "LedHPFIn", R, &P::m_SwHLPFilter, false },
    { "LedExpander", Y, &P::m_SwExpander, false },
    { "LedKey", Y, &P::m_SwThreshKey, false },
    { "LedRangeFast", Y, &P::m_SwFastRange, false },
    { "LedInvert", Y, &P::m_SwInvRelease, false },
    { "LedGainReduct0", Y, nullptr, false },
    { "LedGainReduct5", Y, nullptr, false },
    { "LedGainReduct10", Y, nullptr, false },
    { "LedGainReduct25", Y, nullptr, false },
    { "LedGainReduct40", Y, nullptr, false },
    { "LedCompression0", R, nullptr, false },
    { "LedCompression5", R, nullptr, false },
    { "LedCompression10", R, nullptr, false },
    { "LedCompression25", R, nullptr, false },
    { "LedCompression40", R, nullptr, false },
    { "LedLFHiQ", Y, &P::m_SwLfHiQ, false },
    { "LedHFHiQ", Y, &P::m_SwHfHiQ, false },
    { "LedWCLK", G, nullptr, false },
    { "LedAES", G, nullptr, false },
    { "LedDig441", Y, nullptr, false },
    { "LedDig48", Y, nullptr, false },
    { "LedDig96", Y, nullptr, false },
    { "LedDig192", Y, nullptr, false },
    { "LedDigdso", Y, nullptr, false },
    { "LedIP2Meter", G, &P::m_SwIpToMeter, true },
    { "LedOP2Meter", R, &P::m_SwIpToMeter, false },
    { "LedMeterNeg30", G, nullptr, false },
    { "LedMeterNeg10", G, nullptr, false },
    { "LedMeter0", Y, nullptr, false },
    { "LedMeter5", Y, nullptr, false },
    { "LedMeter14", Y, nullptr, false },
    { "LedMeter18", R, nullptr, false },
    { "LedMeter24", R, nullptr, false },
} };

// Pad, phantom power, phase, filters to side chain, dynamics, insert, the
// audio router (nothing), EQ, EQ to side chain, the digital output (nothing).
uint8_t CPelm::* const statusSwitches[PelmRecall::kNumStatusButtons] = {
    &P::m_SwPad, &P::m_Sw_48V, &P::m_SwPhase, &P::m_Filt2SC, &P::m_SwDynamics,
    &P::m_SwInsert, nullptr, &P::m_SwEQ, &P::m_SwEqToSideChain, nullptr
};

// Any non-zero byte counts as on.
bool on (const CPelm& unit, uint8_t CPelm::* member) { return unit.*member != 0; }
}

const RecallTable& PelmRecall::table()
{
    // The table is built once, on the first call. Every caller shares that one object.
    static const RecallTable pelmTable = makeTable();
    return pelmTable;
}

PelmRecall::Kind PelmRecall::kindOf (int pot)
{
    // An index outside 0..21 falls back to grey, the same look as the idle knob type.
    return pot >= 0 && pot < kNumPots ? potRows[pot].kind : Kind::grey;
}

int PelmRecall::knobTypeOf (Kind kind)
{
    switch (kind)
    {
        // This is the same numbering as DrelRecall's big-knob types. Grey's 4 is also
        // kIdleKnobType.
        case Kind::blue: return 2;
        case Kind::red:  return 3;
        default:         return 4;
    }
}

std::array<uint8_t, PelmRecall::kNumPots> PelmRecall::pots (const CPelm& unit)
{
    std::array<uint8_t, kNumPots> values {};
    for (int i = 0; i < kNumPots; ++i)
        values[(size_t) i] = unit.getPot (i);
    return values;
}

const std::array<PelmRecall::LampInfo, PelmRecall::kNumLamps>& PelmRecall::lamps()
{
    return lampTable;
}

uint8_t CPelm::* PelmRecall::statusButtonSwitch (int button)
{
    // An out-of-range button returns null, the same as a button that shows no switch.
    return button >= 0 && button < kNumStatusButtons ? statusSwitches[button] : nullptr;
}

PelmRecall::SwitchDisplay PelmRecall::compareSwitches (const CPelm& store, const CPelm* live, bool recalling)
{
    SwitchDisplay d;
    // A comparison needs both a running recall and unit data. Otherwise everything shows the
    // store.
    const bool comparing = recalling && live != nullptr;

    for (size_t i = 0; i < lampTable.size(); ++i)
    {
        const auto& info = lampTable[i];
        auto& view = d.lamps[i];
        if (info.shows == nullptr)
            continue;   // never lit, always shown

        const bool stored = on (store, info.shows);
        if (! comparing)
        {
            // Outside a comparison, lit is the stored state flipped by inverted. Example:
            // LedOP2Meter with the switch off is lit.
            view.lit = stored != info.inverted;
            continue;
        }
        const bool unit = on (*live, info.shows);
        // During a comparison a lamp stays on screen only while the unit differs from the store.
        // It is lit from the unit's state, not the store's.
        view.visible = unit != stored;
        view.lit = unit != info.inverted;
        if (view.visible)
            d.allMatch = false;
    }

    for (int b = 0; b < kNumStatusButtons; ++b)
    {
        auto& view = d.buttons[(size_t) b];
        const auto member = statusSwitches[b];
        if (member == nullptr)
        {
            // Buttons with no switch are hidden during a comparison and never count as a mismatch.
            view.visible = ! comparing;
            view.colourState = kButtonOff;
            continue;
        }
        const bool stored = on (store, member);
        if (! comparing)
        {
            view.colourState = stored ? kButtonOn : kButtonOff;
            continue;
        }
        const bool unit = on (*live, member);
        // As with the lamps, a button is shown only where the unit differs from the store, and its
        // face follows the unit.
        view.visible = unit != stored;
        view.colourState = unit ? kButtonOn : kButtonOff;
        if (view.visible)
            d.allMatch = false;
    }
    return d;
}
