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
    const Colour glyphInk (30, 32, 36);

    PathStrokeType thick (float w)  { return PathStrokeType (w, PathStrokeType::curved, PathStrokeType::rounded); }

    /** A curve through y = f(x) for x in 0..1 mapped into the box. */
    Path curve (Rectangle<float> box, const std::function<float (float)>& f)
    {
        Path p;
        for (int i = 0; i <= 80; ++i)
        {
            auto x = (float) i / 80.0f;
            auto pt = Point<float> (box.getX() + x * box.getWidth(), box.getBottom() - f (x) * box.getHeight());
            i == 0 ? p.startNewSubPath (pt) : p.lineTo (pt);
        }
        return p;
    }
}

Image processingBlock (Art::ProcessingBlock block)
{
    auto image = Paint::newImage (255, 140);
    Graphics g (image);
    auto box = Rectangle<float> (255.0f, 140.0f).reduced (30.0f, 22.0f);
    g.setColour (glyphInk);

    switch (block)
    {
        case Art::ProcessingBlock::Amplifier:
        {
            Path tri;
            tri.addTriangle (box.getX() + 50.0f, box.getY(), box.getX() + 50.0f, box.getBottom(), box.getRight() - 50.0f, box.getCentreY());
            g.strokePath (tri, PathStrokeType (11.0f, PathStrokeType::mitered));
            g.drawLine (box.getX(), box.getCentreY(), box.getX() + 50.0f, box.getCentreY(), 11.0f);
            g.drawLine (box.getRight() - 50.0f, box.getCentreY(), box.getRight(), box.getCentreY(), 11.0f);
            break;
        }
        case Art::ProcessingBlock::LowPass:
            g.strokePath (curve (box, [] (float x) { return 0.75f / std::sqrt (1.0f + std::pow (x / 0.55f, 10.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::HighPass:
            g.strokePath (curve (box, [] (float x) { return 0.75f / std::sqrt (1.0f + std::pow (0.45f / jmax (0.01f, x), 10.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::Bell:
            g.strokePath (curve (box, [] (float x) { return 0.2f + 0.75f * std::exp (-std::pow ((x - 0.5f) / 0.14f, 2.0f)); }), thick (11.0f));
            break;
        case Art::ProcessingBlock::Insert:
        {
            // Send out to the right, round the external unit and back.
            auto unit = Rectangle<float> (box.getCentreX() - 30.0f, box.getY(), 60.0f, 40.0f);
            g.drawRoundedRectangle (unit, 6.0f, 9.0f);
            Path loop;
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
            head.addTriangle (box.getRight() + 6.0f, box.getBottom() - 10.0f, box.getRight() - 14.0f, box.getBottom() - 24.0f,
                              box.getRight() - 14.0f, box.getBottom() + 4.0f);
            g.fillPath (head);
            break;
        }
        case Art::ProcessingBlock::SideChain:
        {
            // The side-chain feed: up from below, round the corner, into the detector.
            Path corner;
            corner.startNewSubPath (box.getX() + 30.0f, box.getBottom());
            corner.lineTo (box.getX() + 30.0f, box.getCentreY());
            corner.quadraticTo (box.getX() + 30.0f, box.getY() + 10.0f, box.getX() + 70.0f, box.getY() + 10.0f);
            corner.lineTo (box.getRight() - 20.0f, box.getY() + 10.0f);
            g.strokePath (corner, thick (11.0f));
            Path head;
            head.addTriangle (box.getRight() + 6.0f, box.getY() + 10.0f, box.getRight() - 22.0f, box.getY() - 6.0f,
                              box.getRight() - 22.0f, box.getY() + 26.0f);
            g.fillPath (head);
            g.drawEllipse (Rectangle<float> (26.0f, 26.0f).withCentre ({ box.getX() + 30.0f, box.getBottom() - 4.0f }), 8.0f);
            break;
        }
    }
    return image;
}

namespace
{
    void magnifier (Graphics& g, bool plus)
    {
        auto c = Point<float> (210.0f, 210.0f);
        g.setColour (glyphInk);
        g.drawEllipse (Rectangle<float> (250.0f, 250.0f).withCentre (c), 44.0f);
        g.setColour (Colour (200, 226, 250).withAlpha (0.6f));
        g.fillEllipse (Rectangle<float> (206.0f, 206.0f).withCentre (c));
        g.setColour (glyphInk);
        g.drawLine (c.x + 100.0f, c.y + 100.0f, 470.0f, 470.0f, 70.0f);
        g.fillRect (Rectangle<float> (130.0f, 34.0f).withCentre (c));
        if (plus)
            g.fillRect (Rectangle<float> (34.0f, 130.0f).withCentre (c));
    }
}

Image icon (Art::Icon which)
{
    auto image = Paint::newImage (512, 512);
    Graphics g (image);

    switch (which)
    {
        case Art::Icon::Start:
        {
            Path tri;
            tri.addTriangle (120.0f, 70.0f, 120.0f, 442.0f, 440.0f, 256.0f);
            g.setColour (Colour (28, 150, 60));
            g.fillPath (tri);
            g.setColour (glyphInk);
            g.strokePath (tri, PathStrokeType (20.0f, PathStrokeType::curved));
            break;
        }
        case Art::Icon::Stop:
            g.setColour (Colour (208, 40, 36));
            g.fillRoundedRectangle (96.0f, 96.0f, 320.0f, 320.0f, 24.0f);
            g.setColour (glyphInk);
            g.drawRoundedRectangle (96.0f, 96.0f, 320.0f, 320.0f, 24.0f, 20.0f);
            break;
        case Art::Icon::ViewRegular: magnifier (g, true); break;
        case Art::Icon::ViewLarge:   magnifier (g, false); break;
        case Art::Icon::Home:
        {
            Path house;
            house.startNewSubPath (256.0f, 50.0f);
            house.lineTo (476.0f, 250.0f);
            house.lineTo (410.0f, 250.0f);
            house.lineTo (410.0f, 460.0f);
            house.lineTo (300.0f, 460.0f);
            house.lineTo (300.0f, 330.0f);
            house.lineTo (212.0f, 330.0f);
            house.lineTo (212.0f, 460.0f);
            house.lineTo (102.0f, 460.0f);
            house.lineTo (102.0f, 250.0f);
            house.lineTo (36.0f, 250.0f);
            house.closeSubPath();
            g.setColour (glyphInk);
            g.fillPath (house);
            break;
        }
        case Art::Icon::Exit:
        {
            // The power symbol: an open ring with a bar through its gap.
            Path arc;
            arc.addCentredArc (256.0f, 280.0f, 170.0f, 170.0f, 0.0f, degreesToRadians (35.0f), degreesToRadians (325.0f), true);
            g.setColour (Colour (180, 30, 30));
            g.strokePath (arc, PathStrokeType (54.0f, PathStrokeType::curved, PathStrokeType::rounded));
            g.drawLine (256.0f, 60.0f, 256.0f, 270.0f, 54.0f);
            g.fillEllipse (229.0f, 33.0f, 54.0f, 54.0f);
            g.fillEllipse (229.0f, 243.0f, 54.0f, 54.0f);
            break;
        }
        case Art::Icon::Load:
        case Art::Icon::Save:
        {
            if (which == Art::Icon::Load)
            {
                // An open folder with an arrow coming out of it.
                g.setColour (Colour (226, 160, 40));
                g.fillRoundedRectangle (40.0f, 170.0f, 432.0f, 290.0f, 24.0f);
                g.fillRoundedRectangle (40.0f, 130.0f, 180.0f, 80.0f, 20.0f);
                g.setColour (Colour (250, 200, 90));
                Path front;
                front.addQuadrilateral (90.0f, 250.0f, 500.0f, 250.0f, 450.0f, 460.0f, 40.0f, 460.0f);
                g.fillPath (front);
                g.setColour (glyphInk);
                Path arrow;
                arrow.addArrow ({ 330.0f, 230.0f, 330.0f, 20.0f }, 56.0f, 150.0f, 110.0f);
                g.fillPath (arrow);
            }
            else
            {
                // A diskette.
                g.setColour (Colour (40, 84, 160));
                Path body;
                body.startNewSubPath (50.0f, 50.0f);
                body.lineTo (390.0f, 50.0f);
                body.lineTo (462.0f, 122.0f);
                body.lineTo (462.0f, 462.0f);
                body.lineTo (50.0f, 462.0f);
                body.closeSubPath();
                g.fillPath (body);
                g.setColour (Colour (220, 224, 230));
                g.fillRect (130.0f, 50.0f, 220.0f, 130.0f);
                g.setColour (Colour (40, 84, 160));
                g.fillRect (280.0f, 72.0f, 44.0f, 86.0f);
                g.setColour (Colours::white);
                g.fillRoundedRectangle (110.0f, 270.0f, 292.0f, 170.0f, 10.0f);
                g.setColour (glyphInk.withAlpha (0.5f));
                for (int i = 0; i < 3; ++i)
                    g.fillRect (140.0f, 310.0f + 40.0f * (float) i, 232.0f, 10.0f);
            }
            break;
        }
        case Art::Icon::Rescan:
        {
            // Two chasing arrows round a circle.
            g.setColour (glyphInk);
            for (int i = 0; i < 2; ++i)
            {
                auto start = degreesToRadians (20.0f + 180.0f * (float) i), end = start + degreesToRadians (130.0f);
                Path arc;
                arc.addCentredArc (256.0f, 256.0f, 170.0f, 170.0f, 0.0f, start, end, true);
                g.strokePath (arc, PathStrokeType (52.0f, PathStrokeType::curved, PathStrokeType::butt));
                auto tip = Point<float> (256.0f + 170.0f * std::sin (end), 256.0f - 170.0f * std::cos (end));
                auto dir = Point<float> (std::cos (end), std::sin (end));
                auto side = Point<float> (std::sin (end), -std::cos (end));
                Path head;
                head.addTriangle (tip + dir * 80.0f, tip + side * 70.0f, tip - side * 70.0f);
                g.fillPath (head);
            }
            break;
        }
    }
    return image;
}

Image logo (int side)
{
    auto image = Paint::newImage (side, side);
    Graphics g (image);
    auto s = (float) side;
    auto c = Point<float> (s * 0.5f, s * 0.5f);

    g.setColour (Colours::black.withAlpha (0.3f));
    g.fillEllipse (Rectangle<float> (s * 0.94f, s * 0.94f).withCentre (c.translated (s * 0.015f, s * 0.025f)));
    KnobArt::knurledCap (g, c, s * 0.46f, Colour (28, 52, 96), false);
    KnobArt::capLighting (g, c, s * 0.46f, 0.0f);
    Paint::text (g, "Q", c.translated (0.0f, s * 0.02f), s * 0.62f, Colours::white, true);
    KnobArt::recallTick (g, c, s * 0.36f, s * 0.455f, jmax (3.0f, s * 0.05f));
    return image;
}

Image homePicture()
{
    auto image = Paint::newImage (200, 48);
    Graphics g (image);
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
        auto r = Rectangle<int> (16, 40 + u * 60, 224, 54);
        Paint::brushedMetal (image, r, u == 1 ? Colour (70, 72, 78) : Colour (196, 198, 202), (uint32) (u + 1));
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRect (r, 1);
        Paint::screw (g, { (float) r.getX() + 9.0f, (float) r.getCentreY() }, 4.0f, 0.5f);
        Paint::screw (g, { (float) r.getRight() - 9.0f, (float) r.getCentreY() }, 4.0f, 1.5f);
        for (int k = 0; k < 5; ++k)
        {
            auto kc = Point<float> ((float) r.getX() + 40.0f + 34.0f * (float) k, (float) r.getCentreY());
            KnobArt::knurledCap (g, kc, 12.0f, k % 2 ? KnobArt::capColour (Art::CapLayer::BlueCap) : KnobArt::capColour (Art::CapLayer::RedCap), true);
        }
        ControlArt::drawLed (g, { (float) r.getRight() - 30.0f, (float) r.getCentreY() }, 8.0f, u == 1 ? Art::Led::Green : Art::Led::Yellow);
    }
    return image;
}

Image consolePhoto()
{
    const int W = 1920, H = 1280;
    auto image = Paint::newImage (W, H);
    image.clear (image.getBounds(), Colour (24, 25, 28));
    Graphics g (image);

    // A studio console seen from the engineer's seat: meter bridge, strips, faders.
    const int strips = 24;
    const float stripW = 70.0f;
    auto left = ((float) W - stripW * (float) strips) * 0.5f;
    const Colour caps[] = { Colour (196, 44, 40), Colour (44, 96, 178), Colour (150, 152, 158), Colour (40, 140, 80), Colour (220, 180, 40) };

    g.setGradientFill (ColourGradient (Colour (40, 30, 26), 0.0f, 0.0f, Colour (14, 14, 16), 0.0f, 240.0f, false));
    g.fillRect (0, 0, W, 240);
    for (int i = 0; i < strips / 2; ++i)
    {
        auto meter = Rectangle<float> (left + (float) i * stripW * 2.0f + 10.0f, 60.0f, stripW * 2.0f - 20.0f, 120.0f);
        g.setGradientFill (ColourGradient (Colour (255, 226, 160), meter.getCentreX(), meter.getBottom(), Colour (200, 150, 70), meter.getCentreX(), meter.getY(), false));
        g.fillRoundedRectangle (meter, 6.0f);
        Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (meter.reduced (3.0f).toNearestInt());
        g.setColour (Colour (30, 26, 20));
        auto pivot = Point<float> (meter.getCentreX(), meter.getBottom() + 20.0f);
        Path scale;
        scale.addCentredArc (pivot.x, pivot.y, 100.0f, 100.0f, 0.0f, -0.6f, 0.6f, true);
        g.strokePath (scale, PathStrokeType (2.0f));
        auto a = degreesToRadians (-30.0f + 45.0f * std::abs (std::sin ((float) i * 0.9f)));
        g.drawLine ({ pivot, pivot + Point<float> (std::sin (a), -std::cos (a)) * 120.0f }, 2.5f);
    }

    for (int s = 0; s < strips; ++s)
    {
        auto x = left + (float) s * stripW;
        auto strip = Rectangle<int> ((int) x + 2, 250, (int) stripW - 4, H - 250);
        Paint::brushedMetal (image, strip, s % 8 == 7 ? Colour (92, 96, 104) : Colour (70, 73, 80), (uint32) (500 + s), 0.7f, true);
        auto cx = x + stripW * 0.5f;
        for (int k = 0; k < 9; ++k)
        {
            auto y = 290.0f + 62.0f * (float) k;
            KnobArt::knurledCap (g, { cx, y }, 20.0f, caps[(k + (k > 5 ? s : 0)) % 5], true);
        }
        for (int b = 0; b < 2; ++b)
            ControlArt::drawLamp (g, Rectangle<float> (30.0f, 30.0f).withCentre ({ cx - 16.0f + 32.0f * (float) b, 870.0f }),
                                  (s + b) % 7 == 0 ? Art::Lamp::Red : (s + b) % 5 == 0 ? Art::Lamp::Yellow : Art::Lamp::White);
        g.setColour (Colours::black);
        g.fillRoundedRectangle (cx - 3.0f, 920.0f, 6.0f, 320.0f, 3.0f);
        auto level = 960.0f + 200.0f * std::abs (std::sin ((float) s * 0.7f + 0.3f));
        ControlArt::drawFaderCap (g, Rectangle<float> (40.0f, 70.0f).withCentre ({ cx, level }),
                                  s >= strips - 2 ? Colour (222, 30, 30) : Colour (186, 188, 192));
    }

    // Photographic finish: soft focus and a vignette.
    Paint::blur (image, 2);
    g.setGradientFill (ColourGradient (Colours::transparentBlack, (float) W * 0.5f, (float) H * 0.55f,
                                       Colours::black.withAlpha (0.65f), 0.0f, 0.0f, true));
    g.fillRect (0, 0, W, H);
    return image;
}
}
