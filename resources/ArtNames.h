/*
 * Builds each embedded image's file name from its role. Most names are a prefix for the kind of
 * image, then a word taken from a static table indexed by the enum's value, then a size or view
 * suffix. For example, capKnob (KnobSize::SH, CapLayer::Shadow) gives "knob_cap_shadow_SH". Each
 * table is written in its enum's declaration order, so reordering an enum without its table
 * silently changes which file a role finds. Model-based names reuse modelWord, which is empty for
 * unknown codes.
 */
#pragma once

#include "Art.h"

/** The file name of every embedded image by its role. The art generator names the
    files it writes with these, and the catalogue finds the blocks by them, so the two
    can never disagree about which picture plays which role. */
namespace Art::Names
{
    inline juce::String knobSize (KnobSize size)
    {
        switch (size)
        {
            case KnobSize::S:  return "S";
            case KnobSize::L:  return "L";
            case KnobSize::SH: return "SH";
            case KnobSize::LH: return "LH";
        }
        /* Reached only for a value outside the four enumerators, which yields an empty suffix. */
        return {};
    }

    /* Any view other than Large becomes "S", so led (Led::Red, View::Regular) gives "led_red_S". */
    inline juce::String view (View v)  { return v == View::Large ? "L" : "S"; }

    inline juce::String capKnob (KnobSize size, CapLayer layer)
    {
        /* Indexed by the layer's integer value, so this table must follow the CapLayer order;
           HaloMark (5) picks "halo". */
        static const char* const names[] = { "grey", "blue", "red", "shadow", "mark", "halo" };
        return "knob_cap_" + juce::String (names[(int) layer]) + "_" + knobSize (size);
    }

    inline juce::String pointerKnob (KnobSize size, PointerLayer layer)
    {
        /* Shares words with the cap table but has its own prefix; PointerLayer::Body with size L
           gives "knob_ptr_body_L". */
        static const char* const names[] = { "skirt", "shadow", "body", "pointer", "mark", "halo" };
        return "knob_ptr_" + juce::String (names[(int) layer]) + "_" + knobSize (size);
    }

    inline juce::String bigRecallMark (KnobSize size)  { return "knob_bigmark_" + knobSize (size); }

    inline juce::String kovoLegend (KovoLegend legend, KnobSize size)
    {
        static const char* const names[] = { "potmeter", "comprecovery", "gainmakeup", "compthreshold",
                                             "compratio", "fastattack", "limitlevel", "limitrecovery" };
        /* For example, GainMakeUp (index 2) at LH gives "legend_gainmakeup_LH". */
        return "legend_" + juce::String (names[(int) legend]) + "_" + knobSize (size);
    }

    inline juce::String faderPart (FaderPart part)
    {
        static const char* const names[] = { "cap_large", "cap_large_red", "cap_small", "cap_small_red", "marker" };
        /* Fader parts carry no size or view suffix: one file serves every view. */
        return "fader_" + juce::String (names[(int) part]);
    }

    inline juce::String spriteAtlas()  { return "sprite_atlas"; }

    inline juce::String switchFace (SwitchFace face, View v)
    {
        static const char* const names[] = { "grey", "yellow", "red", "marked", "green" };
        return "switch_" + juce::String (names[(int) face]) + "_" + view (v);
    }

    inline juce::String switchOverlay (int labelKind, View v)
    {
        /* The number goes in unpadded and unchecked here; kind 3 in regular view gives
           "switch_label3_S", and Art::switchOverlay limits the range. */
        return "switch_label" + juce::String (labelKind) + "_" + view (v);
    }

    inline juce::String led (Led l, View v)
    {
        static const char* const names[] = { "off", "red", "blue", "green", "yellow" };
        return "led_" + juce::String (names[(int) l]) + "_" + view (v);
    }

    inline juce::String faskLamp (Lamp lamp, View v)
    {
        static const char* const names[] = { "white", "yellow", "red" };
        return "lamp_" + juce::String (names[(int) lamp]) + "_" + view (v);
    }

    /** Model words by model code 1..5; empty for any other code. */
    inline juce::String modelWord (int modelCode)
    {
        static const char* const names[] = { "Tumo", "Kovo", "Fask", "Pelm", "Drel" };
        /* Code 2 gives "Kovo": the table is indexed from zero, hence modelCode - 1. */
        return modelCode >= 1 && modelCode <= 5 ? juce::String (names[modelCode - 1]) : juce::String();
    }

    /* Lowercased, so code 1 gives "rack_tumo". */
    inline juce::String rackPicture (int modelCode)  { return "rack_" + modelWord (modelCode).toLowerCase(); }
    inline juce::String emptyRack()                  { return "rack_empty"; }

    inline juce::String frontPanel (int modelCode, View v)
    {
        /* The view is written as a width instead of a letter: frontPanel (4, View::Large) gives
           "panel_pelm_1776". */
        return "panel_" + modelWord (modelCode).toLowerCase() + (v == View::Large ? "_1776" : "_1184");
    }

    inline juce::String processingBlock (ProcessingBlock block)
    {
        static const char* const names[] = { "amplifier", "lowpass", "highpass", "bell", "insert", "sidechain" };
        return "block_" + juce::String (names[(int) block]);
    }

    inline juce::String icon (Icon i)
    {
        static const char* const names[] = { "start", "stop", "view_regular", "view_large", "home",
                                             "exit", "load", "save", "rescan" };
        return "icon_" + juce::String (names[(int) i]);
    }

    inline juce::String logo()             { return "logo"; }
    inline juce::String homePicture()      { return "home_picture"; }
    inline juce::String dialogPicture()    { return "dialog_picture"; }
    inline juce::String consolePhoto()     { return "console_photo"; }
    inline juce::String applicationIcon()  { return "application_icon"; }
}
