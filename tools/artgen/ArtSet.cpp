/*
 * Lists every image the art generator produces, each as an ArtSet::Item with file name, pixel
 * size, JPEG flag and a painter. The painters are lambdas that capture their loop values by copy,
 * so the image is drawn only when paint is called and each keeps the size and enum value it was
 * made with. all() gathers the panels, knobs, controls and pictures in that order into one vector.
 */
#include "ArtSet.h"
#include "ArtNames.h"
#include "AtlasArt.h"
#include "ControlArt.h"
#include "KnobArt.h"
#include "PanelArt.h"
#include "PictureArt.h"

namespace
{
    using namespace Art;

    // big marks the two large sizes, which change the layer counts and add a recall mark and
    // legends.
    struct KnobSide
    {
        KnobSize size;
        int cap, pointer, legend, pivot;
        bool big;
    };

    // Sides in pixels of the cap and pointer layerings, the legend, and the pointer
    // shadow's pivot offset, by knob size.
    const KnobSide knobSides[] = {
        { KnobSize::S, 58, 74, 0, 7, false },
        { KnobSize::L, 88, 112, 0, 10, false },
        { KnobSize::SH, 540, 540, 600, 35, true },
        { KnobSize::LH, 810, 810, 900, 50, true },
    };

    // Small sizes S and L get six cap and six pointer layers each. Big sizes SH and LH get five
    // cap and four pointer layers, one recall mark at cap size and eight legends, giving 60 items
    // in all.
    void addKnobs (std::vector<ArtSet::Item>& items)
    {
        for (auto k : knobSides)
        {
            // The big sizes have no halo; their pointer knobs share bigRecallMark.
            auto capLayers = k.big ? 5 : 6, pointerLayers = k.big ? 4 : 6;
            for (int l = 0; l < capLayers; ++l)
            {
                // The layer enum is taken from its index, so its values must run from 0 without
                // gaps.
                auto layer = (CapLayer) l;
                items.push_back ({ Names::capKnob (k.size, layer), k.cap, k.cap, false,
                                   [=] { return KnobArt::capLayer (layer, k.cap, k.big); } });
            }
            for (int l = 0; l < pointerLayers; ++l)
            {
                auto layer = (PointerLayer) l;
                // Only pointer layers get the pivot offset.
                items.push_back ({ Names::pointerKnob (k.size, layer), k.pointer, k.pointer, false,
                                   [=] { return KnobArt::pointerLayer (layer, k.pointer, k.big, k.pivot); } });
            }
            if (k.big)
            {
                items.push_back ({ Names::bigRecallMark (k.size), k.cap, k.cap, false,
                                   [=] { return KnobArt::bigRecallMark (k.cap); } });
                for (int l = 0; l < 8; ++l)
                {
                    auto legend = (KovoLegend) l;
                    items.push_back ({ Names::kovoLegend (legend, k.size), k.legend, k.legend, false,
                                       [=] { return KnobArt::legend (legend, k.legend); } });
                }
            }
        }
    }

