#pragma once

#include "VorlButtonWithImage.h"

/** A rack tile of the home page: the unit's front picture and three text lines.
    Its toggle state marks the unit as excluded from recall. */
class VorlButtonWithRack : public VorlButtonWithImage
{
public:
    VorlButtonWithRack (juce::String name, juce::Image image);
    ~VorlButtonWithRack() override;

    void setModelText (const juce::String& text)  { modelText = text; }
    void setUnitName (const juce::String& text)   { unitName = text; }
    void setRoleText (const juce::String& text)   { roleText = text; }
    juce::String getModelText() const             { return modelText; }

    juce::String modelText;            // empty: the home page hides the tile
    juce::String unitName;
    juce::String roleText;             // "(Primary)", "(Secondary)" or empty
    std::uint8_t popupRequested = 0;   // last click asked for the rack menu

protected:
    /** Runs before the listeners hear of the click: records whether the click
        was a right click or made with the control key held. */
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonWithRack)
};
