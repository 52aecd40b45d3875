#pragma once

#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** Reads recall store files of both forms into stored unit objects.

    A load never fails on the file's content: whatever cannot be read is
    reported as warning texts, and every object that comes out has passed
    the range checks that the pages rely on. */
class StoreLoader
{
public:
    /** What one load produced. */
    struct Result
    {
        /** Stored objects in file order. */
        std::vector<std::unique_ptr<Outboard>> stores;

        /** The load's outcome: XML: at least one snapshot produced an object;
            text: the last unit line (blank lines aside) was accepted. */
        bool loaded = false;

        /** The file was refused as a whole before any unit was read (a file that is
            not a store by its extension, a text store with a wrong first line, XML that
            is not well-formed or not a store's, a file that cannot be read): the
            stores, title and file name of the last load stay. */
        bool rejected = false;

        /** Texts to show the user, one dialog each, in order. */
        juce::StringArray warnings;
    };

    static constexpr const char* badFormatText = "Bad file format!";
    static constexpr const char* tooLargeText = "The file is too large to be a recall store.";

    /** Largest file taken: far above a rack of sixteen units, far below a memory problem. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    /** The extension ".txt" (any letter case): the old text form. */
    static bool isTextForm (const juce::File& file);

    /** The extension ".xml" or ".txt", in any letter case. */
    static bool hasStoreExtension (const juce::File& file);

    /** Reads the file in the form its extension gives; any other extension is refused. */
    static Result loadFile (const juce::File& file);

    /** The XML form; text that is not UTF-8 is read as StoreText says. */
    static Result loadXml (const void* data, size_t size);

    /** The old text form: "Quenlow Data", then one unit per line (LF, CR or CR LF);
        blank lines are passed over; a line that is not UTF-8 is read as Windows-1252. */
    static Result loadText (const void* data, size_t size);

    /** The stored object of one snapshot element, or nullptr when it holds no unit
        element. The model is chosen by the first of "VorlTumo", "VorlPelm", "VorlDrel",
        "VorlFask", "VorlKovo" present (letter case ignored), not by document order. */
    static std::unique_ptr<Outboard> readSnapshot (const juce::XmlElement& snapshot);

    /** The stored object of one text line, offered to Tumo, Pelm, Fask and Drel in
        that order; nullptr when none accepts it. */
    static std::unique_ptr<Outboard> importLine (const juce::String& line);

    /** Brings values that no unit can report into range. Returns false when
        something had to change. */
    static bool limitToRange (Outboard& store);

private:
    static Result rejectedAsBadFormat();
};
