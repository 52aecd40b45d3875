/*
 * Paints the control images: fader caps and the flat marker, bevelled switch faces with their
 * lettering overlays, LEDs and the Fask lamps. The shared draw functions paint into any Graphics
 * at a given place. The image functions wrap them in a new image of the requested size, so the
 * atlas and the panels can reuse the same drawing. Most sizes are proportions of the image side or
 * width, so one function serves every size. Colours for the enum values come from small switch
 * helpers, with a grey fallback after each switch.
 */
#include "ControlArt.h"
#include "Paint.h"

#include <cmath>

using namespace juce;

namespace ControlArt
{
// Paints in the order body, crown, ridges, coloured line, outline; each layer covers the ones
// before it, so the order sets the look.
void drawFaderCap (Graphics& g, Rectangle<float> b, Colour lineColour)
{
    auto w = b.getWidth();
    auto h = b.getHeight();
    // Corner radius is 12% of the width: 10.08 for the atlas's 84-pixel body.
    auto corner = w * 0.12f;

    // Moulded black cap: darker flanks, a slightly lighter crown, grip ridges above and below the line.
    ColourGradient body (Colour (58, 59, 63), b.getX(), 0.0f, Colour (14, 14, 16), b.getRight(), 0.0f, false);
    body.addColour (0.25, Colour (44, 45, 49));
    body.addColour (0.7, Colour (24, 24, 27));
    g.setGradientFill (body);
    g.fillRoundedRectangle (b, corner);

    // On an 84 x 150 body the crown is inset 10.08 at the sides and 9 at the top and bottom.
    auto crown = b.reduced (w * 0.12f, h * 0.06f);
    ColourGradient dish (Colour (30, 31, 34), 0.0f, crown.getY(), Colour (30, 31, 34), 0.0f, crown.getBottom(), false);
    dish.addColour (0.5, Colour (62, 63, 68));
    g.setGradientFill (dish);
    g.fillRoundedRectangle (crown, corner * 0.6f);

    auto ridges = 6;
    for (int half = 0; half < 2; ++half)
    {
        for (int i = 0; i < ridges; ++i)
        {
            // t runs from 1/7 to 6/7, so six ridges spread over the outer 42% of the crown from
            // each end and stop short of the centre line.
            auto t = (float) (i + 1) / (float) (ridges + 1);
            auto y = half == 0 ? crown.getY() + crown.getHeight() * 0.42f * t
                               : crown.getBottom() - crown.getHeight() * 0.42f * t;
            g.setColour (Colours::white.withAlpha (0.1f));
            // Each ridge is a light strip with a dark strip just below it, both max(0.7, 0.8% of
            // the height) thick: 1.2 pixels on a 150-pixel body.
            g.fillRect (crown.getX() + 1.0f, y, crown.getWidth() - 2.0f, jmax (0.7f, h * 0.008f));
            g.setColour (Colours::black.withAlpha (0.45f));
            g.fillRect (crown.getX() + 1.0f, y + jmax (0.7f, h * 0.008f), crown.getWidth() - 2.0f, jmax (0.7f, h * 0.008f));
        }
    }

    // At least 2 pixels tall, 6.75 on a 150-pixel body, and centred on the body's vertical centre,
    // the height the atlas aligns with the marker.
    auto lineH = jmax (2.0f, h * 0.045f);
    g.setColour (lineColour);
    g.fillRect (b.getX() + w * 0.04f, b.getCentreY() - lineH * 0.5f, w * 0.92f, lineH);
    g.setColour (Colours::white.withAlpha (0.25f));
    // A strip a quarter of the line's height, at least 0.6, lightens the line's top edge.
    g.fillRect (b.getX() + w * 0.04f, b.getCentreY() - lineH * 0.5f, w * 0.92f, jmax (0.6f, lineH * 0.25f));

    g.setColour (Colours::black);
    // Reduced by half a pixel so the 1-pixel outline falls on whole pixels.
    g.drawRoundedRectangle (b.reduced (0.5f), corner, 1.0f);
    g.setColour (Colours::white.withAlpha (0.18f));
    g.drawLine (b.getX() + corner, b.getY() + 1.2f, b.getRight() - corner, b.getY() + 1.2f, 1.0f);
}

// The cap is inset 1 pixel and trimmed 1 more on the right and bottom, so its shadow, moved (1,
// 1), shows along those two edges.
Image faderCap (int width, int height, bool redLine)
{
    auto image = Paint::newImage (width, height);
    Graphics g (image);
    auto b = Rectangle<float> ((float) width, (float) height).reduced (1.0f);
    g.setColour (Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (b.translated (1.0f, 1.0f), b.getWidth() * 0.12f);
    drawFaderCap (g, b.withTrimmedRight (1.0f).withTrimmedBottom (1.0f),
                  redLine ? Colour (222, 30, 30) : Colour (186, 188, 192));
    return image;
}

// A flat fill in markerMagenta, the same colour as the atlas's marker cell.
Image faderMarker (int width, int height)
{
    auto image = Paint::newImage (width, height);
    image.clear (image.getBounds(), markerMagenta);
    return image;
}

namespace
{
    struct Face
    {
        Colour face, rim;
    };

    // Grey has no case body and falls through to the return after the switch.
    Face faceColours (Art::SwitchFace face)
    {
        switch (face)
        {
            case Art::SwitchFace::Yellow: return { Colour (255, 236, 140), Colour (232, 138, 18) };
            case Art::SwitchFace::Red:    return { Colour (250, 150, 130), Colour (200, 36, 30) };
            case Art::SwitchFace::Green:  return { Colour (176, 238, 168), Colour (40, 150, 52) };
            case Art::SwitchFace::Marked: return { Colour (172, 174, 180), Colour (70, 72, 78) };
            case Art::SwitchFace::Grey:   break;
        }
        return { Colour (214, 215, 218), Colour (84, 86, 92) };
    }
}

// Insets step inward: the bezel 6% of the side, the coloured rim 7% more and the face 6% more; on
// a 33-pixel switch the face is 33 - 2 * (1.98 + 2.31 + 1.98) = 20.5 pixels wide.
Image switchFace (Art::SwitchFace which, int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    auto colours = faceColours (which);
    auto outer = Rectangle<float> (s, s).reduced (s * 0.06f);
    auto corner = s * 0.12f;

    // Dark bezel with a bevel: light upper-left edge, dark lower-right edge.
    g.setColour (Colours::black.withAlpha (0.35f));
    // The shadow copy is moved 2% right and 3% down before the bevel covers it, so only its
    // lower-right edge shows.
    g.fillRoundedRectangle (outer.translated (s * 0.02f, s * 0.03f), corner);
    ColourGradient bevel (Colour (110, 112, 118), outer.getX(), outer.getY(),
                          Colour (18, 18, 20), outer.getRight(), outer.getBottom(), false);
    g.setGradientFill (bevel);
    g.fillRoundedRectangle (outer, corner);

    auto rim = outer.reduced (s * 0.07f);
    g.setColour (colours.rim);
    g.fillRoundedRectangle (rim, corner * 0.8f);

    auto face = rim.reduced (s * 0.06f);
    ColourGradient faceGrad (colours.face.brighter (0.25f), face.getX(), face.getY(),
                             colours.face.darker (0.15f), face.getRight(), face.getBottom(), false);
    g.setGradientFill (faceGrad);
    g.fillRoundedRectangle (face, corner * 0.6f);

    if (which == Art::SwitchFace::Marked)
    {
        // Brushed look and a bold red zigzag across the face.
        for (int y = (int) face.getY() + 1; y < (int) face.getBottom() - 1; y += 2)
        {
            // Rows step by 2, and only rows whose y is a multiple of 4 get a visible line; the
            // others are drawn fully transparent.
            g.setColour (Colours::white.withAlpha (y % 4 == 0 ? 0.12f : 0.0f));
            g.fillRect (face.getX() + 1.0f, (float) y, face.getWidth() - 2.0f, 1.0f);
        }
        Path zig;
        // The zigzag runs through five points given as proportions of the face inset by 16% of its
        // width on every side.
        auto f = face.reduced (face.getWidth() * 0.16f);
        zig.startNewSubPath (f.getX(), f.getY() + f.getHeight() * 0.25f);
        zig.lineTo (f.getX() + f.getWidth() * 0.36f, f.getY() + f.getHeight() * 0.72f);
        zig.lineTo (f.getX() + f.getWidth() * 0.52f, f.getY() + f.getHeight() * 0.3f);
        zig.lineTo (f.getX() + f.getWidth() * 0.72f, f.getY() + f.getHeight() * 0.78f);
        zig.lineTo (f.getRight(), f.getY() + f.getHeight() * 0.2f);
        g.setColour (Colour (212, 22, 22));
        // The stroke is at least 2 pixels wide; 8.5% of a 33-pixel side gives 2.8.
        g.strokePath (zig, PathStrokeType (jmax (2.0f, s * 0.085f), PathStrokeType::mitered, PathStrokeType::square));
    }
    else
    {
        // Soft glow in the face when lit, a gloss for every face.
        if (which != Art::SwitchFace::Grey)
        {
            // The glow is a radial gradient from the face centre out to 55% of the face width.
            g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.5f), face.getCentre(),
                                               Colours::white.withAlpha (0.0f), face.getCentre().translated (face.getWidth() * 0.55f, 0.0f), true));
            g.fillRoundedRectangle (face, corner * 0.6f);
        }
    }

    // The gloss is painted on every face, Marked included, fading from the top edge to the
    // vertical centre.
    ColourGradient gloss (Colours::white.withAlpha (0.45f), face.getX(), face.getY(),
                          Colours::white.withAlpha (0.0f), face.getX(), face.getCentreY(), false);
    g.setGradientFill (gloss);
    g.fillRoundedRectangle (face.withHeight (face.getHeight() * 0.5f), corner * 0.6f);
    return image;
}

