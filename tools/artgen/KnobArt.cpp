/*
 * Paints the knob images: knurled caps with their lighting, pointer knobs in skirt, body and
 * pointer layers, recall and halo marks, and the printed scale legends. Each image is square and
 * centred on its middle. Private helpers supply the radial gradients, cast shadows and even line
 * widths that the public draw functions share; the atlas also calls those draw functions with its
 * own centres and radii. The layer functions size everything as proportions of the side, with a
 * big and a small geometry for caps and pointer knobs. The legend turns a fixed table of detent
 * angles and labels into an arc, ticks and placed text.
 */
#include "KnobArt.h"
#include "Paint.h"

#include <cmath>
#include <vector>

using namespace juce;

namespace KnobArt
{
namespace
{
    /** Widths of lines through the centre: whole even pixels keep thin lines crisp,
        because the centre of an even-sided image lies on a pixel boundary. */
    float evenWidth (float w)
    {
        // Example: w = 7.74 (radius 86 * 0.09) gives 2 * round(3.87) = 8; any w under 3 gives 2.
        return jmax (2.0f, 2.0f * (float) roundToInt (w * 0.5f));
    }

    /** Radial gradient helper: colour stops given as (proportion of radius, colour). */
    ColourGradient radial (Point<float> centre, float radius,
                           std::initializer_list<std::pair<double, Colour>> stops)
    {
        // The first and last stops become the gradient's ends, at the centre and one radius out;
        // their proportions are not read, so callers put 0 and 1 there.
        auto first = *stops.begin();
        auto last = *(stops.end() - 1);
        ColourGradient grad (first.second, centre, last.second, centre.translated (radius, 0.0f), true);
        // Only stops strictly between 0 and 1 are added, so the two ends are not added twice.
        for (auto& s : stops)
            if (s.first > 0.0 && s.first < 1.0)
                grad.addColour (s.first, s.second);
        return grad;
    }

