// A stored object's set-switches command, applied the way the unit applies it,
// must bring the unit's next report back to the stored switches.
#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace UnitTestSupport;

namespace
{
// Each test builds a unit, passes it through an XML snapshot, applies its command to a random
// report block and parses the block back, then compares the result with the original.
class Recall : public ::testing::Test
{
protected:
    // A fixed seed makes every run draw the same rounds, so a failure repeats.
    std::mt19937 random { 20240611 };

    // Takes the low bit, giving 0 or 1 for a switch value.
    uint8_t coin() { return static_cast<uint8_t> (random() & 1); }
    uint8_t anyByte() { return static_cast<uint8_t> (random() & 0xff); }

    // What the unit reports before the recall: random switches, pots inside every window.
    Block unitBefore()
    {
        Block block;
        for (auto& b : block)
            b = anyByte();
        // 30 + random() % 200 spans 30..229, inside the 22..236 window. Both the odd bytes from 13
        // and the even bytes from 6 to 58 are set this way.
        for (size_t i = 13; i < 96; i += 2)
            block[i] = static_cast<uint8_t> (30 + random() % 200);
        for (size_t i = 6; i < 60; i += 2)
            block[i] = static_cast<uint8_t> (30 + random() % 200);
        return block;
    }

    // The stored object as a store file gives it back.
    template <typename Unit>
    Unit throughStore (const Unit& unit)
    {
        // Reads back a snapshot of the object, so the command is built from what the store holds
        // rather than from the object in memory.
        Unit stored;
        EXPECT_TRUE (stored.readXml (*snapshotOf (unit)));
        return stored;
    }

