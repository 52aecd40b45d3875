// Draws every embedded image of the program and writes the files plus the source that
// embeds them. Runs at build time without a display.
#include "ArtSet.h"
#include "ArtWriter.h"
#include "KnobArt.h"
#include "Paint.h"
#include "PanelArt.h"

#include <iostream>

namespace
{
    /** The knob layers stacked the way the skins draw them, over a panel, for review. */
    bool writeKnobPreview (const juce::File& file)
    {
        auto sheet = Paint::newImage (1400, 700);
        Paint::brushedMetal (sheet, sheet.getBounds(), juce::Colour (0xffc9cbcf), 7);
        juce::Graphics g (sheet);

        auto rotated = [&] (const juce::Image& im, float x, float y, float degrees, float k = 0.0f)
        {
            auto t = juce::AffineTransform::rotation (juce::degreesToRadians (degrees), im.getWidth() * 0.5f + k,
                                                      im.getHeight() * 0.5f + k).translated (x, y);
            g.drawImageTransformed (im, t);
        };

        float x = 10;
        for (auto [side, pside, big, pivot] : { std::tuple (58, 74, false, 7), std::tuple (88, 112, false, 10), std::tuple (540, 540, true, 35) })
        {
            auto angle = 40.0f;
            auto legend = KnobArt::legend (Art::KovoLegend::CompThreshold, side / 9 * 10);
            if (big)
                g.drawImage (legend, juce::Rectangle<float> (x, 10, (float) side, (float) side));
            rotated (KnobArt::capLayer (Art::CapLayer::BlueCap, side, big), x, big ? 10.0f : 10.0f, angle);
            g.drawImageAt (KnobArt::capLayer (Art::CapLayer::Shadow, side, big), (int) x, 10);
            rotated (big ? KnobArt::bigRecallMark (side) : KnobArt::capLayer (Art::CapLayer::HaloMark, side, big), x, 10, -60.0f);

            auto py = big ? 10.0f : 150.0f;
            auto px = big ? x + 560.0f : x;
            if (big)
                g.drawImage (legend, juce::Rectangle<float> (px, py, (float) pside, (float) pside));
            g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Skirt, pside, big, pivot), (int) px, (int) py);
            rotated (KnobArt::pointerLayer (Art::PointerLayer::PointerShadow, pside, big, pivot), px, py, angle, (float) pivot);
            g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Body, pside, big, pivot), (int) px, (int) py);
            rotated (KnobArt::pointerLayer (Art::PointerLayer::Pointer, pside, big, pivot), px, py, angle);
            rotated (big ? KnobArt::bigRecallMark (pside) : KnobArt::pointerLayer (Art::PointerLayer::RecallMark, pside, big, pivot), px, py, 300.0f);
            x += big ? 0 : (float) pside + 20.0f;
        }

        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out);
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    auto value = [&] (const char* option) { return args.indexOf (option) >= 0 ? args[args.indexOf (option) + 1] : juce::String(); };
    auto outDir = value ("--out");
    auto sheet = value ("--sheet");
    auto only = value ("--only");
    auto preview = value ("--preview");

    if (auto pages = value ("--pages"); pages.isNotEmpty())
    {
        auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (pages);
        folder.createDirectory();
        for (int model : { 1, 2, 4, 5 })
            for (auto view : { Art::View::Regular, Art::View::Large })
            {
                auto file = folder.getChildFile ("page_" + juce::String (model) + (view == Art::View::Large ? "_large" : "_regular") + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (PanelArt::pagePreview (model, view), out);
            }
        return 0;
    }

    if (preview.isNotEmpty())
        return writeKnobPreview (juce::File::getCurrentWorkingDirectory().getChildFile (preview)) ? 0 : 1;

    if (outDir.isEmpty() && sheet.isEmpty())
    {
        std::cerr << "usage: artgen --out <dir> [--only <name part>] | --sheet <file.png> | --preview <file.png> | --pages <dir>\n";
        return 2;
    }

    auto items = ArtSet::all();
    if (only.isNotEmpty())
        items.erase (std::remove_if (items.begin(), items.end(), [&] (auto& i) { return ! i.name.contains (only); }),
                     items.end());

    ArtWriter writer (items);
    if (! writer.paintAll())
        return 1;

    if (outDir.isNotEmpty() && ! writer.writeFiles (juce::File::getCurrentWorkingDirectory().getChildFile (outDir)))
        return 1;

    if (sheet.isNotEmpty() && ! writer.writeContactSheet (juce::File::getCurrentWorkingDirectory().getChildFile (sheet)))
        return 1;

    return 0;
}
