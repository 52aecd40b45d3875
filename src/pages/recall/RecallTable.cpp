/*
 * Holds one page's pot rows and its live slack, and answers index lookups, stored-versus-live
 * match tests and the legend text for an index.
 */
#include "RecallTable.h"

#include <cstdlib>

RecallTable::RecallTable (std::vector<PotSpec> pots, int liveSlack)
    : m_Pots (std::move (pots)), m_LiveSlack (liveSlack)
{
}

const PotSpec* RecallTable::find (int index) const noexcept
{
    return index >= 0 && index < size() ? &m_Pots[static_cast<size_t> (index)] : nullptr;
}

bool RecallTable::matches (int index, uint8_t stored, uint8_t live) const noexcept
{
    // An index outside the table never matches; with tolerance 1, stored 100 matches any live
    // value from 99 to 101.
    const auto* pot = find (index);
    // Plain integer distance: 0 and 255 are not neighbours.
    return pot != nullptr && std::abs (static_cast<int> (live) - static_cast<int> (stored)) <= pot->tolerance;
}

juce::String RecallTable::legend (int index) const
{
    if (index == -1)
        return "UNIT RESET";
    if (const auto* pot = find (index))
        return pot->legend;
    return "????";
}
