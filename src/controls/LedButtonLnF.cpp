/*
 * Draws a VorlButton as an LED. picturesFromArt loads one picture per Art::Led for a view, ledFor
 * turns the button's lit and colourState into an Art::Led, and drawDrawableButton stretches that
 * picture over the button.
 */
#include "LedButtonLnF.h"

#include "StretchedPicture.h"
#include "VorlButton.h"

LedButtonLnF::Pictures LedButtonLnF::picturesFromArt (Art::View view)
{
    Pictures p;
    // The loop casts each index to Art::Led, so the five Led values must run 0 to 4 in the
    // Pictures order.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = Art::drawable (Art::led ((Art::Led) i, view));
    return p;
}

LedButtonLnF::LedButtonLnF (Pictures p)
    : pictures (std::move (p))
{
}

LedButtonLnF::~LedButtonLnF() = default;

Art::Led LedButtonLnF::ledFor (int lit, int colourState) noexcept
{
    if (lit == 0)
        return Art::Led::Off;

    switch (colourState)
    {
        case 1:  return Art::Led::Red;
        case 2:  return Art::Led::Blue;
        case 3:  return Art::Led::Green;
        case 4:  return Art::Led::Yellow;
        // Any other colourState, such as 0 or 7, shows the dark LED even while lit.
        default: return Art::Led::Off;
    }
}

void LedButtonLnF::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool, bool)
{
    // Buttons that are not VorlButtons draw nothing.
    if (auto* button = dynamic_cast<VorlButton*> (&b))
        StretchedPicture::draw (g, pictures[(size_t) ledFor (button->lit, button->colourState)].get(),
                                button->getLocalBounds().toFloat());
}

VorlButtonLargeLedLnF::VorlButtonLargeLedLnF() : LedButtonLnF (picturesFromArt (Art::View::Large)) {}
VorlButtonSmallLedLnF::VorlButtonSmallLedLnF() : LedButtonLnF (picturesFromArt (Art::View::Regular)) {}
