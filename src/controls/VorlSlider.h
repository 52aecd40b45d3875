#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class SliderLnF;

/** A display-only fader of the Fask page: a cap at the live position and a
    marker at the stored one, drawn by the skin the fader owns. */
class VorlSlider : public juce::Slider
{
public:
    explicit VorlSlider (const juce::String& name);
    ~VorlSlider() override;

    std::unique_ptr<SliderLnF> faderSkin;     // owned by this fader alone
    int storedValue = 0;
    int liveValue = 0;
    std::uint8_t useRedCap = 0;     // nonzero: the red-line cap

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlSlider)
};
