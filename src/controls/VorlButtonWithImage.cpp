/*
 * Holds the picture and caption settings that the toolbar skins read. The image is taken by value
 * and moved in, and setImage simply replaces it without repainting.
 */
#include "VorlButtonWithImage.h"

VorlButtonWithImage::VorlButtonWithImage (juce::String name, juce::Image img)
    : juce::DrawableButton (name, juce::DrawableButton::ImageStretched),
      image (std::move (img))
{
}

VorlButtonWithImage::~VorlButtonWithImage() = default;

void VorlButtonWithImage::setImage (juce::Image newImage)
{
    image = std::move (newImage);
}
