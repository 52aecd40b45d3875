/*
 * Tests the scan's discovery rules: which info replies count, how firmware version, role and name
 * are read from them per model, the natural name comparison, the order units take in the rack, the
 * twin checks behind the scan warnings, and the fixed warning, label and scan-line texts. Helpers
 * build a reply of kind 5 with name bytes at a given offset, and unit rows whose model word comes
 * from the product id and whose device path is random unless a test gives one.
 */
#include "DiscoveryRules.h"

#include <gtest/gtest.h>

#include <array>

using namespace DiscoveryRules;

namespace
{
// Byte 0 holds the reply kind 5 and the name bytes start at offset; every other byte stays zero.
std::array<uint8_t, 64> replyWithName (int offset, std::initializer_list<uint8_t> nameBytes)
{
    std::array<uint8_t, 64> reply {};
    reply[0] = 5;
    int i = offset;
    for (auto b : nameBytes)
        reply[(size_t) i++] = b;
    return reply;
}

UnitEntry row (int productId, std::string name, bool primary = false, juce::String path = {})
{
    UnitEntry e;
    e.productId = (uint16_t) productId;
    e.model = modelWord (productId);
    e.name = std::move (name);
    e.primary = primary;
    // A random device path is used when none is given; the twin tests pass their own distinct
    // paths.
    e.path = path.isEmpty() ? juce::String ("/dev/hidraw-" + juce::String (juce::Random::getSystemRandom().nextInt())) : path;
    return e;
}

// Model word and name of each row, in the order rackOrder returns, so a whole rack layout can be
// compared at once.
std::vector<std::string> namesInRackOrder (const std::vector<UnitEntry>& list)
{
    std::vector<std::string> names;
    for (int i : rackOrder (list))
        names.push_back (list[(size_t) i].model + ":" + list[(size_t) i].name);
    return names;
}
}

// A default row has no rack index, store or unit and is not excluded; a copy shares the live unit,
// so the unit outlives the reset original until the copy goes out of scope.
TEST (UnitEntry, NewRowAndCopiesShareTheLiveObject)
{
    UnitEntry e;
    EXPECT_EQ (e.rackIndex, -1);
    EXPECT_EQ (e.store, nullptr);
    EXPECT_FALSE (e.excluded);
    EXPECT_EQ (e.unit, nullptr);

    struct Probe : Outboard
    {
        bool readXml (const juce::XmlElement&) override { return true; }
        bool importTxtLine (juce::String) override { return false; }
        void writeXml (juce::XmlElement&) const override {}
        bool parseHid (const uint8_t*) override { return true; }
        bool packetSane (const uint8_t*) const override { return true; }
    };
    e.unit = std::make_shared<Probe>();
    std::weak_ptr<Outboard> watch = e.unit;
    {
        UnitEntry copy = e;
        e = UnitEntry();
        EXPECT_FALSE (watch.expired());
    }
    EXPECT_TRUE (watch.expired());
}

TEST (InfoReply, AcceptsOnlyKindFiveWithKnownLengths)
{
    std::array<uint8_t, 64> reply {};
    reply[0] = 5;
    for (int length = 0; length <= 64; ++length)
    {
        // With kind 5, only lengths 23, 50, 59 and 62 pass; kind 3, or a null buffer, fails even
        // at a known length.
        const bool known = length == 23 || length == 50 || length == 59 || length == 62;
        EXPECT_EQ (isInfoReply (reply.data(), length), known) << length;
    }
    reply[0] = 3;
    EXPECT_FALSE (isInfoReply (reply.data(), 62));
    EXPECT_FALSE (isInfoReply (nullptr, 62));
}

TEST (InfoReply, VersionAndRole)
{
    std::array<uint8_t, 64> reply {};
    // Byte 2 holds the version; byte 4 at 0 reads as primary and at 3 does not.
    reply[2] = 200;
    reply[4] = 0;
    EXPECT_EQ (firmwareVersion (reply.data()), 200);
    EXPECT_TRUE (isPrimary (reply.data()));
    reply[4] = 3;
    EXPECT_FALSE (isPrimary (reply.data()));
}