    template <typename Unit>
    Unit recalled (Model model, const Unit& stored, Block block)
    {
        // The block arrives by value, so each recall changes only its own copy of the report.
        auto command = commandBuffer (0);
        stored.makeSwitchPacket (command.data());
        // applyCommand writes the command into the block as the unit would, and a fresh object
        // then decodes the result.
        applyCommand (model, command.data(), block);
        Unit live;
        live.parseHid (block.data());
        return live;
    }
};

constexpr int kRounds = 50;

TEST_F (Recall, Kovo)
{
    for (int round = 0; round < kRounds; ++round)
    {
        CKovo unit;
        unit.SwFastAttack = coin();
        unit.SwLimit = coin();
        unit.SwCompress = coin();
        unit.SwIn = coin();
        unit.SwLink = coin();
        const auto stored = throughStore (unit);
        const auto live = recalled (Model::kovo, stored, unitBefore());
        // The recalled unit's getSwitch 0..4 must match the original's.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (live.getSwitch (i), unit.getSwitch (i)) << "round " << round << " switch " << i;
    }
}

TEST_F (Recall, Pelm)
{
    uint8_t CPelm::* const switches[] = {
        &CPelm::m_SwPad, &CPelm::m_Sw_48V, &CPelm::m_SwPhase, &CPelm::m_Filt2SC, &CPelm::m_SwLPFilter,
        &CPelm::m_SwHLPFilter, &CPelm::m_SwExpander, &CPelm::m_SwHardKnee, &CPelm::m_SwThreshKey,
        &CPelm::m_SwThreshLink, &CPelm::m_SwFastRange, &CPelm::m_SwFastRatio, &CPelm::m_SwInvRelease,
        &CPelm::m_SwAutoRelease, &CPelm::m_SwLfGainShelf, &CPelm::m_SwHfGainShelf, &CPelm::m_SwLfHiQ,
        &CPelm::m_SwHfHiQ, &CPelm::m_SwDynamics, &CPelm::m_SwEQ, &CPelm::m_SwInsert, &CPelm::m_SwEqToSideChain,
        &CPelm::m_SwIpToMeter, &CPelm::m_SwLine, &CPelm::m_SwMic, &CPelm::m_SwDI, &CPelm::m_SwDig
    };
    uint8_t CPelm::* const inputs[] = { &CPelm::m_SwLine, &CPelm::m_SwMic, &CPelm::m_SwDI };

    for (int round = 0; round < kRounds; ++round)
    {
        CPelm unit;
        for (auto s : switches)
            unit.*s = coin();
        // The switch list includes the four input selectors, so coin may set several of them; they
        // are cleared and exactly one of Line, Mic and DI is chosen.
        unit.m_SwLine = unit.m_SwMic = unit.m_SwDI = unit.m_SwDig = 0;
        unit.*inputs[random() % 3] = 1;
        const uint8_t orders[][3] = { { 3, 4, 5 }, { 4, 3, 5 }, { 5, 4, 3 }, { 4, 5, 3 } };
        // Only these four orders are drawn, each a permutation of the codes 3, 4 and 5.
        std::copy_n (orders[random() % 4], 3, unit.m_ProcOrder);

        const auto stored = throughStore (unit);
        const auto live = recalled (Model::pelm, stored, unitBefore());
        for (size_t i = 0; i < std::size (switches); ++i)
            EXPECT_EQ (live.*switches[i], unit.*switches[i]) << "round " << round << " switch " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (live.m_ProcOrder[i], unit.m_ProcOrder[i]);
    }

    // The command has no code for the digital input: it recalls as line.
    CPelm digital;
    digital.m_SwDig = 1;
    const auto live = recalled (Model::pelm, throughStore (digital), unitBefore());
    EXPECT_EQ (live.m_SwLine, 1);
    EXPECT_EQ (live.m_SwDig, 0);
}

TEST_F (Recall, Drel)
{
    for (int round = 0; round < kRounds; ++round)
    {
        CDrel unit;
        for (auto& s : unit.m_Switches)
            s = coin();
        const auto live = recalled (Model::drel, throughStore (unit), unitBefore());
        for (int i = 0; i < CDrel::kNumSwitches; ++i)
            EXPECT_EQ (live.getSwitch (i), unit.getSwitch (i)) << "round " << round << " switch " << i;
    }
}

TEST_F (Recall, FaskSwitchesAndDirectOutputs)
{
    for (int round = 0; round < kRounds; ++round)
    {
        CFask unit;
        for (auto& channel : unit.m_Channels)
        {
            channel.Cut = coin();
            channel.Solo = coin();
            channel.Pfl = coin();
            channel.DO = coin();
        }
        unit.CutSoloIn = coin();
        const auto stored = throughStore (unit);

        // Switches and direct outputs travel in two commands. Both are built from the stored
        // object and applied in turn to the same block before it is decoded.
        auto block = unitBefore();
        auto command = commandBuffer (0);
        stored.makeSwitchPacket (command.data());
        applyCommand (Model::fask, command.data(), block);
        stored.makeDirectOutPacket (command.data());
        applyCommand (Model::fask, command.data(), block);

        CFask live;
        live.parseHid (block.data());
        EXPECT_EQ (live.CutSoloIn, unit.CutSoloIn);
        for (size_t c = 0; c < 16; ++c)
        {
            const auto& a = unit.m_Channels[c];
            const auto& b = live.m_Channels[c];
            // std::tie compares all four flags of a channel at once, and the message numbers
            // channels from 1.
            EXPECT_EQ (std::tie (a.Cut, a.Solo, a.Pfl, a.DO), std::tie (b.Cut, b.Solo, b.Pfl, b.DO))
                << "round " << round << " channel " << c + 1;
        }
    }
}

TEST_F (Recall, Tumo)
{
    uint8_t CTumo::* const flags[] = {
        &CTumo::SwAltSpk_On, &CTumo::Sw2TRtoCUE_On, &CTumo::SwCutSolo_On, &CTumo::SwHPMon_On, &CTumo::Sw2TRMix_On,
        &CTumo::SwINSMix_On, &CTumo::SwINS_On, &CTumo::SwW_On, &CTumo::Summing_On, &CTumo::Ins_Sum_n_Diff_On
    };
    uint8_t CTumo::* const sources[] = {
        &CTumo::Monitor_2TR_On, &CTumo::Monitor_12_On, &CTumo::Monitor_iMon_On, &CTumo::Monitor_Main_Mix_On
    };

    for (int round = 0; round < kRounds; ++round)
    {
        CTumo unit;
        for (auto& channel : unit.m_Channels)
        {
            channel.Cue = coin();
            channel.Cut = coin();
            channel.Solo = coin();
        }
        for (auto f : flags)
            unit.*f = coin();
        // One monitor source is set to 1; the others keep their constructed values.
        unit.*sources[random() % 4] = 1;

        const auto live = recalled (Model::tumo, throughStore (unit), unitBefore());
        // Switches 0..39 are checked through getSwitch, and the channel fields, flags and sources
        // are compared directly as well.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ (live.getSwitch (i), unit.getSwitch (i)) << "round " << round << " switch " << i;
        for (size_t c = 0; c < 16; ++c)
        {
            const auto& a = unit.m_Channels[c];
            const auto& b = live.m_Channels[c];
            EXPECT_EQ (std::tie (a.Cue, a.Cut, a.Solo), std::tie (b.Cue, b.Cut, b.Solo)) << "channel " << c + 1;
        }
        for (auto f : flags)
            EXPECT_EQ (live.*f, unit.*f);
        for (auto s : sources)
            EXPECT_EQ (live.*s, unit.*s);
    }
}
}
