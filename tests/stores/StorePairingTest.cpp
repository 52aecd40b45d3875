/*
 * Tests how StorePairing binds live rack units to stored snapshot objects. needsDialog decides
 * whether the pairing is ambiguous enough to ask the user. automatic pairs units by object class,
 * model word and role, and assign binds one unit to one store. fromRows turns a dialog's matched
 * rows into steps, and unitLabel builds the display text. Each test builds a Rack of live units
 * and a Stores list through StoreTestSupport, then checks the unit and store indices, outcome and
 * label of the returned steps.
 */
#include "StorePairing.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;
using Outcome = StorePairing::Outcome;

namespace
{
// These are the model codes that makeStore and modelWord use: 1 Tumo, 2 Kovo/R, 3 Fask, 4 Pelm, 5
// Drel.
enum { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

// Reduces steps to (unit, store) index pairs so a whole result can be compared as one list. By
// default it keeps only paired steps and drops refused or unrecorded ones; pass false to keep
// every step.
std::vector<std::pair<int, int>> pairsOf (const std::vector<StorePairing::Step>& steps, bool pairedOnly = true)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& step : steps)
        if (! pairedOnly || step.outcome == Outcome::paired)
            pairs.emplace_back (step.unit, step.store);
    return pairs;
}
}

TEST (PairingTrigger, DialogOnlyForAmbiguousKovoPelmOrDrel)
{
    const struct
    {
        const char* what;
        std::vector<int> units;      // model codes; negative: excluded
        std::vector<int> stores;     // classes by model code
        bool dialog;
    } cases[] = {
        { "two Pelms, one store", { pelm, pelm }, { pelm }, true },
        { "one Pelm, two stores", { pelm }, { pelm, pelm }, true },
        { "one Kovo, two stores", { kovo }, { kovo, kovo }, true },
        { "two Drels, one store", { drel, drel }, { drel }, true },
        { "one of each", { tumo, pelm }, { tumo, pelm }, false },
        { "two Pelms, no Pelm store", { pelm, pelm }, { drel }, false },
        { "two Fasks, one store", { fask, fask }, { fask }, false },
        { "Tumos and Fasks never", { tumo, tumo, fask, fask }, { tumo, tumo, tumo, fask, fask, fask }, false },
        { "excluded twin not counted", { pelm, -pelm }, { pelm }, false },
        { "no unit of the stores' model", { kovo }, { pelm, pelm }, false },
        { "ambiguity in one model is enough", { tumo, kovo, drel }, { tumo, kovo, drel, drel }, true },
    };
    for (const auto& c : cases)
    {
        Rack rack;
        // std::abs recovers the model code and a negative code marks the unit excluded. Only Tumo
        // and Fask take a role, which alternates by position: the unit added at size 0 is primary
        // and the next one is secondary, so tumo, tumo, fask, fask gives primary, secondary,
        // primary, secondary.
        for (const int code : c.units)
            rack.add (std::abs (code), {}, code == tumo || code == fask ? rack.units.size() % 2 == 0 : false, code < 0);
        Stores stores;
        // Stores are made with the default master 0.
        for (const int code : c.stores)
            stores.add (makeStore (code, modelWord (code)));
        EXPECT_EQ (StorePairing::needsDialog (rack.units, stores.view), c.dialog) << c.what;
    }
}

TEST (PairingTrigger, StoresCountByClassNotByModelText)
{
    Rack rack;
    rack.add (pelm);
    Stores stores;
    // Both stores are CPelm objects, but the first says "Drel" in its model text; the dialog is
    // still needed, so needsDialog counts stores by class.
    stores.add (makeStore (pelm, "Drel")).add (makeStore (pelm, "Pelm"));
    EXPECT_TRUE (StorePairing::needsDialog (rack.units, stores.view));
}

