#pragma once

#include <juce_core/juce_core.h>

/** Where the firmware file dialog opens: on Windows in the program's own
    folder, where the firmware files are installed beside it, when it exists;
    otherwise where the store dialogs open. */
class FirmwareStartFolder
{
public:
    static juce::File choose (bool onWindows, const juce::File& programFolder, const juce::File& remembered);

    /** The choice on the platform the program runs on. */
    static juce::File here (const juce::File& remembered);

    /** The program's folder on this platform; none off Windows. */
    static juce::File programFolder();
};
