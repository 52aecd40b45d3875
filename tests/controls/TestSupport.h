#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Rendering helpers for the skin tests: everything is drawn with the software
    renderer into an image and checked pixel by pixel. */
namespace TestSupport
{
    juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw);

    /** Renders a component's paint (including its look-and-feel) into an image of its size. */
    juce::Image renderComponent (juce::Component& component);

    /** A transparent square image with an opaque dot of the given colour at
        12 o'clock, radius pixels above the centre. */
    juce::Image dotAtTwelve (int side, juce::Colour colour, int radius, int dotSize = 5);

    /** A transparent image with an opaque block in one corner (0 top-left, 1 top-right,
        2 bottom-right, 3 bottom-left). */
    juce::Image cornerBlock (int width, int height, juce::Colour colour, int corner, int blockSize = 6);

    juce::Image solid (int width, int height, juce::Colour colour);

    std::unique_ptr<juce::Drawable> solidDrawable (int width, int height, juce::Colour colour);

    /** Encodes an image as PNG, for tests of decoding through the image cache. */
    juce::MemoryBlock png (const juce::Image& image);

    /** The pixel position at a distance from a centre, at an angle in degrees
        clockwise from 12 o'clock. */
    juce::Point<int> polar (float cx, float cy, float radius, float degrees);

    /** True when two colours match within a tolerance per channel (alpha included). */
    bool near (juce::Colour a, juce::Colour b, int tolerance = 40);

    /** True when any pixel of the image is near the colour. */
    bool contains (const juce::Image& image, juce::Colour colour, int tolerance = 40);

    /** True when any pixel in the area is near the colour. */
    bool containsIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40);

    /** True when every pixel is fully transparent. */
    bool isBlank (const juce::Image& image);

    bool sameImage (const juce::Image& a, const juce::Image& b);
}