// Label kinds 1 to 9 give fixed texts, with a newline splitting the two-line labels; any other
// kind gives an empty string.
String overlayText (int labelKind)
{
    switch (labelKind)
    {
        case 1: return "2TR\nMIX";
        case 2: return "HP\nMON";
        case 3: return "INS\nMIX";
        case 4: return "INS";
        case 5: return "<W>";
        case 6: return "ALT\nSPK";
        case 7: return "PRE";
        case 8: return "POST";
        case 9: return "M";
        default: return {};
    }
}

namespace
{
    /** Capital height of the bold face as a proportion of the font height. */
    float capitalProportion()
    {
        // Lays out a single H at height 100 and measures its outline, so the ratio does not depend
        // on the font size.
        GlyphArrangement glyphs;
        glyphs.addLineOfText (Paint::font (100.0f, true), "H", 0.0f, 0.0f);
        Path outline;
        glyphs.createPath (outline);
        return outline.getBounds().getHeight() / 100.0f;
    }
}

Image switchOverlay (int labelKind, int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    auto lines = StringArray::fromLines (overlayText (labelKind));

    // Lettering sized by its capitals and kept inside the face within the coloured rim.
    // Wide words are squeezed sideways before they are made smaller, so that two lines
    // keep capitals of about 7 px on the 33 px switch.
    static const auto capitals = capitalProportion();
    auto twoLines = lines.size() > 1;
    // At side 33, two lines get capitals 6.93 pixels tall and one line gets 8.58; the gap is 2.64,
    // and the widest line may be 19.14 wide.
    auto capH = s * (twoLines ? 0.21f : 0.26f);
    auto gap = s * 0.08f;
    auto maxW = s * 0.58f;
    const auto minSqueeze = 0.66f;

    // capitals is measured once, on the first call, and turns the wanted capital height into a
    // font height.
    auto font = Paint::font (capH / capitals, true);
    float widest = 0.0f;
    for (auto& line : lines)
        widest = jmax (widest, font.getStringWidthFloat (line));
    // When widest is 0, maxW / 0 is infinite and jmin holds squeeze at 1.
    auto squeeze = jmin (1.0f, maxW / widest);
    // Example: a widest line of 30 at side 33 gives squeeze 0.64, below 0.66. capH then shrinks by
    // 0.64 / 0.66 and the squeeze is held at 0.66. The line now measures about 30 * 0.97 * 0.66 =
    // 19.1, just maxW.
    if (squeeze < minSqueeze)
    {
        capH *= squeeze / minSqueeze;
        font = Paint::font (capH / capitals, true);
        squeeze = minSqueeze;
    }
    font.setHorizontalScale (squeeze);

    // Height of the whole block: for two lines at side 33, 2 * 6.93 + 2.64 = 16.5, centred
    // vertically.
    auto block = capH * (float) lines.size() + gap * (float) (lines.size() - 1);
    g.setColour (Colour (12, 12, 14));
    // Each baseline sits one capital height below its line's top; at side 33 the two baselines are
    // 15.18 and 24.75, rounded to 15 and 25.
    for (int i = 0; i < lines.size(); ++i)
    {
        // Whole-pixel baselines keep the small capitals crisp.
        auto baseline = std::round ((s - block) * 0.5f + capH + (capH + gap) * (float) i);
        GlyphArrangement glyphs;
        glyphs.addLineOfText (font, lines[i], 0.0f, 0.0f);
        // The width is measured on the laid-out glyphs, with the horizontal scale applied, and is
        // used to centre each line across the image.
        auto width = glyphs.getBoundingBox (0, -1, false).getWidth();
        glyphs.draw (g, AffineTransform::translation ((s - width) * 0.5f, baseline));
    }
    return image;
}

