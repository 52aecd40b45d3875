/*
 * Checks RackMenu's helpers without any window: the menu items each model offers at each firmware
 * version, the filtering and cutting of a typed unit name, the firmware text and the warning that
 * suggests renaming when units of one model share a name. Each test builds a table of cases,
 * compares RackMenu's result with each one and tags a failure with the input that caused it.
 */
#include "RackMenu.h"

#include <gtest/gtest.h>

namespace
{
// Product ids passed to the menu code; the case tables name models by these enumerators.
enum { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

// Flattens the menu into "id text" strings so that a whole menu compares in one EXPECT_EQ and a
// failure shows the order as well as the items, e.g. id 3 with "Unit Firmware Version" becomes "3
// Unit Firmware Version".
std::vector<std::string> texts (int productId, int firmwareVersion)
{
    std::vector<std::string> out;
    for (const auto& item : RackMenu::itemsFor (productId, firmwareVersion))
        out.push_back (std::to_string (item.id) + " " + item.text);
    return out;
}

// Builds a table row with only the model, name and path set; the paths differ, so every row is a
// separate unit.
UnitEntry row (int productId, std::string name, const char* path)
{
    UnitEntry e;
    e.productId = (uint16_t) productId;
    e.name = std::move (name);
    e.path = path;
    return e;
}
}

TEST (RackMenuItems, PerModelAndFirmwareVersion)
{
    using V = std::vector<std::string>;
    const V noRename { "1 Identify Unit", "3 Unit Firmware Version", "5 Back..." };
    const V withRename { "1 Identify Unit", "2 Rename Unit", "3 Unit Firmware Version", "5 Back..." };
    struct Case { int model, version; V expected; };
    // Each pair of rows puts a model at the last version without Rename and then at the first
    // version with it: Tumo gains it at 7, Kovo and Pelm at 4 and Fask at 3, while Drel has it at
    // version 0. Items are ordered by position, not by id, so Audio Router (6) comes before
    // Firmware Version (3), and Fask has no Identify Unit.
    const Case cases[] = {
        { tumo, 6, noRename },
        { tumo, 7, withRename },
        { kovo, 3, noRename },
        { kovo, 4, withRename },
        { pelm, 3, { "1 Identify Unit", "6 Audio Router", "3 Unit Firmware Version", "5 Back..." } },
        { pelm, 4, { "1 Identify Unit", "2 Rename Unit", "6 Audio Router", "3 Unit Firmware Version", "5 Back..." } },
        { fask, 2, { "4 Direct Out Ctrls", "3 Unit Firmware Version", "5 Back..." } },
        { fask, 3, { "2 Rename Unit", "4 Direct Out Ctrls", "3 Unit Firmware Version", "5 Back..." } },
        { drel, 0, withRename },
    };
    for (const auto& c : cases)
        EXPECT_EQ (texts (c.model, c.version), c.expected) << "model " << c.model << " version " << c.version;
}

TEST (RackMenuItems, NameFilterThenCut)
{
    struct Case { const char* typed; const char* name; };
    // The cut keeps eight characters, so "LongName10" becomes "LongName". Spaces survive the
    // filter but punctuation and the multi-byte UTF-8 characters do not, and a name made only of
    // removed characters ends up empty.
    const Case cases[] = {
        { "Vox 2", "Vox 2" },
        { "a-b_c.d", "abcd" },
        { juce::CharPointer_UTF8 ("Gr\xc3\xbcn\xc3\x9f" "e1"), "Grne1" },
        { "LongName10", "LongName" },
        { "-a-b-c-d-e-f-g-h-i", "abcdefgh" },   // cut after filtering
        { "", "" },
        { "-._", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RackMenu::cutName (RackMenu::filterName (juce::String (juce::CharPointer_UTF8 (c.typed)))), juce::String (c.name)) << c.typed;
    EXPECT_EQ (RackMenu::firmwareText (12), "Firmware version is 12");
}

TEST (RackMenuItems, RenameWarnings)
{
    // Rows 0 and 1 are Kovo units named Bus, rows 2 and 3 are unnamed Pelm units and rows 4 and 5
    // are Tumo units named Main. Row 6 is the only Drel, and row 7 is a Pelm whose name Bus
    // matches only Kovo rows.
    const std::vector<UnitEntry> table {
        row (kovo, "Bus", "/a"), row (kovo, "Bus", "/b"), row (pelm, "", "/c"), row (pelm, "", "/d"),
        row (tumo, "Main", "/e"), row (tumo, "Main", "/f"), row (drel, "Eq", "/g"), row (pelm, "Bus", "/h"),
    };
    // The message names the model as Kovo/R, and its wording differs for a shared name and for a
    // shared empty name.
    EXPECT_EQ (RackMenu::renameWarning (table[0], table), "Multiple Kovo/R racks with the same name, advise rename");
    EXPECT_EQ (RackMenu::renameWarning (table[2], table), "Multiple Pelm racks with no name, advise naming");
    EXPECT_EQ (RackMenu::renameWarning (table[4], table), "");    // Tumo and Fask units get none
    EXPECT_EQ (RackMenu::renameWarning (table[6], table), "");
    EXPECT_EQ (RackMenu::renameWarning (table[7], table), "");    // the same name on another model
}
