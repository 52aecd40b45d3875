#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The program's embedded art. Every image is one constant block of an encoded
    PNG (or JPEG) file; callers name the block they want by its role and decode
    it when they build their object, never while drawing. */
namespace Art
{
    /** One encoded image file compiled into the program. */
    struct Block
    {
        const void* data = nullptr;
        int size = 0;

        bool isValid() const { return data != nullptr && size > 0; }
    };

    /** The four knob sizes: small and large panel knobs, and the big knob of
        the regular (SH) and large (LH) view. */
    enum class KnobSize { S, L, SH, LH };

    /** The two view sizes of the window: regular 1334 x 666, large 2001 x 999. */
    enum class View { Regular, Large };

    /** Layers of a knob whose value is shown by a coloured cap. SH and LH carry
        all but the halo. */
    enum class CapLayer { GreyCap, BlueCap, RedCap, Shadow, RecallMark, HaloMark };

    /** Layers of a knob whose value is shown by a pointer. SH and LH carry only
        the first four; their recall mark is bigRecallMark(). */
    enum class PointerLayer { Skirt, PointerShadow, Body, Pointer, RecallMark, HaloMark };

    /** The printed scales of the Kovo controls, drawn around the big knob. */
    enum class KovoLegend { PotMeter, CompRecovery, GainMakeUp, CompThreshold,
                            CompRatio, FastAttack, LimitLevel, LimitRecovery };

    enum class FaderPart { LargeGreyCap, LargeRedCap, SmallGreyCap, SmallRedCap, Marker };

    enum class SwitchFace { Grey, Yellow, Red, Marked, Green };

    enum class Led { Off, Red, Blue, Green, Yellow };

    enum class Lamp { White, Yellow, Red };

    /** Pictures of the Pelm "Audio Router" processing blocks. */
    enum class ProcessingBlock { Amplifier, LowPass, HighPass, Bell, Insert, SideChain };

    enum class Icon { Start, Stop, ViewRegular, ViewLarge, Home, Exit, Load, Save, Rescan };

    Block capKnob (KnobSize size, CapLayer layer);
    Block pointerKnob (KnobSize size, PointerLayer layer);
    Block bigRecallMark (KnobSize size);                 // SH or LH, pointer knobs
    Block kovoLegend (KovoLegend legend, KnobSize size); // SH or LH
    Block faderPart (FaderPart part);
    Block spriteAtlas();                                 // 2048 x 2048

    Block switchFace (SwitchFace face, View view);       // 49 (large) or 33 (regular) pixels
    Block switchOverlay (int labelKind, View view);      // 1-6 large, 1-9 regular; invalid otherwise
    Block led (Led led, View view);                      // 20 or 14 pixels
    Block faskLamp (Lamp lamp, View view);               // 72 or 48 pixels

    Block rackPicture (int modelCode);                   // 1 Tumo, 2 Kovo, 3 Fask, 4 Pelm, 5 Drel
    Block emptyRack();
    Block frontPanel (int modelCode, View view);
    Block processingBlock (ProcessingBlock block);
    Block icon (Icon icon);
    Block logo();
    Block homePicture();
    Block dialogPicture();
    Block consolePhoto();                                // JPEG
    Block applicationIcon();

    /** One embedded image as the build drew it. */
    enum class Kind { Png, Jpeg };

    struct Entry
    {
        juce::String name;
        Kind kind;
        int width;
        int height;
        Block block;
    };

    /** Every embedded image with its file name, kind and pixel size. */
    const std::vector<Entry>& catalogue();

    /** The block of an image by its file name (see ArtNames.h); empty when unknown. */
    Block find (const juce::String& name);

    /** Decodes through the framework's image cache, keyed by the block's address,
        so every user of one block shares one decoded image. */
    juce::Image image (Block block);

    /** Decodes the block into a new drawable each time; null when it does not decode. */
    std::unique_ptr<juce::Drawable> drawable (Block block);
}
