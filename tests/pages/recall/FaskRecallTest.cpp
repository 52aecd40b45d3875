/*
 * Tests the Fask recall model and the direct-output editor. FaskRecall's static rules cover fader
 * matching with a cap at 214, the cut and solo lamps, the pre/post/cut matrix and the column
 * layout. The FaskRecallUpdate fixture runs a store and a live unit through bind and repeated
 * update calls. It checks fader caps and markers, which faders get rewritten, the reset mark and
 * the auto-stop request. DirectOutputs is loaded from a unit, edited and written into a command
 * buffer, and the tests check that buffer's fixed and flag bytes along with the change tracking
 * that markSent clears.
 */
#include "DirectOutputs.h"
#include "FaskRecall.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
TEST (FaskRecallRules, FaderMatchCapsAt214AndAllowsOneStep)
{
    struct Case { int stored, live; bool match; };
    // Both sides are capped at 214 before the one-step comparison. Stored 230 becomes 214, so live
    // 213 matches and live 212 does not, and live 250 against stored 214 compares 214 with 214.
    const Case cases[] = {
        { 100, 100, true }, { 101, 100, true }, { 99, 100, true },
        { 102, 100, false }, { 98, 100, false },
        { 230, 214, true }, { 230, 213, true }, { 230, 212, false },   // above 214 counts as 214
        { 255, 255, true }, { 214, 250, true }, { 0, 1, true }, { 0, 2, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FaskRecall::matches (c.stored, c.live), c.match) << c.stored << " against " << c.live;
    EXPECT_EQ (FaskRecall::capped (230), 214);
    EXPECT_EQ (FaskRecall::capped (213), 213);
}

// Builds a unit in solo mode when soloMode is set (CutSoloIn 1) or in cut mode otherwise, with Cut
// or Solo set on the listed channels and everything else at its default.
CFask unitWith (bool soloMode, std::initializer_list<int> cut, std::initializer_list<int> solo)
{
    CFask u;
    u.CutSoloIn = soloMode ? 1 : 0;
    for (int c : cut)
        u.m_Channels[(size_t) c].Cut = 1;
    for (int c : solo)
        u.m_Channels[(size_t) c].Solo = 1;
    return u;
}

TEST (FaskRecallRules, LampsFollowTheCutSoloMode)
{
    using R = FaskRecall;
    struct Case { const char* what; CFask unit; int channel, lamp; };
    // In cut mode only Cut flags light a lamp. In solo mode the soloed channel shows solo, every
    // other channel shows cut while any channel is soloed, and Cut flags are ignored. Index 16 is
    // the mode lamp, which shows solo only in solo mode.
    const Case cases[] = {
        { "cut mode, cut channel",              unitWith (false, { 2 }, {}),     2, R::lampCut },
        { "cut mode, solo ignored",             unitWith (false, {}, { 2 }),     2, R::lampOff },
        { "cut mode, other channel",            unitWith (false, { 2 }, {}),     3, R::lampOff },
        { "solo mode, soloed channel",          unitWith (true, {}, { 2 }),      2, R::lampSolo },
        { "solo mode, others cut by the solo",  unitWith (true, {}, { 2 }),      5, R::lampCut },
        { "solo mode, cut ignored",             unitWith (true, { 5 }, {}),      5, R::lampOff },
        { "solo mode, nothing soloed",          unitWith (true, {}, {}),         0, R::lampOff },
        { "mode lamp in solo mode",             unitWith (true, {}, {}),        16, R::lampSolo },
        { "mode lamp in cut mode",              unitWith (false, { 1 }, {}),    16, R::lampOff },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FaskRecall::lampState (c.unit, c.channel), c.lamp) << c.what;
}

TEST (FaskRecallRules, MatrixShowsPreOrPostAndTheCutOfPostChannels)
{
    using R = FaskRecall;
    struct Case { uint8_t pfl, doFlag; int pre, post, cut; bool cutVisible; };
    // Pfl 0 is pre fader, with pre red, post grey and the cut cell hidden. Pfl 1 is post, with
    // post green and the cut cell visible, turning red when DO is set.
    const Case cases[] = {
        { 0, 0, R::kRed, R::kGrey, R::kGrey, false },
        { 0, 1, R::kRed, R::kGrey, R::kGrey, false },   // a pre-fader channel hides its cut
        { 1, 0, R::kGrey, R::kGreen, R::kGrey, true },
        { 1, 1, R::kGrey, R::kGreen, R::kRed, true },
    };
    for (const auto& c : cases)
    {
        FaskChannel ch;
        ch.Pfl = c.pfl;
        ch.DO = c.doFlag;
        EXPECT_EQ (R::matrixCell (ch, R::preRow).colourState, c.pre);
        EXPECT_TRUE (R::matrixCell (ch, R::preRow).visible);
        EXPECT_EQ (R::matrixCell (ch, R::postRow).colourState, c.post);
        EXPECT_EQ (R::matrixCell (ch, R::cutRow).colourState, c.cut) << int (c.pfl) << int (c.doFlag);
        EXPECT_EQ (R::matrixCell (ch, R::cutRow).visible, c.cutVisible);
    }
}

TEST (FaskRecallRules, ColumnsAreGroupedByFour)
{
    // Offsets add up uneven gaps. Column 4 sits at 203, after gaps of 49, 49, 48 and a wider 57
    // that opens the second group of four, and column 5 adds 48 more.
    EXPECT_EQ (FaskRecall::columnOffset (0, false), 0);
    EXPECT_EQ (FaskRecall::columnOffset (4, false), 49 + 49 + 48 + 57);
    EXPECT_EQ (FaskRecall::columnOffset (5, false), 203 + 48);
    EXPECT_EQ (FaskRecall::columnOffset (15, false), 755);   // the last column ends left of the toggles
    // With the second argument true, column 15 moves from 755 to 1135, which is 380 further right.
    EXPECT_EQ (FaskRecall::columnOffset (15, true), 1135);
}

/** A store and a live unit run through the model as the page does. */
class FaskRecallUpdate : public ::testing::Test
{
protected:
    CFask store, live;
    FaskRecall model;

    void SetUp() override
    {
        // Store and live start equal, with channel c at 10 * c, main mix L at 150 and R at 160, so
        // each test differs only where it says.
        for (int c = 0; c < 16; ++c)
            store.m_Channels[(size_t) c].Level = live.m_Channels[(size_t) c].Level = (uint8_t) (10 * c);
        store.MainMixL = live.MainMixL = 150;
        store.MainMixR = live.MainMixR = 160;
        // bind comes before the first update, and the first update after it rewrites every fader.
        model.bind();
    }
};

TEST_F (FaskRecallUpdate, DuringARecallOnlyDifferingFadersShowCapAndMarker)
{
    // Faders 0 to 15 are the channels, and the checks below show that index 17 is the right main
    // mix.
    live.m_Channels[3].Level = 32;    // stored 30: differs
    live.m_Channels[4].Level = 41;    // stored 40: within a step
    live.MainMixR = 240;              // stored 160
    // The third argument marks a recall in progress, and the fourth asks for From Store, as the
    // outside-recall test shows.
    const auto& changes = model.update (store, &live, true, false);

    for (int k = 0; k < FaskRecall::kNumFaders; ++k)
    {
        const bool differs = k == 3 || k == 17;
        EXPECT_EQ (model.fader (k).cap, differs) << k;
        EXPECT_EQ (model.fader (k).marker, differs) << k;
        EXPECT_TRUE (changes.faderValuesChanged[(size_t) k]) << "first update rewrites everything";
    }
    // The live main mix R of 240 is shown capped at 214.
    EXPECT_EQ (model.fader (17).live, 214);
    EXPECT_EQ (model.fader (4).live, 41);
    // The legend stays hidden and no reset is marked while any fader differs.
    EXPECT_FALSE (model.legendVisible());
    EXPECT_FALSE (changes.markReset);

    // Only what moved is rewritten afterwards.
    live.m_Channels[3].Level = 31;
    const auto& next = model.update (store, &live, true, false);
    for (int k = 0; k < FaskRecall::kNumFaders; ++k)
        EXPECT_EQ (next.faderValuesChanged[(size_t) k], k == 3) << k;
    EXPECT_FALSE (model.fader (3).cap);
}

TEST_F (FaskRecallUpdate, AFullMatchMarksOnceAndArmsTheAutoStopUntilADrift)
{
    // A full match shows the legend, marks the reset and asks the auto stop to start. Repeating
    // the update is quiet, a drift on MainMixL cancels the auto stop, and matching again restarts
    // it without a second reset mark.
    auto changes = model.update (store, &live, true, false);
    EXPECT_TRUE (model.legendVisible());
    EXPECT_TRUE (changes.legendChanged);
    EXPECT_TRUE (changes.markReset);
    EXPECT_EQ (changes.autoStop, RecallEngine::AutoStop::start);

    changes = model.update (store, &live, true, false);
    EXPECT_FALSE (changes.markReset);
    EXPECT_EQ (changes.autoStop, RecallEngine::AutoStop::none);

    live.MainMixL = 100;
    changes = model.update (store, &live, true, false);
    EXPECT_FALSE (model.legendVisible());
    EXPECT_EQ (changes.autoStop, RecallEngine::AutoStop::cancel);

    live.MainMixL = 150;
    changes = model.update (store, &live, true, false);
    EXPECT_FALSE (changes.markReset) << "one mark per recall";
    EXPECT_EQ (changes.autoStop, RecallEngine::AutoStop::start);
}

TEST_F (FaskRecallUpdate, WithoutUnitDataNothingIsComparedOrClaimedReset)
{
    // With no unit data nothing is compared, so there is no mark, no legend, no auto-stop request
    // and no cap, and the model asks for an unsmoothed decode.
    const auto& changes = model.update (store, nullptr, true, false);
    EXPECT_FALSE (changes.markReset);
    EXPECT_FALSE (model.legendVisible());
    EXPECT_EQ (changes.autoStop, RecallEngine::AutoStop::none);
    EXPECT_FALSE (model.fader (0).cap);
    EXPECT_TRUE (model.wantsUnsmoothedDecode());
}

TEST_F (FaskRecallUpdate, OutsideARecallEveryFaderShowsTheUnitOrTheStore)
{
    live.m_Channels[0].Level = 200;
    // Outside a recall every fader shows cap and marker. live shows the unit, and stored is 0
    // because channel 0 stores 10 * 0.
    model.update (store, &live, false, false);
    EXPECT_EQ (model.fader (0).live, 200);
    EXPECT_EQ (model.fader (0).stored, 0);
    for (int k = 0; k < FaskRecall::kNumFaders; ++k)
        EXPECT_TRUE (model.fader (k).cap && model.fader (k).marker) << k;

    // With the From Store flag set, live shows the stored value instead of the unit's.
    model.update (store, &live, false, true);
    EXPECT_EQ (model.fader (0).live, 0) << "From Store puts the cap on the marker";
    EXPECT_FALSE (model.legendVisible());
}

//==============================================================================
CFask faskWithDirectOutputs (std::initializer_list<int> postWithCut)
{
    CFask u;
    // Each listed channel is post fader with its direct-output cut on, meaning Pfl and DO are both
    // 1.
    for (int c : postWithCut)
        u.m_Channels[(size_t) c].Pfl = u.m_Channels[(size_t) c].DO = 1;
    return u;
}

std::array<uint8_t, 32> commandOf (const DirectOutputs& d)
{
    std::array<uint8_t, 32> b {};
    // Bytes 2 and 14 are preset so the test can see writeCommand overwrite byte 2 and leave byte
    // 14 alone.
    b[2] = 41;
    b[14] = 0x77;
    d.writeCommand (b.data());
    return b;
}

TEST (DirectOutputs, CommandCarriesTheFlagsInBankOrder)
{
    struct Case { const char* what; std::function<void (DirectOutputs&)> edit; std::array<uint8_t, 4> banks; };
    // Bytes 4 and 5 carry the post flags for channels 1 to 8 and 9 to 16, and bytes 6 and 7 carry
    // the cut flags the same way. For example, channel 16 (index 15) sets bit 7, 0x80, in bytes 5
    // and 7.
    const Case cases[] = {
        { "channels 1 and 9 post with post cut", [] (DirectOutputs&) {}, { 0x01, 0x01, 0x01, 0x01 } },
        { "all post, all post cut", [] (DirectOutputs& d) { d.setAllPost (true); d.setAllCut (true); }, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "all pre keeps the cut flags", [] (DirectOutputs& d) { d.setAllPost (false); }, { 0x00, 0x00, 0x01, 0x01 } },
        { "channel 16 post, its cut toggled on", [] (DirectOutputs& d) { d.setPost (15, true); d.toggleCut (15); }, { 0x01, 0x81, 0x01, 0x81 } },
        { "cut of channel 1 toggled off", [] (DirectOutputs& d) { d.toggleCut (0); }, { 0x01, 0x01, 0x00, 0x01 } },
    };
    for (const auto& c : cases)
    {
        DirectOutputs d;
        d.load (faskWithDirectOutputs ({ 0, 8 }));
        c.edit (d);
        const auto b = commandOf (d);
        // Bytes 1 to 3 hold the same values whatever the flags.
        EXPECT_EQ (b[1], 15) << c.what;
        EXPECT_EQ (b[2], 42) << c.what;
        EXPECT_EQ (b[3], 3) << c.what;
        EXPECT_EQ ((std::array<uint8_t, 4> { b[4], b[5], b[6], b[7] }), c.banks) << c.what;
        // Bytes 8 to 13 are always written as 0xCD.
        for (int i = 8; i <= 13; ++i)
            EXPECT_EQ (b[(size_t) i], 0xCD) << c.what;
        EXPECT_EQ (b[14], 0x77) << "bytes after 13 keep what the buffer held";
    }
}

TEST (DirectOutputs, AnEditBeforeTheLoadSurvivesIt)
{
    DirectOutputs d;
    // Before a load every channel reads as pre fader.
    EXPECT_FALSE (d.isPost (0));
    d.setPost (3, true);     // the unit has channel 4 pre fader
    d.toggleCut (5);         // and channel 6's cut off
    // The unit has channel 3 pre and channel 5 uncut, but the edits made before the load win,
    // while untouched channels take the unit's values.
    d.load (faskWithDirectOutputs ({ 0, 8 }));
    EXPECT_TRUE (d.isLoaded());
    EXPECT_TRUE (d.isPost (3));
    EXPECT_TRUE (d.isCut (5));
    EXPECT_TRUE (d.isPost (0) && d.isCut (0) && d.isPost (8));
    EXPECT_FALSE (d.isPost (1));
}

TEST (DirectOutputs, ChangesLastUntilSent)
{
    DirectOutputs d;
    d.load (faskWithDirectOutputs ({}));
    // load does not count as a change, but any set or toggle after it raises hasChanges until
    // markSent.
    EXPECT_FALSE (d.hasChanges()) << "the load is not a change";
    d.setPost (4, true);
    EXPECT_TRUE (d.hasChanges());
    d.markSent();
    EXPECT_FALSE (d.hasChanges());
    d.setAllCut (false);
    EXPECT_TRUE (d.hasChanges());

    // A pre-fader channel's cut button is hidden, and shows red again with POST.
    d.toggleCut (4);
    d.setPost (4, false);
    EXPECT_FALSE (d.cell (4, FaskRecall::cutRow).visible);
    EXPECT_EQ (d.cell (4, FaskRecall::preRow).colourState, FaskRecall::kRed);
    d.setPost (4, true);
    EXPECT_TRUE (d.cell (4, FaskRecall::cutRow).visible);
    EXPECT_EQ (d.cell (4, FaskRecall::cutRow).colourState, FaskRecall::kRed);
}
}
