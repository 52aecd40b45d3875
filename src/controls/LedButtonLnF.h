#pragma once

#include "Art.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Draws a VorlButton as a panel LED: dark while not lit, else the colour of
    its colourState. Nothing else is drawn. */
class LedButtonLnF : public juce::LookAndFeel_V2
{
public:
    using Pictures = std::array<std::unique_ptr<juce::Drawable>, 5>;   // in Art::Led order

    static Pictures picturesFromArt (Art::View view);

    explicit LedButtonLnF (Pictures pictures);
    ~LedButtonLnF() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static Art::Led ledFor (int lit, int colourState) noexcept;

private:
    Pictures pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedButtonLnF)
};

/** LED skin of the large view (20-pixel LEDs). */
class VorlButtonLargeLedLnF : public LedButtonLnF
{
public:
    VorlButtonLargeLedLnF();
};

/** LED skin of the regular view (14-pixel LEDs). */
class VorlButtonSmallLedLnF : public LedButtonLnF
{
public:
    VorlButtonSmallLedLnF();
};
