#pragma once

#include <juce_graphics/juce_graphics.h>

/** The 2048 x 2048 sprite atlas of the OpenGL view: knob sprites, LEDs, fader caps and
    marker in 256-pixel cells, and the Fask front panel in its bottom 751 rows. */
namespace AtlasArt
{
    juce::Image atlas();

    constexpr int cell = 256;
    constexpr int panelTop = 1297;
}
