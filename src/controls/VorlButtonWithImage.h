#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** A picture-and-caption button at the side of the pages and the home page.
    The blocks of the routing dialog and the rack tiles of the home page build on
    it, so setImage serves all three. */
// The tooltip client comes with the framework's button.
class VorlButtonWithImage : public juce::DrawableButton
{
public:
    VorlButtonWithImage (juce::String name, juce::Image image);
    ~VorlButtonWithImage() override;

    /** Replaces the picture; a null image clears it. Does not repaint. */
    void setImage (juce::Image newImage);

    int state = 0;                  // 0 normal, 3 marked red, other: black
    juce::Image image;
    float fontHeight = 20.0f;
    std::uint8_t imageBeside = 0;   // nonzero: picture left of the caption instead of above it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonWithImage)
};
