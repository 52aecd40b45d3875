#pragma once

#include "VorlButtonWithImage.h"

/** A processing block of the routing dialog, or one of the lines and arrows
    that connect the blocks. */
class VorlButtonWithImage2 : public VorlButtonWithImage
{
public:
    VorlButtonWithImage2 (juce::String name, juce::Image image);
    ~VorlButtonWithImage2() override;

    juce::Colour fill { 0xFF0F00F0 };   // block colour in state 0
    std::uint8_t isLine = 0;            // a connector instead of a block
    std::uint8_t isVertical = 0;        // connector runs bottom to top
    std::uint8_t isArrow = 1;           // connector ends in an arrow head
    std::uint8_t keepColour = 0;        // no hover or press colour change

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonWithImage2)
};
