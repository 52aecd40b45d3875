#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws framework text buttons as rounded, outlined plates in the button's own
    colour with bold centred text. Hover thickens the outline; pressing is not shown. */
class buttonLookAndFeelSimple : public juce::LookAndFeel_V3
{
public:
    buttonLookAndFeelSimple();
    ~buttonLookAndFeelSimple() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (buttonLookAndFeelSimple)
};
