/*
 * Checks FirmwareFileName::of against a table of paths. For each path it checks whether the
 * extension counts as hex, whether the file name carries the down_ marker and which model code the
 * name gives. Where a row gives them, it also checks the two texts shown to the user. The rows
 * show that only the file name is looked at, never its folders, and that marker and model names
 * are matched with case.
 */
#include "FirmwareFileName.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* path;
    bool hex, down;
    int model;
    const char* indication;
    const char* question;
};

// Model codes run 1 to 5 for Tumo, Kovo, Fask, Pelm and Drel, and a name with no matched model
// gives 0. An upper-case .HEX and a .bin are not hex, while .ihex is.
const NameCase nameCases[] = {
    { "/fw/down_Tumo_7.hex", true, true, 1, "Filename Indicates Tumo Version 7 Firmware Selected", "IS THE ATTACHED RACK AN Tumo?" },
    { "/fw/down_Kovo_5.hex", true, true, 2, "Filename Indicates Kovo Version 5 Firmware Selected", "IS THE ATTACHED RACK A Kovo?" },
    { "/fw/down_Fask_3.hex", true, true, 3, "Filename Indicates Fask Version 3 Firmware Selected", "IS THE ATTACHED RACK AN Fask?" },
    { "/fw/down_Pelm_4.hex", true, true, 4, "Filename Indicates Pelm Version 4 Firmware Selected", "IS THE ATTACHED RACK AN Pelm?" },
    { "/fw/down_Drel_2.hex", true, true, 5, "Filename Indicates Drel Version 2 Firmware Selected", "IS THE ATTACHED RACK AN Drel?" },
    // No version: two blanks in the text.
    { "/fw/down_Tumo.hex", true, true, 1, "Filename Indicates Tumo Version  Firmware Selected", "IS THE ATTACHED RACK AN Tumo?" },
    // Two markers: the Tumo marker is looked for first; the version is the character after the second '_'.
    { "/fw/down_Fask_down_Tumo_3.hex", true, true, 1, "Filename Indicates Tumo Version d Firmware Selected", "IS THE ATTACHED RACK AN Tumo?" },
    // The folders do not count.
    { "/down_x/fw_a/Tumo_7.hex", true, false, 0, nullptr, nullptr },
    { "/down_Tumo_1/fw/update.hex", true, false, 0, nullptr, nullptr },
    // Tests compare with case.
    { "/fw/Down_Tumo_7.hex", true, false, 0, nullptr, nullptr },
    { "/fw/down_tumo_7.hex", true, true, 0, nullptr, nullptr },
    { "/fw/down_Tumo_7.HEX", false, true, 1, nullptr, nullptr },
    { "/fw/down_Tumo_7.bin", false, true, 1, nullptr, nullptr },
    { "/fw/down_Tumo_7.ihex", true, true, 1, nullptr, nullptr },
};
}

TEST (FirmwareFileName, TableOfNames)
{
    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (c.path);
        const auto name = FirmwareFileName::of (juce::File (c.path));
        EXPECT_EQ (name.hexExtension, c.hex);
        EXPECT_EQ (name.hasDown, c.down);
        EXPECT_EQ (name.modelCode, c.model);
        // Rows without an indication skip both text checks.
        if (c.indication != nullptr)
        {
            EXPECT_EQ (name.indicationText(), juce::String (c.indication));
            EXPECT_EQ (name.attachedRackQuestion(), juce::String (c.question));
        }
    }
}