    /** Soft cast shadow around a disc, heaviest toward the lower right; the disc itself
        stays clear because the shadow lies over it in the layer stack. */
    void castShadow (Graphics& g, Point<float> c, float r, float reach, float opacity)
    {
        // The gradient centre moves 45% of reach right and 60% down.
        auto offset = Point<float> (reach * 0.45f, reach * 0.6f);
        // Solid out to 92% of the disc radius, then fading to clear at r + reach; for r 74 and
        // reach 16.28 the solid part ends at 68.08 / 90.28 = 0.75 of the gradient radius.
        g.setGradientFill (radial (c + offset, r + reach,
                                   { { 0.0, Colours::black.withAlpha (opacity) },
                                     { (double) (r * 0.92f / (r + reach)), Colours::black.withAlpha (opacity) },
                                     { 1.0, Colours::transparentBlack } }));
        // The ring starts half a pixel inside the disc edge, so no gap shows, and reaches out to
        // twice reach.
        g.fillPath (Paint::ring (c, r - 0.5f, r + reach * 2.0f));
    }
}

// GreyCap and every other value get the grey.
Colour capColour (Art::CapLayer cap)
{
    switch (cap)
    {
        case Art::CapLayer::BlueCap: return Colour (44, 96, 178);
        case Art::CapLayer::RedCap:  return Colour (196, 44, 40);
        default:                     return Colour (150, 152, 158);
    }
}

void knurledCap (Graphics& g, Point<float> c, float r, Colour colour, bool indexLine)
{
    // Knurled rim: light ridges on a darker ring.
    g.setColour (colour.darker (0.7f));
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    // About one ridge per 0.83 pixels of radius, held to 24..100: r 66 gives 79, and r 86 gives
    // 103, held to 100.
    auto ridges = jlimit (24, 100, (int) (r * 1.2f));
    auto step = 360.0f / (float) ridges;
    for (int i = 0; i < ridges; ++i)
    {
        auto a = step * (float) i;
        Path ridge;
        // Each ridge is a quad from 76% to 98.5% of the radius. It is wider at the outside (0.3 of
        // a step each side) than the inside (0.22), so ridges taper toward the centre.
        ridge.startNewSubPath (Paint::polar (c, r * 0.76f, a - step * 0.22f));
        ridge.lineTo (Paint::polar (c, r * 0.985f, a - step * 0.3f));
        ridge.lineTo (Paint::polar (c, r * 0.985f, a + step * 0.3f));
        ridge.lineTo (Paint::polar (c, r * 0.76f, a + step * 0.22f));
        ridge.closeSubPath();
        g.setColour (colour.brighter (0.12f));
        g.fillPath (ridge);
    }

    // Spun-metal top face.
    auto rf = r * 0.76f;
    g.setColour (colour.darker (0.9f));
    // A dark disc one pixel larger than the top face shows as a thin edge round it.
    g.fillEllipse (c.x - rf - 1.0f, c.y - rf - 1.0f, rf * 2.0f + 2.0f, rf * 2.0f + 2.0f);
    g.setGradientFill (radial (c, rf, { { 0.0, colour.brighter (0.45f) }, { 0.7, colour.brighter (0.15f) },
                                        { 1.0, colour.darker (0.1f) } }));
    g.fillEllipse (c.x - rf, c.y - rf, rf * 2.0f, rf * 2.0f);

    // One ring per 2.2 pixels of face radius, alternately white and black: r 86 gives rf 65.4, 29
    // divisions and 28 rings drawn.
    auto rings = (int) (rf / 2.2f);
    for (int i = 1; i < rings; ++i)
    {
        auto rr = rf * (float) i / (float) rings;
        g.setColour ((i % 2 == 0 ? Colours::white : Colours::black).withAlpha (0.045f));
        g.drawEllipse (c.x - rr, c.y - rr, rr * 2.0f, rr * 2.0f, 1.0f);
    }

    if (indexLine)
    {
        auto w = evenWidth (r * 0.09f);
        g.setColour (Colours::black.withAlpha (0.35f));
        // The dark bar under the white line is wider by max(1, 3% of r) and a little longer at
        // both ends.
        g.fillPath (Paint::radialBar (c, r * 0.36f, r * 0.99f, w + jmax (1.0f, r * 0.03f), 0.0f, w * 0.5f));
        g.setColour (Colour (250, 250, 248));
        g.fillPath (Paint::radialBar (c, r * 0.38f, r * 0.97f, w, 0.0f, w * 0.5f));
    }
}

// The shadow is drawn before the clip because it lies outside the disc. The clip then keeps sheen,
// shade and rim highlight on the disc, and the saved state restores it when the function returns.
void capLighting (Graphics& g, Point<float> c, float r, float shadowReach)
{
    castShadow (g, c, r, shadowReach, 0.5f);

    Graphics::ScopedSaveState save (g);
    Path disc;
    disc.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    g.reduceClipRegion (disc);

    // Light from the upper left: a sheen there, shade on the lower right rim.
    g.setGradientFill (radial (c.translated (-r * 0.38f, -r * 0.45f), r * 1.0f,
                               { { 0.0, Colours::white.withAlpha (0.34f) }, { 1.0, Colours::white.withAlpha (0.0f) } }));
    // The sheen's gradient is centred 38% of the radius left and 45% up and fades out over one
    // radius.
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    ColourGradient shade (Colours::black.withAlpha (0.0f), c.x - r * 0.1f, c.y - r * 0.1f,
                          Colours::black.withAlpha (0.45f), c.x + r * 0.75f, c.y + r * 0.75f, false);
    g.setGradientFill (shade);
    // The shade ring, from 0.8r to just past the rim, is clear at the upper left and darkens
    // toward the lower right.
    g.fillPath (Paint::ring (c, r * 0.8f, r + 1.0f));

    g.setColour (Colours::white.withAlpha (0.45f));
    Path rim;
    // JUCE arc angles run clockwise from 12 o'clock, so -80..-10 degrees is the upper-left
    // quarter, facing the light.
    rim.addCentredArc (c.x, c.y, r - 0.8f, r - 0.8f, 0.0f, degreesToRadians (-80.0f), degreesToRadians (-10.0f), true);
    g.strokePath (rim, PathStrokeType (jmax (1.0f, r * 0.03f), PathStrokeType::curved, PathStrokeType::rounded));
}

void recallTick (Graphics& g, Point<float> c, float r0, float r1, float w)
{
    // The purple bar is 0.6 pixel longer at each end and 1.2 wider than the pink one drawn over
    // it, so it shows as an outline.
    g.setColour (Colour (150, 70, 160));
    g.fillPath (Paint::radialBar (c, r0 - 0.6f, r1 + 0.6f, w + 1.2f, 0.0f, w * 0.3f));
    g.setColour (recallPink);
    g.fillPath (Paint::radialBar (c, r0, r1, w, 0.0f, w * 0.25f));
}

void skirt (Graphics& g, Point<float> c, float r)
{
    // A lighter shadow than the body's: reach 8% of the radius at 25% opacity.
    castShadow (g, c, r, r * 0.08f, 0.25f);
    // The skirt is translucent, 66% to 75% alpha, so whatever is under it shows through.
    g.setGradientFill (radial (c, r, { { 0.0, Colour (228, 229, 232).withAlpha (0.7f) },
                                       { 0.85, Colour (206, 208, 212).withAlpha (0.66f) },
                                       { 1.0, Colour (150, 152, 158).withAlpha (0.75f) } }));
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    for (float f : { 0.72f, 0.8f, 0.88f, 0.95f })
    {
        // Four faint grooves, at 72%, 80%, 88% and 95% of the radius.
        g.setColour (Colours::black.withAlpha (0.09f));
        g.drawEllipse (c.x - r * f, c.y - r * f, r * f * 2.0f, r * f * 2.0f, jmax (0.8f, r * 0.01f));
    }
    g.setColour (Colour (110, 112, 118).withAlpha (0.8f));
    g.drawEllipse (c.x - r + 0.5f, c.y - r + 0.5f, r * 2.0f - 1.0f, r * 2.0f - 1.0f, jmax (0.8f, r * 0.015f));
}

void pointerBody (Graphics& g, Point<float> c, float r)
{
    // The heaviest of the knob shadows: reach 22% of the radius at 55% opacity.
    castShadow (g, c, r, r * 0.22f, 0.55f);

    // The rim runs from light at the upper left to dark at the lower right, over 70% of the radius
    // each way.
    ColourGradient rim (Colour (132, 135, 142), c.x - r * 0.7f, c.y - r * 0.7f,
                        Colour (22, 23, 26), c.x + r * 0.7f, c.y + r * 0.7f, false);
    g.setGradientFill (rim);
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    auto rf = r * 0.86f;
    g.setGradientFill (radial (c.translated (-rf * 0.3f, -rf * 0.35f), rf * 1.4f,
                               { { 0.0, Colour (92, 95, 102) }, { 1.0, Colour (42, 44, 48) } }));
    g.fillEllipse (c.x - rf, c.y - rf, rf * 2.0f, rf * 2.0f);

    // One ring per 2.5 pixels of face radius, alternately white and black at 4% alpha.
    auto rings = (int) (rf / 2.5f);
    for (int i = 1; i < rings; ++i)
    {
        auto rr = rf * (float) i / (float) rings;
        g.setColour ((i % 2 == 0 ? Colours::white : Colours::black).withAlpha (0.04f));
        g.drawEllipse (c.x - rr, c.y - rr, rr * 2.0f, rr * 2.0f, 1.0f);
    }
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, jmax (0.8f, r * 0.02f));
}

