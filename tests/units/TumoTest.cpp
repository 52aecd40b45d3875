/*
 * Tests CTumo, a sixteen-channel unit model, through each of its paths: decoding a data block with
 * parseHid, checking a block with packetSane, building the set-switches command with
 * makeSwitchPacket, reading values back with getPot and getSwitch, writing and reading XML, and
 * importing a text-store line. The tables banks, flags and monitorPots give, for each member,
 * where it sits in the block, the command and the text line. The tests loop over these tables so
 * that each case is checked the same way. Blocks, command buffers, text lines and snapshots come
 * from UnitTestSupport, and each test builds a fresh CTumo so no state carries over.
 */
#include "CTumo.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace UnitTestSupport;

namespace
{
using Flag = uint8_t TumoChannel::*;
using Member = uint8_t CTumo::*;

// One per-channel bank: blockByte and commandByte are the first of two bytes holding channels 1-8
// and then 9-16, and firstToken is the text token of channel 1, matching the tokens used in
// TokensToMembers.
struct BankCase { const char* name; Flag flag; int blockByte; int commandByte; int firstToken; };

// Channel c (counting from 0) sits in byte blockByte + c / 8 under mask 0x80 >> (c % 8). For
// example, Cut of channel 11 (c = 10) is block byte 11, mask 0x20, and command byte 14, mask 0x20.
const BankCase banks[] = {
    { "Cue", &TumoChannel::Cue, 6, 9, 49 },
    { "Solo", &TumoChannel::Solo, 8, 11, 65 },
    { "Cut", &TumoChannel::Cut, 10, 13, 81 },
};

// One unit-wide flag: its byte and bit in the block, its text token, and its getSwitch index,
// which is -1 when getSwitch has none.
struct FlagCase { const char* name; Member member; int byte; int bit; int token; int switchIndex; };

// Byte 12 holds eight flags from bit 7 down to bit 0, and byte 13 holds two at bits 5 and 4. The
// order of this table also decides which flags sampleTumo turns on.
const FlagCase flags[] = {
    { "SwAltSpk_On", &CTumo::SwAltSpk_On, 12, 7, 97, 39 },
    { "Sw2TRMix_On", &CTumo::Sw2TRMix_On, 12, 6, 98, 35 },
    { "SwCutSolo_On", &CTumo::SwCutSolo_On, 12, 5, 99, 33 },
    { "SwHPMon_On", &CTumo::SwHPMon_On, 12, 4, 100, 34 },
    { "SwINSMix_On", &CTumo::SwINSMix_On, 12, 3, 101, 36 },
    { "SwW_On", &CTumo::SwW_On, 12, 2, 102, 38 },
    { "Sw2TRtoCUE_On", &CTumo::Sw2TRtoCUE_On, 12, 1, 103, 32 },
    { "Summing_On", &CTumo::Summing_On, 12, 0, 107, -1 },
    { "Ins_Sum_n_Diff_On", &CTumo::Ins_Sum_n_Diff_On, 13, 5, 104, -1 },
    { "SwINS_On", &CTumo::SwINS_On, 13, 4, 108, 37 },
};

// The order matters: getPot (32 + k) reads monitorPots[k], block byte 81 + 2k carries it, and text
// token 161 + k imports it.
const Member monitorPots[] = {
    &CTumo::PotCue1_14, &CTumo::PotHP, &CTumo::Pot2TR, &CTumo::PotIMR, &CTumo::PotMix, &CTumo::PotWidth, &CTumo::PotMon
};

// The monitor-source group as (2TR, 12, iMon, main mix).
std::array<int, 4> sourceOf (const CTumo& t)
{
    // Returned as ints so whole groups compare in one EXPECT_EQ.
    return { t.Monitor_2TR_On, t.Monitor_12_On, t.Monitor_iMon_On, t.Monitor_Main_Mix_On };
}

// A block with every level and pan reading inside the window.
Block potBlock (std::map<int, uint8_t> bytes = {})
{
    // Fills the 32 level and pan bytes at the odd offsets 17 to 79 with 100. emplace leaves any
    // byte the caller already gave untouched, so caller values win.
    for (int i = 17; i <= 79; i += 2)
        bytes.emplace (i, 100);
    // Bytes not given or filled here stay 0.
    return blockWith (bytes);
}

// Counts channels whose flag in the given bank is nonzero, so a test can tell that exactly one
// channel was set.
int setFlags (const CTumo& tumo, Flag flag)
{
    int count = 0;
    for (const auto& channel : tumo.m_Channels)
        count += channel.*flag != 0 ? 1 : 0;
    return count;
}

// Counts only the ten flags of the table; the monitor-source flags are not included.
int setUnitFlags (const CTumo& tumo)
{
    int count = 0;
    for (const auto& f : flags)
        count += tumo.*f.member != 0 ? 1 : 0;
    return count;
}

// The buffer starts filled with 0xa5, so any byte makeSwitchPacket does not write keeps that
// value.
std::array<uint8_t, 24> commandOf (const CTumo& tumo)
{
    auto buffer = commandBuffer();
    tumo.makeSwitchPacket (buffer.data());
    return buffer;
}

// A fresh object numbers its channels 1 to 16, has every level, pan and monitor pot at 25, and has
// every flag, the source group and the role cleared.
TEST (TumoConstruction, DefinedStartValues)
{
    CTumo tumo;
    for (int c = 0; c < 16; ++c)
    {
        const auto& channel = tumo.m_Channels[static_cast<size_t> (c)];
        EXPECT_EQ (channel.Channel, c + 1);
        EXPECT_EQ (channel.Pan, 25);
        EXPECT_EQ (channel.Level, 25);
        EXPECT_EQ (channel.Cue + channel.Cut + channel.Solo, 0);
    }
    for (auto pot : monitorPots)
        EXPECT_EQ (tumo.*pot, 25);
    EXPECT_EQ (setUnitFlags (tumo), 0);
    EXPECT_EQ (sourceOf (tumo), (std::array<int, 4> { 0, 0, 0, 0 }));
    EXPECT_EQ (tumo.m_Master, 0);
    EXPECT_EQ (tumo.m_FirstDataByte, 0);
    EXPECT_FALSE (tumo.m_Smoothing);
}

// Sets one bank bit at a time and checks that it lands on the right channel and on no other bank,
// and that the command sends it back at the same bit.
TEST (TumoDecode, BankBitsFirstChannelInBitSeven)
{
    for (const auto& b : banks)
    {
        for (int c = 0; c < 16; ++c)
        {
            CTumo tumo;
            // For c = 9 in the Solo bank, this writes byte 9 with 0x40.
            tumo.parseHid (potBlock ({ { b.blockByte + c / 8, uint8_t (0x80u >> (c % 8)) } }).data());
            EXPECT_EQ (tumo.m_Channels[static_cast<size_t> (c)].*b.flag, 1) << b.name << " " << c + 1;
            // Only the chosen bank has a set channel, so no bank's bytes spill into another's.
            for (const auto& other : banks)
                EXPECT_EQ (setFlags (tumo, other.flag), other.flag == b.flag ? 1 : 0) << b.name;

            // The command carries the bank the same way.
            const auto command = commandOf (tumo);
            EXPECT_EQ (command[static_cast<size_t> (b.commandByte + c / 8)], 0x80u >> (c % 8));
        }
    }

    CTumo tumo;
    // 0x81 in the first Cue byte sets channels 1 and 8 together.
    tumo.parseHid (potBlock ({ { 6, 0x81 } }).data());
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (tumo.m_Channels[static_cast<size_t> (c)].Cue, c == 0 || c == 7 ? 1 : 0) << c;
}

// Each flag decodes from its own bit alone, and the command carries it at block byte + 3, so byte
// 12 goes to command byte 15 and byte 13 to command byte 16.
TEST (TumoDecode, UnitFlagsFromTheirBits)
{
    for (const auto& f : flags)
    {
        CTumo tumo;
        tumo.parseHid (potBlock ({ { f.byte, uint8_t (1u << f.bit) } }).data());
        EXPECT_EQ (tumo.*f.member, 1) << f.name;
        EXPECT_EQ (setUnitFlags (tumo), 1) << f.name;
        EXPECT_EQ (commandOf (tumo)[static_cast<size_t> (f.byte + 3)], 1u << f.bit) << f.name;
        if (f.switchIndex >= 0)
        {
            EXPECT_EQ (tumo.getSwitch (f.switchIndex), 1) << f.name;
        }
    }
}

// The top two bits of byte 13 pick one source: 0xc0 is iMon, 0x80 is 2TR, 0x40 is 12 and 0x00 is
// the main mix. Bits 5 and 4 are the insert flags.
TEST (TumoDecode, MonitorSourceIsOneHot)
{
    struct Case { uint8_t byte13; std::array<int, 4> source; int insSum; int ins; };
    const Case cases[] = {
        { 0xc0, { 0, 0, 1, 0 }, 0, 0 }, { 0x80, { 1, 0, 0, 0 }, 0, 0 }, { 0x40, { 0, 1, 0, 0 }, 0, 0 },
        { 0x00, { 0, 0, 0, 1 }, 0, 0 }, { 0x3f, { 0, 0, 0, 1 }, 1, 1 }, { 0xff, { 0, 0, 1, 0 }, 1, 1 },
    };
    for (const auto& c : cases)
    {
        CTumo tumo;
        // All four sources start on, so the expected single 1 proves that decoding clears the
        // others.
        tumo.Monitor_2TR_On = tumo.Monitor_12_On = tumo.Monitor_iMon_On = tumo.Monitor_Main_Mix_On = 1;
        tumo.parseHid (potBlock ({ { 13, c.byte13 } }).data());
        EXPECT_EQ (sourceOf (tumo), c.source) << int (c.byte13);
        EXPECT_EQ (tumo.Ins_Sum_n_Diff_On, c.insSum);
        EXPECT_EQ (tumo.SwINS_On, c.ins);
        // The command echoes the high nibble, so 0x3f sends 0x30, which is only the two insert
        // bits.
        EXPECT_EQ (commandOf (tumo)[16], c.byte13 & 0xf0) << int (c.byte13);
    }
}

// Only a status nibble of 1 (the high nibble of byte 1) touches the role and the model. Here 0x10
// with byte 2 at 0 gives master 1, while 0x10 with 5 or 0x1f with 1 gives 0. Byte 0 is kept in
// every case.
TEST (TumoDecode, RoleOnlyWithStatusNibbleOne)
{
    struct Case { uint8_t byte1; uint8_t byte2; int master; const char* model; int nibble; };
    const Case cases[] = {
        { 0x10, 0, 1, "Tumo", 1 }, { 0x10, 5, 0, "Tumo", 1 }, { 0x1f, 1, 0, "Tumo", 1 },
        { 0x20, 0, 7, "old", 2 },  { 0x00, 0, 7, "old", 0 },  { 0xf0, 0, 7, "old", 15 },
    };
    for (const auto& c : cases)
    {
        CTumo tumo;
        // Preset values show which fields a block leaves alone.
        tumo.m_Master = 7;
        tumo.setModel ("old");
        tumo.parseHid (potBlock ({ { 0, 0xab }, { 1, c.byte1 }, { 2, c.byte2 } }).data());
        EXPECT_EQ (tumo.m_Master, c.master) << int (c.byte1) << " " << int (c.byte2);
        EXPECT_EQ (tumo.m_Model, c.model);
        EXPECT_EQ (tumo.m_StatusNibble, c.nibble);
        EXPECT_EQ (tumo.m_FirstDataByte, 0xab);
    }
}

// Levels sit at 17 + 2c, pans at 49 + 2c and monitor pots at 81 + 2k. getPot returns pans at 0-15,
// levels at 16-31 and monitor pots at 32-38. Monitor pots take 0 and 255 unchanged.
TEST (TumoDecode, LevelAndPanWindowMonitorPotsAsTheyCome)
{
    std::map<int, uint8_t> bytes;
    for (int c = 0; c < 16; ++c)
    {
        bytes[17 + 2 * c] = static_cast<uint8_t> (30 + c);    // level of channel c + 1
        bytes[49 + 2 * c] = static_cast<uint8_t> (130 + c);   // pan
    }
    for (int k = 0; k < 7; ++k)
        bytes[81 + 2 * k] = static_cast<uint8_t> (k == 0 ? 0 : (k == 1 ? 255 : 60 + k));
    CTumo tumo;
    // The second parse, without smoothing, stores the raw readings that the checks below compare
    // against.
    tumo.m_Smoothing = true;   // no effect on the monitor pots
    EXPECT_TRUE (tumo.parseHid (blockWith (bytes).data()));
    tumo.m_Smoothing = false;
    EXPECT_TRUE (tumo.parseHid (blockWith (bytes).data()));
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (tumo.getPot (c), 130 + c);
        EXPECT_EQ (tumo.getPot (16 + c), 30 + c);
    }
    EXPECT_EQ (tumo.PotCue1_14, 0);
    EXPECT_EQ (tumo.PotHP, 255);
    for (int k = 2; k < 7; ++k)
        EXPECT_EQ (tumo.*monitorPots[k], 60 + k);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (tumo.getPot (32 + k), tumo.*monitorPots[k]);

