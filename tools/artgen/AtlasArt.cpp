/*
 * Builds the view's sprite atlas as one 2048-pixel image, with the front panel painted below the
 * sprite cells. Each sprite is painted into its own 256-pixel cell, optionally blurred, given a
 * clear border and pasted at its column and row. Knob rows 0 to 2 and fader row 4 come from
 * separate functions that only call paintCell, drawing with the knob and control helpers about a
 * shared cell centre. Positions inside the cells are fixed numbers that the view's sampling relies
 * on, so moving a shape means changing the view's coordinates too.
 */
#include "AtlasArt.h"
#include "ControlArt.h"
#include "KnobArt.h"
#include "Paint.h"
#include "PanelArt.h"

using namespace juce;

namespace AtlasArt
{
namespace
{
    // Centre of a 256-pixel cell in cell-local coordinates, valid for every cell because each one
    // is painted in its own image before being pasted.
    const Point<float> centre (128.0f, 128.0f);

    /** A cell is drawn on its own and pasted in with a clear border, so that sampling
        with filtering never picks up a neighbour. */
    template <typename Painter>
    void paintCell (Image& atlas, int column, int row, int blurRadius, Painter&& painter)
    {
        // The painter works in a fresh cell-sized image, so its coordinates run 0..256 wherever
        // the cell ends up in the atlas.
        auto image = Paint::newImage (cell, cell);
        {
            // The Graphics is scoped so that it is gone before the blur works on the pixels.
            Graphics g (image);
            painter (g);
        }
        // The blur runs before the border is cleared, so anything it spreads into the outer 3
        // pixels is removed again.
        if (blurRadius > 0)
            Paint::blur (image, blurRadius);

        // Strips 3 pixels wide along the top, bottom, left and right edges, so a cell keeps at
        // most its inner 250 x 250 pixels.
        const int margin = 3;
        image.clear ({ 0, 0, cell, margin });
        image.clear ({ 0, cell - margin, cell, margin });
        image.clear ({ 0, 0, margin, cell });
        image.clear ({ cell - margin, 0, margin, cell });

        // Cell (column, row) lands at (column * 256, row * 256); for example (5, 4) starts at
        // (1280, 1024).
        Graphics g (atlas);
        g.drawImageAt (image, column * cell, row * cell);
    }

    // Row 0: a knurled ring with a dark centre, a dark mark, a glass ring, a grey cap and a
    // blurred ring shadow in columns 0 to 4.
    void knobSet0 (Image& atlas)
    {
        paintCell (atlas, 0, 0, 0, [] (Graphics& g)
        {
            // Pale knurled ring round a dark disc.
            KnobArt::knurledCap (g, centre, 104.0f, Colour (222, 223, 226), false);
            g.setColour (Colour (34, 35, 38));
            g.fillEllipse (centre.x - 70.0f, centre.y - 70.0f, 140.0f, 140.0f);
        });
        paintCell (atlas, 1, 0, 0, [] (Graphics& g)
        {
            g.setColour (Colour (30, 30, 34));
            g.fillPath (Paint::radialBar (centre, 80.0f, 100.0f, 8.0f, 0.0f, 3.0f));
        });
        paintCell (atlas, 2, 0, 0, [] (Graphics& g)
        {
            ColourGradient glass (Colours::white.withAlpha (0.55f), 40.0f, 40.0f,
                                  Colours::white.withAlpha (0.05f), 200.0f, 200.0f, false);
            g.setGradientFill (glass);
            g.fillPath (Paint::ring (centre, 72.0f, 104.0f));
        });
        paintCell (atlas, 3, 0, 0, [] (Graphics& g)
        {
            KnobArt::knurledCap (g, centre, 66.0f, KnobArt::capColour (Art::CapLayer::GreyCap), true);
        });
        // A blur of 8 on a ring moved (8, 10): its outer radius 108 reaches 128 + 8 + 108 = 244
        // across, so most of the blur stays in the cell and the cleared border cuts the rest.
        paintCell (atlas, 4, 0, 8, [] (Graphics& g)
        {
            g.setColour (Colours::black.withAlpha (0.55f));
            g.fillPath (Paint::ring (centre.translated (8.0f, 10.0f), 60.0f, 108.0f));
        });
    }

