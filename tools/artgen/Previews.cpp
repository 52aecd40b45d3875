/*
 * Writes review PNGs that rebuild the art the way its users assemble it. knobs stacks KnobArt
 * layers over a brushed sheet, then draws 256 px cells cut from AtlasArt::atlas. faderBank places
 * atlas regions by converting clip-space quads to pixels. pages saves one PanelArt::pagePreview
 * for each listed model and view. Each writer deletes the target file before opening its stream,
 * because FileOutputStream appends to an existing file, and returns false if the stream fails to
 * open or the PNG write fails.
 */
#include "Previews.h"
#include "AtlasArt.h"
#include "KnobArt.h"
#include "Paint.h"
#include "PanelArt.h"

namespace Previews
{
    /** The knob layers stacked the way the skins draw them, over a panel, for review. */
    bool knobs (const juce::File& file)
    {
        auto sheet = Paint::newImage (1400, 1000);
        Paint::brushedMetal (sheet, sheet.getBounds(), juce::Colour (0xffc9cbcf), 7);
        juce::Graphics g (sheet);

        // Rotates about the image centre shifted by k, then moves the result to (x, y). A non-zero
        // k turns the layer about the pivot instead of the exact centre.
        auto rotated = [&] (const juce::Image& im, float x, float y, float degrees, float k = 0.0f)
        {
            auto t = juce::AffineTransform::rotation (juce::degreesToRadians (degrees), im.getWidth() * 0.5f + k,
                                                      im.getHeight() * 0.5f + k).translated (x, y);
            g.drawImageTransformed (im, t);
        };

        float x = 10;
        // The two small knobs sit side by side at y 10 with their pointer versions at y 150. x
        // runs 10, 104 (10 + 74 + 20), 236, so the 540 px knob sits at 236 and its pointer version
        // 560 px to its right.
        for (auto [side, pside, big, pivot] : { std::tuple (58, 74, false, 7), std::tuple (88, 112, false, 10), std::tuple (540, 540, true, 35) })
        {
            auto angle = 40.0f;
            // Integer division rounds side down to a multiple of 9 before scaling by 10/9: 58
            // gives 60, 88 gives 90 and 540 gives 600.
            auto legend = KnobArt::legend (Art::KovoLegend::CompThreshold, side / 9 * 10);
            if (big)
                g.drawImage (legend, juce::Rectangle<float> (x, 10, (float) side, (float) side));
            // Cap order: the rotated cap, then the fixed shadow over it, then the recall mark
            // turned to −60 degrees.
            rotated (KnobArt::capLayer (Art::CapLayer::BlueCap, side, big), x, big ? 10.0f : 10.0f, angle);
            g.drawImageAt (KnobArt::capLayer (Art::CapLayer::Shadow, side, big), (int) x, 10);
            rotated (big ? KnobArt::bigRecallMark (side) : KnobArt::capLayer (Art::CapLayer::HaloMark, side, big), x, 10, -60.0f);

            auto py = big ? 10.0f : 150.0f;
            auto px = big ? x + 560.0f : x;
            if (big)
                g.drawImage (legend, juce::Rectangle<float> (px, py, (float) pside, (float) pside));
            // Pointer order: the fixed skirt, the shadow rotated about the pivot, the fixed body,
            // the rotated pointer, and last the recall mark at 300 degrees.
            g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Skirt, pside, big, pivot), (int) px, (int) py);
            rotated (KnobArt::pointerLayer (Art::PointerLayer::PointerShadow, pside, big, pivot), px, py, angle, (float) pivot);
            g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Body, pside, big, pivot), (int) px, (int) py);
            rotated (KnobArt::pointerLayer (Art::PointerLayer::Pointer, pside, big, pivot), px, py, angle);
            rotated (big ? KnobArt::bigRecallMark (pside) : KnobArt::pointerLayer (Art::PointerLayer::RecallMark, pside, big, pivot), px, py, 300.0f);
            // Only the small knobs advance x; the big one is last.
            x += big ? 0 : (float) pside + 20.0f;
        }

        // The OpenGL view's knob sprite sets, straight from the atlas.
        auto atlas = AtlasArt::atlas();
        auto sprite = [&] (int column, int row, float cx, float degrees, juce::Point<float> offset = {})
        {
            // Cells sit on a 256 px grid, so (5, 2) starts at (1280, 512). Each cell turns about
            // its own centre and lands centred on cx with its top at y 720.
            auto cellImage = atlas.getClippedImage ({ column * 256, row * 256, 256, 256 });
            g.drawImageTransformed (cellImage, juce::AffineTransform::rotation (juce::degreesToRadians (degrees), 128.0f, 128.0f)
                                                   .translated (cx - 128.0f + offset.x, 720.0f + offset.y));
        };
        // Cells drawn at the same cx stack in call order, later over earlier; cell (1, 1) is moved
        // 9 px right and down.
        sprite (0, 1, 200, 0);
        sprite (1, 1, 200, 50, { 9, 9 });
        sprite (2, 1, 200, 50);
        sprite (4, 1, 200, 0);
        sprite (3, 1, 200, 50);
        sprite (5, 1, 200, -40);
        // Three stacks at x 500, 780 and 1060 that differ only in the row-2 cell chosen by colour.
        for (int colour = 0; colour < 3; ++colour)
        {
            auto cx = 500.0f + 280.0f * (float) colour;
            sprite (5, 2, cx, 0);
            sprite (colour, 2, cx, -120);
            sprite (3, 2, cx, 0);
            sprite (4, 2, cx, 100);
        }
        sprite (0, 0, 1280, 30);
        sprite (2, 0, 1280, 0);
        sprite (1, 0, 1280, 30);
        sprite (3, 0, 1280, 30);
        sprite (4, 0, 1280, 0);

        file.deleteFile();
        juce::FileOutputStream out (file);
        // && short-circuits, so no write is tried on a stream that failed to open.
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out);
    }

    /** The Fask fader bank as the OpenGL view composes it from the atlas, for review. */
    bool faderBank (const juce::File& file)
    {
        auto atlas = AtlasArt::atlas();
        const int W = 1184, H = 434;
        auto view = Paint::newImage (W, H);
        juce::Graphics g (view);
        // Extra clip-space offsets that widen the gaps between groups of four faders, with larger
        // ones for the last two.
        const double group[18] = { 0, 0, 0, 0, 0.011, 0.011, 0.011, 0.011, 0.024, 0.024, 0.024, 0.024, 0.036, 0.036, 0.036, 0.036, 0.187, 0.238 };

        // Quad in clip space (x0, x1, y0, y1) from atlas pixels (px0, py0, px1, py1).
        auto quad = [&] (double x0, double x1, double y0, double y1, juce::Rectangle<int> src)
        {
            // Clip space runs −1 to 1 with y up, and pixels run down, so y0 must be the top edge.
            // For example, (−1, 1, 1, −1) fills the whole 1184 by 434 view.
            auto dst = juce::Rectangle<double> ((x0 + 1) * 0.5 * W, (1 - y0) * 0.5 * H, (x1 - x0) * 0.5 * W, (y0 - y1) * 0.5 * H);
            g.drawImage (atlas.getClippedImage (src), dst.toFloat());
        };
        quad (-1, 1, 1, -1, { 0, 1297, 2048, 751 });
        for (int i = 0; i < 18; ++i)
        {
            auto v = 40 + i * 9;
            // For i = 0, v = 40, so y = 40 × 0.00535 − 0.54 = −0.326.
            auto y = v * 10 / 10.0 * 0.00535 - 0.54;
            // Faders sit 0.0829 apart plus their group offset. For example, i = 4 gives 0.3316 +
            // 0.011 − 0.8475 = −0.5049.
            auto x0 = i * 0.0829 + group[i] - 0.8475;
            quad (x0, x0 + 0.075, y - 0.132, y - 0.155, { 1297, 1113, 144, 11 });
            auto cx0 = i * 0.0829 + group[i] - 0.861;
            // Caps are raised by (i % 3) × 12 steps. For example, i = 1 gives 61 × 0.00535 − 0.54
            // ≈ −0.214. The first 16 caps use the cell at x 768 and the last two the cell at 1024.
            auto live = (v + (i % 3) * 12) / 10.0 * 10 * 0.00535 - 0.54;
            quad (cx0, cx0 + 0.15, live, live - 0.39, { i < 16 ? 768 : 1024, 1024, 256, 256 });
        }
        for (int k = 0; k < 17; ++k)
        {
            // The 17th item (k = 16) gets a 0.046 offset instead of a group entry. Cell columns
            // cycle through 0, 1 and 2.
            auto h = k < 16 ? group[k] : 0.046;
            auto x0 = k * 0.0829 + h - 0.84;
            quad (x0, x0 + 0.105, 0.8, 0.51, { (k % 3) * 256, 1024, 205, 205 });
        }
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (view, out);
    }

    bool pages (const juce::File& folder)
    {
        // Stops at the first failure, which leaves any pages already written in place.
        if (! folder.createDirectory())
            return false;
        for (int model : { 1, 2, 4, 5 })
            for (auto view : { Art::View::Regular, Art::View::Large })
            {
                // Eight files named like page_4_large.png, one per model and view.
                auto file = folder.getChildFile ("page_" + juce::String (model) + (view == Art::View::Large ? "_large" : "_regular") + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (PanelArt::pagePreview (model, view), out))
                    return false;
            }
        return true;
    }
}
