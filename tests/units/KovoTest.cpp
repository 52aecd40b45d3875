/*
 * Checks CKovo: each control's block reading is snapped to a detent position, and a reading
 * between detents keeps the previous position. Fast attack stores its reading without a window.
 * Decoding leaves the name, model and role alone. The switch command swaps the two meter bits, the
 * XML element writes a fixed attribute order, and no text line is accepted. kKeep is preloaded
 * into a control so that a reading that lands between detents shows up as unchanged.
 */
#include "CKovo.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace UnitTestSupport;

namespace
{
constexpr uint8_t kKeep = 99;   // a previous position that no detent produces

// Control n is read from block byte 6 + 2n, the first byte of word 3 + n.
int controlByte (int control) { return 6 + 2 * control; }

struct DetentCase { int control; uint8_t reading; uint8_t position; };

TEST (KovoDecode, QuantisesReadingsToDetents)
{
    const DetentCase cases[] = {
        { CKovo::LimitLevel, 255, 0 },    { CKovo::LimitLevel, 228, 0 },   { CKovo::LimitLevel, 227, kKeep },
        { CKovo::LimitLevel, 202, 1 },    { CKovo::LimitLevel, 206, 1 },   { CKovo::LimitLevel, 207, kKeep },
        { CKovo::LimitLevel, 38, 15 },    { CKovo::LimitLevel, 33, kKeep }, { CKovo::LimitLevel, 32, 16 },
        { CKovo::LimitLevel, 0, 16 },
        { CKovo::LimitRecovery, 4, 0 },   { CKovo::LimitRecovery, 5, kKeep }, { CKovo::LimitRecovery, 83, 1 },
        { CKovo::LimitRecovery, 87, 1 },  { CKovo::LimitRecovery, 88, kKeep }, { CKovo::LimitRecovery, 251, 3 },
        { CKovo::CompRatio, 20, 0 },      { CKovo::CompRatio, 117, kKeep }, { CKovo::CompRatio, 118, 1 },
        { CKovo::CompRatio, 124, 1 },     { CKovo::CompRatio, 125, kKeep }, { CKovo::CompRatio, 235, 3 },
        { CKovo::CompRatio, 243, kKeep }, { CKovo::CompRatio, 244, 4 },
        { CKovo::CompThreshold, 19, 0 },  { CKovo::CompThreshold, 20, 1 }, { CKovo::CompThreshold, 25, 2 },
        { CKovo::CompThreshold, 200, kKeep }, { CKovo::CompThreshold, 247, kKeep }, { CKovo::CompThreshold, 248, 15 },
        { CKovo::GainMakeup, 1, 0 },      { CKovo::GainMakeup, 3, 1 },      { CKovo::GainMakeup, 8, kKeep },
        { CKovo::GainMakeup, 153, 9 },    { CKovo::GainMakeup, 193, kKeep }, { CKovo::GainMakeup, 194, 10 },
        { CKovo::CompRecovery, 7, 0 },    { CKovo::CompRecovery, 8, kKeep }, { CKovo::CompRecovery, 172, 2 },
        { CKovo::CompRecovery, 248, 3 },
        { CKovo::Meter, 16, 0 },          { CKovo::Meter, 17, kKeep },      { CKovo::Meter, 119, kKeep },
        { CKovo::Meter, 120, 1 },         { CKovo::Meter, 136, 1 },         { CKovo::Meter, 137, kKeep },
        { CKovo::Meter, 239, kKeep },     { CKovo::Meter, 240, 2 },
    };
    for (const auto& c : cases)
    {
        CKovo kovo;
        kovo.m_Pots[c.control] = kKeep;
        EXPECT_TRUE (kovo.parseHid (blockWith ({ { controlByte (c.control), c.reading } }).data()));
        EXPECT_EQ (kovo.getPot (c.control), c.position) << "control " << c.control << " reading " << int (c.reading);
    }
}

// Every reading here falls between detents, so a new object keeps position 0 for all controls. The
// exception is FastAttack (control 2, byte 10), which takes its reading of 77 directly.
TEST (KovoDecode, FreshObjectKeepsPositionZeroBetweenDetents)
{
    CKovo kovo;
    const auto block = blockWith ({ { 6, 207 }, { 8, 40 }, { 10, 77 }, { 12, 60 }, { 14, 200 },
                                    { 16, 100 }, { 18, 40 }, { 20, 60 } });
    EXPECT_TRUE (kovo.parseHid (block.data()));
    for (int i = 0; i < CKovo::numControls; ++i)
        EXPECT_EQ (kovo.getPot (i), i == CKovo::FastAttack ? 77 : 0) << i;
}

// With smoothing off, FastAttack stores the raw reading, even 3 or 255. With it on, old 100 and
// reading 200 give 160, and old 0 and reading 1 give 0.
TEST (KovoDecode, FastAttackSmoothsWithoutWindow)
{
    struct Case { bool smoothing; uint8_t old; uint8_t reading; uint8_t stored; };
    const Case cases[] = { { true, 100, 200, 160 }, { true, 0, 1, 0 }, { false, 100, 3, 3 }, { false, 0, 255, 255 } };
    for (const auto& c : cases)
    {
        CKovo kovo;
        kovo.m_Smoothing = c.smoothing;
        kovo.m_Pots[CKovo::FastAttack] = c.old;
        EXPECT_TRUE (kovo.parseHid (blockWith ({ { 10, c.reading } }).data()));
        EXPECT_EQ (kovo.m_Pots[CKovo::FastAttack], c.stored);
    }
}

// Unlike the other models, this decode does not set m_StatusNibble from byte 1's high nibble (0x30
// here) and leaves m_Master, the name and the model as they were. An all-0xff block still passes
// packetSane.
TEST (KovoDecode, LeavesIdentityAlone)
{
    CKovo kovo;
    kovo.m_Master = 2;
    kovo.setName ("Comp 1");
    kovo.setModel ("Kovo/R");
    kovo.parseHid (blockWith ({ { 1, 0x30 }, { 2, 1 } }, 0xff).data());
    EXPECT_EQ (kovo.m_Master, 2);
    EXPECT_EQ (kovo.m_Name, "Comp 1");
    EXPECT_EQ (kovo.m_Model, "Kovo/R");
    EXPECT_EQ (kovo.m_StatusNibble, 0);
    EXPECT_TRUE (kovo.packetSane (blockWith ({}, 0xff).data()));
}

// The unit reports meter in at bit 3 and meter link at bit 7, but takes them
// the other way round in the command.
TEST (KovoCommand, SwitchesAndMeterBitSwap)
{
    // Bits 0..2 of block byte 4 pass through to command byte 7. Bit 3 becomes bit 7 and bit 7
    // becomes bit 3. Bits 4..6 are set in every command, whatever the block holds. For example,
    // 0x8f gives 0x07 | 0x80 | 0x08 | 0x70 = 0xff.
    struct Case { uint8_t blockBits; uint8_t commandBits; };
    const Case cases[] = {
        { 0x00, 0x70 }, { 0x01, 0x71 }, { 0x02, 0x72 }, { 0x04, 0x74 },
        { 0x08, 0xf0 }, { 0x80, 0x78 }, { 0x8f, 0xff }, { 0x70, 0x70 },
    };
    for (const auto& c : cases)
    {
        CKovo kovo;
        kovo.parseHid (blockWith ({ { 4, c.blockBits } }).data());
        auto buffer = commandBuffer();
        buffer[2] = 41;
        kovo.makeSwitchPacket (buffer.data());
        EXPECT_EQ (buffer[7], c.commandBits) << int (c.blockBits);

        EXPECT_EQ (buffer[0], 0xa5);
        EXPECT_EQ (buffer[1], 1);
        EXPECT_EQ (buffer[2], 42);
        for (int i : { 3, 4, 5, 6, 8, 9, 10, 11, 12, 13 })
            EXPECT_EQ (buffer[static_cast<size_t> (i)], 0) << i;
        for (size_t i = 14; i < buffer.size(); ++i)
            EXPECT_EQ (buffer[i], 0xa5) << i;
    }
}

// SwCompress holds 7, and any nonzero switch byte counts as set, giving bit 2 (0x04) on top of the
// fixed 0x70. The sequence 255 wraps to 0.
TEST (KovoCommand, SequenceWrapsAndAnySetByteCounts)
{
    CKovo kovo;
    kovo.SwCompress = 7;   // a switch is set when its byte is not 0
    auto buffer = commandBuffer();
    buffer[2] = 255;
    kovo.makeSwitchPacket (buffer.data());
    EXPECT_EQ (buffer[2], 0);
    EXPECT_EQ (buffer[7], 0x74);
}

// The order starts Name, Model (the reverse of CDrel's), then the five switch attributes, then the
// eight controls. Meter is 8 because control 7 was set to 7 + 1.
TEST (KovoXml, AttributeOrderAndValues)
{
    CKovo kovo;
    kovo.setName ("Comp 1");
    kovo.setModel ("Kovo/R");
    kovo.SwCompress = 1;
    kovo.SwLink = 1;
    for (int i = 0; i < CKovo::numControls; ++i)
        kovo.m_Pots[i] = static_cast<uint8_t> (i + 1);
    kovo.m_Pots[CKovo::FastAttack] = 200;

    juce::XmlElement element ("VorlKovo");
    kovo.writeXml (element);
    const std::vector<std::string> expected = {
        "Name", "Model", "Compressor_In", "Limitor_In", "Lim_Fast_Attack_In", "Meter_In_In", "Meter_Link_In",
        "Limit_Level", "Limit_Recovery", "Fast_Attack", "Comp_Ratio", "Comp_Threshold", "Gain_Makeup",
        "Comp_Recovery", "Meter"
    };
    EXPECT_EQ (attributeNames (element), expected);
    EXPECT_EQ (element.getStringAttribute ("Model"), "Kovo/R");
    EXPECT_EQ (element.getStringAttribute ("Compressor_In"), "1");
    EXPECT_EQ (element.getStringAttribute ("Meter_Link_In"), "1");
    EXPECT_EQ (element.getStringAttribute ("Limitor_In"), "0");
    EXPECT_EQ (element.getStringAttribute ("Fast_Attack"), "200");
    EXPECT_EQ (element.getStringAttribute ("Meter"), "8");
}

// The positions stay within what the detents can produce, and FastAttack holds a free byte of 140.
// The two switches set here come back as getSwitch 0 and 3.
TEST (KovoXml, RoundTrip)
{
    CKovo kovo;
    kovo.setName ("Vocal");
    kovo.setModel ("Kovo/R");
    kovo.SwFastAttack = kovo.SwIn = 1;
    const uint8_t positions[] = { 16, 3, 140, 4, 15, 10, 2, 1 };
    std::copy (std::begin (positions), std::end (positions), kovo.m_Pots);

    CKovo stored;
    EXPECT_TRUE (stored.readXml (*snapshotOf (kovo)));
    EXPECT_EQ (stored.m_Name, "Vocal");
    EXPECT_EQ (stored.m_Model, "Kovo/R");
    for (int i = 0; i < CKovo::numControls; ++i)
        EXPECT_EQ (stored.getPot (i), positions[i]) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (stored.getSwitch (i), kovo.getSwitch (i)) << i;
    EXPECT_EQ (stored.getSwitch (0), 1);
    EXPECT_EQ (stored.getSwitch (3), 1);
}

// The last VorlKovo element wins, matched without regard to case. Controls missing from it become
// 0, values are not checked against the detent range, and 300 is kept as its low byte, 44.
// Meter_In_In='yes' sets SwIn.
TEST (KovoXml, LastElementWinsAnyCaseAndPositionsKeptUnchecked)
{
    auto snapshot = juce::parseXML (
        "<VorlSnapshot><VorlKovo Name='first' Limit_Level='3'/>"
        "<vorlkovo Name='second' Limit_Recovery='20' Comp_Ratio='300' Meter_In_In='yes' Compressor_In='0'/>"
        "</VorlSnapshot>");
    CKovo kovo;
    EXPECT_TRUE (kovo.readXml (*snapshot));
    EXPECT_EQ (kovo.m_Name, "second");
    EXPECT_EQ (kovo.getPot (CKovo::LimitLevel), 0);       // missing in the winning element
    EXPECT_EQ (kovo.getPot (CKovo::LimitRecovery), 20);   // outside 0..3, kept as stored
    EXPECT_EQ (kovo.getPot (CKovo::CompRatio), 44);       // truncated to a byte
    EXPECT_EQ (kovo.SwIn, 1);
    EXPECT_EQ (kovo.SwCompress, 0);
}

TEST (KovoText, HasNoTextForm)
{
    CKovo kovo;
    // Even a line of 300 tokens headed "Kovo" is refused.
    EXPECT_FALSE (kovo.importTxtLine (textLine ("Kovo", 300)));
    EXPECT_FALSE (kovo.importTxtLine (""));
}

// Pot indices outside 0..7 and switch indices outside 0..4 return 0 even when every stored value
// is set.
TEST (KovoGetters, OutOfRangeIndices)
{
    CKovo kovo;
    std::fill (std::begin (kovo.m_Pots), std::end (kovo.m_Pots), uint8_t (9));
    kovo.SwFastAttack = kovo.SwLimit = kovo.SwCompress = kovo.SwIn = kovo.SwLink = 1;
    for (int index : { -1, 8, 1000 })
        EXPECT_EQ (kovo.getPot (index), 0) << index;
    for (int index : { -1, 5 })
        EXPECT_EQ (kovo.getSwitch (index), 0) << index;
}
}
