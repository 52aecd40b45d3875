#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Draws a VorlSlider: the fader cap at its live value and a thin position
    marker at its stored value. The slot and scale belong to the panel picture
    behind the fader. */
class SliderLnF : public juce::LookAndFeel_V4
{
public:
    /** The five fader pictures; any may be null and is then left out. */
    struct Pictures
    {
        std::unique_ptr<juce::Drawable> largeCap, largeRedCap, smallCap, smallRedCap, marker;

        static Pictures fromArt();
    };

    SliderLnF();
    explicit SliderLnF (Pictures pictures);
    ~SliderLnF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    Pictures pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLnF)
};
