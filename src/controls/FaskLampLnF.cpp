/*
 * Holds three lamp pictures built from Art for one view size. It draws a VorlButton by choosing a
 * picture from the button's colourState and stretching it over the button's bounds.
 */
#include "FaskLampLnF.h"

#include "StretchedPicture.h"
#include "VorlButton.h"

FaskLampLnF::Pictures FaskLampLnF::picturesFromArt (Art::View view)
{
    Pictures p;
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = Art::drawable (Art::faskLamp ((Art::Lamp) i, view));
    return p;
}

FaskLampLnF::FaskLampLnF (Pictures p)
    : pictures (std::move (p))
{
}

FaskLampLnF::~FaskLampLnF() = default;

Art::Lamp FaskLampLnF::lampFor (int colourState) noexcept
{
    switch (colourState)
    {
        case 0:  return Art::Lamp::White;
        case 2:  return Art::Lamp::Yellow;
        // Every state other than 0 and 2, including 1 and negative values, shows red.
        default: return Art::Lamp::Red;
    }
}

void FaskLampLnF::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool, bool)
{
    // A button of any other type draws nothing.
    if (auto* button = dynamic_cast<VorlButton*> (&b))
        StretchedPicture::draw (g, pictures[(size_t) lampFor (button->colourState)].get(),
                                button->getLocalBounds().toFloat());
}

VorlButtonFaskLargeLnF::VorlButtonFaskLargeLnF() : FaskLampLnF (picturesFromArt (Art::View::Large)) {}
VorlButtonFaskSmallLnF::VorlButtonFaskSmallLnF() : FaskLampLnF (picturesFromArt (Art::View::Regular)) {}