void pointerEnds (Graphics& g, Point<float> c, float r0, float r1, float w, bool shadowOnly)
{
    auto corner = w * 0.35f;
    // The shadow form fills both ends with the caller's current colour, with no gradient, outline
    // or stripe.
    if (shadowOnly)
    {
        g.fillPath (Paint::radialBar (c, r0, r1, w, 0.0f, corner));
        // The second end points the opposite way (180 degrees) and is 10% shorter.
        g.fillPath (Paint::radialBar (c, r0, r1 * 0.9f, w, 180.0f, corner));
        return;
    }

    auto top = Paint::radialBar (c, r0, r1, w, 0.0f, corner);
    auto bottom = Paint::radialBar (c, r0, r1 * 0.9f, w, 180.0f, corner);

    // The gradient runs across x from c.x - w/2 to c.x + w/2, lighter on the left.
    ColourGradient across (Colour (236, 237, 240), c.x - w * 0.5f, 0.0f, Colour (138, 140, 146), c.x + w * 0.5f, 0.0f, false);
    across.addColour (0.35, Colour (214, 216, 220));
    g.setGradientFill (across);
    g.fillPath (top);
    g.setColour (Colour (118, 120, 126));
    g.fillPath (bottom);

    g.setColour (Colours::black.withAlpha (0.55f));
    g.strokePath (top, PathStrokeType (jmax (0.6f, w * 0.06f)));
    g.strokePath (bottom, PathStrokeType (jmax (0.6f, w * 0.06f)));

    // The white index stripe marks which end is the pointer.
    g.setColour (Colours::white);
    // The stripe starts 30% of the way out from r0, stops 0.3w short of r1 and is at least 1 pixel
    // wide.
    g.fillPath (Paint::radialBar (c, r0 + (r1 - r0) * 0.3f, r1 - w * 0.3f, jmax (1.0f, w * 0.3f), 0.0f, w * 0.15f));
}

