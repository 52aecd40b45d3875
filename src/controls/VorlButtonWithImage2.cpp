/*
 * Constructs a routing item by passing name and picture to VorlButtonWithImage; the block and
 * connector fields keep their defaults.
 */
#include "VorlButtonWithImage2.h"

VorlButtonWithImage2::VorlButtonWithImage2 (juce::String name, juce::Image img)
    : VorlButtonWithImage (std::move (name), std::move (img))
{
}

VorlButtonWithImage2::~VorlButtonWithImage2() = default;
