#pragma once

#include "Art.h"

#include <juce_graphics/juce_graphics.h>

/** Fader caps, switch faces and their name overlays, LEDs and the Fask lamps. */
namespace ControlArt
{
    juce::Image faderCap (int width, int height, bool redLine);
    juce::Image faderMarker (int width, int height);
    juce::Image switchFace (Art::SwitchFace face, int side);
    juce::Image switchOverlay (int labelKind, int side);
    juce::Image led (Art::Led led, int side);
    juce::Image faskLamp (Art::Lamp lamp, int side);

    /** Shared with the atlas and the panels. */
    void drawFaderCap (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour line);
    void drawLamp (juce::Graphics& g, juce::Rectangle<float> area, Art::Lamp lamp);
    void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, Art::Led led);

    const juce::Colour markerMagenta (226, 20, 160);
    juce::String overlayText (int labelKind);
}
