/*
 * Implements the rack tile's click hook. On every click it overwrites popupRequested with 1 or 0,
 * depending on whether ButtonRules counts the raw modifier flags as a menu request.
 */
#include "VorlButtonWithRack.h"

#include "ButtonRules.h"

VorlButtonWithRack::VorlButtonWithRack (juce::String name, juce::Image img)
    : VorlButtonWithImage (std::move (name), std::move (img))
{
}

VorlButtonWithRack::~VorlButtonWithRack() = default;

void VorlButtonWithRack::clicked (const juce::ModifierKeys& modifiers)
{
    popupRequested = ButtonRules::requestsPopup (modifiers.getRawFlags()) ? 1 : 0;
}