Image capLayer (Art::CapLayer layer, int side, bool big)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    auto c = Point<float> (s * 0.5f, s * 0.5f);
    // Caps have a radius of 30% of the side, leaving room round the disc for the shadow and the
    // marks.
    auto r = s * 0.30f;

    switch (layer)
    {
        case Art::CapLayer::GreyCap:
        case Art::CapLayer::BlueCap:
        case Art::CapLayer::RedCap:
            knurledCap (g, c, r, capColour (layer), true);
            break;
        case Art::CapLayer::Shadow:
            // The shadow reach is 5% of the side for big caps and 8% for small ones.
            capLighting (g, c, r, s * (big ? 0.05f : 0.08f));
            break;
        case Art::CapLayer::RecallMark:
            // On the rim, as on the pointer knobs: the big cap's mark is the big pointer
            // knob's (bigRecallMark) moved in to this rim.
            if (big)
                recallTick (g, c, r + s * 0.015f, r + s * 0.075f, evenWidth (s * 0.02f));
            else
                recallTick (g, c, s * 0.295f, s * 0.39f, evenWidth (s * 0.045f));
            break;
        case Art::CapLayer::HaloMark:
            g.setColour (haloYellow.withAlpha (0.4f));
            // A ring from 31% to 49% of the side at 40% alpha, behind the same tick as the small
            // recall mark.
            g.fillPath (Paint::ring (c, s * 0.31f, s * 0.49f));
            recallTick (g, c, s * 0.295f, s * 0.39f, evenWidth (s * 0.045f));
            break;
    }
    return image;
}

namespace
{
    struct PointerGeometry
    {
        float skirt, body, r0, r1, width;
    };

    // All values are proportions of the side; the big knob is smaller within its image, for
    // example a skirt radius of 36% against 45.5%.
    PointerGeometry pointerGeometry (float s, bool big)
    {
        if (big)
            return { s * 0.36f, s * 0.235f, s * 0.19f, s * 0.35f, s * 0.07f };
        return { s * 0.455f, s * 0.29f, s * 0.23f, s * 0.44f, s * 0.11f };
    }
}

