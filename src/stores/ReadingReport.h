#pragma once

#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Says which numbers of a recall store were not kept as the file wrote them.

    A unit model reads a number the atoi way and keeps its low byte, and the
    loader limits Kovo positions to the last detent; both change what the file
    says. The report compares each number the unit reads with the value the unit
    now holds (the object written back as a snapshot) and names the unit, the
    attribute and both values, so the user is told what really happened. */
class ReadingReport
{
public:
    /** Starts a report for one stored object, right after it was read. */
    explicit ReadingReport (const Outboard& asRead);

    /** Compares the snapshot's numbers with the object as it is now (after any
        limiting) and returns one line per changed number ("Level 300 read as 44",
        led by the unit and channel). */
    juce::StringArray changes (const juce::XmlElement& fileSnapshot, const Outboard& asKept) const;

    /** The same without a file: the values before and after limiting. */
    juce::StringArray changes (const Outboard& asKept) const;

    /** The warning shown for the lines of a whole load: the heading and at most
        maxLines lines, the last of them "(and <n> more)" when some are left out,
        so that it fits the program's message window. */
    static juce::String warningText (const juce::StringArray& lines);

    static constexpr const char* headingText = "Values out of range were read differently:";
    static constexpr int maxLines = 3;

private:
    /** "Tumo \"Main\"", or the model alone when the store has no name. */
    static juce::String unitLabel (const Outboard& store, const juce::XmlElement& unitElement);

    static std::unique_ptr<juce::XmlElement> writtenBack (const Outboard& store);

    static void compare (const juce::String& label, const juce::XmlElement& file, const juce::XmlElement& read,
                         const juce::XmlElement& kept, juce::StringArray& lines);

    std::unique_ptr<juce::XmlElement> m_AsRead;
};
