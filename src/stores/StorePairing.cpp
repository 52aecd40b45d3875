/*
 * Decides which stored recall objects go to which live units, either automatically or from the
 * rows the user matched in the dialog. modelCodeOf turns a stored object's class into the code a
 * unit carries as productId. assign checks one unit–store pair and describes the result as a Step.
 * automatic and fromRows only propose pairs through assign and keep those it does not refuse.
 * needsDialog says whether the choice is ambiguous enough to ask the user.
 */
#include "StorePairing.h"

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"

namespace
{
// These codes are compared with PairingUnit::productId; a 0 from modelCodeOf means none of these
// classes.
constexpr int tumoCode = 1, kovoCode = 2, faskCode = 3, pelmCode = 4, drelCode = 5;

juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str());
}

bool contains (const std::string& text, const char* word)
{
    return text.find (word) != std::string::npos;
}
}

// Tests the classes in this fixed order and returns the code of the first one the object is.
int StorePairing::modelCodeOf (const Outboard& store)
{
    if (dynamic_cast<const CTumo*> (&store) != nullptr) return tumoCode;
    if (dynamic_cast<const CKovo*> (&store) != nullptr) return kovoCode;
    if (dynamic_cast<const CFask*> (&store) != nullptr) return faskCode;
    if (dynamic_cast<const CPelm*> (&store) != nullptr) return pelmCode;
    if (dynamic_cast<const CDrel*> (&store) != nullptr) return drelCode;
    return 0;
}

int StorePairing::includedCount (const std::vector<PairingUnit>& units)
{
    int count = 0;
    for (const auto& unit : units)
        count += unit.excluded ? 0 : 1;
    return count;
}

bool StorePairing::needsDialog (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores)
{
    // Only Kovo, Pelm and Drel are counted; excluded units and null store slots add nothing.
    for (const int code : { kovoCode, pelmCode, drelCode })
    {
        int unitCount = 0, storeCount = 0;
        for (const auto& unit : units)
            unitCount += ! unit.excluded && unit.productId == code ? 1 : 0;
        for (const auto* store : stores)
            storeCount += store != nullptr && modelCodeOf (*store) == code ? 1 : 0;

        // Ambiguous when one side has more than one candidate: two Pelm units and one Pelm store,
        // or one unit and two stores, need the dialog, while one of each does not.
        if ((unitCount >= 2 && storeCount >= 1) || (unitCount >= 1 && storeCount >= 2))
            return true;
    }
    return false;
}

// For model "Tumo", name "Main" and the primary role this gives "Tumo [Main] (Primary)".
juce::String StorePairing::unitLabel (const std::string& liveModel, const std::string& name,
                                      bool withRole, bool primaryRole)
{
    auto label = utf8 (liveModel);
    if (! name.empty())
        label << " [" << utf8 (name) << "]";
    if (withRole)
        label << (primaryRole ? " (Primary)" : " (Secondary)");
    return label;
}

// Both indexes must be in range. Every early return leaves outcome and label at their defaults in
// Step.
StorePairing::Step StorePairing::assign (const std::vector<PairingUnit>& units, int unit,
                                         const std::vector<const Outboard*>& stores, int store)
{
    Step step;
    step.unit = unit;
    step.store = store;

    const auto& entry = units[static_cast<size_t> (unit)];
    const auto* stored = stores[static_cast<size_t> (store)];
    if (entry.live == nullptr || stored == nullptr)
        return step;

    const int storeCode = modelCodeOf (*stored);
    if (storeCode != entry.productId)
        return step;

    const auto& live = *entry.live;
    if (storeCode == tumoCode || storeCode == faskCode)
    {
        const char* word = storeCode == tumoCode ? "Tumo" : "Fask";
        // Roles agree when m_Master is nonzero on both or zero on both.
        const bool sameRole = (live.m_Master != 0) == (stored->m_Master != 0);
        // Both model texts only need to contain the word somewhere, not equal it.
        if (! contains (live.m_Model, word) || ! contains (stored->m_Model, word) || ! sameRole)
            return step;

        step.outcome = Outcome::paired;
        step.label = unitLabel (live.m_Model, entry.name, true, live.m_Master != 0);
        return step;
    }

    // A Kovo or Drel object that never got its model word takes the entry's first.
    std::string liveModel = live.m_Model;
    if ((entry.productId == drelCode || entry.productId == kovoCode) && liveModel.empty())
    {
        step.adoptModelWord = true;
        liveModel = entry.model;
    }

    // A differing model text still yields a Step, marked unrecorded rather than paired and with no
    // label.
    if (liveModel != stored->m_Model)
    {
        step.outcome = Outcome::unrecorded;
        return step;
    }

    step.outcome = Outcome::paired;
    step.label = unitLabel (liveModel, entry.name, false, false);
    return step;
}

