#pragma once

#include "Art.h"

#include <juce_graphics/juce_graphics.h>

/** Front-panel pictures of the five models, the rack pictures of the home page and the
    Fask panel that the sprite atlas carries. */
namespace PanelArt
{
    juce::Image frontPanel (int modelCode, Art::View view, int width, int height);
    juce::Image rackPicture (int modelCode);
    juce::Image emptyRack();

    /** A page with the panel and its widgets where the pages put them, for review. */
    juce::Image pagePreview (int modelCode, Art::View view);

    /** The Fask fader panel drawn over the whole image area (the OpenGL view stretches
        it over the component, so its faders line up with the view's caps and lamps). */
    void drawFaskPanel (juce::Image& image, juce::Rectangle<int> area);
}
