/*
 * Checks CFask: four banks of per-channel flags and the level readings decoded from a block, the
 * role and model set by each decode, the switch and direct-out command layouts, and the XML
 * snapshot with a main element plus a container of sixteen channel elements. It also checks
 * text-line import, where the fifth character of the head picks the role, and potFromTxt's
 * conversion and clamping. The banks table uses member pointers so one loop can test Solo, Cut,
 * Pfl and DO alike. levelBlock keeps every reading inside the window so that the flag tests are
 * not disturbed by clamping.
 */
#include "CFask.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace UnitTestSupport;

namespace
{
using Flag = uint8_t FaskChannel::*;

// flag points at the FaskChannel member for this bank. blockByte is the first of two block bytes
// holding channel c in byte blockByte + c / 8, bit c % 8. firstToken is the first of its sixteen
// consecutive text tokens.
struct BankCase { const char* name; Flag flag; int blockByte; int firstToken; };

const BankCase banks[] = {
    { "Solo", &FaskChannel::Solo, 3, 1 },
    { "Cut", &FaskChannel::Cut, 5, 17 },
    { "Pfl", &FaskChannel::Pfl, 8, 41 },
    { "DO", &FaskChannel::DO, 10, 57 },
};

// A block with every level reading inside the window.
Block levelBlock (std::map<int, uint8_t> bytes = {})
{
    // Odd bytes 13..47 are the sixteen channel readings (13 + 2c) and the main mix pair (45, 47).
    // emplace does not overwrite bytes the caller already set, so a test can still choose its own
    // reading.
    for (int i = 13; i <= 47; i += 2)
        bytes.emplace (i, 100);
    return blockWith (bytes);
}

// Counts the sixteen channels whose chosen flag is nonzero, working for any bank through the
// member pointer.
int setFlags (const CFask& fask, Flag flag)
{
    int count = 0;
    for (const auto& channel : fask.m_Channels)
        count += channel.*flag != 0 ? 1 : 0;
    return count;
}

// Setting one bit must raise exactly that channel's flag in that bank, with no other bank touched
// and CutSoloIn left clear. For example, Pfl channel 10 (c = 9) is byte 8 + 1 = 9, bit 1, value
// 0x02.
TEST (FaskDecode, BankBitsFirstChannelInBitZero)
{
    for (const auto& b : banks)
    {
        for (int c = 0; c < 16; ++c)
        {
            CFask fask;
            fask.parseHid (levelBlock ({ { b.blockByte + c / 8, uint8_t (1u << (c % 8)) } }).data());
            EXPECT_EQ (fask.m_Channels[static_cast<size_t> (c)].*b.flag, 1) << b.name << " " << c + 1;
            EXPECT_EQ (setFlags (fask, b.flag), 1) << b.name;
            for (const auto& other : banks)
                EXPECT_EQ (setFlags (fask, other.flag), other.flag == b.flag ? 1 : 0) << b.name;
            EXPECT_EQ (fask.CutSoloIn, 0);
        }
    }

    CFask fask;
    // Byte 3 bit 0 is solo 1 and byte 4 bit 7 is solo 16. Byte 7 sits between the Cut and Pfl
    // pairs, and only its bit 0 is read, as CutSoloIn, so 0xfe changes nothing.
    fask.parseHid (levelBlock ({ { 3, 0x01 }, { 4, 0x80 }, { 7, 0xfe } }).data());
    EXPECT_EQ (fask.m_Channels[0].Solo, 1);
    EXPECT_EQ (fask.m_Channels[15].Solo, 1);
    EXPECT_EQ (setFlags (fask, &FaskChannel::Solo), 2);
    EXPECT_EQ (fask.CutSoloIn, 0);
    fask.parseHid (levelBlock ({ { 7, 0x01 } }).data());
    EXPECT_EQ (fask.CutSoloIn, 1);
}

// m_Master is 0 only when byte 2 equals 1. Bytes 0, 2 and 255 all give 1, and the preset 7 is
// always replaced. m_StatusNibble is byte 1's high nibble, m_FirstDataByte keeps its preset 9, and
// the channel numbers read 1..16 after decode.
TEST (FaskDecode, RoleAndModelOnEveryDecode)
{
    struct Case { uint8_t byte2; uint8_t byte1; int master; };
    const Case cases[] = { { 1, 0x10, 0 }, { 0, 0x10, 1 }, { 2, 0x20, 1 }, { 255, 0xf0, 1 }, { 1, 0x00, 0 } };
    for (const auto& c : cases)
    {
        CFask fask;
        fask.m_Master = 7;
        fask.m_FirstDataByte = 9;
        fask.parseHid (levelBlock ({ { 0, 0x55 }, { 1, c.byte1 }, { 2, c.byte2 } }).data());
        EXPECT_EQ (fask.m_Master, c.master) << int (c.byte2);
        EXPECT_EQ (fask.m_Model, "Fask");
        EXPECT_EQ (fask.m_StatusNibble, c.byte1 >> 4);
        EXPECT_EQ (fask.m_FirstDataByte, 9);
        for (int c2 = 0; c2 < 16; ++c2)
            EXPECT_EQ (fask.m_Channels[static_cast<size_t> (c2)].Channel, c2 + 1);
    }
}

// The level is reading minus 22, clamped to 0..214. A reading outside 22..236 is still stored but
// makes parseHid return false. For example, 21 gives 0 and 255 gives 214. With smoothing on, the
// old level 100 and reading 182 (160 before smoothing) store 150, while old 0 and reading 22 still
// give 0.
TEST (FaskDecode, LevelsAreReadingsMinus22)
{
    struct Case { bool smoothing; uint8_t old; uint8_t reading; uint8_t level; bool inRange; };
    const Case cases[] = {
        { false, 0, 22, 0, true },     { false, 0, 236, 214, true },
        { false, 50, 21, 0, false },   { false, 50, 237, 214, false },
        { false, 50, 0, 0, false },    { false, 50, 255, 214, false },
        { true, 100, 182, 150, true }, { true, 0, 22, 0, true },
    };
    for (const auto& c : cases)
    {
        // Channel 5 (reading at byte 21), then the main mix pair (bytes 45 and 47).
        for (int byte : { 21, 45, 47 })
        {
            CFask fask;
            fask.m_Smoothing = c.smoothing;
            fask.m_Channels[4].Level = c.old;
            fask.MainMixL = fask.MainMixR = c.old;
            EXPECT_EQ (fask.parseHid (levelBlock ({ { byte, c.reading } }).data()), c.inRange);
            const uint8_t level = byte == 21 ? fask.m_Channels[4].Level : (byte == 45 ? fask.MainMixL : fask.MainMixR);
            EXPECT_EQ (level, c.level) << "byte " << byte << " reading " << int (c.reading);
        }
    }

    // Every level reading is taken, channel c from the second byte of word 5 + c.
    std::map<int, uint8_t> bytes;
    // Readings 30 + c give levels 8 + c, and the main mix readings 60 and 61 give 38 and 39.
    for (int c = 0; c < 16; ++c)
        bytes[13 + 2 * c] = static_cast<uint8_t> (30 + c);
    bytes[45] = 60;
    bytes[47] = 61;
    CFask fask;
    EXPECT_TRUE (fask.parseHid (blockWith (bytes).data()));
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ (fask.m_Channels[static_cast<size_t> (c)].Level, 8 + c);
    EXPECT_EQ (fask.MainMixL, 38);
    EXPECT_EQ (fask.MainMixR, 39);
    EXPECT_TRUE (fask.packetSane (blockWith ({}, 0xff).data()));
}

// Only the Solo and Cut banks and CutSoloIn enter this command. Byte 2 becomes 9 + 1 = 10. Bytes 6
// and 7 carry solo for channels 1..8 and 9..16, and bytes 8 and 9 carry cut, so channel 16's cut
// is 0x80 in byte 9. Byte 10 is CutSoloIn. Bytes 4, 5 and 11..13 stay 0xcd.
TEST (FaskCommand, SetSwitchesLayout)
{
    CFask fask;
    fask.m_Channels[0].Solo = 1;
    fask.m_Channels[15].Cut = 1;
    fask.m_Channels[3].Pfl = fask.m_Channels[3].DO = 1;   // not part of this command
    auto buffer = commandBuffer();
    buffer[2] = 9;
    fask.makeSwitchPacket (buffer.data());
    const uint8_t expected[14] = { 0xa5, 1, 10, 0, 0xcd, 0xcd, 0x01, 0x00, 0x00, 0x80, 0, 0xcd, 0xcd, 0xcd };
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ (buffer[i], expected[i]) << i;
    for (size_t i = 14; i < buffer.size(); ++i)
        EXPECT_EQ (buffer[i], 0xa5) << i;

    // Any nonzero value counts as set. CutSoloIn = 4 writes 1 into byte 10, and channel 9's solo
    // value of 2 becomes bit 0 of byte 7.
    fask.CutSoloIn = 4;
    fask.m_Channels[8].Solo = 2;
    fask.makeSwitchPacket (buffer.data());
    EXPECT_EQ (buffer[2], 11);
    EXPECT_EQ (buffer[7], 0x01);
    EXPECT_EQ (buffer[10], 1);
}

// Byte 1 is 15 and byte 3 is 3. Bytes 4 and 5 carry Pfl for channels 1..8 and 9..16, so channel 9
// becomes byte 5 = 0x01. Bytes 6 and 7 carry DO, so channel 2 becomes 0x02 and channel 16 becomes
// 0x80. The sequence 255 wraps to 0, and the solo, cut and CutSoloIn values are ignored.
TEST (FaskCommand, DirectOutLayout)
{
    CFask fask;
    fask.m_Channels[8].Pfl = 1;
    fask.m_Channels[1].DO = 1;
    fask.m_Channels[15].DO = 1;
    fask.m_Channels[0].Solo = fask.m_Channels[0].Cut = fask.CutSoloIn = 1;   // not part of this command
    auto buffer = commandBuffer();
    buffer[2] = 255;
    fask.makeDirectOutPacket (buffer.data());
    const uint8_t expected[14] = { 0xa5, 15, 0, 3, 0x00, 0x01, 0x02, 0x80, 0xcd, 0xcd, 0xcd, 0xcd, 0xcd, 0xcd };
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ (buffer[i], expected[i]) << i;
    for (size_t i = 14; i < buffer.size(); ++i)
        EXPECT_EQ (buffer[i], 0xa5) << i;
}

// Gives each channel a different mix of flags and the level 10c + 3. It also sets a name, which
// the XML form does not keep.
CFask sampleFask()
{
    CFask fask;
    fask.setModel ("Fask");
    fask.setName ("never stored");
    fask.m_Master = 1;
    fask.CutSoloIn = 1;
    fask.MainMixL = 200;
    fask.MainMixR = 7;
    for (int c = 0; c < 16; ++c)
    {
        auto& channel = fask.m_Channels[static_cast<size_t> (c)];
        channel.Cut = static_cast<uint8_t> (c % 2);
        channel.Solo = static_cast<uint8_t> (c % 3 == 0);
        channel.Pfl = static_cast<uint8_t> (c % 5 == 0);
        channel.DO = static_cast<uint8_t> (c > 10);
        channel.Level = static_cast<uint8_t> (10 * c + 3);
    }
    return fask;
}

// The snapshot holds the main element with no Name attribute, then a ChannelFask container whose
// sixteen children share that tag. Channel index 3 shows the pattern: Channel 4, Cut 3 % 2 = 1,
// Solo 1 because 3 % 3 == 0, and Level 33.
TEST (FaskXml, ElementsAndAttributeOrder)
{
    const auto fask = sampleFask();
    const auto snapshot = snapshotOf (fask);
    ASSERT_EQ (snapshot->getNumChildElements(), 2);

    const auto* element = snapshot->getChildElement (0);
    EXPECT_EQ (attributeNames (*element), (std::vector<std::string> { "Model", "Master", "CutSoloIn", "MainMixL", "MainMixR" }));
    EXPECT_EQ (element->getStringAttribute ("MainMixL"), "200");

    const auto* container = snapshot->getChildElement (1);
    EXPECT_EQ (container->getTagName(), "ChannelFask");
    ASSERT_EQ (container->getNumChildElements(), 16);
    const auto* channel = container->getChildElement (3);
    EXPECT_EQ (channel->getTagName(), "ChannelFask");
    EXPECT_EQ (attributeNames (*channel), (std::vector<std::string> { "Channel", "Cut", "Solo", "Pfl", "DO", "Level" }));
    EXPECT_EQ (channel->getStringAttribute ("Channel"), "4");
    EXPECT_EQ (channel->getStringAttribute ("Cut"), "1");
    EXPECT_EQ (channel->getStringAttribute ("Solo"), "1");
    EXPECT_EQ (channel->getStringAttribute ("Level"), "33");
}

// Every field except the name must survive the round trip. The name comes back empty because it
// was never written.
TEST (FaskXml, RoundTripKeepsNameEmpty)
{
    const auto fask = sampleFask();
    CFask stored;
    EXPECT_TRUE (stored.readXml (*snapshotOf (fask)));
    EXPECT_EQ (stored.m_Name, "");
    EXPECT_EQ (stored.m_Model, "Fask");
    EXPECT_EQ (stored.m_Master, 1);
    EXPECT_EQ (stored.CutSoloIn, 1);
    EXPECT_EQ (stored.MainMixL, 200);
    EXPECT_EQ (stored.MainMixR, 7);
    for (size_t c = 0; c < 16; ++c)
    {
        const auto& a = fask.m_Channels[c];
        const auto& b = stored.m_Channels[c];
        EXPECT_EQ (std::tie (a.Cut, a.Solo, a.Pfl, a.DO, a.Channel, a.Level),
                   std::tie (b.Cut, b.Solo, b.Pfl, b.DO, b.Channel, b.Level)) << c;
    }
}

// Master becomes 1 only for the exact text "1". Leading zeros, spaces, "true", "0" and a missing
// attribute all give 0 and replace the preset 5, and readXml still returns true.
TEST (FaskXml, MasterOnlyForExactlyOne)
{
    for (const auto& [text, master] : std::vector<std::pair<const char*, int>> {
             { "1", 1 }, { "01", 0 }, { " 1", 0 }, { "1 ", 0 }, { "true", 0 }, { "0", 0 }, { nullptr, 0 } })
    {
        juce::XmlElement snapshot ("VorlSnapshot");
        auto* element = snapshot.createNewChildElement ("VorlFask");
        if (text != nullptr)
            element->setAttribute ("Master", text);
        CFask fask;
        fask.m_Master = 5;
        EXPECT_TRUE (fask.readXml (snapshot));
        EXPECT_EQ (fask.m_Master, master) << (text != nullptr ? text : "(missing)");
    }
}

// Container children are matched by tag without regard to case, so <Other> is skipped and
// <channelfask> fills the next slot. Slots fill in order, a missing Channel reads as 0, and flag
// values such as 'yes' and 't' count as set. Slots after the last element keep their previous
// values.
TEST (FaskXml, ContainerFillsChannelsInOrderUpToSixteen)
{
    auto snapshot = juce::parseXML (
        "<VorlSnapshot><VorlFask Model='Fask' Master='0'/>"
        "<ChannelFask><ChannelFask Channel='12' Level='5' Cut='1'/><Other Level='99'/>"
        "<channelfask Level='6' Solo='yes'/><ChannelFask Level='7' Pfl='1' DO='t'/></ChannelFask></VorlSnapshot>");
    CFask fask;
    for (auto& channel : fask.m_Channels)
        channel.Level = 200;
    EXPECT_TRUE (fask.readXml (*snapshot));
    EXPECT_EQ (fask.m_Channels[0].Channel, 12);
    EXPECT_EQ (fask.m_Channels[0].Level, 5);
    EXPECT_EQ (fask.m_Channels[0].Cut, 1);
    EXPECT_EQ (fask.m_Channels[1].Channel, 0);   // missing: 0
    EXPECT_EQ (fask.m_Channels[1].Level, 6);
    EXPECT_EQ (fask.m_Channels[1].Solo, 1);
    EXPECT_EQ (fask.m_Channels[2].Pfl, 1);
    EXPECT_EQ (fask.m_Channels[2].DO, 1);
    for (size_t c = 3; c < 16; ++c)
    {
        EXPECT_EQ (fask.m_Channels[c].Level, 200) << c;
        EXPECT_EQ (fask.m_Channels[c].Channel, c + 1) << c;
    }

    // More than sixteen elements: the rest are ignored.
    juce::XmlElement big ("VorlSnapshot");
    auto* container = big.createNewChildElement ("ChannelFask");
    for (int i = 0; i < 40; ++i)
        container->createNewChildElement ("ChannelFask")->setAttribute ("Level", i);
    // Of 40 child elements only the first sixteen are used, so channel c gets level c.
    CFask many;
    EXPECT_TRUE (many.readXml (big));
    for (size_t c = 0; c < 16; ++c)
        EXPECT_EQ (many.m_Channels[c].Level, c);
}

// Token layout: solo 1..16, cut 17..32, CutSoloIn 33, Pfl 41..56, DO 57..72, levels 73..88 and
// main mix 89 and 90. A flag needs the exact text "1". Each level is value / 256 − 23, so (23 +
// 10c) * 256 + 128 gives 10c.
TEST (FaskText, TokensToMembers)
{
    std::map<int, std::string> tokens;
    tokens[1] = "1";      // solo 1
    tokens[16] = "1";     // solo 16
    tokens[17 + 4] = "1"; // cut 5
    tokens[33] = "1";     // cut/solo mode
    tokens[34] = "1";     // not read
    tokens[41 + 8] = "1"; // pfl 9
    tokens[57 + 15] = "1"; // do 16
    tokens[58] = "01";    // not "1": do 2 stays clear
    for (int c = 0; c < 16; ++c)
        tokens[73 + c] = std::to_string ((23 + 10 * c) * 256 + 128);
    tokens[89] = std::to_string (239 * 256);
    tokens[90] = std::to_string (22 * 256);

    CFask fask;
    ASSERT_TRUE (fask.importTxtLine (textLine ("FaskMaster", 257, tokens)));
    EXPECT_EQ (fask.m_Model, "Fask");
    EXPECT_EQ (fask.m_Master, 1);
    EXPECT_EQ (fask.m_Name, "");
    EXPECT_EQ (fask.m_Channels[0].Solo, 1);
    EXPECT_EQ (fask.m_Channels[15].Solo, 1);
    EXPECT_EQ (setFlags (fask, &FaskChannel::Solo), 2);
    EXPECT_EQ (fask.m_Channels[4].Cut, 1);
    EXPECT_EQ (setFlags (fask, &FaskChannel::Cut), 1);
    EXPECT_EQ (fask.m_Channels[8].Pfl, 1);
    EXPECT_EQ (setFlags (fask, &FaskChannel::Pfl), 1);
    EXPECT_EQ (fask.m_Channels[15].DO, 1);
    EXPECT_EQ (setFlags (fask, &FaskChannel::DO), 1);
    EXPECT_EQ (fask.CutSoloIn, 1);
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (fask.m_Channels[static_cast<size_t> (c)].Level, 10 * c);
        EXPECT_EQ (fask.m_Channels[static_cast<size_t> (c)].Channel, c + 1);
    }
    EXPECT_EQ (fask.MainMixL, 216);
    EXPECT_EQ (fask.MainMixR, 0);   // a fader fully down does not wrap to 255
}

