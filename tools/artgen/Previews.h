#pragma once

#include <juce_graphics/juce_graphics.h>

/** Review pictures that show the art the way the program puts it together: not part
    of the build, written on request by the generator's command line. */
namespace Previews
{
    /** Knob layers stacked as the skins draw them, and the OpenGL view's sprite sets. */
    bool knobs (const juce::File& file);

    /** The Fask fader bank composed from the atlas the way the OpenGL view samples it. */
    bool faderBank (const juce::File& file);

    /** One picture per page and view: the panel with its widgets where the pages put them. */
    bool pages (const juce::File& folder);
}
