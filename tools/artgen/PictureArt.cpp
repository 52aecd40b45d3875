/*
 * Draws the program's stand-alone pictures into new images: the Audio Router block glyphs, the
 * side-column icons, the knob-cap logo, the home and dialog pictures and a large console scene.
 * Each public function makes its own image with Paint::newImage, paints it through a Graphics
 * context and returns it. Calls share no state beyond the constant inks and widths in the
 * anonymous namespaces, so they can run in any order. The larger pictures reuse KnobArt caps and
 * ControlArt lamps, LEDs and fader caps, so they match the controls drawn elsewhere, and
 * homePicture builds on logo.
 */
#include "PictureArt.h"
#include "ControlArt.h"
#include "KnobArt.h"
#include "Paint.h"

#include <cmath>

using namespace juce;

namespace PictureArt
{
namespace
{
    // Dark ink shared by the block glyphs and the home-picture lettering.
    const Colour glyphInk (30, 32, 36);

    // Round joins and caps keep the corners and line ends soft at heavy widths.
    PathStrokeType thick (float w)  { return PathStrokeType (w, PathStrokeType::curved, PathStrokeType::rounded); }

    /** A curve through y = f(x) for x in 0..1 mapped into the box. */
    Path curve (Rectangle<float> box, const std::function<float (float)>& f)
    {
        // Samples f at 81 evenly spaced points (i from 0 to 80), so x steps by 1/80. Because y
        // grows downward, f = 0 lands on the box bottom and f = 1 on its top. In a 195-wide box, x
        // = 0.5 maps to box.getX() + 97.5.
        Path p;
        for (int i = 0; i <= 80; ++i)
        {
            auto x = (float) i / 80.0f;
            auto pt = Point<float> (box.getX() + x * box.getWidth(), box.getBottom() - f (x) * box.getHeight());
            // The first sample opens the subpath and each later one extends it, giving a single
            // open polyline.
            i == 0 ? p.startNewSubPath (pt) : p.lineTo (pt);
        }
        return p;
    }
}

Image processingBlock (Art::ProcessingBlock block)
{
    // Fixed 255 by 140 canvas; the glyph box is inset 30 px left and right and 22 px top and
    // bottom, which leaves 195 by 96.
    auto image = Paint::newImage (255, 140);
    Graphics g (image);
    auto box = Rectangle<float> (255.0f, 140.0f).reduced (30.0f, 22.0f);
    g.setColour (glyphInk);

    switch (block)
    {
        case Art::ProcessingBlock::Amplifier:
        {
            Path tri;
            // Right-pointing triangle with its base 50 px in from the box's left and its tip 50 px
            // in from the right; the two lines below run from the box edges to those points.
            tri.addTriangle (box.getX() + 50.0f, box.getY(), box.getX() + 50.0f, box.getBottom(), box.getRight() - 50.0f, box.getCentreY());
            // A mitered stroke keeps the triangle's corners sharp, unlike the rounded thick()
            // stroke.
            g.strokePath (tri, PathStrokeType (11.0f, PathStrokeType::mitered));
            g.drawLine (box.getX(), box.getCentreY(), box.getX() + 50.0f, box.getCentreY(), 11.0f);
            g.drawLine (box.getRight() - 50.0f, box.getCentreY(), box.getRight(), box.getCentreY(), 11.0f);
            break;
        }
        case Art::ProcessingBlock::LowPass:
            // Fifth-order Butterworth-style shape on a linear axis: flat at 0.75 of the box
            // height, down to 0.75 / sqrt 2 ≈ 0.53 at x = 0.55, then falling steeply.
            g.strokePath (curve (box, [] (float x) { return 0.75f / std::sqrt (1.0f + std::pow (x / 0.55f, 10.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::HighPass:
            // Mirror of the low pass with its corner at x = 0.45. jmax keeps the divisor at 0.01
            // or more, so x = 0 gives a value near zero instead of a division by zero.
            g.strokePath (curve (box, [] (float x) { return 0.75f / std::sqrt (1.0f + std::pow (0.45f / jmax (0.01f, x), 10.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::Bell:
            // Gaussian bump on a 0.2 floor: 0.95 of the box height at x = 0.5, and back to about
            // 0.21 at x = 0.2 and x = 0.8.
            g.strokePath (curve (box, [] (float x) { return 0.2f + 0.75f * std::exp (-std::pow ((x - 0.5f) / 0.14f, 2.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::Insert:
        {
            // Send out to the right, round the external unit and back.
            auto unit = Rectangle<float> (box.getCentreX() - 30.0f, box.getY(), 60.0f, 40.0f);
            // A 60 by 40 unit centred across the top of the box.
            g.drawRoundedRectangle (unit, 6.0f, 9.0f);
            Path loop;
            // Two open subpaths leave a gap where the unit is. The send rises from the bottom-left
            // lead into the unit's left side, and the return leaves its right side and drops to
            // the bottom-right lead.
            loop.startNewSubPath (box.getX(), box.getBottom() - 10.0f);
            loop.lineTo (box.getX() + 40.0f, box.getBottom() - 10.0f);
            loop.lineTo (box.getX() + 40.0f, unit.getCentreY());
            loop.lineTo (unit.getX(), unit.getCentreY());
            loop.startNewSubPath (unit.getRight(), unit.getCentreY());
            loop.lineTo (box.getRight() - 40.0f, unit.getCentreY());
            loop.lineTo (box.getRight() - 40.0f, box.getBottom() - 10.0f);
            loop.lineTo (box.getRight(), box.getBottom() - 10.0f);
            g.strokePath (loop, thick (9.0f));
            Path head;
            // Arrowhead on the output end, its tip 6 px past the box's right edge, so the signal
            // reads left to right.
            head.addTriangle (box.getRight() + 6.0f, box.getBottom() - 10.0f, box.getRight() - 14.0f, box.getBottom() - 24.0f,
                              box.getRight() - 14.0f, box.getBottom() + 4.0f);
            g.fillPath (head);
            break;
        }
        case Art::ProcessingBlock::SideChain:
        {
            // The side-chain feed: up from below, round the corner, into the detector.
            Path corner;
            // Starts at the box bottom, 30 px in from the left, directly above the ring drawn
            // last.
            corner.startNewSubPath (box.getX() + 30.0f, box.getBottom());
            corner.lineTo (box.getX() + 30.0f, box.getCentreY());
            // The control point sits at the corner itself, so the turn from rising to rightward is
            // a smooth rounded bend.
            corner.quadraticTo (box.getX() + 30.0f, box.getY() + 10.0f, box.getX() + 70.0f, box.getY() + 10.0f);
            corner.lineTo (box.getRight() - 20.0f, box.getY() + 10.0f);
            g.strokePath (corner, thick (11.0f));
            Path head;
            // Arrowhead 32 px tall whose tip sits 6 px past the box's right edge, level with the
            // horizontal run.
            head.addTriangle (box.getRight() + 6.0f, box.getY() + 10.0f, box.getRight() - 22.0f, box.getY() - 6.0f,
                              box.getRight() - 22.0f, box.getY() + 26.0f);
            g.fillPath (head);
            // Ring centred 4 px above the box bottom, where the feed begins.
            g.drawEllipse (Rectangle<float> (26.0f, 26.0f).withCentre ({ box.getX() + 30.0f, box.getBottom() - 4.0f }), 8.0f);
            break;
        }
    }
    return image;
}

namespace
{
    // The side buttons show their pictures at about 20 px: black line icons with strokes
    // heavy enough to survive that.
    const Colour lineInk (Colours::black);
    // Base stroke for the 512 px canvas: at about 20 px on screen the scale is 1/25.6, so 38 px
    // shrinks to roughly 1.5 px.
    constexpr float line = 38.0f;

    PathStrokeType lineStroke (float w = line)
    {
        return PathStrokeType (w, PathStrokeType::curved, PathStrokeType::rounded);
    }

    void magnifier (Graphics& g, bool plus)
    {
        // Lens centred up and to the left at (212, 212) with a radius of 145, leaving room for the
        // handle toward (456, 456).
        auto c = Point<float> (212.0f, 212.0f);
        g.setColour (lineInk);
        g.drawEllipse (Rectangle<float> (290.0f, 290.0f).withCentre (c), line * 1.1f);
        Path handle;
        handle.startNewSubPath (Paint::polar (c, 170.0f, 135.0f));
        handle.lineTo (456.0f, 456.0f);
        // The handle is 1.7 times the base width, so it reads heavier than the ring.
        g.strokePath (handle, lineStroke (line * 1.7f));
        Path sign;
        // A 144 px horizontal bar gives a minus. With plus set, the vertical bar turns it into a
        // plus.
        sign.startNewSubPath (c.x - 72.0f, c.y);
        sign.lineTo (c.x + 72.0f, c.y);
        if (plus)
        {
            sign.startNewSubPath (c.x, c.y - 72.0f);
            sign.lineTo (c.x, c.y + 72.0f);
        }
        g.strokePath (sign, lineStroke());
    }

    /** A USB plug standing upright, its cable leaving below. */
    void usbPlug (Graphics& g)
    {
        g.setColour (lineInk);
        Path p;
        p.addRectangle (188.0f, 40.0f, 136.0f, 120.0f);            // metal shell
        p.addRoundedRectangle (150.0f, 160.0f, 212.0f, 160.0f, 28.0f); // moulded body
        p.addRectangle (226.0f, 320.0f, 60.0f, 44.0f);              // strain relief
        // The outline uses 0.9 of the base width so the three stacked boxes stay apart at small
        // sizes.
        g.strokePath (p, PathStrokeType (line * 0.9f, PathStrokeType::curved, PathStrokeType::rounded));
        g.fillRect (214.0f, 78.0f, 30.0f, 30.0f);                  // the shell's two windows
        g.fillRect (268.0f, 78.0f, 30.0f, 30.0f);

        Path cable;
        cable.startNewSubPath (256.0f, 364.0f);
        // The cable drops and then sweeps out to the right, so the plug is not mistaken for a
        // plain rectangle stack.
        cable.cubicTo (256.0f, 470.0f, 400.0f, 480.0f, 480.0f, 410.0f);
        g.strokePath (cable, lineStroke());
    }

    /** An open folder: the back with its tab and the front flap tipped forward. */
    void openFolder (Graphics& g)
    {
        g.setColour (lineInk);
        Path back;
        back.startNewSubPath (400.0f, 220.0f);
        back.lineTo (400.0f, 150.0f);
        back.lineTo (226.0f, 150.0f);
        back.lineTo (190.0f, 106.0f);
        back.lineTo (56.0f, 106.0f);
        back.lineTo (56.0f, 420.0f);
        g.strokePath (back, PathStrokeType (line, PathStrokeType::curved, PathStrokeType::rounded));
        Path front;
        front.startNewSubPath (56.0f, 420.0f);
        front.lineTo (132.0f, 220.0f);
        front.lineTo (474.0f, 220.0f);
        front.lineTo (398.0f, 420.0f);
        front.closeSubPath();
        g.strokePath (front, PathStrokeType (line, PathStrokeType::curved, PathStrokeType::rounded));
    }

    /** A floppy disk: cut corner, metal shutter with its window, the label. */
    void floppyDisk (Graphics& g)
    {
        g.setColour (lineInk);
        Path outline;
        // The top-right corner is cut by a 70 px diagonal from (376, 66) to (446, 136).
        outline.startNewSubPath (66.0f, 66.0f);
        outline.lineTo (376.0f, 66.0f);
        outline.lineTo (446.0f, 136.0f);
        outline.lineTo (446.0f, 446.0f);
        outline.lineTo (66.0f, 446.0f);
        outline.closeSubPath();
        // Shutter across the top edge from x 148 to 338. The label rectangle below sits on the
        // bottom edge.
        outline.addRectangle (148.0f, 66.0f, 190.0f, 118.0f);
        outline.addRectangle (128.0f, 282.0f, 256.0f, 164.0f);
        g.strokePath (outline, PathStrokeType (line, PathStrokeType::curved, PathStrokeType::rounded));
        // The window is filled solid, inside the right half of the shutter.
        g.fillRect (276.0f, 96.0f, 34.0f, 62.0f);
    }

    /** A figure striding out through an open doorway, to the right. */
    void walkingOut (Graphics& g)
    {
        g.setColour (lineInk);
        Path door;
        door.startNewSubPath (270.0f, 470.0f);
        door.lineTo (270.0f, 44.0f);
        door.lineTo (52.0f, 44.0f);
        door.lineTo (52.0f, 470.0f);
        door.startNewSubPath (52.0f, 44.0f);                        // the leaf swung open
        door.lineTo (150.0f, 96.0f);
        door.lineTo (150.0f, 430.0f);
        door.lineTo (52.0f, 470.0f);
        door.startNewSubPath (24.0f, 470.0f);
        door.lineTo (300.0f, 470.0f);
        g.strokePath (door, PathStrokeType (line * 0.8f, PathStrokeType::curved, PathStrokeType::rounded));

        // The head is filled, so it stays a solid dot when the icon is small.
        g.fillEllipse (Rectangle<float> (84.0f, 84.0f).withCentre ({ 372.0f, 98.0f }));
        Path body;
        body.startNewSubPath (352.0f, 170.0f);                      // torso, leaning into the stride
        body.lineTo (318.0f, 300.0f);
        body.startNewSubPath (318.0f, 300.0f);                      // front leg
        body.lineTo (392.0f, 368.0f);
        body.lineTo (418.0f, 462.0f);
        body.startNewSubPath (318.0f, 300.0f);                      // back leg, still in the doorway
        body.lineTo (282.0f, 380.0f);
        body.lineTo (210.0f, 430.0f);
        body.startNewSubPath (346.0f, 196.0f);                      // arms swinging
        body.lineTo (420.0f, 252.0f);
        body.lineTo (470.0f, 226.0f);
        body.startNewSubPath (346.0f, 196.0f);
        body.lineTo (296.0f, 258.0f);
        body.lineTo (236.0f, 270.0f);
        g.strokePath (body, lineStroke (line * 1.2f));
    }
}

Image icon (Art::Icon which)
{
    // Every icon shares the same 512 square coordinate space and the base stroke width.
    auto image = Paint::newImage (512, 512);
    Graphics g (image);

    switch (which)
    {
        case Art::Icon::Start:
        {
            Path tri;
            // The triangle is centred vertically on 256, with its tip pointing right.
            tri.addTriangle (130.0f, 80.0f, 130.0f, 432.0f, 440.0f, 256.0f);
            g.setColour (lineInk);
            g.strokePath (tri, lineStroke());
            break;
        }
        case Art::Icon::Stop:
            // Red: the one warning colour of the side column.
            g.setColour (Colour (208, 40, 36));
            // A 300 px square centred on 256 (106 + 150).
            g.drawRoundedRectangle (106.0f, 106.0f, 300.0f, 300.0f, 24.0f, line);
            break;
        // A plus for the regular view and a minus for the large view.
        case Art::Icon::ViewRegular: magnifier (g, true); break;
        case Art::Icon::ViewLarge:   magnifier (g, false); break;
        case Art::Icon::Home:
        {
            Path house;
            house.startNewSubPath (56.0f, 250.0f);      // roof
            house.lineTo (256.0f, 70.0f);
            house.lineTo (456.0f, 250.0f);
            house.startNewSubPath (112.0f, 210.0f);     // walls and floor
            house.lineTo (112.0f, 450.0f);
            house.lineTo (400.0f, 450.0f);
            house.lineTo (400.0f, 210.0f);
            house.startNewSubPath (212.0f, 450.0f);     // the door
            house.lineTo (212.0f, 320.0f);
            house.lineTo (300.0f, 320.0f);
            house.lineTo (300.0f, 450.0f);
            g.setColour (lineInk);
            g.strokePath (house, lineStroke());
            break;
        }
        case Art::Icon::Exit:   walkingOut (g); break;
        case Art::Icon::Load:   openFolder (g); break;
        case Art::Icon::Save:   floppyDisk (g); break;
        case Art::Icon::Rescan: usbPlug (g); break;
    }
    return image;
}

Image logo (int side)
{
    // Every size scales with side. A 44 px logo gets a cap radius of 20.2 and a shadow disc of
    // 41.4, offset by (0.66, 1.1).
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    auto c = Point<float> (s * 0.5f, s * 0.5f);

    g.setColour (Colours::black.withAlpha (0.3f));
    g.fillEllipse (Rectangle<float> (s * 0.94f, s * 0.94f).withCentre (c.translated (s * 0.015f, s * 0.025f)));
    KnobArt::knurledCap (g, c, s * 0.46f, Colour (28, 52, 96), false);
    KnobArt::capLighting (g, c, s * 0.46f, 0.0f);
    // The letter is nudged down by 0.02 of the side.
    Paint::text (g, "Q", c.translated (0.0f, s * 0.02f), s * 0.62f, Colours::white, true);
    // jmax holds the tick at 3 px or more; below side 60, the proportional 0.05 × side would be
    // thinner.
    KnobArt::recallTick (g, c, s * 0.36f, s * 0.455f, jmax (3.0f, s * 0.05f));
    return image;
}

Image homePicture()
{
    auto image = Paint::newImage (200, 48);
    Graphics g (image);
    // The 44 px logo at (2, 2) fills the 48 px height with a 2 px margin. The two text lines start
    // at x 50 and 51, just to its right.
    auto badge = logo (44);
    g.drawImageAt (badge, 2, 2);
    Paint::text (g, "QUENLOW", Rectangle<float> (50.0f, 4.0f, 150.0f, 28.0f), 26.0f, glyphInk,
                 Justification::centredLeft, true);
    Paint::text (g, "OUTBOARD RECALL", Rectangle<float> (51.0f, 30.0f, 150.0f, 14.0f), 11.0f, glyphInk.withAlpha (0.7f),
                 Justification::centredLeft, true);
    return image;
}

Image dialogPicture()
{
    auto image = Paint::newImage (256, 256);
    Graphics g (image);

    // Three rack units stacked, seen from the front.
    for (int u = 0; u < 3; ++u)
    {
        // Units are 54 px tall on a 60 px pitch from y 40, so the stack spans 40 to 214.
        auto r = Rectangle<int> (16, 40 + u * 60, 224, 54);
        // The middle unit (u == 1) is dark and gets a green LED; the outer two are light and get
        // yellow.
        Paint::brushedMetal (image, r, u == 1 ? Colour (70, 72, 78) : Colour (196, 198, 202), (uint32) (u + 1));
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRect (r, 1);
        Paint::screw (g, { (float) r.getX() + 9.0f, (float) r.getCentreY() }, 4.0f, 0.5f);
        Paint::screw (g, { (float) r.getRight() - 9.0f, (float) r.getCentreY() }, 4.0f, 1.5f);
        for (int k = 0; k < 5; ++k)
        {
            // Five caps 34 px apart starting 40 px in. Even k gives red and odd k gives blue, so
            // the row starts and ends red.
            auto kc = Point<float> ((float) r.getX() + 40.0f + 34.0f * (float) k, (float) r.getCentreY());
            KnobArt::knurledCap (g, kc, 12.0f, k % 2 ? KnobArt::capColour (Art::CapLayer::BlueCap) : KnobArt::capColour (Art::CapLayer::RedCap), true);
        }
        ControlArt::drawLed (g, { (float) r.getRight() - 30.0f, (float) r.getCentreY() }, 8.0f, u == 1 ? Art::Led::Green : Art::Led::Yellow);
    }
    return image;
}

Image consolePhoto()
{
    // Fixed 1920 by 1280 canvas, filled dark before anything is drawn.
    const int W = 1920, H = 1280;
    auto image = Paint::newImage (W, H);
    image.clear (image.getBounds(), Colour (24, 25, 28));
    Graphics g (image);

    // A studio console seen from the engineer's seat: meter bridge, strips, faders.
    const int strips = 24;
    const float stripW = 70.0f;
    // Centres the strips: 24 × 70 = 1680 px, which leaves 120 px on each side.
    auto left = ((float) W - stripW * (float) strips) * 0.5f;
    const Colour caps[] = { Colour (196, 44, 40), Colour (44, 96, 178), Colour (150, 152, 158), Colour (40, 140, 80), Colour (220, 180, 40) };

    g.setGradientFill (ColourGradient (Colour (40, 30, 26), 0.0f, 0.0f, Colour (14, 14, 16), 0.0f, 240.0f, false));
    g.fillRect (0, 0, W, 240);
    // One meter spans each pair of strips: 12 meters, each 140 − 20 = 120 px wide.
    for (int i = 0; i < strips / 2; ++i)
    {
        auto meter = Rectangle<float> (left + (float) i * stripW * 2.0f + 10.0f, 60.0f, stripW * 2.0f - 20.0f, 120.0f);
        g.setGradientFill (ColourGradient (Colour (255, 226, 160), meter.getCentreX(), meter.getBottom(), Colour (200, 150, 70), meter.getCentreX(), meter.getY(), false));
        g.fillRoundedRectangle (meter, 6.0f);
        // The saved state is restored at the end of each pass, so one meter's reduced clip never
        // limits the next.
        Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (meter.reduced (3.0f).toNearestInt());
        g.setColour (Colour (30, 26, 20));
        // The pivot is 20 px below the meter, so the clip shows only the upper part of the needle
        // and arc.
        auto pivot = Point<float> (meter.getCentreX(), meter.getBottom() + 20.0f);
        Path scale;
        scale.addCentredArc (pivot.x, pivot.y, 100.0f, 100.0f, 0.0f, -0.6f, 0.6f, true);
        g.strokePath (scale, PathStrokeType (2.0f));
        // Needle angle from −30 to 15 degrees, varied per meter. For example, i = 0 gives −30, and
        // i = 2 gives 45 × |sin 1.8| − 30 ≈ 13.8.
        auto a = degreesToRadians (-30.0f + 45.0f * std::abs (std::sin ((float) i * 0.9f)));
        // Angle 0 points straight up: sin gives the x part and −cos the upward y part.
        g.drawLine ({ pivot, pivot + Point<float> (std::sin (a), -std::cos (a)) * 120.0f }, 2.5f);
    }

    for (int s = 0; s < strips; ++s)
    {
        auto x = left + (float) s * stripW;
        // Each strip is inset 2 px on both sides and runs from y 250 to the bottom.
        auto strip = Rectangle<int> ((int) x + 2, 250, (int) stripW - 4, H - 250);
        // Strips 7, 15 and 23 (s % 8 == 7) get a lighter panel.
        Paint::brushedMetal (image, strip, s % 8 == 7 ? Colour (92, 96, 104) : Colour (70, 73, 80), (uint32) (500 + s), 0.7f, true);
        auto cx = x + stripW * 0.5f;
        for (int k = 0; k < 9; ++k)
        {
            auto y = 290.0f + 62.0f * (float) k;
            // Nine knobs 62 px apart from y 290. Rows 0 to 5 repeat the same colour cycle on every
            // strip, while rows 6 to 8 shift by s. For example, s = 3 and k = 7 gives (7 + 3) % 5
            // = 0, which is red.
            KnobArt::knurledCap (g, { cx, y }, 20.0f, caps[(k + (k > 5 ? s : 0)) % 5], true);
        }
        // Red is tested first, so a sum that is 0 is red. For example, s = 6 with b = 1 gives 7,
        // which is red; s = 4 with b = 1 gives 5, which is yellow.
        for (int b = 0; b < 2; ++b)
            ControlArt::drawLamp (g, Rectangle<float> (30.0f, 30.0f).withCentre ({ cx - 16.0f + 32.0f * (float) b, 870.0f }),
                                  (s + b) % 7 == 0 ? Art::Lamp::Red : (s + b) % 5 == 0 ? Art::Lamp::Yellow : Art::Lamp::White);
        g.setColour (Colours::black);
        g.fillRoundedRectangle (cx - 3.0f, 920.0f, 6.0f, 320.0f, 3.0f);
        // Cap centres fall between y 960 and 1160, inside the slot from 920 to 1240. The two
        // rightmost strips get red caps.
        auto level = 960.0f + 200.0f * std::abs (std::sin ((float) s * 0.7f + 0.3f));
        ControlArt::drawFaderCap (g, Rectangle<float> (40.0f, 70.0f).withCentre ({ cx, level }),
                                  s >= strips - 2 ? Colour (222, 30, 30) : Colour (186, 188, 192));
    }

    // Photographic finish: soft focus and a vignette.
    Paint::blur (image, 2);
    // Radial gradient from transparent just below the centre to 65% black at the distance of the
    // top-left corner, drawn after the blur to darken the edges.
    g.setGradientFill (ColourGradient (Colours::transparentBlack, (float) W * 0.5f, (float) H * 0.55f,
                                       Colours::black.withAlpha (0.65f), 0.0f, 0.0f, true));
    g.fillRect (0, 0, W, H);
    return image;
}
}
