#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** A display-only continuous knob of raw pot bytes, for the Pelm, Drel and
    Tumo pages. Its page writes the fields directly and repaints. */
class VorlRotary : public juce::Slider
{
public:
    explicit VorlRotary (const juce::String& name);
    ~VorlRotary() override;

    /** Mouse drags and the wheel must not move the knob: answer the current value. */
    double snapValue (double attemptedValue, DragMode dragMode) override;

    std::uint8_t storedValue = 132;
    std::uint8_t liveValue = 132;
    std::uint8_t isCurrentPot = 0;   // nonzero: draw the haloed recall mark
    float sweepDegrees = 300.0f;     // angle the pot bytes 24..238 are spread over

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlRotary)
};
