#pragma once

#include "UnitEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The decisions of the rack pop-up menu that need no display: the items a
    unit offers, the rename entry's filter and the texts the actions show. */
class RackMenu
{
public:
    /** Item ids, the menu's results. */
    enum ItemId { identifyItem = 1, renameItem = 2, firmwareItem = 3, directOutputsItem = 4, backItem = 5, audioRouterItem = 6 };

    struct Item
    {
        int id;
        const char* text;
    };

    /** The items of a unit's menu in the order they are shown. */
    static std::vector<Item> itemsFor (int productId, int firmwareVersion);

    /** The unit's firmware takes a new name: Tumo from 7, Kovo and Pelm from 4,
        Fask from 3, Drel always. */
    static bool canRename (int productId, int firmwareVersion);

    /** The characters of typed that a name may hold (ASCII letters, digits and
        the space), in their order. */
    static juce::String filterName (const juce::String& typed);

    /** A name as the unit keeps it: its first eight characters. */
    static juce::String cutName (const juce::String& name);

    static juce::String firmwareText (int firmwareVersion);

    /** The pending warning a rename leaves: a twin name or two unnamed units of
        a Kovo, Pelm or Drel model; empty otherwise. */
    static juce::String renameWarning (const UnitEntry& renamed, const std::vector<UnitEntry>& table);

    static constexpr const char* firmwareTitle = "Quenlow Unit Firmware";
    static constexpr const char* renameTitle = "Unit Rename";
    static constexpr const char* identifyFailed = "Identify Unit failed: the unit could not be reached";
    static constexpr const char* renameFailed = "Unit not renamed";
    static constexpr const char* renameFailedDetail = "The rename command could not be sent; the unit may be unplugged.";
};
