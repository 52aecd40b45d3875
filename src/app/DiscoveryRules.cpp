/*
 * Helpers for the unit scan that need no device: reading the info reply at fixed byte offsets,
 * choosing model words and warning texts by product id 1 to 5, and ordering scan rows for the
 * rack. rackOrder relies on compareNamesNaturally, whose true result for rows it cannot tell apart
 * lets a later equal row replace an earlier choice. The twin checks look for a repeated role, a
 * repeated name or a second unnamed unit of the same model.
 */
#include "DiscoveryRules.h"

namespace DiscoveryRules
{
namespace
{
    enum ModelCode { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

    // Short model name of the handshake warnings (the Kovo without "/R").
    juce::String shortName (int productId)
    {
        switch (productId)
        {
            case tumo: return "Tumo";
            case kovo: return "Kovo";
            case fask: return "Fask";
            case pelm: return "Pelm";
            case drel: return "Drel";
            default:   return {};
        }
    }

    // Byte index where the name starts in the info reply; it differs by model.
    int nameOffset (int productId)
    {
        switch (productId)
        {
            case kovo: return 6;
            case drel: return 9;
            default:   return 5;
        }
    }

    bool isAsciiLetterOrDigit (uint8_t b)
    {
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    }

    std::string digitsOf (const std::string& s)
    {
        std::string digits;
        for (char c : s)
            if (c >= '0' && c <= '9')
                digits += c;
        return digits;
    }

    // Names hold at most eight characters, so the digit run always fits.
    int64_t numberOf (const std::string& digits)
    {
        int64_t value = 0;
        // Only the first 18 digits count, which keeps the value inside int64_t.
        for (char c : digits.substr (0, 18))
            value = value * 10 + (c - '0');
        return value;
    }

