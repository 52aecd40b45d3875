#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** A switch, status button or panel LED. Holds data only; its skin draws it
    from labelKind, colourState and lit. */
// The tooltip client comes with the framework's button.
class VorlButton : public juce::DrawableButton
{
public:
    VorlButton (juce::String name, int labelKind);
    ~VorlButton() override;

    std::uint8_t lit = 0;          // LED on (any nonzero value)
    int labelKind = 0;             // name overlay of the switch skins; 0: none
    int colourState = 0;           // button face, LED or lamp colour
    juce::String buttonText;       // kept for the owner; not drawn

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButton)
};
