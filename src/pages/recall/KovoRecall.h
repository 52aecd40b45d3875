#pragma once

#include "RecallTable.h"

#include <CKovo.h>

#include <array>

/** What the Kovo page walks during a recall: its eight pots (seven stepped
    selectors that must sit on the stored detent, the continuous fast attack
    within one step), its lamps and the command bytes of its Start and Stop. */
struct KovoRecall
{
    static constexpr int kNumPots = CKovo::numControls;
    static constexpr int kNumSwitchLamps = 5;

    /** Lamp looks: the stored switch on, off, and the power lamp. */
    static constexpr int kLampOn = 3, kLampOff = 0, kLampPower = 6;

    /** Argument of command 15 (sub-command 1) before streaming and at a stop. */
    static constexpr uint16_t kStreamOn = 0x0101, kStreamOff = 0x0001;

    /** Pause between command 7 and command 15 at Start. */
    static constexpr int kStartPauseMs = 100;

    static const RecallTable& table();

    /** The unit's pot values in table order. */
    static std::array<uint8_t, kNumPots> pots (const CKovo& unit);

    /** The look of switch lamp i (fast attack, limit, compress, meter in,
        meter link): the stored switch, whatever the unit reports. */
    static int lampState (const CKovo& store, int lamp);
};