    // Row 1: the dome base, a blurred bar shadow, the slate pointer knob, marks, a shaded ring and
    // a recall tick in columns 0 to 5.
    void knobSet1 (Image& atlas)
    {
        paintCell (atlas, 0, 1, 0, [] (Graphics& g)
        {
            // Shiny grey dome: the knob's base.
            g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.35f), centre.translated (6.0f, 9.0f),
                                               Colours::transparentBlack, centre.translated (124.0f, 0.0f), true));
            g.fillEllipse (centre.x - 122.0f, centre.y - 122.0f, 244.0f, 244.0f);
            ColourGradient dome (Colour (246, 246, 248), 80.0f, 60.0f, Colour (132, 134, 140), 210.0f, 220.0f, false);
            dome.addColour (0.45, Colour (206, 208, 212));
            g.setGradientFill (dome);
            g.fillEllipse (centre.x - 112.0f, centre.y - 112.0f, 224.0f, 224.0f);
            g.setColour (Colour (96, 98, 104));
            g.drawEllipse (centre.x - 112.0f, centre.y - 112.0f, 224.0f, 224.0f, 1.5f);
        });
        // A blur of 6 softens the two dark bars, at 0 and 180 degrees, into a shadow.
        paintCell (atlas, 1, 1, 6, [] (Graphics& g)
        {
            g.setColour (Colours::black.withAlpha (0.6f));
            g.fillPath (Paint::radialBar (centre, 60.0f, 110.0f, 26.0f, 0.0f, 10.0f));
            g.fillPath (Paint::radialBar (centre, 60.0f, 104.0f, 26.0f, 180.0f, 10.0f));
        });
        paintCell (atlas, 2, 1, 0, [] (Graphics& g)
        {
            // Dark slate pointer knob: a bar across a round body.
            auto bar = Paint::radialBar (centre, -108.0f, 108.0f, 24.0f, 0.0f, 9.0f);
            g.setColour (Colour (52, 56, 64));
            g.fillPath (bar);
            g.setColour (Colours::black.withAlpha (0.6f));
            g.strokePath (bar, PathStrokeType (1.5f));
            KnobArt::pointerBody (g, centre, 74.0f);
            g.setColour (Colour (58, 62, 70));
            g.fillPath (Paint::radialBar (centre, -60.0f, 60.0f, 24.0f, 0.0f, 9.0f));
        });
        paintCell (atlas, 3, 1, 0, [] (Graphics& g)
        {
            g.setColour (Colours::white);
            g.fillPath (Paint::radialBar (centre, 78.0f, 104.0f, 8.0f, 0.0f, 3.0f));
            g.setColour (Colour (24, 24, 28));
            g.fillPath (Paint::radialBar (centre, 80.0f, 100.0f, 6.0f, 180.0f, 3.0f));
        });
        paintCell (atlas, 4, 1, 0, [] (Graphics& g)
        {
            ColourGradient shade (Colours::black.withAlpha (0.0f), 100.0f, 100.0f, Colours::black.withAlpha (0.5f), 190.0f, 190.0f, false);
            g.setGradientFill (shade);
            g.fillPath (Paint::ring (centre, 56.0f, 75.0f));
            g.setColour (Colours::white.withAlpha (0.22f));
            Path rim;
            rim.addCentredArc (centre.x, centre.y, 70.0f, 70.0f, 0.0f, degreesToRadians (-80.0f), degreesToRadians (-10.0f), true);
            g.strokePath (rim, PathStrokeType (3.0f, PathStrokeType::curved, PathStrokeType::rounded));
        });
        paintCell (atlas, 5, 1, 0, [] (Graphics& g) { KnobArt::recallTick (g, centre, 106.0f, 121.0f, 8.0f); });
    }

    // Row 2: the three coloured caps in columns 0 to 2, then the lighting, a recall tick and a
    // blurred disc shadow.
    void knobSet2 (Image& atlas)
    {
        const Art::CapLayer caps[] = { Art::CapLayer::BlueCap, Art::CapLayer::RedCap, Art::CapLayer::GreyCap };
        // The lambda captures i and caps by reference; paintCell calls it before returning, so
        // each cell is painted with its own i.
        for (int i = 0; i < 3; ++i)
            paintCell (atlas, i, 2, 0, [&] (Graphics& g) { KnobArt::knurledCap (g, centre, 86.0f, KnobArt::capColour (caps[i]), true); });

        paintCell (atlas, 3, 2, 0, [] (Graphics& g)
        {
            // Light from the upper left, as on the skins' shadow overlay.
            g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.3f), centre.translated (-32.0f, -38.0f),
                                               Colours::white.withAlpha (0.0f), centre.translated (40.0f, 0.0f), true));
            g.fillEllipse (centre.x - 86.0f, centre.y - 86.0f, 172.0f, 172.0f);
            g.setColour (Colours::white.withAlpha (0.4f));
            Path arc;
            arc.addCentredArc (centre.x, centre.y, 84.0f, 84.0f, 0.0f, degreesToRadians (-85.0f), degreesToRadians (-5.0f), true);
            g.strokePath (arc, PathStrokeType (3.0f, PathStrokeType::curved, PathStrokeType::rounded));
        });
        // On the cap's rim (86), as the pointer knob's mark sits on its skirt's.
        paintCell (atlas, 4, 2, 0, [] (Graphics& g) { KnobArt::recallTick (g, centre, 81.0f, 95.0f, 8.0f); });
        // The disc has the caps' radius 86 and is moved (9, 12) toward the lower right before a
        // blur of 10.
        paintCell (atlas, 5, 2, 10, [] (Graphics& g)
        {
            g.setColour (Colours::black.withAlpha (0.6f));
            g.fillEllipse (centre.x - 86.0f + 9.0f, centre.y - 86.0f + 12.0f, 172.0f, 172.0f);
        });
    }

    // Row 4: three lamps, two fader caps and the marker colour.
    void faderSprites (Image& atlas)
    {
        const Art::Lamp lamps[] = { Art::Lamp::White, Art::Lamp::Yellow, Art::Lamp::Red };
        for (int i = 0; i < 3; ++i)
            paintCell (atlas, i, 4, 0, [&] (Graphics& g)
            {
                // The view samples the top-left 204.8 pixels; the lamp sits over the fader's centre line.
                ControlArt::drawLamp (g, Rectangle<float> (92.0f, 92.0f).withCentre ({ 58.5f, 58.0f }), lamps[i]);
            });

        // Cap centre line at 94 pixels from the top: where the marker's centre falls at the
        // same value; cap centred on the marker's centre across (87 of 256).
        for (int i = 0; i < 2; ++i)
            paintCell (atlas, 3 + i, 4, 0, [&] (Graphics& g)
            {
                // The body spans x 45..129 and y 19..169, inside the 3-pixel border; its shadow is
                // the same rectangle moved (4, 6).
                auto body = Rectangle<float> (84.0f, 150.0f).withCentre ({ 87.0f, 94.0f });
                g.setColour (Colours::black.withAlpha (0.35f));
                g.fillRoundedRectangle (body.translated (4.0f, 6.0f), 10.0f);
                // i == 0 gives the grey centre line and i == 1 the red one, the same two colours
                // faderCap uses.
                ControlArt::drawFaderCap (g, body, i == 0 ? Colour (186, 188, 192) : Colour (222, 30, 30));
            });

        // The view samples columns 17..161 and rows 89..100 of this cell: one flat colour.
        paintCell (atlas, 5, 4, 0, [] (Graphics& g)
        {
            g.setColour (ControlArt::markerMagenta);
            // The fill covers x 8..172 and y 80..110, at least 9 pixels beyond the sampled columns
            // 17..161 and rows 89..100, so filtered sampling never reaches an edge.
            g.fillRect (8, 80, 164, 30);
        });
    }
}

// Builds the whole atlas; each call below has pasted all of its cells before it returns.
Image atlas()
{
    auto image = Paint::newImage (2048, 2048);
    knobSet0 (image);
    knobSet1 (image);
    knobSet2 (image);
    faderSprites (image);
    // The cell rows painted here end at 5 * 256 = 1280, so the panel, from row 1297 for 751 rows,
    // does not overlap them.
    PanelArt::drawFaskPanel (image, { 0, panelTop, 2048, 2048 - panelTop });
    return image;
}
}
