#pragma once

#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Builds the XML recall store document and writes it safely to disk. */
class StoreWriter
{
public:
    /** The empty "QuenlowData" root. */
    static std::unique_ptr<juce::XmlElement> createRoot();

    /** The unit element's tag of the object's model ("VorlTumo", ...); nullptr
        for an object of no known model. */
    static const char* elementTagOf (const Outboard& unit);

    /** Appends a "VorlSnapshot" for the unit at table position tableIndex: the
        unit element and, for Tumo and Fask, the channel container after it.
        Returns false, adding nothing, for an object of no known model. */
    static bool addSnapshot (juce::XmlElement& root, int tableIndex, const Outboard& unit);

    /** The document in the framework's default text form (UTF-8 declaration,
        attributes wrapped at 60 columns, CR LF line ends). */
    static juce::String toText (const juce::XmlElement& root);

    /** Writes the document to a temporary file beside the target and moves it
        into place only once it is complete, so an existing file is either
        replaced whole or left as it was. */
    static juce::Result writeFile (const juce::XmlElement& root, const juce::File& target);

    /** The save target: ".xml" appended to a name without an extension, so the
        loader (which wants ".xml" or ".txt") accepts what was saved. */
    static juce::File withStoreExtension (const juce::File& chosen);

    /** The text after the last path separator ('/' or '\\'); the whole text when there is none. */
    static juce::String fileNamePart (const juce::String& fullPath);

    /** "Quenlow - " and the file name part. */
    static juce::String windowTitleFor (const juce::String& fullPath);
};