namespace
{
    // Off has no case body and falls through to the dark grey after the switch.
    Colour ledColour (Art::Led led)
    {
        switch (led)
        {
            case Art::Led::Red:    return Colour (255, 40, 30);
            case Art::Led::Blue:   return Colour (40, 120, 255);
            case Art::Led::Green:  return Colour (40, 230, 60);
            case Art::Led::Yellow: return Colour (255, 210, 20);
            case Art::Led::Off:    break;
        }
        return Colour (62, 64, 68);
    }
}

// Paints a glow when lit, then a metal bezel at 78% of the radius, a lens at 62% and a small white
// highlight above and left of centre. An unlit LED has no glow and gets grey lens colours.
void drawLed (Graphics& g, Point<float> c, float r, Art::Led led)
{
    auto lit = led != Art::Led::Off;
    auto colour = ledColour (led);

    if (lit)
    {
        // The glow fades from 80% alpha at the centre to nothing at radius r.
        g.setGradientFill (ColourGradient (colour.withAlpha (0.8f), c, colour.withAlpha (0.0f),
                                           c.translated (r * 1.0f, 0.0f), true));
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    }

    auto bezel = r * 0.78f;
    g.setGradientFill (ColourGradient (Colour (40, 40, 44), c.x - bezel, c.y - bezel,
                                       Colour (150, 152, 158), c.x + bezel, c.y + bezel, false));
    g.fillEllipse (c.x - bezel, c.y - bezel, bezel * 2.0f, bezel * 2.0f);

    auto lens = r * 0.62f;
    auto centreColour = lit ? colour.brighter (0.9f) : Colour (96, 98, 104);
    auto edgeColour = lit ? colour.withMultipliedBrightness (0.85f) : Colour (30, 31, 34);
    ColourGradient lensGrad (centreColour, c.x - lens * 0.15f, c.y - lens * 0.15f, edgeColour, c.x + lens, c.y, true);
    g.setGradientFill (lensGrad);
    g.fillEllipse (c.x - lens, c.y - lens, lens * 2.0f, lens * 2.0f);

    g.setColour (Colours::white.withAlpha (lit ? 0.85f : 0.55f));
    g.fillEllipse (c.x - lens * 0.55f, c.y - lens * 0.62f, lens * 0.55f, lens * 0.42f);
}

