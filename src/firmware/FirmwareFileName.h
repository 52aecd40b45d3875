#pragma once

#include <juce_core/juce_core.h>

/** What a firmware file's name says: "down_", the model, "_", the version and
    ".hex", as in "down_Tumo_7.hex". Every test compares with case and looks at
    the file name only, never at the folders above it. */
struct FirmwareFileName
{
    static FirmwareFileName of (const juce::File& file);

    bool hexExtension = false;   // the extension contains "hex"
    bool hasDown = false;        // the name contains "down"
    int modelCode = 0;           // 1-5 by the first model marker found; 0 without one
    juce::String questionText;   // "AN Tumo", "A Kovo", ...
    juce::String modelText;      // "Tumo ", ...
    juce::String version;        // the character after the name's second '_'; empty without one

    /** "Filename Indicates Tumo Version 7 Firmware Selected" */
    juce::String indicationText() const;
    /** "IS THE ATTACHED RACK AN Tumo?" */
    juce::String attachedRackQuestion() const;
};