// The role is 1 only when the fifth character is an uppercase 'M', and anything after it is
// ignored. The model word must be exactly "Fask" in that case, and a head shorter than four
// characters is refused.
TEST (FaskText, RoleFromFifthCharacterAndRefusals)
{
    struct Case { const char* head; bool accepted; int master; };
    const Case cases[] = {
        { "FaskM", true, 1 }, { "FaskMx", true, 1 }, { "Fask", true, 0 }, { "FaskS", true, 0 },
        { "Faskm", true, 0 }, { "Fas", false, 0 }, { "fask", false, 0 }, { "TumoM", false, 0 }, { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        CFask fask;
        EXPECT_EQ (fask.importTxtLine (textLine (c.head, 257)), c.accepted) << c.head;
        if (c.accepted)
        {
            EXPECT_EQ (fask.m_Master, c.master) << c.head;
        }
    }
    CFask fask;
    EXPECT_FALSE (fask.importTxtLine (textLine ("FaskM", 256, {}, "1")));
    EXPECT_FALSE (fask.importTxtLine (""));
}

// potFromTxt takes the token's high byte minus 23, floored at 0 and capped at 232. For example, 24
// * 256 gives 1 and 23 * 256 + 255 gives 0, since the low byte is ignored. 65535, "-1" and an
// overflowing number all give 232.
TEST (FaskText, PotFromTextSubtracts23WithoutWrapping)
{
    const std::pair<std::string, int> cases[] = {
        { std::to_string (23 * 256), 0 },
        { std::to_string (23 * 256 + 255), 0 },
        { std::to_string (24 * 256), 1 },
        { std::to_string (22 * 256), 0 },
        { "0", 0 },
        { std::to_string (239 * 256), 216 },
        { "65535", 232 },
        { "-1", 232 },
        { "99999999999999999999999", 232 },
    };
    CFask fask;
    for (const auto& [token, level] : cases)
        EXPECT_EQ (fask.potFromTxt (token), level) << token;
}
}
