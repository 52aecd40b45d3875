#pragma once

#include <juce_core/juce_core.h>

/** The application icon for the desktop, drawn at each size of the hicolor icon theme. */
namespace AppIcons
{
    /** The square sizes installed, in pixels. */
    const juce::Array<int>& sizes();

    /** Writes <folder>/<n>x<n>/apps/<name>.png for every size; false when a file cannot be written. */
    bool writeHicolor (const juce::File& folder, const juce::String& name);
}
