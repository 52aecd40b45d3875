/*
 * Tests the Kovo recall support, an eight-pot table run through a RecallEngine in which stepped
 * controls report raw readings that fall on detents. The fixture writes raw readings into a data
 * block, decodes it into the live unit on each tick and runs one engine update. The tests then
 * check the current pot, the legend, the big-knob values, the reset mark and the auto-stop
 * request. Switches are shown through lampState but do not stop the engine from reaching UNIT
 * RESET.
 */
#include "KovoRecall.h"
#include "RecallEngine.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Raw readings that sit on a detent of each stepped control.
constexpr uint8_t limitLevelDetent5 = 121, limitLevelDetent6 = 108;
// This reading lies between the two detents, and the test below shows the decode holding the last
// detent there.
constexpr uint8_t limitLevelBetween5and6 = 114;

using Block = std::array<uint8_t, kDataBlockSize>;

// Control n is read from byte 6 + 2 * n.
int controlByte (int control) { return 6 + 2 * control; }

/** A Kovo store and a live Kovo decoded from raw data blocks, run through the
    engine the way the page does it. */
class KovoRecallTest : public ::testing::Test
{
protected:
    CKovo store, live;
    RecallEngine engine { KovoRecall::table() };
    Block block {};

    void SetUp() override
    {
        // The store is zero except LimitLevel at detent 5 and FastAttack at 100, and the block
        // decodes to exactly that, so each test starts from a full match and changes only the
        // readings it names.
        for (auto& p : store.m_Pots)
            p = 0;
        store.m_Pots[CKovo::LimitLevel] = 5;
        store.m_Pots[CKovo::FastAttack] = 100;
        // A live unit that sits exactly on the store.
        block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent5;
        block[size_t (controlByte (CKovo::FastAttack))] = 100;
        engine.bind (false);
        engine.start();
    }

    // One page cycle sets the smoothing flag from the engine, decodes the current block and runs
    // an update with both trailing flags true. The Changes are returned by reference from the
    // engine.
    const RecallEngine::Changes& tick()
    {
        live.m_Smoothing = ! engine.wantsUnsmoothedDecode();
        live.parseHid (block.data());
        const auto s = KovoRecall::pots (store);
        const auto l = KovoRecall::pots (live);
        return engine.update (s.data(), l.data(), true, true);
    }
};

TEST_F (KovoRecallTest, FastAttackMatchesWithinOneStep)
{
    struct Case { uint8_t reading; int current; };
    // FastAttack is continuous, so 99 to 101 match the stored 100, while 98 and 102 make it the
    // current pot.
    const Case cases[] = { { 100, -1 }, { 101, -1 }, { 99, -1 }, { 102, CKovo::FastAttack }, { 98, CKovo::FastAttack } };
    for (const auto& c : cases)
    {
        // Each reading starts a fresh recall.
        engine.start();
        block[size_t (controlByte (CKovo::FastAttack))] = c.reading;
        tick();
        EXPECT_EQ (engine.currentPot(), c.current) << "reading " << int (c.reading);
    }
}

TEST_F (KovoRecallTest, ANeighbouringDetentIsADifferentPot)
{
    // Reading 108 decodes to detent 6 against a stored 5, so LimitLevel, pot 0, becomes current
    // and the big knob shows detent numbers rather than the raw reading.
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent6;
    const auto& c = tick();
    EXPECT_EQ (engine.currentPot(), 0);
    EXPECT_TRUE (c.currentPotChanged);
    EXPECT_EQ (engine.legendText(), "LIMIT LEVEL dBu");
    EXPECT_EQ (engine.bigKnob().liveValue, 6);
    EXPECT_EQ (engine.bigKnob().storedValue, 5);

    const auto* pot = KovoRecall::table().find (engine.currentPot());
    ASSERT_NE (pot, nullptr);
    // This stepped knob's values run from 0 to 16 over 50 to 310 degrees.
    EXPECT_EQ (pot->knobType, 1);
    EXPECT_EQ (pot->minValue, 0);
    EXPECT_EQ (pot->maxValue, 16);
    EXPECT_EQ (pot->startAngle, 50);
    EXPECT_EQ (pot->endAngle, 310);
}

