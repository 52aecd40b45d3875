#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The firmware update's progress bar on its dark red window: a light fill on a
    dark track that reads at a glance, and the percentage in black over the fill
    and in white over the track, so every part of it stands out. */
class ProgressBarLnF : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 trackColour = 0xFF2A0606;
    static constexpr juce::uint32 fillColour = 0xFFFFD27A;

    ProgressBarLnF();

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;
};
