#pragma once

#include "RecallTable.h"

#include <CTumo.h>

#include <array>

/** What the Tumo page walks during a recall: its 39 pots (every pan, every
    level, then the monitor section), the looks of its 42 switch lamps and the
    four LEDs it compares, all free of widgets. */
struct TumoRecall
{
    static constexpr int kNumPots = 39;
    static constexpr int kNumLamps = 42;
    /** Lamps 0-39 show switches; 40 and 41 keep their looks. */
    static constexpr int kNumSwitchLamps = 40;
    static constexpr int kNumLeds = 13;
    static constexpr int kNumComparedLeds = 4;

    /** Lamp looks (the switch skins' colour states). */
    static constexpr int kLookOff = 0, kLookYellow = 3, kLookRed = 5, kLookFixed = 6;

    static const RecallTable& table();

    /** The unit's pot values in table order. */
    static std::array<uint8_t, kNumPots> pots (const CTumo& unit);

    /** Whether lamps 16-31 show solo (else cut) for this unit. */
    static bool soloMode (const CTumo& unit) noexcept   { return unit.SwCutSolo_On != 0; }

    /** The look of lamp i for unit u, with lamps 16-31 in the given cut/solo mode. */
    static int lampLook (const CTumo& u, int lamp, bool solo);

    /** The label art a lamp's skin draws over it; 0: none. */
    static int lampLabelKind (int lamp) noexcept;

    /** The LEDs in construction order: the nine that stay unlit, then the four
        the page compares. */
    struct Led
    {
        const char* name;
        int colourState;           // 1 red, 3 green, 4 yellow
        uint8_t CTumo::* shows;    // null: always unlit
    };
    static const std::array<Led, kNumLeds>& leds();
    static constexpr int kFirstComparedLed = kNumLeds - kNumComparedLeds;

    /** Whether LED i is lit for unit u. */
    static bool ledLit (const CTumo& u, int led);

    /** Live against stored switches during a recall: both looks of every switch
        lamp in the live unit's cut/solo mode, which compared LEDs differ, and
        whether all count as equal. The first pass of a recall shows the compared
        LEDs and counts the switches as changed, so the legend settles one tick later. */
    struct SwitchComparison
    {
        std::array<int, kNumSwitchLamps> liveLooks {}, storedLooks {};
        std::array<bool, kNumComparedLeds> ledShown {};
        bool equal = true;
    };
    static SwitchComparison compareSwitches (const CTumo& live, const CTumo& stored, bool firstPass);
};
