/*
 * Checks how CDrel turns a data block into switch flags and pot values, builds its switch command,
 * copies one channel onto the other, and carries its state through XML attributes and text lines.
 * The switches table ties each getSwitch index to its block bit and text token. potNames gives
 * channel 1's getPot order, and channel 2 uses the same tables offset by 7 switches and 13 pots.
 * setSwitches and commandOf let each test check that exactly one flag moved and how it reappears
 * in the command.
 */
#include "CDrel.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace UnitTestSupport;

namespace
{
// suffix is the XML attribute name after "CH1_" or "CH2_", bit is the bit in block byte 3 (channel
// 1) or byte 4 (channel 2), and token is channel 1's text token index.
struct SwitchCase { const char* suffix; int bit; int token; };

// Channel 1's switches by getSwitch index; channel 2 adds 7 to the index and 8 to the token.
const SwitchCase switches[] = {
    { "EQ_On", 6, 2 }, { "Hi_Pass_On", 0, 8 }, { "Lo_Pass_On", 1, 7 }, { "Lf_Q_On", 2, 6 },
    { "LF_Shelf_On", 3, 5 }, { "Hf_Q_On", 4, 4 }, { "Hf_Shelf_On", 5, 3 },
};

// Indexed like getPot for channel 1, with Hi_Pass at 1 and LoPass at 2, so XML values can be
// checked by name even though writeXml emits LoPass first.
const char* const potNames[] = {
    "InputTrim", "Hi_Pass", "LoPass", "LF_Hz", "LF_Gain", "LMF_Hz", "LMF_Gain", "LMF_Q",
    "HMF_kHz_Q", "HMF_kHz", "HMF_kHz_Gain", "HF_KHZ", "HF_Gain"
};

// Counts every switch whose getSwitch is nonzero, so a test can prove that a single block bit or
// token set exactly one flag.
int setSwitches (const CDrel& drel)
{
    int count = 0;
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        count += drel.getSwitch (i) != 0 ? 1 : 0;
    return count;
}

// Runs makeSwitchPacket on a fresh commandBuffer and returns all of its bytes, so tests can
// inspect both the bytes that are written and the ones left alone.
std::array<uint8_t, 24> commandOf (const CDrel& drel)
{
    auto buffer = commandBuffer();
    drel.makeSwitchPacket (buffer.data());
    return buffer;
}

// For each channel and switch, only bit `bit` of byte 3 + ch is set. That flag alone must come on,
// and command byte 6 + ch must echo the bit while the other channel's byte stays 0. For example,
// channel 2's Hi_Pass_On is bit 0: block byte 4 = 0x01 gives getSwitch(7) = 1, command[7] = 0x01
// and command[6] = 0.
TEST (DrelDecode, SwitchBitsPerChannel)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 7; ++i)
        {
            CDrel drel;
            const uint8_t bit = uint8_t (1u << switches[i].bit);
            drel.parseHid (blockWith ({ { 3 + ch, bit } }).data());
            EXPECT_EQ (drel.getSwitch (7 * ch + i), 1) << switches[i].suffix;
            EXPECT_EQ (setSwitches (drel), 1);

            const auto command = commandOf (drel);
            EXPECT_EQ (command[static_cast<size_t> (6 + ch)], bit);
            EXPECT_EQ (command[static_cast<size_t> (7 - ch)], 0);
        }
    }
    // Bit 7 belongs to no switch in either channel byte, so 0x80 in both bytes leaves every flag
    // clear.
    CDrel drel;
    drel.parseHid (blockWith ({ { 3, 0x80 }, { 4, 0x80 } }).data());
    EXPECT_EQ (setSwitches (drel), 0);
}

