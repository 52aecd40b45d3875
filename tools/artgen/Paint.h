#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing helpers shared by every painter of the art generator. */
namespace Paint
{
    /** The program's sans-serif face (the metric twin of the classic Windows face). */
    juce::Font font (float height, bool bold = false);

    /** A cleared ARGB image. */
    juce::Image newImage (int width, int height);

    /** Fills the area with opaque brushed metal: fine horizontal streaks (vertical when
        asked) around the base colour. Written pixel by pixel: far quicker than paths. */
    void brushedMetal (juce::Image& image, juce::Rectangle<int> area, juce::Colour base,
                       juce::uint32 seed, float grain = 1.0f, bool vertical = false);

    /** In-place blur of an ARGB image: three box passes approximate a Gaussian. */
    void blur (juce::Image& image, int radius);

    /** The image resampled to the given size by area averaging: every source pixel
        counts in proportion to its coverage, so fine detail shrinks without aliasing.
        Width and height are scaled independently. */
    juce::Image resampled (const juce::Image& source, int width, int height);

    /** A soft black copy of the image's silhouette, shifted by the offset. */
    juce::Image softShadow (const juce::Image& source, int radius, float opacity, juce::Point<int> offset);

    /** A panel screw: countersunk head with a slot. */
    void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

    /** Text centred on a point. */
    void text (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
               juce::Colour colour, bool bold = false);

    /** Text in a box with the given justification. */
    void text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float height,
               juce::Colour colour, juce::Justification justification, bool bold = false);

    /** Point at a distance from the centre, at an angle in degrees clockwise from 12 o'clock. */
    juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees);

    /** A filled bar from radius r0 to r1 along the given clock angle. */
    juce::Path radialBar (juce::Point<float> centre, float r0, float r1, float width, float degrees,
                          float corner = 0.0f);

    /** An annulus as one path (even-odd), for rings and shadows with holes. */
    juce::Path ring (juce::Point<float> centre, float inner, float outer);

    /** UTF-8 literal to String (for the middle dot and similar). */
    juce::String utf8 (const char* text);
}