Image led (Art::Led which, int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    // The radius is half the side, so a lit LED's glow reaches the image edges.
    drawLed (g, { s * 0.5f, s * 0.5f }, s * 0.5f, which);
    return image;
}

// All insets come from the area's width, so a square area keeps the proportions: a dark well 9% in
// and the lens 15% in.
void drawLamp (Graphics& g, Rectangle<float> area, Art::Lamp lamp)
{
    auto s = area.getWidth();
    auto corner = s * 0.1f;
    Colour glow, face;
    switch (lamp)
    {
        case Art::Lamp::Yellow: face = Colour (255, 236, 120); glow = Colour (255, 200, 30); break;
        case Art::Lamp::Red:    face = Colour (255, 128, 140); glow = Colour (240, 30, 60); break;
        case Art::Lamp::White:  face = Colour (236, 236, 232); glow = Colour (190, 190, 186); break;
    }

    ColourGradient bezel (Colour (78, 80, 86), area.getX(), area.getY(), Colour (8, 8, 10), area.getRight(), area.getBottom(), false);
    g.setGradientFill (bezel);
    g.fillRoundedRectangle (area, corner);
    g.setColour (Colour (20, 20, 22));
    g.fillRoundedRectangle (area.reduced (s * 0.09f), corner * 0.7f);

    auto lens = area.reduced (s * 0.15f);
    g.setColour (glow);
    g.fillRoundedRectangle (lens, corner * 0.5f);
    // Over the flat glow fill, a radial gradient fades from a brightened face colour at the lens
    // centre to nothing at 62% of the lens width.
    g.setGradientFill (ColourGradient (face.brighter (0.4f), lens.getCentre(), face.withAlpha (0.0f),
                                       lens.getCentre().translated (lens.getWidth() * 0.62f, 0.0f), true));
    g.fillRoundedRectangle (lens, corner * 0.5f);

    ColourGradient gloss (Colours::white.withAlpha (0.55f), lens.getX(), lens.getY(),
                          Colours::white.withAlpha (0.0f), lens.getX(), lens.getCentreY(), false);
    g.setGradientFill (gloss);
    g.fillRoundedRectangle (lens.withHeight (lens.getHeight() * 0.45f), corner * 0.5f);
    g.setColour (Colours::black.withAlpha (0.4f));
    g.drawRoundedRectangle (lens, corner * 0.5f, jmax (0.8f, s * 0.015f));
}

Image faskLamp (Art::Lamp lamp, int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    // A 3% inset on each side keeps the bezel off the image edges.
    drawLamp (g, Rectangle<float> ((float) side, (float) side).reduced ((float) side * 0.03f), lamp);
    return image;
}
}
