/*
 * Saves the unit table as one XML store, one snapshot per included unit with a live object, each
 * fetched through the reader that acquire gives for its table position and then released; a unit
 * with no reader or a failed fetch ends the walk with the not-responding warning and no document.
 */
#include "StoreSave.h"

#include "StoreWriter.h"

StoreSave::Outcome StoreSave::run (const std::vector<Unit>& units, const Acquire& acquire, const Release& release,
                                   const UnitFetch::Sleep& sleep)
{
    Outcome outcome;
    auto root = StoreWriter::createRoot();

    for (size_t i = 0; i < units.size(); ++i)
    {
        const auto& unit = units[i];
        if (unit.excluded || unit.live == nullptr)
            continue;

        const int index = static_cast<int> (i);
        // A unit without a reader (its persistent reader was stopped) cannot answer.
        auto* port = acquire (index);
        if (port == nullptr || ! UnitFetch::fetch (*port, *unit.live, sleep))
        {
            outcome.warning = UnitFetch::notRespondingText (*unit.live);
            outcome.savedUnits = 0;
            return outcome;
        }
        release (index);

        if (StoreWriter::addSnapshot (*root, index, *unit.live))
            ++outcome.savedUnits;
    }

    // Units of no known model add no snapshot, so a walk that wrote none hands back no document.
    if (outcome.savedUnits > 0)
        outcome.document = std::move (root);
    return outcome;
}
