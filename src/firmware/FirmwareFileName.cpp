/*
 * Reads a firmware file's name into a FirmwareFileName. of() tests the extension and looks for the
 * model markers and the version, and the two text methods build messages from the fields it
 * filled. A name without a marker leaves those texts with empty parts.
 */
#include "FirmwareFileName.h"

namespace
{
// Pairs a name fragment with the model code, question text and model text it yields.
struct Marker { const char* marker; int modelCode; const char* question; const char* model; };

// Tested in this order: a name with two markers takes the first that matches here.
const Marker markers[] = {
    { "down_Tumo", 1, "AN Tumo", "Tumo " },
    { "down_Fask", 3, "AN Fask", "Fask " },
    { "down_Pelm", 4, "AN Pelm", "Pelm " },
    { "down_Drel", 5, "AN Drel", "Drel " },
    { "down_Kovo", 2, "A Kovo",  "Kovo " },
};
}

FirmwareFileName FirmwareFileName::of (const juce::File& file)
{
    FirmwareFileName f;
    const auto name = file.getFileName();
    // getFileExtension includes the dot, and contains matches anywhere in it, so ".hex" gives
    // true.
    f.hexExtension = file.getFileExtension().contains ("hex");
    f.hasDown = name.contains ("down");

    for (const auto& m : markers)
    {
        if (name.contains (m.marker))
        {
            f.modelCode = m.modelCode;
            f.questionText = m.question;
            f.modelText = m.model;
            break;
        }
    }

    const int first = name.indexOfChar ('_');
    // The version is the single character after the second underscore. "down_Tumo_7.hex" gives
    // "7", while "down_Tumo_12.hex" gives only "1".
    const int second = first < 0 ? -1 : name.indexOfChar (first + 1, '_');
    if (second >= 0)
        f.version = name.substring (second + 1, second + 2);
    return f;
}

juce::String FirmwareFileName::indicationText() const
{
    // modelText ends in a space that separates it from "Version"; with no marker the sentence
    // starts "Filename Indicates Version".
    return "Filename Indicates " + modelText + "Version " + version + " Firmware Selected";
}

juce::String FirmwareFileName::attachedRackQuestion() const
{
    return "IS THE ATTACHED RACK " + questionText + "?";
}