TEST (InfoReply, NameOnlyFromFirmwareThatCarriesIt)
{
    struct Case { int productId; int version; bool carries; };
    // Each model's boundary: Tumo carries a name at version 7 but not 6, Kovo/R at 4 but not 3,
    // Fask and Pelm at 3 but not 2, and Drel already at 0; ids 0 and 6 never do.
    const Case cases[] = {
        { 1, 6, false }, { 1, 7, true }, { 2, 3, false }, { 2, 4, true },
        { 3, 2, false }, { 3, 3, true }, { 4, 2, false }, { 4, 3, true },
        { 5, 0, true },  { 0, 99, false }, { 6, 99, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (replyCarriesName (c.productId, c.version), c.carries) << c.productId << "/" << c.version;
}

TEST (InfoReply, NameDecodingPerModel)
{
    struct Case { int productId; int offset; std::initializer_list<uint8_t> bytes; std::string name; };
    // Names start at byte 5 for Tumo, Fask and Pelm, 6 for Kovo/R and 9 for Drel, and end at the
    // first refused byte. Drel also refuses blanks and colons; Fask's RECOVERY reads as empty,
    // Pelm's RECOVER does not; a leading 0xC3 gives an empty name.
    const Case cases[] = {
        { 1, 5, { 0x41, 0x42, 0x20, 0x43, 0x01, 0x44, 0x45, 0x46 }, "AB C" },   // refused byte ends the name
        { 5, 9, { 0x41, 0x42, 0x20, 0x43, 0x01, 0x44, 0x45, 0x46 }, "AB" },     // Drel refuses the blank
        { 2, 6, { 'K', 'o', 'v', 'o', '1', '2', '3', '4' }, "Kovo1234" },
        { 3, 5, { 'R', 'E', 'C', 'O', 'V', 'E', 'R', 'Y' }, "" },
        { 4, 5, { 'R', 'E', 'C', 'O', 'V', 'E', 'R' }, "RECOVER" },
        { 5, 9, { 'a', 'Z', '9', 0x80, 'x' }, "aZ9" },
        { 5, 9, { 'a', ':', 'b' }, "a" },
        { 4, 5, { 0xC3, 'A' }, "" },
    };
    for (const auto& c : cases)
    {
        auto reply = replyWithName (c.offset, c.bytes);
        EXPECT_EQ (decodeName (c.productId, reply.data()), c.name) << c.productId;
    }
    // The ninth byte never belongs to the name.
    auto reply = replyWithName (5, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I' });
    EXPECT_EQ (decodeName (1, reply.data()), "ABCDEFGH");
}

TEST (NameOrder, Rules)
{
    struct Case { const char* a; const char* b; bool before; };
    // Empty names follow named ones, yet two empty names count as before each other while two
    // equal lettered names do not. Digit runs compare as numbers, so Mix9 precedes Mix10 and
    // 12345678 follows 9; equal numbers tie in a's favour, and Mix9 precedes Bus.
    const Case cases[] = {
        { "", "", true }, { "", "A", false }, { "A", "", true },
        { "Mix9", "Mix10", true }, { "Mix10", "Mix9", false },
        { "Bus", "Mix9", false }, { "Mix9", "Bus", true },
        { "A", "B", true }, { "B", "A", false },
        { "AB", "AC", true }, { "AC", "AB", false }, { "AB", "AB", false },
        { "x1y2", "z12", true }, { "z12", "x1y2", true },   // equal numbers tie in a's favour
        { "12345678", "9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (compareNamesNaturally (c.a, c.b), c.before) << c.a << " vs " << c.b;
}

TEST (RackOrder, MixedRackFollowsModelRoleAndName)
{
    // Expected: models in the order Tumo, Fask, Drel, Pelm, Kovo/R; within a model the primary
    // first, and names by the natural rule with the unnamed Drel last.
    const std::vector<UnitEntry> scanList = {
        row (2, "K2"), row (5, "Mix10"), row (3, "", false), row (1, "", false),
        row (4, "P1"), row (5, "Mix9"), row (1, "", true), row (5, "Bus"),
        row (3, "", true), row (5, ""), row (2, "K1"),
    };
    const std::vector<std::string> expected = {
        "Tumo:", "Tumo:", "Fask:", "Fask:",
        "Drel:Mix9", "Drel:Mix10", "Drel:Bus", "Drel:",
        "Pelm:P1", "Kovo/R:K1", "Kovo/R:K2",
    };
    EXPECT_EQ (namesInRackOrder (scanList), expected);
    const auto order = rackOrder (scanList);
    EXPECT_EQ (order[0], 6);   // primary Tumo first
    EXPECT_EQ (order[2], 8);   // primary Fask before the secondary
}

TEST (RackOrder, TiesPlaceTheLaterUnitFirstExceptByLetters)
{
    // Equal numbers and unnamed units: the later scan row wins the pass.
    EXPECT_EQ (rackOrder ({ row (4, "A1"), row (4, "B1") }), (std::vector<int> { 1, 0 }));
    EXPECT_EQ (rackOrder ({ row (4, ""), row (4, "") }), (std::vector<int> { 1, 0 }));
    // Same first letter and same code sum: the earlier row stays.
    EXPECT_EQ (rackOrder ({ row (4, "AB"), row (4, "AB") }), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (rackOrder ({}).empty());
}

TEST (RowTests, TwinsAndRoles)
{
    // A same-name twin needs another row of the same model with the same non-empty name; an
    // unnamed twin needs another unnamed row of the model; a same-role twin needs the same model
    // and role. A row never counts as its own twin.
    const auto pelmA = row (4, "Vox", false, "a");
    const auto pelmB = row (4, "Vox", false, "b");
    const auto pelmUnnamedA = row (4, "", false, "c");
    const auto pelmUnnamedB = row (4, "", false, "d");
    const auto drelVox = row (5, "Vox", false, "e");

    EXPECT_TRUE (hasSameNameTwin (pelmA, { pelmB }));
    EXPECT_FALSE (hasSameNameTwin (pelmA, { pelmA }));          // the same device is no twin
    EXPECT_FALSE (hasSameNameTwin (pelmA, { drelVox }));        // other model
    EXPECT_FALSE (hasSameNameTwin (pelmUnnamedA, { pelmUnnamedB }));
    EXPECT_TRUE (hasUnnamedTwin (pelmUnnamedA, { pelmA, pelmUnnamedB }));
    EXPECT_FALSE (hasUnnamedTwin (pelmUnnamedA, { pelmUnnamedA, pelmA }));
    EXPECT_FALSE (hasUnnamedTwin (pelmA, { pelmUnnamedB }));

    const auto faskPrimary = row (3, "", true, "f");
    EXPECT_TRUE (hasSameRoleTwin (row (3, "", true, "g"), { faskPrimary }));
    EXPECT_FALSE (hasSameRoleTwin (row (3, "", false, "g"), { faskPrimary }));
    EXPECT_FALSE (hasSameRoleTwin (row (1, "", true, "g"), { faskPrimary }));
}

TEST (Texts, WarningsRoleAndModelWords)
{
    // Warnings name the model by its word, though the no-reply warning and the reader thread name
    // use Kovo where the same-name warning uses Kovo/R; roleText gives an empty label for 2.
    EXPECT_EQ (noReplyWarning (2), "Kovo present but unresponsive, re-power the unit");
    EXPECT_EQ (noFrameWarning (1), "Tumo Unresponsive");
    EXPECT_EQ (sameNameWarning (2), "Multiple Kovo/R racks with the same name, advise rename");
    EXPECT_EQ (noNameWarning (4), "Multiple Pelm racks with no name, advise naming");
    EXPECT_EQ (juce::String (multipleRolesWarning), "Multiple Primary or Secondary units.\nCorrect before continuing");
    EXPECT_EQ (roleText (1), "(Primary)");
    EXPECT_EQ (roleText (0), "(Secondary)");
    EXPECT_EQ (roleText (2), "");
    EXPECT_EQ (handshakeThreadName (2), "ReaderKovo");
    EXPECT_EQ (handshakeThreadName (5), "ReaderDrel");
    // Ids 0 and 6 give an empty model word.
    const char* words[] = { "", "Tumo", "Kovo/R", "Fask", "Pelm", "Drel", "" };
    for (int pid = 0; pid <= 6; ++pid)
        EXPECT_EQ (modelWord (pid), words[pid]);
}

TEST (ScanInfo, LinesPerVendor)
{
    // For vendor 1240 the product id is shown in parentheses with a model word, VORL_DFU_ for 0
    // and UNKNOWN for 9; other vendors show the bare product id. The index is padded to two
    // places, and long maker and product texts are cut so the line is 100 characters.
    EXPECT_EQ (scanInfoLine (0, 1240, 1, "Maker", "Rack"), "[ 0]  1240 (1) Tumo  Maker Rack");
    EXPECT_EQ (scanInfoLine (12, 1240, 0, "M", "P"), "[12]  1240 (0) VORL_DFU_  M P");
    EXPECT_EQ (scanInfoLine (3, 1240, 9, "M", "P"), "[ 3]  1240 (9) UNKNOWN  M P");
    EXPECT_EQ (scanInfoLine (1, 1133, 49298, "Logi", "Mouse"), "[ 1]  1133 49298 Logi Mouse");
    const auto longLine = scanInfoLine (2, 1240, 4, juce::String::repeatedString ("m", 80), juce::String::repeatedString ("p", 80));
    EXPECT_EQ (longLine.length(), 100);
    EXPECT_TRUE (longLine.startsWith ("[ 2]  1240 (4) Pelm  mmm"));
}