Image pointerLayer (Art::PointerLayer layer, int side, bool big, int pivotOffset)
{
    auto image = Paint::newImage (side, side);
    auto s = (float) side;
    auto c = Point<float> (s * 0.5f, s * 0.5f);
    auto geo = pointerGeometry (s, big);

    {
        // The Graphics is scoped so that it is released before the blur below works on the pixels.
        Graphics g (image);
        switch (layer)
        {
            case Art::PointerLayer::Skirt:   skirt (g, c, geo.skirt); break;
            case Art::PointerLayer::Body:    pointerBody (g, c, geo.body); break;
            case Art::PointerLayer::Pointer: pointerEnds (g, c, geo.r0, geo.r1, geo.width, false); break;
            case Art::PointerLayer::PointerShadow:
                // Drawn about the displaced pivot so that it keeps its lower-right offset when turned.
                g.setColour (Colours::black.withAlpha (0.6f));
                // pivotOffset moves the centre by the same amount on both axes, and the ends are
                // drawn 10% wider than the pointer.
                pointerEnds (g, c.translated ((float) pivotOffset, (float) pivotOffset), geo.r0, geo.r1,
                             geo.width * 1.1f, true);
                break;
            case Art::PointerLayer::RecallMark:
                recallTick (g, c, s * 0.405f, s * 0.49f, evenWidth (s * 0.04f));
                break;
            case Art::PointerLayer::HaloMark:
                g.setColour (haloYellow.withAlpha (0.4f));
                g.fillPath (Paint::ring (c, s * 0.3f, s * 0.5f));
                recallTick (g, c, s * 0.405f, s * 0.49f, evenWidth (s * 0.04f));
                break;
        }
    }

    if (layer == Art::PointerLayer::PointerShadow)
        Paint::blur (image, jmax (1, pivotOffset / 2));
    return image;
}

Image bigRecallMark (int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    // The tick runs from 37.5% to 43.5% of the side and is 2% of the side wide, made even.
    recallTick (g, { s * 0.5f, s * 0.5f }, s * 0.375f, s * 0.435f, evenWidth (s * 0.02f));
    return image;
}

namespace
{
    struct Label
    {
        // Degrees, compared with each tick angle to within 0.01 when the legend picks its major
        // ticks.
        float angle;
        String text;
    };

    struct Scale
    {
        std::vector<float> ticks;
        std::vector<Label> labels;
        bool fine = false; // a dense ring of minor ticks between the ends
    };

    // Ticks are detent angles in degrees; steps wraps each one into 0..360, so a scale can pass
    // through the top.
    Scale scaleOf (Art::KovoLegend legend)
    {
        auto steps = [] (float start, float step, int count)
        {
            std::vector<float> t;
            for (int i = 0; i < count; ++i)
                t.push_back (std::fmod (start + step * (float) i, 360.0f));
            return t;
        };

        switch (legend)
        {
            case Art::KovoLegend::PotMeter:
                return { { 330, 0, 30 }, { { 330, "IN" }, { 0, "CONTROL" }, { 30, "OUT" } } };
            case Art::KovoLegend::CompRecovery:
                return { { 315, 345, 15, 45 }, { { 315, "400mS" }, { 345, "800mS" },
                                                 { 15, Paint::utf8 ("1\xc2\xb7" "5S") }, { 45, "AUTO" } } };
            case Art::KovoLegend::GainMakeUp:
                // steps (210, 30, 11) gives 210, 240, ..., 330, 0, 30, ..., 150: eleven ticks over
                // 300 degrees.
                return { steps (210, 30, 11), { { 210, "0" }, { 0, "10" }, { 150, "20" } } };
            case Art::KovoLegend::CompThreshold:
                return { steps (240, 15, 16), { { 240, "-20" }, { 315, "-10" }, { 30, "0" }, { 105, "+10" } } };
            case Art::KovoLegend::CompRatio:
                return { { 300, 330, 0, 30, 60 }, { { 300, Paint::utf8 ("1\xc2\xb7" "5:1") }, { 330, "2:1" },
                                                    { 0, "3:1" }, { 30, "4:1" }, { 60, "6:1" } } };
            case Art::KovoLegend::FastAttack:
                // Thirty-one ticks 10 degrees apart over the same 300 degrees; fine makes most of
                // them minor.
                return { steps (210, 10, 31), { { 210, "100uS" }, { 150, "2mS" } }, true };
            case Art::KovoLegend::LimitLevel:
                return { steps (240, 15, 17), { { 240, "+4" }, { 300, "+8" }, { 0, "+12" }, { 60, "+16" }, { 120, "+20" } } };
            case Art::KovoLegend::LimitRecovery:
                return { { 315, 345, 15, 45 }, { { 315, "100mS" }, { 345, "200mS" }, { 15, "800mS" }, { 45, "AUTO" } } };
        }
        return {};
    }

