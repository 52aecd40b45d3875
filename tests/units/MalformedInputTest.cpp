// Outside input (old text lines, store attributes, data blocks) must be refused
// or clamped, never read out of bounds. These tests matter most under the
// address and undefined-behaviour sanitizers.
#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace UnitTestSupport;

namespace
{
// Builds a new instance of each of the five models on every call, so each line or snapshot is
// tried against default state.
std::vector<std::unique_ptr<Outboard>> everyModel()
{
    std::vector<std::unique_ptr<Outboard>> units;
    units.push_back (std::make_unique<CKovo>());
    units.push_back (std::make_unique<CPelm>());
    units.push_back (std::make_unique<CDrel>());
    units.push_back (std::make_unique<CFask>());
    units.push_back (std::make_unique<CTumo>());
    return units;
}

// Covers empty text, signs, spaces, hex, decimals, values past 32- and 64-bit range and non-ASCII
// text, all of which the text readers must convert without going out of bounds.
const char* const oddTokens[] = {
    "", "1", "0", "-1", " 7", "abc", "0x10", "3.5", "+12", "--4", "2147483648", "-2147483649",
    "99999999999999999999999999999", "-99999999999999999999999999999", "18446744073709551616", "Señal",
};

// dynamic_cast picks the rule for the unit's model. A Pelm may have at most one input switch on, a
// Tumo must have exactly one monitor source on, and each Fask channel level stays within
// potFromTxt's ceiling of 232.
void checkInvariants (const Outboard& unit)
{
    if (auto* pelm = dynamic_cast<const CPelm*> (&unit))
    {
        EXPECT_LE (pelm->m_SwLine + pelm->m_SwMic + pelm->m_SwDI + pelm->m_SwDig, 1);
    }
    if (auto* tumo = dynamic_cast<const CTumo*> (&unit))
    {
        EXPECT_EQ (tumo->Monitor_2TR_On + tumo->Monitor_12_On + tumo->Monitor_iMon_On + tumo->Monitor_Main_Mix_On, 1);
    }
    if (auto* fask = dynamic_cast<const CFask*> (&unit))
    {
        for (const auto& channel : fask->m_Channels)
            EXPECT_LE (channel.Level, 232);
    }
}

// Every head is combined with every token count, with and without the last character, and each
// line is offered to all five models. Every accepted line must leave the model's invariants
// intact. The fixed seed keeps the random token choice repeatable, and at least one line must be
// accepted so that the loop is not vacuous.
TEST (MalformedText, LinesOfEveryLengthAndOddTokens)
{
    std::mt19937 random (7);
    const char* const heads[] = { "Pelm", "PelmX", "Drel", "DrelX", "Fask", "FaskM", "Tumo", "TumoM", "Kovo", "", "P" };
    const int counts[] = { 0, 1, 2, 3, 4, 5, 33, 55, 56, 63, 64, 71, 72, 73, 90, 91, 168, 256, 257, 258, 400 };

    int accepted = 0;
    for (const char* head : heads)
    {
        for (int count : counts)
        {
            std::map<int, std::string> tokens;
            // Token 0 is the head, so odd values fill tokens 1 to count − 1.
            for (int i = 1; i < count; ++i)
                tokens[i] = oddTokens[random() % std::size (oddTokens)];
            for (bool trailingComma : { true, false })
            {
                auto line = textLine (head, count, tokens);
                if (! trailingComma)
                    line = line.dropLastCharacters (1);
                for (auto& unit : everyModel())
                {
                    if (unit->importTxtLine (line))
                    {
                        ++accepted;
                        checkInvariants (*unit);
                    }
                }
            }
        }
    }
    EXPECT_GT (accepted, 0);
}

TEST (MalformedText, OnlyCommasAndEmptyTokens)
{
    // Lines made only of commas, a newline, a short comma run after "Pelm", or a bare model word
    // are refused by every model.
    for (const char* line : { ",", ",,,,,,", "Pelm,,,,", "\n", "Tumo" })
        for (auto& unit : everyModel())
            EXPECT_FALSE (unit->importTxtLine (line)) << line;

    // 300 empty tokens after a valid model word: empty tokens read as 0.
    const juce::String commas = juce::String::repeatedString (",", 300);
    // A valid head followed by 300 empty tokens must be accepted by exactly one model, the one it
    // names. Kovo is left out because it has no text form.
    for (const char* head : { "Pelm", "Drel", "Fask", "Tumo" })
    {
        int accepted = 0;
        for (auto& unit : everyModel())
            accepted += unit->importTxtLine (head + commas) ? 1 : 0;
        EXPECT_EQ (accepted, 1) << head;
    }
}

// Text values beyond a byte saturate rather than wrap. CDrel's token 17 (pot 0) gives 255 and
// token 18 (pot 1, negative) gives 0. CPelm's tokens 63 and 71 give 255 for both the huge number
// and "-1".
TEST (MalformedText, HugeNumbersSaturate)
{
    CDrel drel;
    ASSERT_TRUE (drel.importTxtLine (textLine ("Drel", 257, { { 17, "99999999999999999999999999" },
                                                              { 18, "-99999999999999999999999999" } })));
    EXPECT_EQ (drel.getPot (0), 255);
    EXPECT_EQ (drel.getPot (1), 0);

    CPelm pelm;
    ASSERT_TRUE (pelm.importTxtLine (textLine ("Pelm", 72, { { 63, "99999999999999999999999" }, { 71, "-1" } })));
    EXPECT_EQ (pelm.m_ProcOrder[0], 255);
    EXPECT_EQ (pelm.m_ProcOrder[1], 255);
}

// Every attribute the model writes, plus every channel attribute name, gets each odd value. The 20
// channel elements overflow the sixteen slots, and Tumo's container and children use different
// tags from Fask's. Only sanitizer-clean reading is checked here.
TEST (MalformedXml, OddAttributeValues)
{
    const char* const values[] = { "", "abc", "-1", "256", "1e9", " 12 ", "99999999999999999999999", "-99999999999999999999999", "0x20" };
    for (const char* value : values)
    {
        for (auto& unit : everyModel())
        {
            // Every attribute the model writes, set to the odd value.
            juce::XmlElement snapshot ("VorlSnapshot");
            auto* element = snapshot.createNewChildElement (tagOf (*unit));
            unit->writeXml (*element);
            for (int i = 0; i < element->getNumAttributes(); ++i)
                element->setAttribute (element->getAttributeName (i), value);
            auto* channels = snapshot.createNewChildElement (dynamic_cast<CTumo*> (unit.get()) ? "Channels" : "ChannelFask");
            for (int c = 0; c < 20; ++c)
            {
                auto* channel = channels->createNewChildElement (dynamic_cast<CTumo*> (unit.get()) ? "Channel" : "ChannelFask");
                for (const char* name : { "Channel", "Cue", "Cut", "Solo", "Pfl", "DO", "Level", "Pan" })
                    channel->setAttribute (name, value);
            }
            unit->readXml (snapshot);
        }
    }

    // A value beyond int range reads back as 255, while -3 is kept as its low byte, 253.
    CKovo kovo;
    auto snapshot = juce::parseXML ("<VorlSnapshot><VorlKovo Limit_Level='99999999999999999999' Meter='-3'/></VorlSnapshot>");
    kovo.readXml (*snapshot);
    EXPECT_EQ (kovo.getPot (CKovo::LimitLevel), 255);
    EXPECT_EQ (kovo.getPot (CKovo::Meter), 253);
}

// Containers are read only as direct children of the snapshot root, and readXml returns true even
// when nothing is found. So Tumo's channel 0 keeps its default level of 25 and Fask's keeps 0.
TEST (MalformedXml, EmptyAndForeignSnapshots)
{
    for (const char* text : { "<VorlSnapshot/>", "<VorlSnapshot><Channels/><ChannelFask/></VorlSnapshot>",
                              "<VorlSnapshot><VorlFask><ChannelFask Level='3'/></VorlFask></VorlSnapshot>",
                              "<Other><VorlTumo><Channels><Channel Level='9'/></Channels></VorlTumo></Other>" })
    {
        auto snapshot = juce::parseXML (text);
        ASSERT_NE (snapshot, nullptr) << text;
        CTumo tumo;
        CFask fask;
        EXPECT_TRUE (tumo.readXml (*snapshot));
        EXPECT_TRUE (fask.readXml (*snapshot));
        EXPECT_EQ (tumo.m_Channels[0].Level, 25) << text;   // containers nested elsewhere are not read
        EXPECT_EQ (fask.m_Channels[0].Level, 0) << text;
    }
}

// Non-ASCII text and XML special characters in the name must come back byte for byte through
// toString and parseXML.
TEST (MalformedXml, NameTextRoundTripsAsUtf8)
{
    CKovo kovo;
    kovo.setName ("Señal<&>\"");
    kovo.setModel ("Kovo/R");
    const auto text = snapshotOf (kovo)->toString();
    CKovo stored;
    stored.readXml (*juce::parseXML (text));
    EXPECT_EQ (stored.m_Name, "Señal<&>\"");
}

// 300 random blocks are used, with about a quarter of their bytes forced to 0xff. Each block is
// decoded once with smoothing alternating and once with it off, then checked against each model's
// window. Pelm and Drel pots stay in 22..236, Fask levels stay at or below 214 and Tumo pots stay
// in 25..238. Kovo controls stay at or below their last detent, except FastAttack, which may reach
// 255.
TEST (MalformedBlocks, RandomBlocksStayInsideWindows)
{
    std::mt19937 random (11);
    for (int round = 0; round < 300; ++round)
    {
        Block block;
        for (auto& b : block)
            b = static_cast<uint8_t> (random() % 4 == 0 ? 0xff : random() & 0xff);
        for (auto& unit : everyModel())
        {
            unit->m_Smoothing = round % 2 == 0;
            unit->parseHid (block.data());
            unit->m_Smoothing = false;
            unit->parseHid (block.data());
            unit->packetSane (block.data());
            checkInvariants (*unit);

            if (auto* pelm = dynamic_cast<CPelm*> (unit.get()))
            {
                for (int i = 0; i < CPelm::kNumPots; ++i)
                    EXPECT_TRUE (pelm->getPot (i) >= 22 && pelm->getPot (i) <= 236);
            }
            if (auto* drel = dynamic_cast<CDrel*> (unit.get()))
            {
                for (int i = 0; i < CDrel::kNumPots; ++i)
                    EXPECT_TRUE (drel->getPot (i) >= 22 && drel->getPot (i) <= 236);
            }
            if (auto* fask = dynamic_cast<CFask*> (unit.get()))
            {
                for (const auto& channel : fask->m_Channels)
                    EXPECT_LE (channel.Level, 214);
            }
            if (auto* tumo = dynamic_cast<CTumo*> (unit.get()))
            {
                for (int i = 0; i < 32; ++i)
                    EXPECT_TRUE (tumo->getPot (i) >= 25 && tumo->getPot (i) <= 238);
            }
            if (auto* kovo = dynamic_cast<CKovo*> (unit.get()))
            {
                const int last[] = { 16, 3, 255, 4, 15, 10, 3, 2 };
                for (int i = 0; i < CKovo::numControls; ++i)
                    EXPECT_LE (kovo->getPot (i), last[i]);
            }
        }
    }
}
}