// Each included unit, in order, takes the first store whose model text equals the entry's and that
// assign does not refuse.
std::vector<StorePairing::Step> StorePairing::automatic (const std::vector<PairingUnit>& units,
                                                         const std::vector<const Outboard*>& stores)
{
    std::vector<Step> steps;
    for (size_t u = 0; u < units.size(); ++u)
    {
        const auto& entry = units[u];
        if (entry.excluded)
            continue;

        const bool roleCounts = entry.model == "Tumo" || entry.model == "Fask";
        for (size_t s = 0; s < stores.size(); ++s)
        {
            const auto* stored = stores[s];
            if (stored == nullptr || stored->m_Model != entry.model)
                continue;
            // For Tumo and Fask the store's m_Master must be exactly 1 for a primary entry and 0
            // for a secondary one.
            if (roleCounts && stored->m_Master != (entry.primary ? 1 : 0))
                continue;

            auto step = assign (units, static_cast<int> (u), stores, static_cast<int> (s));
            if (step.outcome != Outcome::refused)
            {
                steps.push_back (step);
                break;
            }
        }
    }
    return steps;
}

// A unit row and a store row belong together when they carry the same matchedRow. Rows are found
// by their model and name text, not by position.
std::vector<StorePairing::Step> StorePairing::fromRows (const std::vector<PairingUnit>& units,
                                                        const std::vector<const Outboard*>& stores,
                                                        const std::vector<MappingEntry>& unitRows,
                                                        const std::vector<MappingEntry>& storeRows)
{
    std::vector<Step> steps;
    // Each unit and each store is paired at most once; once flagged, it is skipped by every later
    // matching row.
    std::vector<bool> unitTaken (units.size(), false), storeTaken (stores.size(), false);

    for (size_t u = 0; u < units.size(); ++u)
    {
        const auto& entry = units[u];
        if (entry.excluded)
            continue;

        for (const auto& unitRow : unitRows)
        {
            // A matchedRow of -1 marks an unmatched row.
            if (unitRow.matchedRow == -1 || unitRow.model != utf8 (entry.model) || unitRow.name != utf8 (entry.name))
                continue;

            for (size_t s = 0; s < stores.size(); ++s)
            {
                const auto* stored = stores[s];
                if (stored == nullptr)
                    continue;

                for (const auto& storeRow : storeRows)
                {
                    if (unitTaken[u] || storeTaken[s] || storeRow.matchedRow == -1
                        || storeRow.matchedRow != unitRow.matchedRow
                        || storeRow.model != utf8 (stored->m_Model) || storeRow.name != utf8 (stored->m_Name))
                        continue;

                    auto step = assign (units, static_cast<int> (u), stores, static_cast<int> (s));
                    // A refused pair leaves both flags clear, so the unit and the store stay free
                    // for another matching row.
                    if (step.outcome != Outcome::refused)
                    {
                        steps.push_back (step);
                        unitTaken[u] = true;
                        storeTaken[s] = true;
                    }
                }
            }
        }
    }
    return steps;
}