    // A level of 24 makes parseHid return false, and the level then reads 25.
    bytes[17] = 24;
    EXPECT_FALSE (tumo.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (tumo.m_Channels[0].Level, 25);
    bytes[17] = 100;
    // A pan of 239 likewise fails and reads 238, so out-of-window readings end at the window's
    // edge.
    bytes[79] = 239;
    EXPECT_FALSE (tumo.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (tumo.m_Channels[15].Pan, 238);

    // With smoothing on, a stored pan of 100 and a reading of 160 end at 150 rather than at the
    // raw reading.
    tumo.m_Smoothing = true;
    tumo.m_Channels[15].Pan = 100;
    bytes[79] = 160;
    EXPECT_TRUE (tumo.parseHid (blockWith (bytes).data()));
    EXPECT_EQ (tumo.m_Channels[15].Pan, 150);
}

// Twelve 0xff bytes within bytes 0-95 pass and a thirteenth fails; the run of 0xff from 96 to 119
// is not counted.
TEST (TumoSanity, CountsFfInFirst96Bytes)
{
    std::map<int, uint8_t> twelve;
    for (int i = 0; i < 12; ++i)
        twelve[i * 8] = 0xff;
    for (int i = 96; i < 120; ++i)
        twelve[i] = 0xff;
    auto thirteen = twelve;
    thirteen[95] = 0xff;
    CTumo tumo;
    EXPECT_TRUE (tumo.packetSane (blockWith (twelve).data()));
    EXPECT_FALSE (tumo.packetSane (blockWith (thirteen).data()));
    EXPECT_FALSE (tumo.packetSane (blockWith ({}, 0xff).data()));
}

// Fixes the command byte by byte. Byte 0 keeps the buffer's 0xa5, byte 2 is overwritten from 255
// to 0, and byte 3 takes only the low byte 0x34 of m_FirstDataByte. Cue channels 1 and 16 give
// 0x80 and 0x01, and Solo channel 2 gives 0x40. Cut channel 9, stored as 3, gives 0x80, since any
// nonzero value counts. Byte 15 is AltSpk 0x80 plus Summing 0x01, and byte 16 is 12 at 0x40 plus
// INS at 0x10. Bytes 17-23 stay unwritten.
TEST (TumoCommand, Layout)
{
    CTumo tumo;
    tumo.m_FirstDataByte = 0x1234;
    tumo.m_Channels[0].Cue = tumo.m_Channels[15].Cue = 1;
    tumo.m_Channels[1].Solo = 1;
    tumo.m_Channels[8].Cut = 3;
    tumo.SwAltSpk_On = tumo.Summing_On = 1;
    tumo.Monitor_12_On = 1;
    tumo.SwINS_On = 1;
    auto buffer = commandBuffer();
    buffer[2] = 255;
    tumo.makeSwitchPacket (buffer.data());
    const uint8_t expected[17] = { 0xa5, 1, 0, 0x34, 0x10, 0x01, 0x08, 0x00, 0x30,
                                   0x80, 0x01, 0x40, 0x00, 0x00, 0x80, 0x81, 0x50 };
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ (buffer[i], expected[i]) << i;
    for (size_t i = 17; i < buffer.size(); ++i)
        EXPECT_EQ (buffer[i], 0xa5) << i;
}

// When several sources are on, the command sends the highest: iMon over 2TR over 12. Main mix
// alone and no source both send 0x00.
TEST (TumoCommand, MonitorSourcePriority)
{
    struct Case { int twoTr, twelve, iMon, main; uint8_t bits; };
    const Case cases[] = {
        { 1, 0, 1, 0, 0xc0 }, { 1, 1, 0, 0, 0x80 }, { 0, 1, 0, 1, 0x40 }, { 0, 0, 0, 0, 0x00 },
        { 0, 0, 0, 1, 0x00 }, { 1, 1, 1, 1, 0xc0 },
    };
    for (const auto& c : cases)
    {
        CTumo tumo;
        tumo.Monitor_2TR_On = uint8_t (c.twoTr);
        tumo.Monitor_12_On = uint8_t (c.twelve);
        tumo.Monitor_iMon_On = uint8_t (c.iMon);
        tumo.Monitor_Main_Mix_On = uint8_t (c.main);
        EXPECT_EQ (commandOf (tumo)[16], c.bits);
    }
}

// Channel 1 is bit 7 of the first bank byte and channel 9 is bit 7 of the second. So Solo of 10
// gives 0x40, Cut of 8 and 16 give 0x01 each, and Cue of 3 and 13 give 0x20 and 0x08.
TEST (TumoGetters, BanksSwitchesAndPots)
{
    CTumo tumo;
    tumo.m_Channels[0].Solo = 1;
    tumo.m_Channels[9].Solo = 1;
    tumo.m_Channels[7].Cut = 1;
    tumo.m_Channels[15].Cut = 1;
    tumo.m_Channels[2].Cue = 1;
    tumo.m_Channels[12].Cue = 1;
    EXPECT_EQ (tumo.soloBits1to8(), 0x80);
    EXPECT_EQ (tumo.soloBits9to16(), 0x40);
    EXPECT_EQ (tumo.cutBits1to8(), 0x01);
    EXPECT_EQ (tumo.cutBits9to16(), 0x01);
    EXPECT_EQ (tumo.cueBits1to8(), 0x20);
    EXPECT_EQ (tumo.cueBits9to16(), 0x08);

    // Switches 16-23 report Cut, or Solo once SwCutSolo_On is set.
    EXPECT_EQ (tumo.getSwitch (16), 0);   // cut of channel 1
    EXPECT_EQ (tumo.getSwitch (23), 1);   // cut of channel 8
    tumo.SwCutSolo_On = 1;
    EXPECT_EQ (tumo.getSwitch (16), 1);   // solo of channel 1
    EXPECT_EQ (tumo.getSwitch (23), 0);
    EXPECT_EQ (tumo.getSwitch (2), 1);
    EXPECT_EQ (tumo.getSwitch (33), 1);

    // Out-of-range indexes return 42 for switches and 141 for pots, against the valid ranges 0-39
    // and 0-38 used in RoundTrip.
    for (int index : { 40, 41, -1, -40 })
        EXPECT_EQ (tumo.getSwitch (index), 42) << index;
    for (int index : { 39, 100, -1, -16 })
        EXPECT_EQ (tumo.getPot (index), 141) << index;
}

// Gives each channel distinct values, so a shifted or swapped channel shows. Flags alternate 0 and
// 1 in table order, and pot k is k * 37, so PotMon (k = 6) is 222. Channel 2 (c = 1) has Cue 1,
// Level 41 and Pan 191.
CTumo sampleTumo()
{
    CTumo tumo;
    tumo.setName ("Bus A");
    tumo.setModel ("Tumo");
    tumo.m_Master = 1;
    for (int c = 0; c < 16; ++c)
    {
        auto& channel = tumo.m_Channels[static_cast<size_t> (c)];
        channel.Cue = uint8_t (c % 2);
        channel.Cut = uint8_t (c % 3 == 0);
        channel.Solo = uint8_t (c > 12);
        channel.Level = uint8_t (30 + 11 * c);
        channel.Pan = uint8_t (200 - 9 * c);
    }
    for (size_t i = 0; i < std::size (flags); ++i)
        tumo.*flags[i].member = uint8_t (i % 2);
    tumo.Monitor_12_On = 1;
    for (int k = 0; k < 7; ++k)
        tumo.*monitorPots[k] = uint8_t (k * 37);
    return tumo;
}

TEST (TumoXml, ElementsAndAttributeOrder)
{
    const auto snapshot = snapshotOf (sampleTumo());
    // The unit element comes first and the Channels container second.
    ASSERT_EQ (snapshot->getNumChildElements(), 2);
    const auto* element = snapshot->getChildElement (0);
    // Attributes come in a fixed order that is not the order of the flags table.
    const std::vector<std::string> expected = {
        "Name", "Model", "Master", "SwAltSpk_On", "Sw2TRtoCUE_On", "SwCutSolo_On", "SwHPMon_On", "Sw2TRMix_On",
        "SwINSMix_On", "SwINS_On", "SwW_On", "Summing_On", "Ins_Sum_n_Diff_On", "Monitor_2TR_On", "Monitor_12_On",
        "Monitor_iMon_On", "Monitor_Main_Mix_On", "PotCue1_14", "PotHP", "Pot2TR", "PotIMR", "PotMix", "PotWidth",
        "PotMon"
    };
    EXPECT_EQ (attributeNames (*element), expected);
    EXPECT_EQ (element->getStringAttribute ("Master"), "1");
    EXPECT_EQ (element->getStringAttribute ("PotMon"), "222");

    const auto* container = snapshot->getChildElement (1);
    EXPECT_EQ (container->getTagName(), "Channels");
    ASSERT_EQ (container->getNumChildElements(), 16);
    const auto* channel = container->getChildElement (1);
    EXPECT_EQ (channel->getTagName(), "Channel");
    EXPECT_EQ (attributeNames (*channel), (std::vector<std::string> { "Channel", "Cue", "Cut", "Solo", "Level", "Pan" }));
    EXPECT_EQ (channel->getStringAttribute ("Channel"), "2");
    EXPECT_EQ (channel->getStringAttribute ("Cue"), "1");
    EXPECT_EQ (channel->getStringAttribute ("Level"), "41");
    EXPECT_EQ (channel->getStringAttribute ("Pan"), "191");
}

TEST (TumoXml, RoundTrip)
{
    const auto tumo = sampleTumo();
    CTumo stored;
    // Every pot 0-38 and switch 0-39 must survive writing and reading back.
    EXPECT_TRUE (stored.readXml (*snapshotOf (tumo)));
    EXPECT_EQ (stored.m_Name, "Bus A");
    EXPECT_EQ (stored.m_Model, "Tumo");
    EXPECT_EQ (stored.m_Master, 1);
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ (stored.getPot (i), tumo.getPot (i)) << i;
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ (stored.getSwitch (i), tumo.getSwitch (i)) << i;
    for (const auto& f : flags)
        EXPECT_EQ (stored.*f.member, tumo.*f.member) << f.name;
    EXPECT_EQ (sourceOf (stored), sourceOf (tumo));
    for (size_t c = 0; c < 16; ++c)
        EXPECT_EQ (stored.m_Channels[c].Cut, tumo.m_Channels[c].Cut);
}

TEST (TumoXml, MasterChannelsAndLimits)
{
    // Mixes valid, odd and unknown input to pin down what readXml accepts.
    auto snapshot = juce::parseXML (
        "<VorlSnapshot><Channels><Channel Channel='9' Level='50' Pan='60' Cue='1'/><Foo Level='1'/>"
        "<CHANNEL Level='51' Solo='y'/><Channel Level='52' Cut='T'/></Channels>"
        "<VorlTumo Master='01' Monitor_iMon_On='1' Monitor_2TR_On='1' PotHP='999'/></VorlSnapshot>");
    CTumo tumo;
    EXPECT_TRUE (tumo.readXml (*snapshot));
    // Master is 1 only for the exact text "1"; "01" here and " 1", "1.0" and "" below all give 0.
    EXPECT_EQ (tumo.m_Master, 0);
    // Channels fill in document order, so the first element goes to channel 1 even though it names
    // 9.
    EXPECT_EQ (tumo.m_Channels[0].Channel, 1);   // the attribute is not read back
    EXPECT_EQ (tumo.m_Channels[0].Level, 50);
    EXPECT_EQ (tumo.m_Channels[0].Pan, 60);
    EXPECT_EQ (tumo.m_Channels[0].Cue, 1);
    // Foo is skipped but the upper-case CHANNEL is read as the second channel.
    EXPECT_EQ (tumo.m_Channels[1].Level, 51);
    // A missing attribute reads as 0, not as the start value of 25.
    EXPECT_EQ (tumo.m_Channels[1].Pan, 0);
    // Non-numeric text such as 'y' and 'T' sets the flag.
    EXPECT_EQ (tumo.m_Channels[1].Solo, 1);
    EXPECT_EQ (tumo.m_Channels[2].Cut, 1);
    // Channels without an element keep their start values.
    for (size_t c = 3; c < 16; ++c)
        EXPECT_EQ (tumo.m_Channels[c].Level, 25) << c;
    // Taken as stored; the command sends the highest source.
    EXPECT_EQ (sourceOf (tumo), (std::array<int, 4> { 1, 0, 1, 0 }));
    EXPECT_EQ (commandOf (tumo)[16], 0xc0);
    // 999 keeps only its low byte, 231.
    EXPECT_EQ (tumo.PotHP, 999 & 0xff);

    for (const char* master : { " 1", "1.0", "" })
    {
        juce::XmlElement s ("VorlSnapshot");
        s.createNewChildElement ("VorlTumo")->setAttribute ("Master", master);
        CTumo t;
        t.readXml (s);
        EXPECT_EQ (t.m_Master, 0) << master;
    }

    // Seventeen channel elements: the extra one is ignored and channel 16 takes the sixteenth,
    // with pan 115.
    juce::XmlElement big ("VorlSnapshot");
    auto* container = big.createNewChildElement ("Channels");
    for (int i = 0; i < 17; ++i)
        container->createNewChildElement ("Channel")->setAttribute ("Pan", 100 + i);
    CTumo many;
    EXPECT_TRUE (many.readXml (big));
    EXPECT_EQ (many.m_Channels[15].Pan, 115);
}

// Text tokens 49-64 are Cue, 65-80 Solo and 81-96 Cut, and 105 is monitor 2TR. Tokens 129-144 are
// levels, 145-160 pans and 161-167 monitor pots. Pot tokens keep only value / 256, so (140 + c) *
// 256 + 200 reads as 140 + c.
TEST (TumoText, TokensToMembers)
{
    std::map<int, std::string> tokens;
    tokens[49] = "1";        // cue 1
    tokens[64] = "1";        // cue 16
    tokens[65 + 2] = "1";    // solo 3
    tokens[81 + 9] = "1";    // cut 10
    tokens[105] = "1";       // monitor 2TR
    for (int c = 0; c < 16; ++c)
    {
        tokens[129 + c] = std::to_string ((40 + c) * 256);
        tokens[145 + c] = std::to_string ((140 + c) * 256 + 200);
    }
    for (int k = 0; k < 7; ++k)
        tokens[161 + k] = std::to_string ((10 + k) * 256);
    tokens[168] = "99999";   // not read

    CTumo tumo;
    // A head of "TumoM" sets the model "Tumo" and master 1, and leaves the name empty.
    ASSERT_TRUE (tumo.importTxtLine (textLine ("TumoM", 257, tokens)));
    EXPECT_EQ (tumo.m_Model, "Tumo");
    EXPECT_EQ (tumo.m_Master, 1);
    EXPECT_EQ (tumo.m_Name, "");
    EXPECT_EQ (tumo.m_Channels[0].Cue, 1);
    EXPECT_EQ (tumo.m_Channels[15].Cue, 1);
    EXPECT_EQ (setFlags (tumo, &TumoChannel::Cue), 2);
    EXPECT_EQ (tumo.m_Channels[2].Solo, 1);
    EXPECT_EQ (setFlags (tumo, &TumoChannel::Solo), 1);
    EXPECT_EQ (tumo.m_Channels[9].Cut, 1);
    EXPECT_EQ (setFlags (tumo, &TumoChannel::Cut), 1);
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (tumo.getPot (16 + c), 40 + c);
        EXPECT_EQ (tumo.getPot (c), 140 + c);
    }
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (tumo.getPot (32 + k), 10 + k);
    EXPECT_EQ (sourceOf (tumo), (std::array<int, 4> { 1, 0, 0, 0 }));
    EXPECT_EQ (setUnitFlags (tumo), 0);
}

TEST (TumoText, UnitFlagTokens)
{
    for (const auto& f : flags)
    {
        CTumo tumo;
        ASSERT_TRUE (tumo.importTxtLine (textLine ("Tumo", 257, { { f.token, "1" } })));
        EXPECT_EQ (tumo.*f.member, 1) << f.name;
        EXPECT_EQ (setUnitFlags (tumo), 1) << f.name;
    }

    // Tokens 105 and 106 choose the source: both on gives iMon, 105 alone gives 2TR, 106 alone
    // gives 12 and neither gives the main mix. "01" and "1 " do not count as on.
    struct Case { const char* t105; const char* t106; std::array<int, 4> source; };
    const Case cases[] = {
        { "1", "1", { 0, 0, 1, 0 } }, { "1", "0", { 1, 0, 0, 0 } }, { "0", "1", { 0, 1, 0, 0 } },
        { "0", "0", { 0, 0, 0, 1 } }, { "01", "1 ", { 0, 0, 0, 1 } },
    };
    for (const auto& c : cases)
    {
        CTumo tumo;
        // Presets prove that the import clears the other sources.
        tumo.Monitor_2TR_On = tumo.Monitor_12_On = tumo.Monitor_iMon_On = 1;
        ASSERT_TRUE (tumo.importTxtLine (textLine ("Tumo", 257, { { 105, c.t105 }, { 106, c.t106 } })));
        EXPECT_EQ (sourceOf (tumo), c.source) << c.t105 << c.t106;
    }
}

// Any head starting with "Tumo" is accepted, and only "TumoM" sets master 1. Other heads, case
// changes included, are refused and leave m_Master untouched. Lines of 256 tokens, with or without
// trailing text, and the empty line are refused.
TEST (TumoText, RoleAndRefusals)
{
    struct Case { const char* head; bool accepted; int master; };
    const Case cases[] = {
        { "TumoM", true, 1 }, { "Tumo", true, 0 }, { "TumoS", true, 0 }, { "Tumo Main", true, 0 },
        { "Tum", false, 0 }, { "TUMO", false, 0 }, { "FaskM", false, 0 },
    };
    for (const auto& c : cases)
    {
        CTumo tumo;
        tumo.m_Master = 5;
        EXPECT_EQ (tumo.importTxtLine (textLine (c.head, 257)), c.accepted) << c.head;
        EXPECT_EQ (tumo.m_Master, c.accepted ? c.master : 5) << c.head;
    }
    CTumo tumo;
    EXPECT_FALSE (tumo.importTxtLine (textLine ("TumoM", 256)));
    EXPECT_FALSE (tumo.importTxtLine (textLine ("TumoM", 256, {}, "x")));
    EXPECT_FALSE (tumo.importTxtLine (""));
}
}
