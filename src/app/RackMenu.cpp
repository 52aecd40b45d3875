/*
 * Chooses which items the rack context menu shows for a unit, from its model and firmware version,
 * and prepares typed unit names. It also gives the text shown for the firmware version and the
 * warning after a rename. The rename check uses the same same-name and unnamed twin rules that
 * discovery applies to the table, skipping Tumo and Fask as discovery does.
 */
#include "RackMenu.h"

#include "DiscoveryRules.h"

namespace
{
enum ModelCode { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };
}

std::vector<RackMenu::Item> RackMenu::itemsFor (int productId, int firmwareVersion)
{
    std::vector<Item> items;
    // Fask alone has no Identify item, and only Fask and Pelm get an extra item of their own.
    if (productId != fask)
        items.push_back ({ identifyItem, "Identify Unit" });
    if (canRename (productId, firmwareVersion))
        items.push_back ({ renameItem, "Rename Unit" });
    if (productId == fask)
        items.push_back ({ directOutputsItem, "Direct Out Ctrls" });
    if (productId == pelm)
        items.push_back ({ audioRouterItem, "Audio Router" });
    items.push_back ({ firmwareItem, "Unit Firmware Version" });
    items.push_back ({ backItem, "Back..." });
    return items;
}

// Renaming needs a minimum firmware version: Tumo 7, Kovo and Pelm 4, Fask 3. Drel can always be
// renamed, and unknown models never. For example, a Kovo on version 3 gives false.
bool RackMenu::canRename (int productId, int firmwareVersion)
{
    switch (productId)
    {
        case tumo: return firmwareVersion >= 7;
        case kovo:
        case pelm: return firmwareVersion >= 4;
        case fask: return firmwareVersion >= 3;
        case drel: return true;
        default:   return false;
    }
}

juce::String RackMenu::filterName (const juce::String& typed)
{
    // Only ASCII letters, digits and space survive, so "Rack-2!" becomes "Rack2".
    return typed.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890 ");
}

juce::String RackMenu::cutName (const juce::String& name)
{
    // Keeps at most the first 8 characters; a shorter name is returned unchanged.
    return name.substring (0, 8);
}

juce::String RackMenu::firmwareText (int firmwareVersion)
{
    return "Firmware version is " + juce::String (firmwareVersion);
}

juce::String RackMenu::renameWarning (const UnitEntry& renamed, const std::vector<UnitEntry>& table)
{
    // Tumo and Fask are told apart by role, not by name, so a rename never warns for them.
    if (renamed.productId == tumo || renamed.productId == fask)
        return {};
    if (DiscoveryRules::hasSameNameTwin (renamed, table))
        return DiscoveryRules::sameNameWarning (renamed.productId);
    if (DiscoveryRules::hasUnnamedTwin (renamed, table))
        return DiscoveryRules::noNameWarning (renamed.productId);
    return {};
}