TEST (AutomaticPairing, FirstStoreOfModelWordAndRole)
{
    Rack rack;
    // Unit indices are: 0 primary Tumo MIXA, 1 primary Fask, 2 secondary Fask, 3 Pelm VOX1, 4
    // excluded Kovo K.
    rack.add (tumo, "MIXA", true).add (fask, {}, true).add (fask, {}, false).add (pelm, "VOX1").add (kovo, "K", false, true);
    Stores stores;
    // Store indices are: 0 Pelm named OTHER, 1 Fask with master 1, 2 Tumo X with master 0, 3 Tumo
    // Y with master 1, 4 Kovo K.
    stores.add (makeStore (pelm, "Pelm", "OTHER"))
          .add (makeStore (fask, "Fask", {}, 1))
          .add (makeStore (tumo, "Tumo", "X", 0))
          .add (makeStore (tumo, "Tumo", "Y", 1))
          .add (makeStore (kovo, "Kovo/R", "K"));

    const auto steps = StorePairing::automatic (rack.units, stores.view);
    // The secondary Fask finds no store of its role; the excluded Kovo is not offered.
    EXPECT_EQ (pairsOf (steps), (std::vector<std::pair<int, int>> { { 0, 3 }, { 1, 1 }, { 3, 0 } }));
    // Three steps means the unpaired and excluded units produce no step at all.
    ASSERT_EQ (steps.size(), 3u);
    // The label is built from the unit's model, its name in brackets and, for Tumo and Fask only,
    // its role.
    EXPECT_EQ (steps[0].label, "Tumo [MIXA] (Primary)");
    EXPECT_EQ (steps[1].label, "Fask (Primary)");
    EXPECT_EQ (steps[2].label, "Pelm [VOX1]");
}

TEST (AutomaticPairing, RoleMismatchPairsNothing)
{
    Rack rack;
    rack.add (tumo, {}, true);
    Stores stores;
    stores.add (makeStore (tumo, "Tumo", {}, 0));
    // A primary Tumo needs a store with master 1, and the only store has master 0.
    EXPECT_TRUE (StorePairing::automatic (rack.units, stores.view).empty());
}

TEST (AutomaticPairing, StoreOfAnotherClassIsNeverBound)
{
    // A hand-edited store may give a Kovo element the model text "Pelm".
    Rack rack;
    rack.add (pelm);
    Stores stores;
    stores.add (makeStore (kovo, "Pelm")).add (makeStore (tumo, "Pelm")).add (makeStore (pelm, "Pelm", "REAL"));

    const auto steps = StorePairing::automatic (rack.units, stores.view);
    // pairsOf with false keeps every outcome, so the mismatched-class stores yield no step at all,
    // not even a refused one.
    EXPECT_EQ (pairsOf (steps, false), (std::vector<std::pair<int, int>> { { 0, 2 } }));

    // Asked directly, assign refuses stores 0 and 1 because their classes are CKovo and CTumo
    // rather than CPelm.
    EXPECT_EQ (StorePairing::assign (rack.units, 0, stores.view, 0).outcome, Outcome::refused);
    EXPECT_EQ (StorePairing::assign (rack.units, 0, stores.view, 1).outcome, Outcome::refused);
}

TEST (AutomaticPairing, UnnamedKovoOrDrelTakesTheModelWordFirst)
{
    Rack rack;
    rack.add (kovo, "BUS").add (drel);
    // This clears only the live objects' model text; the table entries still hold the model words
    // that Rack::add gave them.
    const_cast<Outboard*> (rack.units[0].live)->m_Model.clear();
    const_cast<Outboard*> (rack.units[1].live)->m_Model.clear();
    Stores stores;
    stores.add (makeStore (kovo, "Kovo/R")).add (makeStore (drel, "Drel"));

    const auto steps = StorePairing::automatic (rack.units, stores.view);
    ASSERT_EQ (steps.size(), 2u);
    // The nameless Kovo step adopts the store's model word "Kovo/R", and its label adds the unit
    // name BUS. The Drel has no name, so its label is the bare model word.
    EXPECT_TRUE (steps[0].adoptModelWord);
    EXPECT_EQ (steps[0].label, "Kovo/R [BUS]");
    EXPECT_EQ (steps[1].label, "Drel");
}

TEST (AutomaticPairing, DifferentLiveModelTextCountsButRecordsNothing)
{
    Rack rack;
    rack.add (pelm);
    // The class matches, but the live model text differs from the store's "Pelm".
    const_cast<Outboard*> (rack.units[0].live)->m_Model = "PelmX";
    Stores stores;
    stores.add (makeStore (pelm, "Pelm"));

    const auto step = StorePairing::assign (rack.units, 0, stores.view, 0);
    // The pairing still counts, but assign returns unrecorded with an empty label.
    EXPECT_EQ (step.outcome, Outcome::unrecorded);
    EXPECT_TRUE (step.label.isEmpty());
}

