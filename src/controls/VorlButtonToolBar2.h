#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VorlButtonWithImage2;

/** Draws a VorlButtonWithImage2: either a coloured processing block with its
    caption and picture, or a connecting line or arrow. */
class VorlButtonToolBar2 : public juce::LookAndFeel_V2
{
public:
    VorlButtonToolBar2();
    ~VorlButtonToolBar2() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The picture of the button drawn last (kept until the next draw). */
    juce::Image heldImage;

private:
    void drawBlock (juce::Graphics&, VorlButtonWithImage2&, bool highlighted, bool down);
    static void drawConnector (juce::Graphics&, const VorlButtonWithImage2&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonToolBar2)
};
