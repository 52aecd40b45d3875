/*
 * Checks MappingRows, which lays rack units and loaded stores out as two side-by-side lists of at
 * most 16 lines each. It pairs some rows when filled and then lets the user match, unmatch and
 * move rows. Each test builds a Rack and Stores from StoreTestSupport, calls fill, and reads the
 * rows back through labels and matches, which flatten rows into comparable lists. The last test
 * throws random racks, stores and operations at the rows and checks that StorePairing::fromRows
 * turns whatever the rows say into one-to-one pairs of the same model code.
 */
#include "MappingRows.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace StoreTestSupport;

namespace
{
// Model codes as passed to rack.add and makeStore and compared with a unit's productId; the
// property test draws 1 to 5 to cover all five.
enum { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

std::vector<juce::String> labels (const std::vector<MappingEntry>& rows)
{
    std::vector<juce::String> texts;
    for (const auto& row : rows)
        texts.push_back (MappingRows::labelText (row));
    return texts;
}

// matchedRow is the line of the row paired with this one, or -1 when the row is unpaired, as the
// tests below expect.
std::vector<int> matches (const std::vector<MappingEntry>& rows)
{
    std::vector<int> lines;
    for (const auto& row : rows)
        lines.push_back (row.matchedRow);
    return lines;
}

using Texts = std::vector<juce::String>;
using Lines = std::vector<int>;
}

TEST (MappingRowsFill, UnnamedTwinsStartUnmatched)
{
    Rack rack;
    // Two nameless units of one model beside a single store of that model: fill has no name to
    // choose by and leaves every row unmatched.
    rack.add (pelm).add (pelm);
    Stores stores;
    stores.add (makeStore (pelm, "Pelm"));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    EXPECT_EQ (labels (rows.unitRows()), (Texts { "Pelm", "Pelm" }));
    EXPECT_EQ (labels (rows.storeRows()), (Texts { "Pelm" }));
    EXPECT_EQ (matches (rows.unitRows()), (Lines { -1, -1 }));
    EXPECT_EQ (matches (rows.storeRows()), (Lines { -1 }));
    EXPECT_TRUE (rows.hasMatchButton (0));
    EXPECT_FALSE (rows.hasMatchButton (1));
    // lineCount is the longer of the two lists, so two unit rows beside one store row give 2.
    EXPECT_EQ (rows.lineCount(), 2);
}

TEST (MappingRowsFill, SameNameAndTumoFaskStartMatched)
{
    Rack rack;
    // A true third argument to rack.add, like a 1 as makeStore's fourth, gives the Primary role
    // shown in the label.
    rack.add (tumo, {}, true).add (pelm, "DRUMS").add (pelm, "VOX1");
    Stores stores;
    stores.add (makeStore (pelm, "Pelm", "BASS"))
          .add (makeStore (pelm, "Pelm", "VOX1"))
          .add (makeStore (tumo, "Tumo", "", 1));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    EXPECT_EQ (labels (rows.unitRows()), (Texts { "Tumo[Primary]", "Pelm[DRUMS]", "Pelm[VOX1]" }));
    EXPECT_EQ (labels (rows.storeRows()), (Texts { "Tumo[Primary]", "Pelm[BASS]", "Pelm[VOX1]" }));
    // A named unit beside a store of another name starts unmatched.
    EXPECT_EQ (matches (rows.unitRows()), (Lines { 0, -1, 2 }));
    EXPECT_EQ (matches (rows.storeRows()), (Lines { 0, -1, 2 }));
    EXPECT_EQ (rows.storeRows()[1].index, 1);
}

TEST (MappingRowsFill, UnpairableUnitsAndLeftoverStoresFollow)
{
    Rack rack;
    // The fourth argument of rack.add excludes the unit from pairing.
    rack.add (drel, "EQ").add (pelm, "A", false, true).add (kovo, "K");
    Stores stores;
    stores.add (makeStore (pelm, "Pelm", "A"))
          .add (makeStore (drel, "Drel", "EQ"))
          .add (makeStore (pelm, "Pelm", "Z"));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    // The excluded Pelm reserves its namesake but gets no row; the Kovo has no store.
    EXPECT_EQ (labels (rows.unitRows()), (Texts { "Drel[EQ]", "Kovo/R[K]" }));
    EXPECT_EQ (labels (rows.storeRows()), (Texts { "Drel[EQ]", "Pelm[A]", "Pelm[Z]" }));
    EXPECT_EQ (matches (rows.unitRows()), (Lines { 0, -1 }));
    // Pelm[A] stays unmatched because its unit is excluded, and Pelm[Z] has no unit of that name.
    EXPECT_EQ (matches (rows.storeRows()), (Lines { 0, -1, -1 }));
    EXPECT_EQ (rows.storeRows()[2].index, 2);
}

TEST (MappingRowsFill, StoresBeyondSixteenLinesAreDropped)
{
    Rack rack;
    rack.add (pelm);
    Stores stores;
    // Twenty stores against one unit, more than the 16 lines allow.
    for (int i = 0; i < 20; ++i)
        stores.add (makeStore (drel, "Drel", std::to_string (i)));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    EXPECT_EQ (rows.storeRows().size(), 16u);
    EXPECT_EQ (rows.droppedStoreRows(), 4);
    EXPECT_EQ (rows.lineCount(), 16);
    EXPECT_FALSE (rows.storeCanMoveDown (15));
}

TEST (MappingRowsMatch, RefusedAcrossModelsAndRoles)
{
    Rack rack;
    rack.add (fask, {}, true).add (pelm);
    Stores stores;
    stores.add (makeStore (drel, "Drel")).add (makeStore (fask, "Fask", {}, 0));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    ASSERT_EQ (labels (rows.unitRows()), (Texts { "Fask[Primary]", "Pelm" }));
    ASSERT_EQ (labels (rows.storeRows()), (Texts { "Drel", "Fask[Secondary]" }));

    EXPECT_FALSE (rows.match (0));
    EXPECT_FALSE (rows.match (1));
    EXPECT_EQ (matches (rows.unitRows()), (Lines { -1, -1 }));

    // Moved beside each other, the Fask rows of different roles still do not match.
    EXPECT_EQ (rows.moveStoreUp (1), 0);
    EXPECT_FALSE (rows.match (0));
}

TEST (MappingRowsMatch, MatchAndUnmatch)
{
    Rack rack;
    rack.add (pelm, "A");
    Stores stores;
    stores.add (makeStore (pelm, "Pelm", "B"));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    EXPECT_EQ (matches (rows.unitRows()), (Lines { -1 }));
    EXPECT_TRUE (rows.match (0));
    EXPECT_EQ (matches (rows.unitRows()), (Lines { 0 }));
    EXPECT_EQ (matches (rows.storeRows()), (Lines { 0 }));
    // Unmatching by line clears the pairing on both sides.
    rows.unmatch (0);
    EXPECT_EQ (matches (rows.storeRows()), (Lines { -1 }));
    EXPECT_FALSE (rows.match (1));
}

TEST (MappingRowsMoves, ArrowsAndMovesPassOverMatchedRows)
{
    Rack rack;
    rack.add (tumo, {}, true).add (fask, {}, true).add (pelm);
    Stores stores;
    stores.add (makeStore (tumo, "Tumo", {}, 1))
          .add (makeStore (fask, "Fask", {}, 1))
          .add (makeStore (pelm, "Pelm"))
          .add (makeStore (drel, "Drel"));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    ASSERT_EQ (matches (rows.storeRows()), (Lines { 0, 1, -1, -1 }));

    // Rows above line 2 are all matched: no up arrow there.
    EXPECT_FALSE (rows.storeCanMoveUp (2));
    EXPECT_TRUE (rows.storeCanMoveDown (2));
    EXPECT_FALSE (rows.storeCanMoveDown (3));
    EXPECT_TRUE (rows.storeCanMoveUp (3));
    EXPECT_FALSE (rows.storeCanMoveUp (0));
    EXPECT_FALSE (rows.unitCanMoveUp (2));
    EXPECT_FALSE (rows.unitCanMoveDown (2));

    // A move returns the line the row lands on: the Pelm store goes from 2 to 3 and trades places
    // with the Drel store.
    EXPECT_EQ (rows.moveStoreDown (2), 3);
    EXPECT_EQ (labels (rows.storeRows()), (Texts { "Tumo[Primary]", "Fask[Primary]", "Drel", "Pelm" }));

    // Once line 1 is unmatched, rows can move up into it; line 0 stays matched.
    rows.unmatch (1);
    EXPECT_EQ (rows.moveStoreUp (3), 2);
    EXPECT_EQ (rows.moveStoreUp (2), 1);
    EXPECT_EQ (labels (rows.storeRows()), (Texts { "Tumo[Primary]", "Pelm", "Fask[Primary]", "Drel" }));
    EXPECT_EQ (rows.moveStoreDown (0), -1);
}

TEST (MappingRowsMoves, MoveSkipsAMatchedRowBetween)
{
    Rack rack;
    rack.add (pelm).add (pelm, "B").add (pelm);
    Stores stores;
    stores.add (makeStore (pelm, "Pelm", "X")).add (makeStore (pelm, "Pelm", "B")).add (makeStore (pelm, "Pelm", "Y"));

    MappingRows rows;
    rows.fill (rack.units, stores.view);
    ASSERT_EQ (matches (rows.unitRows()), (Lines { -1, 1, -1 }));
    EXPECT_EQ (rows.moveUnitDown (0), 2);
    EXPECT_EQ (rows.unitRows()[1].name, "B");
    EXPECT_EQ (rows.moveUnitUp (2), 0);
}

TEST (MappingRowsProperties, RandomRacksAndStoresKeepEveryRuleSound)
{
    // A fixed seed makes the 400 rounds the same on every run.
    juce::Random random (0xabc);
    const std::string names[] = { "", "A", "B", "VOX1" };
    for (int round = 0; round < 400; ++round)
    {
        Rack rack;
        // Up to 16 units and up to 24 stores, so some rounds go past 16 store lines and drop rows.
        const int unitCount = random.nextInt (17);
        for (int i = 0; i < unitCount; ++i)
            rack.add (1 + random.nextInt (5), names[random.nextInt (4)], random.nextBool(), random.nextInt (5) == 0);
        Stores stores;
        const int storeCount = random.nextInt (25);
        for (int i = 0; i < storeCount; ++i)
        {
            const int code = 1 + random.nextInt (5);
            // Now and then a model text that does not fit the element's class.
            const int textCode = random.nextInt (8) == 0 ? 1 + random.nextInt (5) : code;
            stores.add (makeStore (code, modelWord (textCode), names[random.nextInt (4)], random.nextInt (2)));
        }

        MappingRows rows;
        rows.fill (rack.units, stores.view);
        ASSERT_LE (rows.unitRows().size(), 16u);
        ASSERT_LE (rows.storeRows().size(), 16u);

        // Builds a sorted list of model, name and role for each row, so two lists compare equal
        // when they hold the same rows in any order.
        const auto multiset = [] (const std::vector<MappingEntry>& list)
        {
            std::vector<juce::String> keys;
            for (const auto& row : list)
                keys.push_back (row.model + "/" + row.name + "/" + juce::String (row.primary));
            std::sort (keys.begin(), keys.end());
            return keys;
        };
        const auto unitsBefore = multiset (rows.unitRows());
        const auto storesBefore = multiset (rows.storeRows());

        for (int op = 0; op < 40; ++op)
        {
            // Lines run from -1 to 16, one before the first line and past the last, and each
            // operation must cope with these.
            const int line = random.nextInt (18) - 1;
            switch (random.nextInt (6))
            {
                case 0: rows.match (line); break;
                case 1: rows.unmatch (line); break;
                // Each can-move check must agree with whether the move itself succeeds, which
                // shows as a returned line of 0 or more.
                case 2: { const bool can = rows.unitCanMoveUp (line); ASSERT_EQ (rows.moveUnitUp (line) >= 0, can); break; }
                case 3: { const bool can = rows.unitCanMoveDown (line); ASSERT_EQ (rows.moveUnitDown (line) >= 0, can); break; }
                case 4: { const bool can = rows.storeCanMoveUp (line); ASSERT_EQ (rows.moveStoreUp (line) >= 0, can); break; }
                default: { const bool can = rows.storeCanMoveDown (line); ASSERT_EQ (rows.moveStoreDown (line) >= 0, can); break; }
            }
        }
        // Matches and moves only rearrange rows, so every row that fill produced is still present.
        ASSERT_EQ (multiset (rows.unitRows()), unitsBefore);
        ASSERT_EQ (multiset (rows.storeRows()), storesBefore);

        // Whatever the rows say, a unit gets at most one store, a store at most one
        // unit, and only of the unit's own class.
        const auto steps = StorePairing::fromRows (rack.units, stores.view, rows.unitRows(), rows.storeRows());
        std::set<int> units, storesTaken;
        for (const auto& step : steps)
        {
            ASSERT_TRUE (units.insert (step.unit).second);
            ASSERT_TRUE (storesTaken.insert (step.store).second);
            // The class is checked through modelCodeOf rather than the model text, which the
            // stores may give wrongly.
            ASSERT_EQ (StorePairing::modelCodeOf (*stores.view[static_cast<size_t> (step.store)]),
                       rack.units[static_cast<size_t> (step.unit)].productId);
            ASSERT_FALSE (rack.units[static_cast<size_t> (step.unit)].excluded);
        }
        // Pairing without rows, through automatic, must also keep to the unit's own class.
        for (const auto& step : StorePairing::automatic (rack.units, stores.view))
            ASSERT_EQ (StorePairing::modelCodeOf (*stores.view[static_cast<size_t> (step.store)]),
                       rack.units[static_cast<size_t> (step.unit)].productId);
    }
}
