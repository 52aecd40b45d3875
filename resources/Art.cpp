#include "Art.h"

// Placeholder catalogue: every block is empty until the generated art is embedded.
namespace Art
{
Block capKnob (KnobSize, CapLayer)              { return {}; }
Block pointerKnob (KnobSize, PointerLayer)      { return {}; }
Block bigRecallMark (KnobSize)                  { return {}; }
Block kovoLegend (KovoLegend, KnobSize)         { return {}; }
Block faderPart (FaderPart)                     { return {}; }
Block spriteAtlas()                             { return {}; }
Block switchFace (SwitchFace, View)             { return {}; }
Block switchOverlay (int, View)                 { return {}; }
Block led (Led, View)                           { return {}; }
Block faskLamp (Lamp, View)                     { return {}; }
Block rackPicture (int)                         { return {}; }
Block emptyRack()                               { return {}; }
Block frontPanel (int, View)                    { return {}; }
Block processingBlock (ProcessingBlock)         { return {}; }
Block icon (Icon)                               { return {}; }
Block logo()                                    { return {}; }
Block homePicture()                             { return {}; }
Block dialogPicture()                           { return {}; }
Block consolePhoto()                            { return {}; }
Block applicationIcon()                         { return {}; }

juce::Image image (Block block)
{
    if (! block.isValid())
        return {};
    return juce::ImageCache::getFromMemory (block.data, block.size);
}

std::unique_ptr<juce::Drawable> drawable (Block block)
{
    if (! block.isValid())
        return {};
    return juce::Drawable::createFromImageData (block.data, (size_t) block.size);
}
}