// Byte 3 = 0x40 is channel 1's EQ_On. Byte 4 = 0x03 is channel 2's Hi_Pass_On and Lo_Pass_On,
// which are not EQ. Both bytes pass unchanged into command bytes 6 and 7.
TEST (DrelDecode, EqOnChannelOneOnly)
{
    CDrel drel;
    drel.parseHid (blockWith ({ { 3, 0x40 }, { 4, 0x03 } }).data());
    EXPECT_EQ (drel.getSwitch (0), 1);
    const auto command = commandOf (drel);
    EXPECT_EQ (command[6], 0x40);
    EXPECT_EQ (command[7], 0x03);
}

// Pot i is read from block byte 6 + 2i, the first byte of word 3 + i. The readings 50..75 all lie
// inside the window, so parseHid returns true.
TEST (DrelDecode, PotsFromFirstByteOfWords)
{
    std::map<int, uint8_t> bytes;
    for (int i = 0; i < CDrel::kNumPots; ++i)
    {
        bytes[6 + 2 * i] = static_cast<uint8_t> (50 + i);
        bytes[7 + 2 * i] = 0xff;   // the second byte of a word has no effect
    }
    // The decode also sets the model, m_Master and m_StatusNibble. The status nibble is byte 1's
    // high nibble: 0x3c gives 3.
    bytes[1] = 0x3c;
    CDrel drel;
    EXPECT_TRUE (drel.parseHid (blockWith (bytes).data()));
    for (int i = 0; i < CDrel::kNumPots; ++i)
        EXPECT_EQ (drel.getPot (i), 50 + i) << i;
    EXPECT_EQ (drel.m_Model, "Drel");
    EXPECT_EQ (drel.m_Master, 2);
    EXPECT_EQ (drel.m_StatusNibble, 3);

    // A reading outside the window makes parseHid return false but is still stored, clamped: 0x15
    // (21) becomes 22 and 237 becomes 236.
    bytes[6] = 0x15;
    EXPECT_FALSE (drel.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (drel.getPot (0), 22);
    bytes[6] = 237;
    EXPECT_FALSE (drel.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (drel.getPot (0), 236);
}

TEST (DrelDecode, ChannelTwoHighPassStoredUnderItsName)
{
    CDrel drel;
    // Pot index 14 is channel 2's second pot, Hi_Pass, and 15 is LoPass. So the write and read
    // must pair values with names, not with attribute positions.
    drel.parseHid (blockWith ({ { 34, 123 }, { 36, 99 } }).data());   // words 17 and 18
    EXPECT_EQ (drel.getPot (14), 123);
    EXPECT_EQ (drel.getPot (15), 99);

    juce::XmlElement element ("VorlDrel");
    drel.writeXml (element);
    EXPECT_EQ (element.getIntAttribute ("CH2_Hi_Pass"), 123);
    EXPECT_EQ (element.getIntAttribute ("CH2_LoPass"), 99);

    CDrel stored;
    stored.readXml (*snapshotOf (drel));
    EXPECT_EQ (stored.getPot (14), 123);
    EXPECT_EQ (stored.getPot (15), 99);
}

// Every switch byte holds 3 to show that any nonzero value counts as on, so both channel bytes
// become 0x7f (bits 0..6). Byte 2 is the previous sequence plus one, so 255 wraps to 0. Bytes 14
// onward must keep commandBuffer's 0xa5.
TEST (DrelCommand, Layout)
{
    CDrel drel;
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        drel.m_Switches[i] = 3;   // set when not 0
    auto buffer = commandBuffer();
    buffer[2] = 255;
    drel.makeSwitchPacket (buffer.data());
    const uint8_t expected[14] = { 0xa5, 1, 0, 0, 0, 0, 0x7f, 0x7f, 0, 0, 0, 0, 0, 0 };
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ (buffer[i], expected[i]) << i;
    for (size_t i = 14; i < buffer.size(); ++i)
        EXPECT_EQ (buffer[i], 0xa5) << i;
}

// Pots are set to 1..26 and only switches 8, 10 and 12 are on, so each copy direction produces a
// distinct pattern. A copy must fill the target channel from the source and leave the source and
// the name unchanged.
TEST (DrelChannels, CopyByNameEitherWay)
{
    CDrel drel;
    drel.setName ("EQ");
    for (int i = 0; i < CDrel::kNumPots; ++i)
        drel.m_Pots[i] = static_cast<uint8_t> (i + 1);
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        drel.m_Switches[i] = static_cast<uint8_t> (i >= 7 && i % 2 == 0);

    CDrel toOne = drel;
    toOne.copyCh2ToCh1();
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (toOne.getPot (i), drel.getPot (13 + i)) << potNames[i];
        EXPECT_EQ (toOne.getPot (13 + i), drel.getPot (13 + i)) << potNames[i];
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (toOne.getSwitch (i), drel.getSwitch (7 + i)) << switches[i].suffix;

    CDrel toTwo = drel;
    toTwo.copyCh1ToCh2();
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (toTwo.getPot (13 + i), drel.getPot (i)) << potNames[i];
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (toTwo.getSwitch (7 + i), drel.getSwitch (i)) << switches[i].suffix;
    EXPECT_EQ (toTwo.m_Name, "EQ");

    // The high pass lands on the high pass, whatever the store's attribute order.
    juce::XmlElement element ("VorlDrel");
    toOne.writeXml (element);
    EXPECT_EQ (element.getIntAttribute ("CH1_Hi_Pass"), element.getIntAttribute ("CH2_Hi_Pass"));
    EXPECT_EQ (element.getIntAttribute ("CH1_LoPass"), element.getIntAttribute ("CH2_LoPass"));
}

// Attribute order is Model, Name, and then for each channel its seven switch suffixes in table
// order followed by the thirteen pots, with LoPass before Hi_Pass. The pot values 30 + 7i reach at
// most 205, so they fit a byte.
TEST (DrelXml, AttributeOrderAndRoundTrip)
{
    CDrel drel;
    drel.setModel ("Drel");
    drel.setName ("Mix EQ");
    for (int i = 0; i < CDrel::kNumPots; ++i)
        drel.m_Pots[i] = static_cast<uint8_t> (30 + 7 * i);
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        drel.m_Switches[i] = static_cast<uint8_t> (i % 3 == 0);

    juce::XmlElement element ("VorlDrel");
    drel.writeXml (element);
    std::vector<std::string> expected = { "Model", "Name" };
    for (const char* prefix : { "CH1_", "CH2_" })
    {
        for (const auto& s : switches)
            expected.push_back (std::string (prefix) + s.suffix);
        for (const char* pot : { "InputTrim", "LoPass", "Hi_Pass", "LF_Hz", "LF_Gain", "LMF_Hz", "LMF_Gain", "LMF_Q",
                                 "HMF_kHz_Q", "HMF_kHz", "HMF_kHz_Gain", "HF_KHZ", "HF_Gain" })
            expected.push_back (std::string (prefix) + pot);
    }
    EXPECT_EQ (attributeNames (element), expected);
    // Each CH1 pot attribute matches getPot under the name potNames gives it, so the swapped order
    // affects placement only, not values.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (element.getIntAttribute (juce::String ("CH1_") + potNames[i]), drel.getPot (i)) << potNames[i];

    CDrel stored;
    EXPECT_TRUE (stored.readXml (*snapshotOf (drel)));
    EXPECT_EQ (stored.m_Model, "Drel");
    EXPECT_EQ (stored.m_Name, "Mix EQ");
    // Master is not among the written attributes, so a restored object keeps its default of 0.
    EXPECT_EQ (stored.m_Master, 0);
    for (int i = 0; i < CDrel::kNumPots; ++i)
        EXPECT_EQ (stored.getPot (i), drel.getPot (i)) << i;
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        EXPECT_EQ (stored.getSwitch (i), drel.getSwitch (i)) << i;
}

// Each pot token is read as value / 256. For example, (40 + i) * 256 + 255 gives 40 + i and drops
// the low byte. The head "DrelMaster EQ" splits into the four-letter model and the rest as the
// name. Tokens 17..42 hold the 26 pots.
TEST (DrelText, TokensToMembers)
{
    std::map<int, std::string> tokens;
    tokens[1] = "1";      // bit 7: not read
    tokens[2] = "1";      // channel 1 EQ
    tokens[8] = "1";      // channel 1 high pass
    tokens[10] = "1";     // channel 2 EQ
    tokens[12] = "01";    // only "1" is set
    tokens[16] = "1";     // channel 2 high pass
    for (int i = 0; i < CDrel::kNumPots; ++i)
        tokens[17 + i] = std::to_string ((40 + i) * 256 + 255);
    tokens[43] = "1";     // not read

    CDrel drel;
    ASSERT_TRUE (drel.importTxtLine (textLine ("DrelMaster EQ", 257, tokens)));
    EXPECT_EQ (drel.m_Model, "Drel");
    EXPECT_EQ (drel.m_Name, "Master EQ");
    EXPECT_EQ (drel.getSwitch (0), 1);
    EXPECT_EQ (drel.getSwitch (1), 1);
    EXPECT_EQ (drel.getSwitch (7), 1);
    EXPECT_EQ (drel.getSwitch (8), 1);
    EXPECT_EQ (setSwitches (drel), 4);
    for (int i = 0; i < CDrel::kNumPots; ++i)
        EXPECT_EQ (drel.getPot (i), 40 + i) << i;
}

// Channel 2's switch tokens sit 8 above channel 1's. For example, channel 2's EQ_On is token 2 + 8
// = 10. Each one sets only its own flag.
TEST (DrelText, SwitchTokensByBit)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 7; ++i)
        {
            CDrel drel;
            ASSERT_TRUE (drel.importTxtLine (textLine ("Drel", 257, { { switches[i].token + 8 * ch, "1" } })));
            EXPECT_EQ (drel.getSwitch (7 * ch + i), 1) << switches[i].suffix;
            EXPECT_EQ (setSwitches (drel), 1);
        }
    }
}

