#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The emulated rack that QuenlowEmulated runs on, described by a rack file:
    one unit per line, "<model> [name] [primary|secondary] [firmware=<n>] [dfu]",
    '#' starts a comment. Models: Tumo, Kovo, Fask, Pelm, Drel. */
namespace EmulatedRack
{
    struct RackUnit
    {
        int productId = 0;          // model code 1-5
        juce::String name;
        bool primary = true;        // Tumo and Fask
        int firmwareVersion = -1;   // -1 keeps the emulated unit's own
        bool firmwareMode = false;  // comes up waiting for firmware
    };

    /** Parses a rack file; errors names each line it could not read. */
    std::vector<RackUnit> parse (const juce::String& text, juce::StringArray& errors);

    /** A unit power cycles itself this long after a finished firmware upload,
        as the program's closing message asks the engineer to do; the next
        Rescan then finds it in normal mode. */
    constexpr int kPowerCycleAfterUploadMs = 3000;

    /** Plugs the units into the emulated bus, in file order. */
    void plug (const std::vector<RackUnit>& units);

    /** The units on the emulated bus as they stand now (names, roles, firmware
        versions, firmware-update mode), in the rack file's form: a later start
        on it goes on with the same rack, as real units keep their state. */
    juce::String describe();
}
