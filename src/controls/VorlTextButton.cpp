/*
 * Constructs a flat text button; like any framework button, its text starts out as its name.
 */
#include "VorlTextButton.h"

VorlTextButton::VorlTextButton (juce::String name)
    : juce::DrawableButton (name, juce::DrawableButton::ImageStretched)
{
}

VorlTextButton::~VorlTextButton() = default;
