/*
 * Builds the two columns of the units-and-stores dialog so that a unit and the store proposed for
 * it share a line. fill runs a reservation pass over all units, excluded ones included, then a
 * pairing pass over the included reserved units. It then appends unpaired units and free stores
 * and cuts both columns to maxLines. After fill, move, match and unmatch edit the rows in place
 * through matchedRow; only unmatched rows can be moved, and a match needs both rows on the same
 * line.
 */
#include "MappingRows.h"

namespace
{
juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str());
}

bool isTumoOrFask (const std::string& model)
{
    return model == "Tumo" || model == "Fask";
}

/** Role test of an entry against a stored object: only Tumo and Fask entries have one. */
bool roleHolds (const PairingUnit& entry, const Outboard& store)
{
    // Any store passes the role test for an entry that is neither Tumo nor Fask; a Tumo entry with
    // primary true needs m_Master equal to 1.
    return ! isTumoOrFask (entry.model) || store.m_Master == (entry.primary ? 1 : 0);
}

bool bears (const PairingUnit& entry, const Outboard& store)
{
    return store.m_Model == entry.model && roleHolds (entry, store) && store.m_Name == entry.name;
}

MappingEntry unitRow (const PairingUnit& entry, int index)
{
    MappingEntry row;
    row.model = utf8 (entry.model);
    row.primary = entry.primary ? 1 : 0;
    row.label = isTumoOrFask (entry.model) ? juce::String (entry.primary ? "Primary" : "Secondary") : utf8 (entry.name);
    row.name = utf8 (entry.name);
    row.index = index;
    return row;
}

MappingEntry storeRow (const Outboard& store, int index)
{
    const bool tumoOrFask = isTumoOrFask (store.m_Model);
    MappingEntry row;
    row.model = utf8 (store.m_Model);
    row.primary = store.m_Master != 0 ? 1 : 0;
    row.label = tumoOrFask ? juce::String (row.primary != 0 ? "Primary" : "Secondary") : utf8 (store.m_Name);
    row.name = utf8 (store.m_Name);
    row.index = index;
    return row;
}
}

void MappingRows::fill (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores)
{
    m_UnitRows.clear();
    m_StoreRows.clear();
    m_DroppedStores = 0;

    // A store slot is free when it is not yet taken in the current pass and is not null, so null
    // stores are never paired or listed.
    const auto isFree = [&stores] (const std::vector<bool>& taken, size_t s)
    {
        return ! taken[s] && stores[s] != nullptr;
    };

    // Reservation: which entries can be paired at all, the excluded ones taking their share too.
    std::vector<bool> reserved (units.size(), false);
    std::vector<bool> taken (stores.size(), false);

    const auto borneByIncluded = [&units] (const Outboard& store, const std::vector<bool>* onlyReserved)
    {
        for (size_t u = 0; u < units.size(); ++u)
        {
            if (units[u].excluded || (onlyReserved != nullptr && ! (*onlyReserved)[u]))
                continue;
            // With a reserved set, only reserved included entries are checked, by model and name
            // without role; without one, every included entry is checked with the full bears test.
            const bool borne = onlyReserved != nullptr
                                   ? store.m_Model == units[u].model && store.m_Name == units[u].name
                                   : bears (units[u], store);
            if (borne)
                return true;
        }
        return false;
    };

    const auto search = [&] (const PairingUnit& entry, const std::vector<bool>& used,
                             const std::vector<bool>* onlyReserved) -> int
    {
        // An exact store is preferred. Only when none is free does a store of the same model and
        // role qualify, and then only if no included entry would claim it by name.
        for (size_t s = 0; s < stores.size(); ++s)
            if (isFree (used, s) && bears (entry, *stores[s]))
                return static_cast<int> (s);
        for (size_t s = 0; s < stores.size(); ++s)
            if (isFree (used, s) && stores[s]->m_Model == entry.model && roleHolds (entry, *stores[s])
                && ! borneByIncluded (*stores[s], onlyReserved))
                return static_cast<int> (s);
        return -1;
    };

    for (size_t u = 0; u < units.size(); ++u)
    {
        // Excluded entries reserve too, so a store they bear is kept from the others in this pass
        // even though they get no row.
        const int s = search (units[u], taken, nullptr);
        if (s >= 0)
        {
            taken[static_cast<size_t> (s)] = true;
            reserved[u] = true;
        }
    }

    // Pairing: each included reserved entry on its own line beside its proposed store.
    std::fill (taken.begin(), taken.end(), false);
    int line = 0;
    for (size_t u = 0; u < units.size(); ++u)
    {
        if (units[u].excluded || ! reserved[u])
            continue;

        const auto& entry = units[u];
        auto row = unitRow (entry, static_cast<int> (u));
        row.matchedRow = isTumoOrFask (entry.model) || ! entry.name.empty() ? line : -1;

        // The search repeats with taken cleared, and the reserved set narrows which entries can
        // claim a store by name.
        const int s = search (entry, taken, &reserved);
        if (s >= 0)
        {
            taken[static_cast<size_t> (s)] = true;
            const auto& store = *stores[static_cast<size_t> (s)];
            auto proposed = storeRow (store, static_cast<int> (u));
            const int code = StorePairing::modelCodeOf (store);
            // The store keeps the unit's line only when the labels agree or the store's model code
            // is 1 or 3; otherwise the pair sits side by side but both rows stay unmatched.
            if (proposed.label == row.label || code == 1 || code == 3)
                proposed.matchedRow = row.matchedRow;
            else
                row.matchedRow = -1;
            m_StoreRows.push_back (proposed);
        }
        m_UnitRows.push_back (row);
        ++line;
    }

    for (size_t u = 0; u < units.size(); ++u)
        if (! units[u].excluded && ! reserved[u])
            m_UnitRows.push_back (unitRow (units[u], static_cast<int> (u)));

    for (size_t s = 0; s < stores.size(); ++s)
        if (isFree (taken, s))
            m_StoreRows.push_back (storeRow (*stores[s], static_cast<int> (m_StoreRows.size())));

    // The unit table never holds more than sixteen entries; a store file may.
    if (m_StoreRows.size() > static_cast<size_t> (maxLines))
    {
        m_DroppedStores = static_cast<int> (m_StoreRows.size()) - maxLines;
        m_StoreRows.resize (static_cast<size_t> (maxLines));
    }
    if (m_UnitRows.size() > static_cast<size_t> (maxLines))
        m_UnitRows.resize (static_cast<size_t> (maxLines));
}

