/*
 * Constructs the data-only switch button; its name is both the framework button's name and the
 * stored buttonText.
 */
#include "VorlButton.h"

VorlButton::VorlButton (juce::String name, int kind)
    : juce::DrawableButton (name, juce::DrawableButton::ImageStretched),
      labelKind (kind),
      buttonText (name)
{
}

VorlButton::~VorlButton() = default;
