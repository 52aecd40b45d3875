#include "VorlSlider.h"

#include "SliderLnF.h"

VorlSlider::VorlSlider (const juce::String& name)
    : juce::Slider (name),
      faderSkin (std::make_unique<SliderLnF>())
{
    setLookAndFeel (faderSkin.get());
}

VorlSlider::~VorlSlider()
{
    // Detach before the skin goes, so the fader never points at a freed skin.
    setLookAndFeel (nullptr);
    faderSkin.reset();
}
