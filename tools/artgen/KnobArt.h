#pragma once

#include "Art.h"

#include <juce_graphics/juce_graphics.h>

/** Knob layers, recall marks and the printed scales of the big knob. Every rotating
    layer shows its knob, pointer or mark at 12 o'clock and turns about the image
    centre; the pointer shadow is drawn about the centre shifted by the pivot offset. */
namespace KnobArt
{
    juce::Colour capColour (Art::CapLayer cap);

    juce::Image capLayer (Art::CapLayer layer, int side, bool big);
    juce::Image pointerLayer (Art::PointerLayer layer, int side, bool big, int pivotOffset);
    juce::Image bigRecallMark (int side);
    juce::Image legend (Art::KovoLegend legend, int side);

    /** Drawing primitives shared with the sprite atlas. */
    void knurledCap (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour,
                     bool indexLine);
    void capLighting (juce::Graphics& g, juce::Point<float> centre, float radius, float shadowReach);
    void recallTick (juce::Graphics& g, juce::Point<float> centre, float r0, float r1, float width);
    void pointerEnds (juce::Graphics& g, juce::Point<float> centre, float r0, float r1, float width,
                      bool shadowOnly);
    void pointerBody (juce::Graphics& g, juce::Point<float> centre, float radius);
    void skirt (juce::Graphics& g, juce::Point<float> centre, float radius);

    const juce::Colour recallPink (247, 163, 255);
    const juce::Colour haloYellow (255, 197, 10);
}
