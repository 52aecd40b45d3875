#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a VorlButtonWithImage: a background by state and hover, then the
    caption and the button's picture (picture above the caption, or left of it
    when the button's imageBeside flag is set). */
class VorlButtonToolBar : public juce::LookAndFeel_V2
{
public:
    VorlButtonToolBar();
    ~VorlButtonToolBar() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Where the caption and the picture go on a button of the given size. */
    static juce::Rectangle<float> captionArea (float w, float h, bool imageBeside);
    static juce::Rectangle<float> pictureArea (float w, float h, bool imageBeside);

    /** The picture of the button drawn last (kept until the next draw). */
    juce::Image heldImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonToolBar)
};