TEST (DrelText, TokenCountAndModel)
{
    CDrel drel;
    drel.setName ("Keep");
    // A line needs 257 comma-ended tokens counting the head. 256 is refused, as are a shortened or
    // foreign model word and an empty line.
    EXPECT_FALSE (drel.importTxtLine (textLine ("Drel", 256)));
    // Text after the 256th comma, without a comma of its own, is not a token.
    EXPECT_FALSE (drel.importTxtLine (textLine ("Drel", 256, {}, "1")));
    EXPECT_FALSE (drel.importTxtLine (textLine ("Dre", 257)));
    EXPECT_FALSE (drel.importTxtLine (textLine ("PelmDrel", 257)));
    EXPECT_FALSE (drel.importTxtLine (""));
    EXPECT_TRUE (drel.importTxtLine (textLine ("Drel", 257, {}, "junk")));
    EXPECT_EQ (drel.m_Name, "Keep");   // token 0 of the model word alone keeps the name
    EXPECT_EQ (drel.m_Model, "Drel");
}

// Indices outside 0..25 for pots and 0..13 for switches return 0 even when every stored value is
// nonzero. This covers negative values and 1 << 30.
TEST (DrelGetters, OutOfRangeGiveZero)
{
    CDrel drel;
    std::fill (std::begin (drel.m_Pots), std::end (drel.m_Pots), uint8_t (77));
    std::fill (std::begin (drel.m_Switches), std::end (drel.m_Switches), uint8_t (1));
    for (int index : { 26, -1, -26, 1 << 30 })
        EXPECT_EQ (drel.getPot (index), 0) << index;
    for (int index : { 14, -1, -14 })
        EXPECT_EQ (drel.getSwitch (index), 0) << index;
    // An all-0xff block still passes packetSane.
    EXPECT_TRUE (drel.packetSane (blockWith ({}, 0xff).data()));
}
}