TEST_F (KovoRecallTest, TurningBetweenDetentsKeepsTheLastOne)
{
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent6;
    tick();
    // 114 lies between detents, so the decoded value stays at 6, pot 0 stays current and the big
    // knob is not rewritten.
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelBetween5and6;
    const auto& c = tick();
    EXPECT_EQ (engine.currentPot(), 0);
    EXPECT_FALSE (c.bigKnobValuesChanged);
    // Back at 121 the decode gives detent 5, so every pot matches, the reset is marked and the
    // auto stop is asked to start.
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent5;
    const auto& reset = tick();
    EXPECT_EQ (engine.currentPot(), -1);
    EXPECT_EQ (engine.legendText(), "UNIT RESET");
    EXPECT_TRUE (reset.markReset);
    EXPECT_EQ (reset.autoStop, RecallEngine::AutoStop::start);
}

TEST_F (KovoRecallTest, SwitchesAreNeverComparedSoDifferingSwitchesStillReset)
{
    // The store has SwLimit on while the unit reports every switch off, yet the legend still
    // reaches UNIT RESET.
    store.SwLimit = 1;
    block[4] = 0x00;   // the unit reports every switch off
    const auto& c = tick();
    EXPECT_EQ (engine.legendText(), "UNIT RESET");
    EXPECT_TRUE (c.markReset);
    // Lamps follow the store: lamp 1 is on for SwLimit, and lamp 0 is off.
    EXPECT_EQ (KovoRecall::lampState (store, 1), KovoRecall::kLampOn);
    EXPECT_EQ (KovoRecall::lampState (store, 0), KovoRecall::kLampOff);
}

TEST_F (KovoRecallTest, PotsAreWalkedInPanelOrder)
{
    // Every stepped pot off its store: they come up one by one as each is matched.
    store.m_Pots[CKovo::CompRatio] = 1;
    store.m_Pots[CKovo::Meter] = 2;
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent6;
    block[size_t (controlByte (CKovo::CompRatio))] = 248;   // detent 4
    block[size_t (controlByte (CKovo::Meter))] = 0;         // detent 0

    tick();
    EXPECT_EQ (engine.legendText(), "LIMIT LEVEL dBu");
    block[size_t (controlByte (CKovo::LimitLevel))] = limitLevelDetent5;
    tick();
    EXPECT_EQ (engine.legendText(), "COMPRESS RATIO");
    block[size_t (controlByte (CKovo::CompRatio))] = 121;
    tick();
    EXPECT_EQ (engine.legendText(), "POT METER");
    EXPECT_EQ (KovoRecall::table().find (CKovo::Meter)->knobType, 4);
    block[size_t (controlByte (CKovo::Meter))] = 255;
    tick();
    EXPECT_EQ (engine.legendText(), "UNIT RESET");
}

TEST (KovoRecallTable, LegendsAndSliderRanges)
{
    const auto& t = KovoRecall::table();
    ASSERT_EQ (t.size(), 8);
    const char* legends[] = { "LIMIT LEVEL dBu", "LIMIT RECOVERY", "ATTACK TIME", "COMPRESS RATIO",
                              "COMPRESS THRESHOLD", "GAIN MAKEUP", "COMPRESS RECOVERY", "POT METER" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (t.legend (i), legends[i]);
    EXPECT_EQ (t.legend (8), "????");
    // Pots 0, 3, 4, 5 and 6 have a slider max of 236, and pots 1, 2 and 7 have 255.
    for (int i : { 0, 3, 4, 5, 6 })
        EXPECT_EQ (t.find (i)->sliderMax, 236) << i;
    for (int i : { 1, 2, 7 })
        EXPECT_EQ (t.find (i)->sliderMax, 255) << i;
    // ATTACK TIME, pot 2, has a knob range of 23 to 238.
    EXPECT_EQ (t.find (2)->minValue, 23);
    EXPECT_EQ (t.find (2)->maxValue, 238);
}
}
