#pragma once

#include "UnitFetch.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

/** The walk of a save over the unit table: every included unit is fetched
    through its reader and written as one snapshot; the first unit that does
    not answer abandons the whole save. */
class StoreSave
{
public:
    /** What the walk needs of one unit-table entry. */
    struct Unit
    {
        Outboard* live = nullptr;
        bool excluded = false;
    };

    /** The reader of a table position for the fetch, or nullptr when it has none. */
    using Acquire = std::function<FetchPort* (int tableIndex)>;

    /** Called after a unit's fetch succeeded, so a temporary reader can go. */
    using Release = std::function<void (int tableIndex)>;

    struct Outcome
    {
        std::unique_ptr<juce::XmlElement> document;   // null when abandoned or nothing was included
        int savedUnits = 0;
        juce::String warning;                         // the text to show when abandoned
    };

    static Outcome run (const std::vector<Unit>& units, const Acquire& acquire, const Release& release,
                        const UnitFetch::Sleep& sleep);
};
