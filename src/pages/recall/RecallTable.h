#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One pot of a unit page: its widget, its legend, how the big knob draws it
    and how close the live value must come to the stored one. */
struct PotSpec
{
    const char* knobName;     // component name of the pot widget
    const char* legend;       // text under the big knob while this pot is current
    int knobType;             // big knob sprite stack
    int minValue, maxValue;   // big knob value range
    int startAngle, endAngle; // big knob sweep, degrees
    int sliderMin, sliderMax; // the widget's slider range (the skins draw from the bytes)
    int tolerance;            // largest |live - stored| that still matches
};

/** The per-model description a page hands to the recall engine: its pots in
    the order they are walked, and how much live jitter the widgets ignore. */
class RecallTable
{
public:
    /** liveSlack: a widget or the big knob is rewritten only when the live value
        moves by more than this (0: on every change). */
    RecallTable (std::vector<PotSpec> pots, int liveSlack);

    int size() const noexcept                 { return static_cast<int> (m_Pots.size()); }
    int liveSlack() const noexcept            { return m_LiveSlack; }

    /** The pot's row, or nullptr outside the table. */
    const PotSpec* find (int index) const noexcept;

    bool matches (int index, uint8_t stored, uint8_t live) const noexcept;

    /** The text under the big knob: the pot's legend, "UNIT RESET" for -1,
        "????" for any other index outside the table. */
    juce::String legend (int index) const;

private:
    std::vector<PotSpec> m_Pots;
    int m_LiveSlack;
};
