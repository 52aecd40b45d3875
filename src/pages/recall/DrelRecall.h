#pragma once

#include "RecallTable.h"

#include <CDrel.h>

#include <array>

/** What the Drel page walks during a recall: its 26 continuous pots, all
    matching within one step, and its 14 switches, which it compares with the
    store and shows where they differ. */
struct DrelRecall
{
    static constexpr int kNumPots = CDrel::kNumPots;
    static constexpr int kNumSwitches = CDrel::kNumSwitches;

    /** Big-knob types, which also choose the knob's colour. */
    static constexpr int kBlueKnob = 2, kRedKnob = 3, kGreyKnob = 4;

    /** Looks of the EQ buttons (on, off) and of the power lamp. */
    static constexpr int kEqOn = 3, kEqOff = 0, kPower = 6;

    static const RecallTable& table();

    /** The unit's pot values in table order. */
    static std::array<uint8_t, kNumPots> pots (const CDrel& unit);

    /** One switch indicator: the channel's EQ button, or an LED of a fixed colour. */
    struct Indicator
    {
        const char* name;   // component name; empty for the EQ buttons
        bool eqButton;
        int colourState;    // the LED's colour; unused by the EQ buttons
    };

    /** The indicator of switch i, in CDrel::getSwitch order. */
    static const Indicator& indicator (int switchIndex);

    /** What the switch indicators show in one refresh. */
    struct SwitchDisplay
    {
        std::array<uint8_t, kNumSwitches> value {};
        std::array<bool, kNumSwitches> visible {};
        bool allEqual = true;
    };

    /** Outside a recall, or before the unit has sent a frame (live is null), every
        indicator shows the store. During a recall only the switches that differ
        are shown, each in the unit's state; on the first update that has the
        unit's data every switch is shown that way and counts as differing. */
    static SwitchDisplay switchDisplay (const CDrel& store, const CDrel* live, bool recalling, bool firstLiveUpdate);

    /** The copy question's text. */
    static const char* copyQuestion (bool ch1ToCh2);
};
