#pragma once

#include <cstdint>

/** Small rules of the button skins, kept free of drawing so they can be
    checked on their own. */
namespace ButtonRules
{
    /** Corner size of a rounded text button: the smaller of the two tenths of
        width and height, each rounded to the nearest integer with halves to even. */
    float cornerSize (float width, float height);

    /** A block colour under the mouse: red, green and blue at two thirds
        (truncated), alpha unchanged. Colours are 0xAARRGGBB. */
    std::uint32_t darkened (std::uint32_t argb);

    /** Modifier flags (as juce::ModifierKeys raw flags) that ask a rack tile for
        its pop-up menu: the control key (0x02) or the right mouse button (0x20). */
    constexpr int popupModifierMask = 0x22;

    bool requestsPopup (int rawModifierFlags);
}
