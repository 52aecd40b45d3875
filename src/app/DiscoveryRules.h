#pragma once

#include "UnitEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

/** The decisions of the unit scan that need neither a display nor a device:
    how the info reply is read, how units are ordered on the rack, which
    warnings apply and what the scan-info text says. */
namespace DiscoveryRules
{
    constexpr uint16_t unitVendorId = 0x04D8;
    constexpr int maxUnits = 16;

    /** Model word for a product id 1-5, empty otherwise. */
    std::string modelWord (int productId);

    /** Thread name of the handshake reader of a model ("ReaderTumo", ...). */
    juce::String handshakeThreadName (int productId);

    /** True when the reply is the unit's info reply: kind 5 and a byte count
        of 23, 50, 59 or 62. */
    bool isInfoReply (const uint8_t* reply, int length);

    int firmwareVersion (const uint8_t* reply);

    /** Tumo and Fask: role byte 0 marks the primary rack. */
    bool isPrimary (const uint8_t* reply);

    /** The firmware versions from which a model's reply carries a name. */
    bool replyCarriesName (int productId, int firmwareVersion);

    /** The unit name held by an accepted info reply: the run of printable
        name bytes up to the first refused one; "RECOVERY" means no name. */
    std::string decodeName (int productId, const uint8_t* reply);

    /** Rack order of two names: digit runs compare as numbers, named before
        unnamed. True when a goes before b or the rules cannot tell. */
    bool compareNamesNaturally (const std::string& a, const std::string& b);

    /** Indices into the scan list in rack order: primary then secondary Tumo
        and Fask in scan order, then Drel, Pelm and Kovo units each by name. */
    std::vector<int> rackOrder (const std::vector<UnitEntry>& scanList);

    /** Some row of the list has the row's model and role. */
    bool hasSameRoleTwin (const UnitEntry& row, const std::vector<UnitEntry>& list);

    /** The row is named and another device of its model has the same name. */
    bool hasSameNameTwin (const UnitEntry& row, const std::vector<UnitEntry>& list);

    /** The row is unnamed and another device of its model is unnamed too. */
    bool hasUnnamedTwin (const UnitEntry& row, const std::vector<UnitEntry>& list);

    /** Role text of a rack button by the unit object's m_Master. */
    juce::String roleText (int master);

    // Warning texts
    juce::String noReplyWarning (int productId);
    juce::String noFrameWarning (int productId);
    juce::String sameNameWarning (int productId);
    juce::String noNameWarning (int productId);
    extern const char* const multipleRolesWarning;
    extern const char* const unpoweredTumoWarning;
    extern const char* const firmwareModeWarning;
    extern const char* const invalidProductWarning;
    extern const char* const noRacksFound;

    /** One line of the scan-info text, without its line break. */
    juce::String scanInfoLine (int position, int vendorId, int productId,
                               const juce::String& manufacturer, const juce::String& product);
}
