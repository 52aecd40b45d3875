#pragma once

#include "RecallTable.h"

#include <CPelm.h>

#include <array>

/** What the Pelm page walks during a recall: its 22 continuous pots (each
    matching within one step), its 44 lamps and 10 status buttons, and which of
    them the switch comparison leaves on screen. */
struct PelmRecall
{
    static constexpr int kNumPots = CPelm::kNumPots;
    static constexpr int kNumLamps = 44;
    static constexpr int kNumStatusButtons = 10;

    /** Knob looks, each with its own skins and big-knob sprite stack. */
    enum class Kind { blue, grey, red };

    /** LED colours (the lamp's colourState) and status-button faces. */
    static constexpr int kRed = 1, kBlue = 2, kGreen = 3, kYellow = 4;
    static constexpr int kButtonOn = 3, kButtonOff = 0, kPower = 6;

    /** The big knob's sprite stack while no pot is current. */
    static constexpr int kIdleKnobType = 4;

    static const RecallTable& table();

    static Kind kindOf (int pot);
    static int knobTypeOf (Kind kind);

    /** The unit's pot values in table order. */
    static std::array<uint8_t, kNumPots> pots (const CPelm& unit);

    struct LampInfo
    {
        const char* name;
        int colour;
        uint8_t CPelm::* shows;   // null: a meter or clock lamp that is never lit
        bool inverted;            // lit while the switch is off
    };

    /** The 44 lamps in the page's list order. */
    static const std::array<LampInfo, kNumLamps>& lamps();

    /** The switch each status button shows; null for the two that show nothing. */
    static uint8_t CPelm::* statusButtonSwitch (int button);

    struct LampView   { bool visible = true; bool lit = false; };
    struct ButtonView { bool visible = true; int colourState = kButtonOff; };

    struct SwitchDisplay
    {
        std::array<LampView, kNumLamps> lamps {};
        std::array<ButtonView, kNumStatusButtons> buttons {};
        bool allMatch = true;
    };

    /** Outside a recall (or before the unit has reported) every lamp and button
        shows the store; during one only the switches the unit still has to be
        brought to are shown, each with what the unit reports. */
    static SwitchDisplay compareSwitches (const CPelm& store, const CPelm* live, bool recalling);
};