TEST (RowPairing, MatchedRowsPairWhateverTheNames)
{
    Rack rack;
    rack.add (pelm, "A").add (pelm, "C");
    Stores stores;
    stores.add (makeStore (pelm, "Pelm", "B")).add (makeStore (pelm, "Pelm", "D"));

    // A unit row and a store row are matched when both carry the same matchedRow; -1 leaves a row
    // unmatched.
    std::vector<MappingEntry> unitRows (2), storeRows (2);
    unitRows[0].model = "Pelm"; unitRows[0].name = "A"; unitRows[0].matchedRow = 0;
    unitRows[1].model = "Pelm"; unitRows[1].name = "C"; unitRows[1].matchedRow = -1;
    storeRows[0].model = "Pelm"; storeRows[0].name = "B"; storeRows[0].matchedRow = 0;
    storeRows[1].model = "Pelm"; storeRows[1].name = "D"; storeRows[1].matchedRow = -1;

    const auto steps = StorePairing::fromRows (rack.units, stores.view, unitRows, storeRows);
    ASSERT_EQ (steps.size(), 1u);
    EXPECT_EQ (steps[0].unit, 0);
    EXPECT_EQ (steps[0].store, 0);
    // Unit row A and store row B share matchedRow 0, so unit 0 pairs with store 0 despite the
    // different names, and the label uses the unit's name. The unmatched rows C and D produce no
    // step.
    EXPECT_EQ (steps[0].label, "Pelm [A]");
}

TEST (RowPairing, EqualNamesTakeMatchesInOrder)
{
    Rack rack;
    rack.add (pelm).add (pelm).add (pelm);
    Stores stores;
    stores.add (makeStore (pelm, "Pelm")).add (makeStore (pelm, "Pelm"));

    // Lines 0 and 2 matched; every row looks alike.
    std::vector<MappingEntry> unitRows (3), storeRows (3);
    for (int i = 0; i < 3; ++i)
    {
        unitRows[static_cast<size_t> (i)].model = "Pelm";
        storeRows[static_cast<size_t> (i)].model = "Pelm";
    }
    unitRows[0].matchedRow = storeRows[0].matchedRow = 0;
    // Every row looks alike, so each match takes the next unused unit and store of the model in
    // order. Match 0 takes unit 0 and store 0, and match 2 takes unit 1 and store 1, which leaves
    // unit 2 unpaired.
    unitRows[2].matchedRow = storeRows[2].matchedRow = 2;

    EXPECT_EQ (pairsOf (StorePairing::fromRows (rack.units, stores.view, unitRows, storeRows)),
               (std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 1 } }));
}

TEST (RowPairing, MatchedRowsCannotBindAStoreOfAnotherClass)
{
    Rack rack;
    rack.add (pelm, "A");
    Stores stores;
    // The store's model text and name agree with the unit row, but the object is a CDrel.
    stores.add (makeStore (drel, "Pelm", "A"));

    std::vector<MappingEntry> unitRows (1), storeRows (1);
    unitRows[0].model = storeRows[0].model = "Pelm";
    unitRows[0].name = storeRows[0].name = "A";
    unitRows[0].matchedRow = storeRows[0].matchedRow = 0;
    EXPECT_TRUE (StorePairing::fromRows (rack.units, stores.view, unitRows, storeRows).empty());
}

TEST (UnitLabels, ModelNameAndRole)
{
    // The name appears in brackets only when it is non-empty. A role suffix appears only when the
    // third argument is true, reading Primary or Secondary by the fourth.
    EXPECT_EQ (StorePairing::unitLabel ("Pelm", "VOX1", false, false), "Pelm [VOX1]");
    EXPECT_EQ (StorePairing::unitLabel ("Pelm", "", false, false), "Pelm");
    EXPECT_EQ (StorePairing::unitLabel ("Fask", "", true, false), "Fask (Secondary)");
    EXPECT_EQ (StorePairing::unitLabel ("Tumo", "MIX", true, true), "Tumo [MIX] (Primary)");
}
