/*
 * Checks that firmware files start in the program folder only on Windows and only when that folder
 * exists, with the remembered folder used otherwise; off Windows, programFolder() gives an empty
 * File.
 */
#include "FirmwareStartFolder.h"

#include <gtest/gtest.h>

TEST (FirmwareStartFolder, ProgramFolderOnWindowsWhenItExists)
{
    const juce::TemporaryFile scratch;
    const auto top = scratch.getFile();
    const auto program = top.getChildFile ("Quenlow");
    const auto remembered = top.getChildFile ("Stores");
    const auto missing = top.getChildFile ("Gone");
    ASSERT_TRUE (program.createDirectory());
    ASSERT_TRUE (remembered.createDirectory());

    // The missing and default-constructed program folders show that the folder must exist on disk,
    // not just have a path, for choose to pick it.
    struct Case { const char* what; bool windows; juce::File programFolder; juce::File expected; };
    const Case cases[] = {
        { "Windows, installed", true, program, program },
        { "Windows, not installed", true, missing, remembered },
        { "Windows, no program folder", true, {}, remembered },
        { "elsewhere, even with the folder", false, program, remembered },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FirmwareStartFolder::choose (c.windows, c.programFolder, remembered), c.expected) << c.what;

   #if ! JUCE_WINDOWS
    EXPECT_EQ (FirmwareStartFolder::programFolder(), juce::File()) << "no Windows path on this platform";
   #endif
    top.deleteRecursively();
}
