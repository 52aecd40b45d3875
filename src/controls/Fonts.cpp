/*
 * Routes every "Arial" request and every default sans-serif request to one fixed face name, so
 * text uses the same face everywhere.
 */
#include "Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Fonts
{
juce::String sansSerifName()
{
    return "Liberation Sans";
}

juce::String mapName (const juce::String& name)
{
    // "Arial" matches in any case, but the default sans-serif name must match exactly; all other
    // names pass through unchanged.
    if (name.equalsIgnoreCase ("Arial") || name == juce::Font::getDefaultSansSerifFontName())
        return sansSerifName();

    return name;
}

juce::Font sansSerif (float height)
{
    return juce::Font (sansSerifName(), height, juce::Font::plain);
}

juce::Font arial (float height, const juce::String& style)
{
    return juce::Font (mapName ("Arial"), style, height);
}

void fixDefaultSansSerif()
{
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (sansSerifName());
}
}
