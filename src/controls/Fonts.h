#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one place that maps the program's font names onto faces this platform
    carries, so text looks the same on every machine (and in screenshots). */
namespace Fonts
{
    /** The face that stands in for "Arial" and for the default sans-serif face;
        it has Arial's metrics. */
    juce::String sansSerifName();

    /** A typeface name as the program names it, mapped to the face to use. */
    juce::String mapName (const juce::String& name);

    /** The default sans-serif face at the given height ("the current font"). */
    juce::Font sansSerif (float height);

    /** "Arial" in a style ("Bold", "Regular", ...). */
    juce::Font arial (float height, const juce::String& style = "Regular");

    /** Makes the framework's default sans-serif face the mapped one. Call once
        the application's default look-and-feel is in place. */
    void fixDefaultSansSerif();
}
