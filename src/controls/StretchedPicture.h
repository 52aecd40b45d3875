#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing a skin's picture stretched over an area, whatever its aspect. A
    missing picture (art that did not decode) draws nothing. */
namespace StretchedPicture
{
    void draw (juce::Graphics&, const juce::Drawable*, juce::Rectangle<float> area);
    void draw (juce::Graphics&, const juce::Image&, juce::Rectangle<float> area);
}
