/*
 * Decides where the firmware dialog opens: on Windows, the fixed program folder if it exists,
 * otherwise the remembered folder. choose takes the platform as an argument, so either branch can
 * run anywhere.
 */
#include "FirmwareStartFolder.h"

juce::File FirmwareStartFolder::choose (bool onWindows, const juce::File& programFolder, const juce::File& remembered)
{
    return onWindows && programFolder.isDirectory() ? programFolder : remembered;
}

juce::File FirmwareStartFolder::here (const juce::File& remembered)
{
   #if JUCE_WINDOWS
    constexpr bool onWindows = true;
   #else
    constexpr bool onWindows = false;
   #endif
    return choose (onWindows, programFolder(), remembered);
}

juce::File FirmwareStartFolder::programFolder()
{
   #if JUCE_WINDOWS
    return juce::File ("C:\\Program Files\\Quenlow");
   #else
    return {};
   #endif
}
