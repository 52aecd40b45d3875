#pragma once

#include "MappingEntry.h"
#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** What the pairing needs to know of one unit-table entry. */
struct PairingUnit
{
    int productId = 0;              // model code: 1 Tumo, 2 Kovo, 3 Fask, 4 Pelm, 5 Drel
    std::string model;              // the entry's model word
    std::string name;
    bool primary = false;
    bool excluded = false;
    const Outboard* live = nullptr; // the live unit object
};

/** The decisions of pairing loaded stores with units, free of any display:
    whether the dialog is needed, the automatic pairing, the pairing by the
    dialog's matched rows, and what one pairing records. */
class StorePairing
{
public:
    enum class Outcome
    {
        refused,      // not paired; the caller goes on looking
        unrecorded,   // counts as made, but the store is not bound to the unit
        paired        // the store is bound to the unit and offered in the selectors
    };

    /** One pairing decision, in the order the pairings are made. */
    struct Step
    {
        int unit = -1;               // position in the unit table
        int store = -1;              // position in the store list
        Outcome outcome = Outcome::refused;
        bool adoptModelWord = false; // the live object takes the entry's model word first
        juce::String label;          // the unit selectors' item text (paired only)
    };

    /** Entries not excluded from recall. */
    static int includedCount (const std::vector<PairingUnit>& units);

    /** For Kovo, Pelm or Drel: two or more included units and a store of the
        model, or a unit and two or more stores. Tumo and Fask never count. */
    static bool needsDialog (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores);

    /** What pairing the store with the unit would record. A store whose class is
        not the unit's model is refused, so no page ever gets a store of another
        class than its unit. */
    static Step assign (const std::vector<PairingUnit>& units, int unit,
                        const std::vector<const Outboard*>& stores, int store);

    /** Each included entry in table order takes the first store of its model word
        (and, for Tumo and Fask, of its role) that it may be paired with. One
        store may serve several units. Refused attempts are left out. */
    static std::vector<Step> automatic (const std::vector<PairingUnit>& units,
                                        const std::vector<const Outboard*>& stores);

    /** The pairings the dialog's rows ask for: a unit and a store whose rows the
        user matched, found through model and name, the earlier unit (store) of
        equal model and name taking the earlier match. */
    static std::vector<Step> fromRows (const std::vector<PairingUnit>& units,
                                       const std::vector<const Outboard*>& stores,
                                       const std::vector<MappingEntry>& unitRows,
                                       const std::vector<MappingEntry>& storeRows);

    /** The selector text of a paired unit: model text, " [name]" when named,
        and for Tumo and Fask " (Primary)" or " (Secondary)". */
    static juce::String unitLabel (const std::string& liveModel, const std::string& name,
                                   bool withRole, bool primaryRole);

    /** The model code that a stored object's class stands for; 0 for none. */
    static int modelCodeOf (const Outboard& store);
};
