#include "VorlRotary.h"

VorlRotary::VorlRotary (const juce::String& name)
    : juce::Slider (name)
{
    // The slider's default range (0..10) would clamp the starting value; give it
    // the whole byte range so 132 sticks until the page sets its own range.
    setRange (0.0, 255.0, 1.0);
    setValue (132.0, juce::sendNotificationAsync);
}

VorlRotary::~VorlRotary() = default;

double VorlRotary::snapValue (double, DragMode)
{
    return getValue();
}
