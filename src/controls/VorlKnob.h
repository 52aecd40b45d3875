#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** A display-only stepped or continuous knob: shows a stored and a live value
    (detent indices, or a raw pot byte) that its page writes directly. */
class VorlKnob : public juce::Slider
{
public:
    explicit VorlKnob (const juce::String& name);
    ~VorlKnob() override;

    /** Mouse drags and the wheel must not move the knob: answer the current value. */
    double snapValue (double attemptedValue, DragMode dragMode) override;

    std::uint8_t storedValue = 0;
    std::uint8_t liveValue = 0;
    std::uint8_t isCurrentPot = 0;   // nonzero: draw the haloed recall mark

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlKnob)
};
