#pragma once

#include "Art.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Draws a VorlButton as a Fask lamp: white, yellow or red by colourState.
    lit is not read. */
class FaskLampLnF : public juce::LookAndFeel_V2
{
public:
    using Pictures = std::array<std::unique_ptr<juce::Drawable>, 3>;   // in Art::Lamp order

    static Pictures picturesFromArt (Art::View view);

    explicit FaskLampLnF (Pictures pictures);
    ~FaskLampLnF() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static Art::Lamp lampFor (int colourState) noexcept;

private:
    Pictures pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaskLampLnF)
};

/** Lamp skin of the large view (72-pixel lamps). */
class VorlButtonFaskLargeLnF : public FaskLampLnF
{
public:
    VorlButtonFaskLargeLnF();
};

/** Lamp skin of the regular view (48-pixel lamps). */
class VorlButtonFaskSmallLnF : public FaskLampLnF
{
public:
    VorlButtonFaskSmallLnF();
};
