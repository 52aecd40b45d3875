/*
 * Tests how CPelm translates between the unit's HID report, its switch command, the XML snapshot
 * and the old comma-separated text store. The bitSwitches table uses member pointers to tie each
 * single-bit switch to its report byte and bit and to its XML attribute. That one table then
 * drives decoding, command layout, round trips and counting. The input selectors are kept apart in
 * inputs because they come from a two-bit code rather than a bit each, and selectedInput checks
 * that they stay one-hot. Block and command buffers come from UnitTestSupport.
 */
#include "CPelm.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace UnitTestSupport;

namespace
{
using Member = uint8_t CPelm::*;

// byte and bit locate the switch in the report; the command carries it in byte + 3 at the same
// bit.
struct BitSwitch { int byte; int bit; Member member; const char* attribute; };

// The unit's report layout of the switches with a bit of their own.
const BitSwitch bitSwitches[] = {
    { 3, 0, &CPelm::m_SwPad, "Pad-20dB_ON" },          { 3, 1, &CPelm::m_Sw_48V, "v48_Volts_ON" },
    { 3, 3, &CPelm::m_SwPhase, "Phase_ON" },           { 3, 4, &CPelm::m_Filt2SC, "FilterToSideChain_ON" },
    { 3, 5, &CPelm::m_SwHLPFilter, "HP_Filter_ON" },   { 3, 6, &CPelm::m_SwLPFilter, "LP_Filter_ON" },
    { 3, 7, &CPelm::m_SwExpander, "Expander_ON" },     { 4, 0, &CPelm::m_SwHardKnee, "HardKnee_ON" },
    { 4, 1, &CPelm::m_SwThreshKey, "Threshold_Key_ON" }, { 4, 2, &CPelm::m_SwThreshLink, "Threshold_Link_ON" },
    { 4, 3, &CPelm::m_SwFastRange, "Fast_Range_ON" },  { 4, 4, &CPelm::m_SwFastRatio, "Fast_Ratio_ON" },
    { 4, 5, &CPelm::m_SwInvRelease, "Inv_Release_ON" }, { 4, 6, &CPelm::m_SwAutoRelease, "Auto_Release_ON" },
    { 4, 7, &CPelm::m_SwDynamics, "Dynamics_ON" },     { 5, 0, &CPelm::m_SwEQ, "EQ_ON" },
    { 5, 1, &CPelm::m_SwEqToSideChain, "EQ_To_SideChain_ON" }, { 5, 3, &CPelm::m_SwLfHiQ, "LF_HIQ_ON" },
    { 5, 4, &CPelm::m_SwLfGainShelf, "LF_GainShelf_ON" }, { 5, 5, &CPelm::m_SwHfHiQ, "HF_HIQ_ON" },
    { 5, 6, &CPelm::m_SwHfGainShelf, "HF_GainShelf_ON" }, { 5, 7, &CPelm::m_SwInsert, "Insert_ON" },
    { 6, 0, &CPelm::m_SwIpToMeter, "Input_to_Meter_ON" },
};

// Indexed by the input code in report byte 12, so index 3 is the digital input.
const Member inputs[] = { &CPelm::m_SwLine, &CPelm::m_SwMic, &CPelm::m_SwDI, &CPelm::m_SwDig };

// Counts only the table's switches that are non-zero, so input selectors and pots never add to the
// total.
int setBitSwitches (const CPelm& pelm)
{
    int count = 0;
    for (const auto& s : bitSwitches)
        count += pelm.*s.member != 0 ? 1 : 0;
    return count;
}

// Returns the index of the one input member equal to 1, or -1 when none is. A second selected
// input, or a value other than 0 and 1, fails the running test.
int selectedInput (const CPelm& pelm)
{
    int selected = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (pelm.*inputs[i] == 1)
        {
            EXPECT_EQ (selected, -1) << "input selection is not one-hot";
            selected = i;
        }
        else
        {
            EXPECT_EQ (pelm.*inputs[i], 0);
        }
    }
    return selected;
}