    // Five fader parts at fixed sizes, then, for each view, the switch faces, switch overlays,
    // LEDs and lamps at that view's side.
    void addControls (std::vector<ArtSet::Item>& items)
    {
        items.push_back ({ Names::faderPart (FaderPart::LargeGreyCap), 62, 120, false, [] { return ControlArt::faderCap (62, 120, false); } });
        items.push_back ({ Names::faderPart (FaderPart::LargeRedCap), 62, 120, false, [] { return ControlArt::faderCap (62, 120, true); } });
        items.push_back ({ Names::faderPart (FaderPart::SmallGreyCap), 41, 79, false, [] { return ControlArt::faderCap (41, 79, false); } });
        items.push_back ({ Names::faderPart (FaderPart::SmallRedCap), 41, 79, false, [] { return ControlArt::faderCap (41, 79, true); } });
        items.push_back ({ Names::faderPart (FaderPart::Marker), 25, 12, false, [] { return ControlArt::faderMarker (25, 12); } });

        for (auto v : { View::Large, View::Regular })
        {
            auto large = v == View::Large;
            // Switch sides are 49 pixels in the large view and 33 in the regular view.
            auto side = large ? 49 : 33;
            for (int f = 0; f < 5; ++f)
                items.push_back ({ Names::switchFace ((SwitchFace) f, v), side, side, false,
                                   [=] { return ControlArt::switchFace ((SwitchFace) f, side); } });
            // Overlay kinds start at 1: six in the large view and nine in the regular view.
            for (int kind = 1; kind <= (large ? 6 : 9); ++kind)
                items.push_back ({ Names::switchOverlay (kind, v), side, side, false,
                                   [=] { return ControlArt::switchOverlay (kind, side); } });

            auto ledSide = large ? 20 : 14;
            for (int l = 0; l < 5; ++l)
                items.push_back ({ Names::led ((Led) l, v), ledSide, ledSide, false,
                                   [=] { return ControlArt::led ((Led) l, ledSide); } });

            auto lampSide = large ? 72 : 48;
            for (int l = 0; l < 3; ++l)
                items.push_back ({ Names::faskLamp ((Lamp) l, v), lampSide, lampSide, false,
                                   [=] { return ControlArt::faskLamp ((Lamp) l, lampSide); } });
        }
    }

    // The sprite atlas, rack pictures for models 1-5, the empty rack, and a regular and a large
    // front panel for each model.
    void addPanels (std::vector<ArtSet::Item>& items)
    {
        items.push_back ({ Names::spriteAtlas(), 2048, 2048, false, [] { return AtlasArt::atlas(); } });

        for (int model = 1; model <= 5; ++model)
            items.push_back ({ Names::rackPicture (model), 500, 211, false, [=] { return PanelArt::rackPicture (model); } });
        items.push_back ({ Names::emptyRack(), 512, 248, false, [] { return PanelArt::emptyRack(); } });

        for (int model = 1; model <= 5; ++model)
        {
            for (auto v : { View::Regular, View::Large })
            {
                auto large = v == View::Large;
                // The large view is about one and a half times the regular one.
                auto width = large ? 1776 : 1184;
                // Model 3 is tallest (434 regular), model 1 is 217, and models 2, 4 and 5 are 109.
                auto height = model == 3 ? (large ? 651 : 434) : model == 1 ? (large ? 326 : 217) : (large ? 163 : 109);
                items.push_back ({ Names::frontPanel (model, v), width, height, false,
                                   [=] { return PanelArt::frontPanel (model, v, width, height); } });
            }
        }
    }

    // Processing blocks, icons and single pictures. The console photo is the only JPEG item, and
    // the application icon reuses the logo painter at 256.
    void addPictures (std::vector<ArtSet::Item>& items)
    {
        for (int b = 0; b < 6; ++b)
            items.push_back ({ Names::processingBlock ((ProcessingBlock) b), 255, 140, false,
                               [=] { return PictureArt::processingBlock ((ProcessingBlock) b); } });
        for (int i = 0; i < 9; ++i)
            items.push_back ({ Names::icon ((Icon) i), 512, 512, false, [=] { return PictureArt::icon ((Icon) i); } });

        items.push_back ({ Names::logo(), 200, 200, false, [] { return PictureArt::logo (200); } });
        items.push_back ({ Names::homePicture(), 200, 48, false, [] { return PictureArt::homePicture(); } });
        items.push_back ({ Names::dialogPicture(), 256, 256, false, [] { return PictureArt::dialogPicture(); } });
        items.push_back ({ Names::consolePhoto(), 1920, 1280, true, [] { return PictureArt::consolePhoto(); } });
        items.push_back ({ Names::applicationIcon(), 256, 256, false, [] { return PictureArt::logo (256); } });
    }
}

// Each call builds a fresh list; nothing is painted until an item's paint runs.
std::vector<ArtSet::Item> ArtSet::all()
{
    std::vector<Item> items;
    addPanels (items);
    addKnobs (items);
    addControls (items);
    addPictures (items);
    return items;
}
