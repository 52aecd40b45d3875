#pragma once

#include <juce_core/juce_core.h>

/** Keeps the framework from reading a settings file it cannot read safely.

    The framework reads the settings file with its own XML parser, and parses each
    value once more as XML whenever it saves. A file that could hang that parser or
    make it read past its text, at start-up and at every start after, is removed
    before the framework opens it: the program then starts on the defaults and
    writes a new file, as it does for any file it cannot read. */
namespace SettingsFile
{
    /** Larger than any settings file the program writes by far. */
    constexpr juce::int64 maxBytes = 1024 * 1024;

    /** The file holds settings the framework may read: its text and every value. */
    bool isSafeToRead (const juce::File& file);

    /** Removes the file when it exists and is not safe to read. */
    void removeIfUnsafe (const juce::File& file);
}
