#pragma once

#include "ArtSet.h"

/** Paints the items one by one, encodes them and writes the files, the source that
    embeds them, or a contact sheet of the whole set. */
class ArtWriter
{
public:
    explicit ArtWriter (std::vector<ArtSet::Item> items);

    /** Paints and encodes every item; false (with a message) when one comes out wrong. */
    bool paintAll();

    /** Writes each encoded file and "ArtBlocks.cpp" into the folder. Files that already
        hold the same bytes are left alone, so an unchanged image does not trigger a rebuild. */
    bool writeFiles (const juce::File& folder) const;

    /** One PNG showing every image with its name, for looking at the whole set. */
    bool writeContactSheet (const juce::File& file) const;

private:
    struct Result
    {
        juce::Image image;
        juce::MemoryBlock encoded;
    };

    std::vector<ArtSet::Item> items;
    std::vector<Result> results;

    juce::String blocksSource (const juce::File& folder) const;
};
