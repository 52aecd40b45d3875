/*
 * Maps each image role to one embedded encoded block. The generated table is copied once into a
 * catalogue, and a name map is built from it on the first lookup. Each role function builds a file
 * name through Art::Names and looks it up there. Role and size combinations that have no picture
 * return an empty Block before any lookup, as does any name the map lacks. image and drawable turn
 * a valid block into a decoded object and give an empty result for an invalid one.
 */
#include "Art.h"
#include "ArtGenerated.h"
#include "ArtNames.h"

#include <map>

namespace Art
{
const std::vector<Entry>& catalogue()
{
    // The lambda runs once, on the first call; every later call returns the same vector, so
    // references into it stay valid for the rest of the run.
    static const std::vector<Entry> entries = []
    {
        std::vector<Entry> list;
        for (int i = 0; i < Generated::numItems; ++i)
        {
            auto& item = Generated::items[i];
            // The generator's jpeg flag picks the Kind, and its data pointer and byte count become
            // the Block.
            list.push_back ({ item.name, item.jpeg ? Kind::Jpeg : Kind::Png, item.width, item.height,
                              { item.data, item.size } });
        }
        return list;
    }();
    return entries;
}

Block find (const juce::String& name)
{
    // Built on the first find from the catalogue; if two entries shared a name, the later one
    // would win because operator[] overwrites.
    static const std::map<juce::String, Block> byName = []
    {
        std::map<juce::String, Block> map;
        for (auto& e : catalogue())
            map[e.name] = e.block;
        return map;
    }();

    auto it = byName.find (name);
    // An unknown name gives a default Block (null data, size 0), which isValid rejects.
    return it != byName.end() ? it->second : Block();
}

namespace
{
    bool isBig (KnobSize size)  { return size == KnobSize::SH || size == KnobSize::LH; }
}

Block capKnob (KnobSize size, CapLayer layer)
{
    // The big sizes have no halo; their caps have a recall mark on their own rim.
    if (isBig (size) && layer == CapLayer::HaloMark)
        return {};
    // Every other layer goes straight to the name lookup, so a missing file also ends as an empty
    // block.
    return find (Names::capKnob (size, layer));
}

Block pointerKnob (KnobSize size, PointerLayer layer)
{
    // The big pointer knobs' recall mark is bigRecallMark; they have no halo.
    if (isBig (size) && (layer == PointerLayer::RecallMark || layer == PointerLayer::HaloMark))
        return {};
    return find (Names::pointerKnob (size, layer));
}

// Both need a big size: kovoLegend (legend, KnobSize::S) returns an empty Block without building a
// name.
Block bigRecallMark (KnobSize size)                  { return isBig (size) ? find (Names::bigRecallMark (size)) : Block(); }
Block kovoLegend (KovoLegend legend, KnobSize size)  { return isBig (size) ? find (Names::kovoLegend (legend, size)) : Block(); }
Block faderPart (FaderPart part)                     { return find (Names::faderPart (part)); }
Block spriteAtlas()                                  { return find (Names::spriteAtlas()); }
Block switchFace (SwitchFace face, View view)        { return find (Names::switchFace (face, view)); }

Block switchOverlay (int labelKind, View view)
{
    // Large view allows label kinds 1 to 6 and regular 1 to 9, so kind 7 is empty in Large but
    // looks up "switch_label7_S" in Regular.
    auto last = view == View::Large ? 6 : 9;
    return labelKind >= 1 && labelKind <= last ? find (Names::switchOverlay (labelKind, view)) : Block();
}

Block led (Led l, View view)                         { return find (Names::led (l, view)); }
Block faskLamp (Lamp lamp, View view)                { return find (Names::faskLamp (lamp, view)); }
// Codes outside 1..5 are refused here, before Names::modelWord would turn them into a bare "rack_"
// name.
Block rackPicture (int modelCode)                    { return modelCode >= 1 && modelCode <= 5 ? find (Names::rackPicture (modelCode)) : Block(); }
Block emptyRack()                                    { return find (Names::emptyRack()); }
Block frontPanel (int modelCode, View view)          { return modelCode >= 1 && modelCode <= 5 ? find (Names::frontPanel (modelCode, view)) : Block(); }
Block processingBlock (ProcessingBlock block)        { return find (Names::processingBlock (block)); }
Block icon (Icon i)                                  { return find (Names::icon (i)); }
Block logo()                                         { return find (Names::logo()); }
Block homePicture()                                  { return find (Names::homePicture()); }
Block dialogPicture()                                { return find (Names::dialogPicture()); }
Block consolePhoto()                                 { return find (Names::consolePhoto()); }
Block applicationIcon()                              { return find (Names::applicationIcon()); }

juce::Image image (Block block)
{
    // An invalid block gives a null Image and never reaches the cache.
    if (! block.isValid())
        return {};
    return juce::ImageCache::getFromMemory (block.data, block.size);
}

std::unique_ptr<juce::Drawable> drawable (Block block)
{
    if (! block.isValid())
        return {};
    // Each call builds a new drawable that the caller owns.
    return juce::Drawable::createFromImageData (block.data, (size_t) block.size);
}
}