std::array<uint8_t, 24> commandOf (const CPelm& pelm)
{
    auto buffer = commandBuffer();
    pelm.makeSwitchPacket (buffer.data());
    return buffer;
}

// A line of the old text store with the given tokens; 72 tokens is the least a line needs.
juce::String pelmLine (std::map<int, std::string> tokens, int count = 72, const std::string& head = "PelmVox")
{
    return textLine (head, count, std::move (tokens));
}

TEST (PelmDecode, EachSwitchFromItsOwnBitOnly)
{
    for (const auto& s : bitSwitches)
    {
        CPelm pelm;
        // Each round starts from a fresh object, so a count of exactly one shows that the bit sets
        // no other switch.
        pelm.parseHid (blockWith ({ { s.byte, uint8_t (1u << s.bit) } }).data());
        EXPECT_EQ (pelm.*s.member, 1) << s.attribute;
        EXPECT_EQ (setBitSwitches (pelm), 1) << s.attribute;

        // The command carries it in the same bit, three bytes further on.
        const auto command = commandOf (pelm);
        // For example Pad, at report byte 3 bit 0, must appear as 0x01 in command byte 6.
        EXPECT_EQ (command[static_cast<size_t> (s.byte + 3)], 1u << s.bit) << s.attribute;
    }
}

TEST (PelmDecode, UnusedBitsAreIgnored)
{
    CPelm pelm;
    // Bit 2 of bytes 3 and 5, and bits 1 to 7 of byte 6, have no switch. Command bytes 6 to 9
    // mirror report bytes 3 to 6, so they must stay zero.
    pelm.parseHid (blockWith ({ { 3, 0x04 }, { 5, 0x04 }, { 6, 0xfe } }).data());
    EXPECT_EQ (setBitSwitches (pelm), 0);
    const auto command = commandOf (pelm);
    for (int i : { 6, 7, 8, 9 })
        EXPECT_EQ (command[static_cast<size_t> (i)], 0) << i;
}

TEST (PelmDecode, InputSelectAndProcessingOrder)
{
    for (uint8_t code : { 0x00, 0x01, 0x02, 0x03, 0xfd, 0xff })
    {
        CPelm pelm;
        pelm.parseHid (blockWith ({ { 12, code }, { 13, 4 }, { 14, 3 }, { 15, 5 } }).data());
        const int input = selectedInput (pelm);
        // Only the low two bits choose the input: 0xfd & 3 = 1 selects Mic and 0xff & 3 = 3
        // selects the digital input.
        EXPECT_EQ (input, code & 3) << int (code);
        EXPECT_EQ (pelm.m_ProcOrder[0], 4);
        EXPECT_EQ (pelm.m_ProcOrder[1], 3);
        EXPECT_EQ (pelm.m_ProcOrder[2], 5);

        // Line and the digital input both go out as 0.
        const uint8_t sent[] = { 0, 1, 2, 0 };
        const auto command = commandOf (pelm);
        EXPECT_EQ (command[10], sent[input]);
        EXPECT_EQ (command[11], 4);
        EXPECT_EQ (command[12], 3);
        EXPECT_EQ (command[13], 5);
    }
}