    /** Clockwise sweep from a to b in degrees (0..360). */
    float sweep (float a, float b)
    {
        // Adding 720 keeps the argument positive for a and b in 0..360, so the result is in
        // 0..360: from 210 to 150 it is (150 - 210 + 720) mod 360 = 300.
        auto d = std::fmod (b - a + 720.0f, 360.0f);
        return d;
    }
}

Image legend (Art::KovoLegend which, int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto L = (float) side;
    auto c = Point<float> (L * 0.5f, L * 0.5f);
    auto scale = scaleOf (which);
    auto ink = Colour (18, 18, 20);

    auto arcR = L * 0.3667f;
    auto tickOuter = L * 0.405f;
    auto line = L * 0.006f;

    // The arc from the first to the last detent, clockwise.
    auto first = scale.ticks.front();
    auto last = scale.ticks.back();
    Path arc;
    // The end angle is first plus the clockwise sweep, so a scale from 330 to 30 draws the 60
    // degrees through the top, not the 300 the other way.
    arc.addCentredArc (c.x, c.y, arcR, arcR, 0.0f, degreesToRadians (first),
                       degreesToRadians (first + sweep (first, last)), true);
    g.setColour (ink);
    g.strokePath (arc, PathStrokeType (line, PathStrokeType::curved, PathStrokeType::rounded));

    auto isLabelled = [&] (float a)
    {
        for (auto& l : scale.labels)
            if (std::abs (l.angle - a) < 0.01f)
                return true;
        return false;
    };

    for (auto a : scale.ticks)
    {
        // Every tick is major on a scale without fine. On a fine scale a tick is major if it is
        // labelled or a whole multiple of 30 degrees from the first; for FastAttack that is every
        // third tick, 11 of 31.
        auto major = ! scale.fine || isLabelled (a) || std::fmod (sweep (first, a), 30.0f) < 0.01f;
        // Minor ticks reach 55% of the way from the arc to a major tick's end and are 1 line wide
        // instead of 1.5.
        auto outer = major ? tickOuter : arcR + (tickOuter - arcR) * 0.55f;
        g.fillPath (Paint::radialBar (c, arcR - line * 0.5f, outer, line * (major ? 1.5f : 1.0f), a, line * 0.3f));
    }

    auto textH = L * 0.043f;
    auto f = Paint::font (textH, true);
    for (auto& l : scale.labels)
    {
        auto w = f.getStringWidthFloat (l.text);
        auto rad = degreesToRadians (l.angle);
        // Half the text box's size along the radius: half the text height at 0 degrees and half
        // the width at 90, so the label's near edge sits just outside the ticks.
        auto extent = 0.5f * (std::abs (std::sin (rad)) * w + std::abs (std::cos (rad)) * textH);
        // The label centre sits 1.4% of the side past the tick ends plus that half-size.
        auto p = Paint::polar (c, tickOuter + L * 0.014f + extent, l.angle);
        // The clamps keep the whole label inside the image, with a 2-pixel margin at the sides.
        p.x = jlimit (w * 0.5f + 2.0f, L - w * 0.5f - 2.0f, p.x);
        p.y = jlimit (textH * 0.6f, L - textH * 0.6f, p.y);
        Paint::text (g, l.text, p, textH, ink, true);
    }

    // The centre circle of the printed scale (under the knob on the unit).
    g.drawEllipse (c.x - L * 0.05f, c.y - L * 0.05f, L * 0.1f, L * 0.1f, line);
    return image;
}
}
