/*
 * Two overloads, one per picture type, that skip a null drawable or an invalid image and otherwise
 * draw it with stretchToFit at full opacity.
 */
#include "StretchedPicture.h"

namespace StretchedPicture
{
void draw (juce::Graphics& g, const juce::Drawable* d, juce::Rectangle<float> area)
{
    if (d != nullptr)
        d->drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (image.isValid())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
}
