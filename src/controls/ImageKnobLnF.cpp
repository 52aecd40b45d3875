/*
 * Describes each kind of knob skin (layering, angle rule, legend), picks its art blocks for a
 * size, decodes them into images and draws a slider as a stack of those images. A KnobFamily
 * factory feeds KnobBlocks::fromArt, and its decode() yields the KnobLayers the constructor keeps.
 * drawRotarySlider reads the widget's stored and live bytes, turns each into an angle through the
 * family's KnobAngle, and paints the layers bottom to top. Each later layer covers the earlier
 * ones, so the drawing order decides what is visible.
 */
#include "ImageKnobLnF.h"

#include "VorlKnob.h"
#include "VorlRotary.h"

//==============================================================================
static KnobFamily steppedPointer (const DetentTable& table, Art::KovoLegend legend)
{
    // Shared by the six detented pointer families. widget stays Knob, and capColour is never read
    // because the layering is Pointer.
    KnobFamily f;
    f.layering = KnobLayering::Pointer;
    f.angle = KnobAngle::detents (table);
    f.legend = legend;
    return f;
}

KnobFamily KnobFamily::potMeter()
{
    KnobFamily f;
    f.layering = KnobLayering::Cap;
    // A cap knob that snaps to three detents instead of turning smoothly.
    f.angle = KnobAngle::detents (DetentTable::potMeter());
    f.legend = Art::KovoLegend::PotMeter;
    return f;
}

KnobFamily KnobFamily::fastAttack()
{
    KnobFamily f;
    f.layering = KnobLayering::Cap;
    // Uses the fixed fast-attack formula instead of a detent table.
    f.angle = KnobAngle::fastAttack();
    f.legend = Art::KovoLegend::FastAttack;
    return f;
}

KnobFamily KnobFamily::compressRecovery()  { return steppedPointer (DetentTable::compressRecovery(), Art::KovoLegend::CompRecovery); }
KnobFamily KnobFamily::gainMakeup()        { return steppedPointer (DetentTable::gainMakeup(), Art::KovoLegend::GainMakeUp); }
KnobFamily KnobFamily::compressThreshold() { return steppedPointer (DetentTable::compressThreshold(), Art::KovoLegend::CompThreshold); }
KnobFamily KnobFamily::compressRatio()     { return steppedPointer (DetentTable::compressRatio(), Art::KovoLegend::CompRatio); }
KnobFamily KnobFamily::limitLevel()        { return steppedPointer (DetentTable::limitLevel(), Art::KovoLegend::LimitLevel); }
KnobFamily KnobFamily::limitRecovery()     { return steppedPointer (DetentTable::limitRecovery(), Art::KovoLegend::LimitRecovery); }

KnobFamily KnobFamily::continuous (Art::CapLayer capColour)
{
    KnobFamily f;
    f.layering = KnobLayering::Cap;
    // This is the only family that reads a VorlRotary, and so the only one whose sweep comes from
    // the widget. It has no legend, so its big sizes get no legend block.
    f.widget = KnobWidget::Rotary;
    f.angle = KnobAngle::continuous();
    f.capColour = capColour;
    return f;
}

//==============================================================================
KnobBlocks KnobBlocks::fromArt (const KnobFamily& family, Art::KnobSize size)
{
    const bool big = ImageKnobLnF::isBig (size);
    KnobBlocks b;

    // Only a big size with a legend gets one; otherwise the legend block stays empty.
    if (big && family.legend.has_value())
        b.legend = Art::kovoLegend (*family.legend, size);

    if (family.layering == KnobLayering::Cap)
    {
        b.cap = Art::capKnob (size, family.capColour);
        // The shadow is drawn fixed above the rotating cap.
        b.shadow = Art::capKnob (size, Art::CapLayer::Shadow);
    }
    else
    {
        b.skirt = Art::pointerKnob (size, Art::PointerLayer::Skirt);
        b.pointerShadow = Art::pointerKnob (size, Art::PointerLayer::PointerShadow);
        b.body = Art::pointerKnob (size, Art::PointerLayer::Body);
        b.pointer = Art::pointerKnob (size, Art::PointerLayer::Pointer);
    }

    // Every recall mark sits on its knob's rim; the big knobs have no halo.
    if (family.layering == KnobLayering::Cap)
    {
        b.recallMark = Art::capKnob (size, Art::CapLayer::RecallMark);
        // Small cap knobs get a halo as well; big cap knobs keep only the cap art's recall mark.
        if (! big)
            b.haloMark = Art::capKnob (size, Art::CapLayer::HaloMark);
    }
    else if (big)
    {
        // Big pointer knobs take their recall mark from separate art rather than from the pointer
        // art.
        b.recallMark = Art::bigRecallMark (size);
    }
    else
    {
        b.recallMark = Art::pointerKnob (size, Art::PointerLayer::RecallMark);
        b.haloMark = Art::pointerKnob (size, Art::PointerLayer::HaloMark);
    }

    return b;
}

