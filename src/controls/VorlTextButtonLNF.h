#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a VorlTextButton as a flat rectangle with a thin outline and its text;
    pressed, toggled and hover change fill and outline. */
class VorlTextButtonLNF : public juce::LookAndFeel_V2
{
public:
    VorlTextButtonLNF();
    ~VorlTextButtonLNF() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static juce::Colour fillFor (bool toggled, bool highlighted, bool down) noexcept;
    static juce::Colour outlineFor (bool toggled, bool highlighted, bool down) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlTextButtonLNF)
};
