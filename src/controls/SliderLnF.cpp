/*
 * Draws a VorlSlider from five pictures. drawLinearSlider picks a cap by the fader's height and
 * red flag and asks FaderLayout::compute where the marker and cap go. It then draws the marker
 * stretched into its strip and the cap at its natural size over it.
 */
#include "SliderLnF.h"

#include "Art.h"
#include "FaderLayout.h"
#include "VorlSlider.h"

SliderLnF::Pictures SliderLnF::Pictures::fromArt()
{
    Pictures p;
    p.largeCap    = Art::drawable (Art::faderPart (Art::FaderPart::LargeGreyCap));
    p.largeRedCap = Art::drawable (Art::faderPart (Art::FaderPart::LargeRedCap));
    p.smallCap    = Art::drawable (Art::faderPart (Art::FaderPart::SmallGreyCap));
    p.smallRedCap = Art::drawable (Art::faderPart (Art::FaderPart::SmallRedCap));
    p.marker      = Art::drawable (Art::faderPart (Art::FaderPart::Marker));
    return p;
}

SliderLnF::SliderLnF()
    : SliderLnF (Pictures::fromArt())
{
}

SliderLnF::SliderLnF (Pictures p)
    : pictures (std::move (p))
{
}

SliderLnF::~SliderLnF() = default;

// Takes the picture's own height rounded to whole pixels, or the nominal height when the picture
// is missing, so the layout still comes out without art.
static int pictureHeight (const juce::Drawable* d, int nominal)
{
    return d != nullptr ? juce::roundToInt (d->getDrawableBounds().getHeight()) : nominal;
}

void SliderLnF::drawLinearSlider (juce::Graphics& g, int, int, int width, int height,
                                  float, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Other sliders draw nothing with this look.
    auto* fader = dynamic_cast<VorlSlider*> (&slider);
    if (fader == nullptr)
        return;

    // Large or small art is chosen from the height alone.
    const bool large = FaderLayout::isLarge (height);
    const bool red = fader->useRedCap != 0;
    auto* cap = large ? (red ? pictures.largeRedCap.get() : pictures.largeCap.get())
                      : (red ? pictures.smallRedCap.get() : pictures.smallCap.get());

    // The x, y and slider-position arguments go unused, because positions come from the fader's
    // stored and live values.
    const auto layout = FaderLayout::compute (width, height, fader->storedValue, fader->liveValue,
                                              pictureHeight (cap, large ? FaderLayout::largeCapHeight
                                                                        : FaderLayout::smallCapHeight),
                                              pictureHeight (pictures.marker.get(), FaderLayout::markerHeight));

    if (pictures.marker != nullptr)
        pictures.marker->drawWithin (g, juce::Rectangle<int> (layout.markerX, layout.markerY,
                                                              layout.markerWidth, layout.markerThickness).toFloat(),
                                     juce::RectanglePlacement::stretchToFit, 1.0f);

    // The cap is drawn last, so it covers the marker where they overlap. It is only translated,
    // never scaled.
    if (cap != nullptr)
        cap->draw (g, 1.0f, juce::AffineTransform::translation ((float) layout.capX, (float) layout.capY));
}