KnobLayers KnobBlocks::decode() const
{
    KnobLayers l;
    l.legend = Art::image (legend);
    l.cap = Art::image (cap);
    l.shadow = Art::image (shadow);
    l.skirt = Art::image (skirt);
    l.pointerShadow = Art::image (pointerShadow);
    l.body = Art::image (body);
    l.pointer = Art::image (pointer);
    l.recallMark = Art::image (recallMark);
    l.haloMark = Art::image (haloMark);
    return l;
}

//==============================================================================
ImageKnobLnF::ImageKnobLnF (const KnobFamily& f, Art::KnobSize s)
    : ImageKnobLnF (f, s, KnobBlocks::fromArt (f, s).decode())
{
}

ImageKnobLnF::ImageKnobLnF (const KnobFamily& f, Art::KnobSize s, KnobLayers l)
    : family (f), size (s), layers (std::move (l))
{
}

ImageKnobLnF::~ImageKnobLnF() = default;

bool ImageKnobLnF::isBig (Art::KnobSize s) noexcept
{
    return s == Art::KnobSize::SH || s == Art::KnobSize::LH;
}

float ImageKnobLnF::shadowPivotOffset (Art::KnobSize s) noexcept
{
    // Pixels added to both pivot coordinates. For example, a 100-pixel L image pivots at (60, 60).
    // Any size outside these four cases gets 0.
    switch (s)
    {
        case Art::KnobSize::S:  return 7.0f;
        case Art::KnobSize::L:  return 10.0f;
        case Art::KnobSize::SH: return 35.0f;
        case Art::KnobSize::LH: return 50.0f;
    }

    return 0.0f;
}

std::optional<ImageKnobLnF::Bytes> ImageKnobLnF::readWidget (juce::Slider& slider) const
{
    // A skin on a widget of another class has nothing it can read: draw nothing.
    if (family.widget == KnobWidget::Knob)
    {
        if (auto* k = dynamic_cast<VorlKnob*> (&slider))
            return Bytes { k->storedValue, k->liveValue, k->isCurrentPot, 300.0f };
    }
    else if (auto* r = dynamic_cast<VorlRotary*> (&slider))
    {
        return Bytes { r->storedValue, r->liveValue, r->isCurrentPot, r->sweepDegrees };
    }

    return std::nullopt;
}

const juce::Image& ImageKnobLnF::markFor (const Bytes& b) const
{
    // A small knob that is the current pot shows its halo in place of the recall mark; big knobs
    // always show the recall mark.
    if (! isBig (size) && b.current != 0)
        return layers.haloMark;

    return layers.recallMark;
}

void ImageKnobLnF::drawScaled (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    if (! image.isValid())
        return;

    // The source is a square the image's height on a side, taken from its top-left corner. A wider
    // image therefore has only its left square drawn.
    const int side = image.getHeight();
    g.drawImage (image, x, y, w, h, 0, 0, side, side);
}

void ImageKnobLnF::drawRotated (juce::Graphics& g, const juce::Image& image, float degrees, float pivotOffset)
{
    // The rotation is about (px, py) in image coordinates, and the image is placed at the graphics
    // origin with no scaling.
    if (! image.isValid() || g.getClipBounds().isEmpty())
        return;

    const float px = (float) image.getWidth() * 0.5f + pivotOffset;
    const float py = (float) image.getHeight() * 0.5f + pivotOffset;
    g.drawImageTransformed (image, juce::AffineTransform::rotation (KnobAngles::toRadians (degrees), px, py));
}

void ImageKnobLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                     float, float, float, juce::Slider& slider)
{
    // The slider's own position and rotary angles are ignored; both angles come from the widget's
    // bytes through the family's rule.
    const auto bytes = readWidget (slider);
    if (! bytes.has_value())
        return;

    const float liveDegrees = family.angle.degrees (bytes->live, bytes->sweep);
    const float storedDegrees = family.angle.degrees (bytes->stored, bytes->sweep);

    // The legend goes first, as the bottom layer in both layerings.
    drawScaled (g, layers.legend, x, y, width, height);

    if (family.layering == KnobLayering::Cap)
    {
        drawRotated (g, layers.cap, liveDegrees, 0.0f);
        drawScaled (g, layers.shadow, x, y, width, height);
    }
    else
    {
        // Pointer order: fixed skirt, the rotating shadow on its offset pivot, the fixed body over
        // that shadow, then the rotating pointer on top.
        drawScaled (g, layers.skirt, x, y, width, height);
        drawRotated (g, layers.pointerShadow, liveDegrees, shadowPivotOffset (size));
        drawScaled (g, layers.body, x, y, width, height);
        drawRotated (g, layers.pointer, liveDegrees, 0.0f);
    }

    // The mark is drawn last, above every other layer, at the stored value's angle instead of the
    // live one.
    drawRotated (g, markFor (*bytes), storedDegrees, 0.0f);
}
