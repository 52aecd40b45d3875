/*
 * Display-only knob: it starts at 0, and snapValue sends every user attempt back to the current
 * value.
 */
#include "VorlKnob.h"

VorlKnob::VorlKnob (const juce::String& name)
    : juce::Slider (name)
{
    setValue (0.0, juce::sendNotificationAsync);
}

VorlKnob::~VorlKnob() = default;

double VorlKnob::snapValue (double, DragMode)
{
    return getValue();
}
