#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** One row of the "Units And Recall Stores" dialog: a unit or a stored unit.
    Rows are tied to units and stored objects through model and name only. */
struct MappingEntry
{
    juce::String model;     // unit: the model word; store: the stored object's model text
    uint8_t primary = 0;    // Tumo and Fask role
    juce::String label;     // "Primary"/"Secondary" for Tumo and Fask, else the name
    juce::String name;
    int index = -1;         // informational: table position (store rows: see MappingRows)
    int matchedRow = -1;    // the line on which this row is matched, -1 when unmatched
};