int MappingRows::lineCount() const noexcept
{
    return static_cast<int> (juce::jmax (m_UnitRows.size(), m_StoreRows.size()));
}

bool MappingRows::hasMatchButton (int line) const noexcept
{
    return line >= 0 && line < static_cast<int> (m_UnitRows.size()) && line < static_cast<int> (m_StoreRows.size());
}

bool MappingRows::canMove (const std::vector<MappingEntry>& rows, int line, int direction)
{
    const int count = static_cast<int> (rows.size());
    if (line < 0 || line >= count || rows[static_cast<size_t> (line)].matchedRow != -1)
        return false;
    // The scan passes over matched rows, so a row can move past them; it fails when no unmatched
    // row lies in that direction.
    for (int j = line + direction; j >= 0 && j < count; j += direction)
        if (rows[static_cast<size_t> (j)].matchedRow == -1)
            return true;
    return false;
}

int MappingRows::move (std::vector<MappingEntry>& rows, int line, int direction)
{
    if (! canMove (rows, line, direction))
        return -1;

    int target = line + direction;
    while (rows[static_cast<size_t> (target)].matchedRow != -1)
        target += direction;
    std::swap (rows[static_cast<size_t> (line)], rows[static_cast<size_t> (target)]);
    return target;
}

bool MappingRows::match (int line)
{
    if (! hasMatchButton (line))
        return false;

    auto& unit = m_UnitRows[static_cast<size_t> (line)];
    auto& store = m_StoreRows[static_cast<size_t> (line)];
    const bool roleCounts = unit.model == "Tumo" || unit.model == "Fask";
    // Names are not compared: the model must agree, and for Tumo and Fask the role must agree too.
    if (store.model != unit.model || (roleCounts && store.primary != unit.primary))
        return false;

    unit.matchedRow = line;
    store.matchedRow = line;
    return true;
}

void MappingRows::unmatch (int line)
{
    if (line >= 0 && line < static_cast<int> (m_UnitRows.size()))
        m_UnitRows[static_cast<size_t> (line)].matchedRow = -1;
    if (line >= 0 && line < static_cast<int> (m_StoreRows.size()))
        m_StoreRows[static_cast<size_t> (line)].matchedRow = -1;
}

juce::String MappingRows::labelText (const MappingEntry& row)
{
    // For example, model "Tumo" with label "Primary" gives "Tumo[Primary]", and an empty label
    // gives the model alone.
    return row.label.isEmpty() ? row.model : row.model + "[" + row.label + "]";
}