TEST (PelmDecode, PotsByIndexWithWindow)
{
    // Pot index i reads the second byte of word 8 + i.
    std::map<int, uint8_t> bytes;
    for (int i = 0; i < CPelm::kNumPots; ++i)
    {
        bytes[16 + 2 * i] = 0xee;   // the first byte of the word has no effect
        bytes[17 + 2 * i] = static_cast<uint8_t> (30 + i);
    }
    CPelm pelm;
    EXPECT_TRUE (pelm.parseHid (blockWith (bytes).data()));
    for (int i = 0; i < CPelm::kNumPots; ++i)
        EXPECT_EQ (pelm.getPot (i), 30 + i) << i;

    bytes[17 + 2 * 21] = 237;   // "Level" is word 29
    // Level's 237 is one past the window, so parseHid reports failure yet still stores the clamped
    // 236.
    EXPECT_FALSE (pelm.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (pelm.getPot (21), 236);

    juce::XmlElement element ("VorlPelm");
    pelm.writeXml (element);
    // Attributes are filled by pot index, so GateThreshold takes pot 4 and CompThreshold takes pot
    // 8.
    EXPECT_EQ (element.getIntAttribute ("Level"), 236);
    EXPECT_EQ (element.getIntAttribute ("GateThreshold"), pelm.getPot (4));
    EXPECT_EQ (element.getIntAttribute ("CompThreshold"), pelm.getPot (8));
}

TEST (PelmGetters, IndicesAndOutOfRange)
{
    CPelm pelm;
    // New pots count up from 22 in member order, which is not the pot index order.
    EXPECT_EQ (pelm.getPot (0), 22);    // IpGain
    EXPECT_EQ (pelm.getPot (8), 26);    // CompThreshold, fifth member
    EXPECT_EQ (pelm.getPot (4), 30);    // GateThreshold, ninth member
    EXPECT_EQ (pelm.getPot (21), 43);   // Level
    // Index 22 is one past Level; any index outside 0..21 returns 255.
    for (int index : { 22, -1, -1000 })
        EXPECT_EQ (pelm.getPot (index), 255) << index;

    // getSwitch has its own index order. nullptr marks index 6, which has no switch and is
    // skipped.
    const Member bySwitchIndex[] = {
        &CPelm::m_SwPad, &CPelm::m_Sw_48V, &CPelm::m_SwPhase, &CPelm::m_Filt2SC,
        &CPelm::m_SwDynamics, &CPelm::m_SwInsert, nullptr, &CPelm::m_SwEQ, &CPelm::m_SwEqToSideChain
    };
    for (int i = 0; i < 9; ++i)
    {
        if (bySwitchIndex[i] == nullptr)
            continue;
        CPelm one;
        one.*bySwitchIndex[i] = 1;
        for (int j = -1; j < 10; ++j)
            EXPECT_EQ (one.getSwitch (j), i == j ? 1 : 0) << i << " " << j;
    }
    for (const auto& s : bitSwitches)
        pelm.*s.member = 1;
    // With every switch on, indices 6, 9 and -1 still read 0, so these indices map to nothing.
    for (int index : { 6, 9, -1 })
        EXPECT_EQ (pelm.getSwitch (index), 0) << index;
}

TEST (PelmCommand, LayoutAndFixedSequence)
{
    CPelm pelm;
    for (const auto& s : bitSwitches)
        pelm.*s.member = 1;
    pelm.m_SwMic = 1;
    pelm.m_ProcOrder[0] = 5;

    // Byte 2 comes out as 1 for each of these earlier values, so the command does not depend on
    // what the buffer held there.
    for (uint8_t previous : { 0, 1, 7, 255 })
    {
        auto buffer = commandBuffer();
        buffer[2] = previous;
        pelm.makeSwitchPacket (buffer.data());
        // With all bit switches on, bytes 6 and 8 are 0xfb because they lack the unused bit 2, and
        // byte 7 is 0xff. Byte 9 is 1 for bit 0, byte 10 is Mic's code 1 and byte 11 is the first
        // order code 5, while the other two orders stay 0.
        const uint8_t expected[19] = { 0, 1, 1, 0xcd, 0xcd, 0xcd, 0xfb, 0xff, 0xfb, 1, 1, 5, 0, 0, 0, 0, 0, 0, 0 };
        for (size_t i = 0; i < 19; ++i)
            EXPECT_EQ (buffer[i], expected[i]) << i;
        // Byte 19 lies past the checked layout and is expected to stay 0xa5.
        EXPECT_EQ (buffer[19], 0xa5);
    }
}

TEST (PelmXml, AttributeOrder)
{
    CPelm pelm;
    juce::XmlElement element ("VorlPelm");
    pelm.writeXml (element);
    const std::vector<std::string> expected = {
        "Model", "Name", "Pad-20dB_ON", "v48_Volts_ON", "Phase_ON", "FilterToSideChain_ON", "LP_Filter_ON",
        "HP_Filter_ON", "IP_Line", "IP_Mic", "IP_DI", "HardKnee_ON", "Expander_ON", "Threshold_Key_ON",
        "Threshold_Link_ON", "Fast_Range_ON", "Fast_Ratio_ON", "LF_GainShelf_ON", "HF_GainShelf_ON",
        "Inv_Release_ON", "Auto_Release_ON", "LF_HIQ_ON", "HF_HIQ_ON", "EQ_To_SideChain_ON", "Input_to_Meter_ON",
        "Dynamics_ON", "EQ_ON", "Insert_ON", "IpGain", "HPF", "LPF", "GainMakeUp", "CompThreshold", "Ratio",
        "CompRelease", "Hyst", "GateThreshold", "Range", "GateRelease", "LFHz", "LFGain", "LMFHz", "LMGain", "LMQ",
        "HMFHz", "HMFGain", "HMQ", "HFHz", "HFGain", "Level", "Proc_Ord_1", "Proc_Ord_2", "Proc_Ord_3"
    };
    // The expected order is the write order, not the order of bitSwitches. LP comes before HP, the
    // inputs follow HP with no attribute for the digital input, and the pots run in member order
    // ending with Level.
    EXPECT_EQ (attributeNames (element), expected);
    // Member order: the pots of a new object count up from 22.
    EXPECT_EQ (element.getIntAttribute ("IpGain"), 22);
    EXPECT_EQ (element.getIntAttribute ("Level"), 43);
}

TEST (PelmXml, RoundTripEveryInput)
{
    for (int input = 0; input < 4; ++input)
    {
        CPelm pelm;
        pelm.setName ("Vox 2");
        pelm.setModel ("Pelm");
        for (size_t i = 0; i < std::size (bitSwitches); ++i)
            pelm.*bitSwitches[i].member = static_cast<uint8_t> ((i + static_cast<size_t> (input)) % 2);
        pelm.*inputs[input] = 1;
        for (int i = 0; i < CPelm::kNumPots; ++i)
            pelm.m_Pots[i] = static_cast<uint8_t> (100 + 5 * i + input);
        pelm.m_ProcOrder[0] = 5;
        pelm.m_ProcOrder[1] = 3;
        pelm.m_ProcOrder[2] = 4;

        CPelm stored;
        ASSERT_TRUE (stored.readXml (*snapshotOf (pelm)));
        EXPECT_EQ (stored.m_Name, "Vox 2");
        EXPECT_EQ (stored.m_Model, "Pelm");
        for (const auto& s : bitSwitches)
            EXPECT_EQ (stored.*s.member, pelm.*s.member) << s.attribute;
        EXPECT_EQ (selectedInput (stored), input);
        for (int i = 0; i < CPelm::kNumPots; ++i)
            EXPECT_EQ (stored.getPot (i), pelm.getPot (i)) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (stored.m_ProcOrder[i], pelm.m_ProcOrder[i]);
    }
}

TEST (PelmXml, InputSelectionFromAttributes)
{
    struct Case { const char* attributes; int input; };
    // An attribute counts as set for '1', ' 1', 'true' and 'Y', but not for '0' or 'no'. The first
    // set one in Line, Mic, DI order wins, and none set selects the digital input.
    const Case cases[] = {
        { "IP_Line='0' IP_Mic='0' IP_DI='0'", 3 },
        { "", 3 },
        { "IP_Line='1' IP_Mic='1'", 0 },
        { "IP_Mic='true' IP_DI='1'", 1 },
        { "IP_DI='Y'", 2 },
        { "IP_Line='no' IP_DI=' 1'", 2 },
    };
    for (const auto& c : cases)
    {
        auto snapshot = juce::parseXML (juce::String ("<VorlSnapshot><VorlPelm ") + c.attributes + "/></VorlSnapshot>");
        CPelm pelm;
        ASSERT_TRUE (pelm.readXml (*snapshot)) << c.attributes;
        EXPECT_EQ (selectedInput (pelm), c.input) << c.attributes;
    }
}

TEST (PelmXml, NoElementLeavesObjectAsConstructed)
{
    auto snapshot = juce::parseXML ("<VorlSnapshot><VorlDrel Name='x'/></VorlSnapshot>");
    CPelm pelm;
    EXPECT_FALSE (pelm.readXml (*snapshot));
    EXPECT_EQ (pelm.m_Name, "");
    EXPECT_EQ (pelm.getPot (0), 22);

    // Element names match regardless of case; when two elements match, the last one is read.
    auto lower = juce::parseXML ("<VorlSnapshot><vorlpelm Name='a' Level='300'/><VORLPELM Name='b'/></VorlSnapshot>");
    EXPECT_TRUE (pelm.readXml (*lower));
    EXPECT_EQ (pelm.m_Name, "b");
    // A missing attribute reads as 0, replacing the constructed 22.
    EXPECT_EQ (pelm.getPot (21), 0);   // missing in the last element
}

TEST (PelmText, TokensToMembers)
{
    std::map<int, std::string> tokens;
    tokens[5] = "1";        // filters to side chain
    tokens[8] = "2";        // expander: any non-zero integer sets a switch
    tokens[16] = "1";       // dynamics
    tokens[17] = "1";       // EQ
    tokens[25] = "1";       // input to meter
    tokens[3] = "1";        // bit 2 of byte 3: no switch
    tokens[19] = "1";       // bit 2 of byte 5: no switch
    tokens[33] = "25600";   // pot 0: high byte 100
    tokens[33 + 4] = "65535";
    tokens[54] = "5632";    // pot 21: 22
    tokens[55] = "2";       // DI
    tokens[63] = "260";     // truncated to a byte: 4
    tokens[71] = "3";

    CPelm pelm;
    // The head PelmVox yields model Pelm and name Vox.
    ASSERT_TRUE (pelm.importTxtLine (pelmLine (tokens)));
    EXPECT_EQ (pelm.m_Model, "Pelm");
    EXPECT_EQ (pelm.m_Name, "Vox");
    EXPECT_EQ (pelm.m_Filt2SC, 1);
    EXPECT_EQ (pelm.m_SwExpander, 1);
    EXPECT_EQ (pelm.m_SwDynamics, 1);
    EXPECT_EQ (pelm.m_SwEQ, 1);
    EXPECT_EQ (pelm.m_SwIpToMeter, 1);
    EXPECT_EQ (setBitSwitches (pelm), 5);
    // 25600 = 100 × 256; pot i is read from token 33 + i.
    EXPECT_EQ (pelm.getPot (0), 100);
    EXPECT_EQ (pelm.getPot (4), 255);
    // Pot 1's token is absent and reads as 0, which shows that text import does not apply the
    // 22..236 window.
    EXPECT_EQ (pelm.getPot (1), 0);
    // Token 54 is 5632 = 22 × 256, so Level's high byte is 22.
    EXPECT_EQ (pelm.getPot (21), 22);
    EXPECT_EQ (selectedInput (pelm), 2);
    EXPECT_EQ (pelm.m_ProcOrder[0], 4);
    EXPECT_EQ (pelm.m_ProcOrder[1], 3);
    EXPECT_EQ (pelm.m_ProcOrder[2], 5);   // the code the first two leave out
}

TEST (PelmText, FilterToSideChainOnlyFromFifthToken)
{
    CPelm pelm;
    ASSERT_TRUE (pelm.importTxtLine (pelmLine ({ { 1, "0" }, { 2, "0" }, { 3, "0" }, { 4, "0" }, { 5, "1" },
                                                 { 6, "0" }, { 7, "0" }, { 8, "0" } })));
    EXPECT_EQ (pelm.m_Filt2SC, 1);
    EXPECT_EQ (setBitSwitches (pelm), 1);
    // Filt2SC is report byte 3 bit 4, so command byte 6 holds 0x10 and nothing else.
    EXPECT_EQ (commandOf (pelm)[6], 0x10);
}

TEST (PelmText, ThirdProcessingOrderOnlyWhenFirstTwoAreDistinctCodes)
{
    struct Case { const char* first; const char* second; uint8_t third; };
    // The third order is set only when the first two are different codes from 3 to 5, and it is
    // then the remaining one, 12 minus both: 12 − 5 − 4 = 3. Repeats, 0, or codes such as 9 and 2
    // leave it at 0.
    const Case cases[] = {
        { "3", "4", 5 }, { "4", "3", 5 }, { "5", "4", 3 }, { "3", "5", 4 },
        { "3", "3", 0 }, { "0", "0", 0 }, { "3", "9", 0 }, { "2", "4", 0 },
        { "259", "4", 5 },   // the stored byte is 3
    };
    for (const auto& c : cases)
    {
        CPelm pelm;
        ASSERT_TRUE (pelm.importTxtLine (pelmLine ({ { 63, c.first }, { 71, c.second } })));
        EXPECT_EQ (pelm.m_ProcOrder[2], c.third) << c.first << " " << c.second;
    }
}

TEST (PelmText, InputTokenOutsideRangeKeepsSelection)
{
    for (const char* token : { "4", "-1", "99999999999999999999" })
    {
        CPelm pelm;
        pelm.m_SwMic = 1;
        // Mic was selected before import; a code of 4, a negative code or one that overflows
        // leaves it selected.
        ASSERT_TRUE (pelm.importTxtLine (pelmLine ({ { 55, token } })));
        EXPECT_EQ (selectedInput (pelm), 1) << token;
    }
}

TEST (PelmText, RefusesOtherModelsAndShortLines)
{
    CPelm pelm;
    EXPECT_FALSE (pelm.importTxtLine (""));
    EXPECT_FALSE (pelm.importTxtLine (pelmLine ({}, 72, "Pel")));
    EXPECT_FALSE (pelm.importTxtLine (pelmLine ({}, 72, "DrelVox")));
    EXPECT_FALSE (pelm.importTxtLine (pelmLine ({}, 72, "pelmVox")));
    // Every token up to the second processing-order byte must be there.
    EXPECT_FALSE (pelm.importTxtLine (pelmLine ({}, 71)));
    EXPECT_FALSE (pelm.importTxtLine (pelmLine ({}, 2)));
    EXPECT_FALSE (pelm.importTxtLine ("Pelm"));
    // None of the refused lines changed the object: the model stays empty and pot 0 keeps its
    // constructed 22.
    EXPECT_EQ (pelm.m_Model, "");
    EXPECT_EQ (pelm.getPot (0), 22);

    // Text after the last comma counts as the last token.
    EXPECT_TRUE (pelm.importTxtLine (textLine ("Pelm", 71, {}, "4")));
    EXPECT_EQ (pelm.m_ProcOrder[1], 4);
    // A head of just Pelm is accepted with an empty name.
    EXPECT_EQ (pelm.m_Name, "");
}

TEST (PelmSanity, CountsFfAmongPotBytes)
{
    std::map<int, uint8_t> eight, nine;
    // 0xff on eight odd bytes, one every four words, is tolerated; a ninth, at byte 81, makes the
    // packet fail.
    for (int i = 0; i < 8; ++i)
        eight[17 + 8 * i] = 0xff;
    nine = eight;
    nine[81] = 0xff;
    CPelm pelm;
    EXPECT_TRUE (pelm.packetSane (blockWith (eight).data()));
    EXPECT_FALSE (pelm.packetSane (blockWith (nine).data()));

    std::map<int, uint8_t> evenBytes;
    for (int i = 16; i <= 82; i += 2)
        evenBytes[i] = 0xff;
    // 0xff on every even byte from 16 to 82 passes, so only the second byte of each word is
    // counted.
    EXPECT_TRUE (pelm.packetSane (blockWith (evenBytes).data()));
}
}