    // Sum of byte values, used for two digit-free names with the same first letter: "Ab"
    // (65+98=163) goes before "Ac" (164).
    int codeSum (const std::string& s)
    {
        int sum = 0;
        for (char c : s)
            sum += (unsigned char) c;
        return sum;
    }
}

const char* const multipleRolesWarning = "Multiple Primary or Secondary units.\nCorrect before continuing";
const char* const unpoweredTumoWarning = "Tumo present but not powered";
const char* const firmwareModeWarning = "Rack Reported In DFU Mode! Firmware Update Needed";
const char* const invalidProductWarning = "Rack Reported With Invalid PID!";
const char* const noRacksFound = "No Racks Found";

std::string modelWord (int productId)
{
    switch (productId)
    {
        case tumo: return "Tumo";
        case kovo: return "Kovo/R";
        case fask: return "Fask";
        case pelm: return "Pelm";
        case drel: return "Drel";
        default:   return {};
    }
}

juce::String handshakeThreadName (int productId)
{
    const auto word = shortName (productId);
    return word.isEmpty() ? juce::String() : "Reader" + word;
}

bool isInfoReply (const uint8_t* reply, int length)
{
    // reply[0] is read before length is checked, so the caller must pass a non-empty buffer.
    if (reply == nullptr || reply[0] != 5)
        return false;
    return length == 23 || length == 50 || length == 59 || length == 62;
}

int firmwareVersion (const uint8_t* reply)
{
    // Fixed offsets that assume isInfoReply has accepted the reply.
    return reply[2];
}

bool isPrimary (const uint8_t* reply)
{
    return reply[4] == 0;
}

bool replyCarriesName (int productId, int version)
{
    switch (productId)
    {
        case tumo: return version >= 7;
        case kovo: return version >= 4;
        case fask: return version >= 3;
        case pelm: return version >= 3;
        case drel: return true;
        default:   return false;
    }
}

std::string decodeName (int productId, const uint8_t* reply)
{
    // Drel names stop at the first blank; other models allow blanks inside the name.
    const bool blankAllowed = productId != drel;
    std::string name;
    // At most eight bytes are read, starting at the model's name offset.
    for (int i = 0; i < 8; ++i)
    {
        const auto b = reply[nameOffset (productId) + i];
        if (! (isAsciiLetterOrDigit (b) || (blankAllowed && b == ' ')))
            break;
        name += (char) b;
    }
    return name == "RECOVERY" ? std::string() : name;
}

bool compareNamesNaturally (const std::string& a, const std::string& b)
{
    // Empty names sort after named ones; a goes first only when b is empty, so two empty names
    // give true.
    if (a.empty() || b.empty())
        return b.empty();

    const auto da = digitsOf (a), db = digitsOf (b);
    // Names without digits: the first byte decides, then the byte sum, so "Bx" goes before "Ca".
    if (da.empty() && db.empty())
    {
        if (a[0] != b[0])
            return (unsigned char) a[0] < (unsigned char) b[0];
        return codeSum (a) < codeSum (b);
    }
    // A name with digits goes before one without.
    if (da.empty() || db.empty())
        return db.empty();

    // <= makes equal numbers true both ways: "A2" against "B02" compares 2 with 2, so rackOrder
    // lets the later row win.
    return numberOf (da) <= numberOf (db);
}

std::vector<int> rackOrder (const std::vector<UnitEntry>& scanList)
{
    std::vector<int> order;
    // taken marks rows already placed, so each index appears at most once.
    std::vector<bool> taken (scanList.size(), false);
    const auto take = [&] (int i) { taken[(size_t) i] = true; order.push_back (i); };

    // Tumo and Fask rows keep scan order, primaries before secondaries; rows whose model is none
    // of the five words never get an index.
    for (const auto& [word, primary] : { std::pair<const char*, bool> { "Tumo", true }, { "Tumo", false },
                                         { "Fask", true }, { "Fask", false } })
        for (size_t i = 0; i < scanList.size(); ++i)
            if (scanList[i].model == word && scanList[i].primary == primary)
                take ((int) i);

    // One pass per row; a later row that the rules cannot tell from the
    // choice replaces it, which is the order units have always had.
    for (const char* word : { "Drel", "Pelm", "Kovo/R" })
    {
        // Each pass places the best remaining row of this model, so scanList.size() passes place
        // all of them and spare passes find no choice.
        for (size_t pass = 0; pass < scanList.size(); ++pass)
        {
            std::string best;
            int choice = -1;
            for (size_t i = 0; i < scanList.size(); ++i)
            {
                if (taken[i] || scanList[i].model != word)
                    continue;
                // best starts empty, and any name compared with an empty one gives true, so the
                // first untaken row of the model always becomes the candidate.
                if (compareNamesNaturally (scanList[i].name, best))
                {
                    choice = (int) i;
                    best = scanList[i].name;
                }
            }
            if (choice >= 0)
                take (choice);
        }
    }
    return order;
}

bool hasSameRoleTwin (const UnitEntry& row, const std::vector<UnitEntry>& list)
{
    for (const auto& other : list)
        if (other.productId == row.productId && other.primary == row.primary)
            return true;
    return false;
}

bool hasSameNameTwin (const UnitEntry& row, const std::vector<UnitEntry>& list)
{
    if (row.name.empty())
        return false;
    for (const auto& other : list)
        if (other.path != row.path && other.productId == row.productId && other.name == row.name)
            return true;
    return false;
}

bool hasUnnamedTwin (const UnitEntry& row, const std::vector<UnitEntry>& list)
{
    if (! row.name.empty())
        return false;
    for (const auto& other : list)
        if (other.path != row.path && other.productId == row.productId && other.name.empty())
            return true;
    return false;
}

juce::String roleText (int master)
{
    // m_Master 1 and 0 give a role; any other value leaves the text empty.
    switch (master)
    {
        case 1:  return "(Primary)";
        case 0:  return "(Secondary)";
        default: return {};
    }
}

juce::String noReplyWarning (int productId)
{
    return shortName (productId) + " present but unresponsive, re-power the unit";
}

juce::String noFrameWarning (int productId)
{
    return shortName (productId) + " Unresponsive";
}

juce::String sameNameWarning (int productId)
{
    return "Multiple " + juce::String (modelWord (productId)) + " racks with the same name, advise rename";
}

juce::String noNameWarning (int productId)
{
    return "Multiple " + juce::String (modelWord (productId)) + " racks with no name, advise naming";
}

juce::String scanInfoLine (int position, int vendorId, int productId,
                           const juce::String& manufacturer, const juce::String& product)
{
    // Position padded to two characters and vendor id to six: position 3, vendor 42 gives "[ 3]
    // 42".
    juce::String line = "[" + juce::String (position).paddedLeft (' ', 2) + "]"
                      + juce::String (vendorId).paddedLeft (' ', 6);
    if (vendorId == unitVendorId)
    {
        // Indexed by product id, so id 0 has its own entry besides the five models; ids outside 0
        // to 5 print UNKNOWN.
        static const char* const models[] = { " VORL_DFU_ ", " Tumo ", " Kovo ", " Fask ", " Pelm ", " Drel " };
        line << " (" << productId << ")"
             << (productId >= 0 && productId <= 5 ? models[productId] : " UNKNOWN ");
    }
    else
    {
        line << " " << productId;
    }
    line << " " << manufacturer << " " << product;
    // The line is cut to 100 characters.
    return line.substring (0, 100);
}
}
