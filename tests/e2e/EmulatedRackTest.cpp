/*
 * Checks the rack-file parser on a nine-line text. Comments and blank lines are skipped, model
 * names match in any case, and quoted names, roles and options are read. Bad lines are reported by
 * line number instead of giving a unit.
 */
#include "EmulatedRack.h"

#include <gtest/gtest.h>

TEST (RackFile, UnitsRolesNamesAndErrors)
{
    const juce::String text =
        "# studio\n"
        "Tumo  Main  primary\n"
        "tumo  Sub   secondary   # comment\n"
        "\n"
        "Kovo/R\n"
        "Pelm \"Vox 1\" firmware=2\n"
        "Drel Eq dfu\n"
        "Fask TooLongName\n"
        "Wobbler\n";
    juce::StringArray errors;
    const auto units = EmulatedRack::parse (text, errors);
    ASSERT_EQ (units.size(), 5u);
    EXPECT_EQ (units[0].productId, 1);
    EXPECT_TRUE (units[0].primary);
    EXPECT_EQ (units[0].name, "Main");
    EXPECT_FALSE (units[1].primary);
    EXPECT_EQ (units[2].productId, 2);
    EXPECT_TRUE (units[2].name.isEmpty());
    EXPECT_EQ (units[3].name, "Vox 1");
    EXPECT_EQ (units[3].firmwareVersion, 2);
    EXPECT_TRUE (units[4].firmwareMode);
    ASSERT_EQ (errors.size(), 2);
    EXPECT_TRUE (errors[0].startsWith ("line 8"));
    EXPECT_TRUE (errors[1].startsWith ("line 9"));
}
