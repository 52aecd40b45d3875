/*
 * Drives RecallEngine tick by tick against fixed pot tables and checks what it shows and reports.
 * Each update takes the stored pot bytes, the live bytes (null before any frame), whether a recall
 * is running and whether the switches match. It returns a Changes record: pots to redraw,
 * current-pot, legend and big-knob changes, the reset mark and an auto-stop start or cancel.
 * During a recall the lowest-indexed pot outside its tolerance goes on the big knob, and once
 * every pot matches with the switches agreeing the legend reads UNIT RESET. bind, start and stop
 * frame each recall, and the reset mark is given again only after a new bind (true).
 */
#include "RecallEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
using AutoStop = RecallEngine::AutoStop;
using Pots = std::array<uint8_t, 3>;

// Three pots: two exact, one (index 1) that tolerates a step; widgets follow every live change.
const RecallTable exactTable { {
    { "A", "POT A", 1, 0, 16, 50, 310, 0, 255, 0 },
    { "B", "POT B", 4, 23, 238, 20, 340, 0, 255, 1 },
    { "C", "POT C", 2, 0, 4, 105, 255, 0, 255, 0 },
}, 0 };

// The same pots on a page whose widgets ignore one step of live jitter.
const RecallTable slackTable { {
    { "A", "POT A", 3, 23, 238, 20, 340, 23, 238, 1 },
    { "B", "POT B", 3, 23, 238, 20, 340, 23, 238, 1 },
    { "C", "POT C", 3, 23, 238, 20, 340, 23, 238, 1 },
}, 1 };

// True when the update listed the pot among the views to redraw.
bool isDirty (const RecallEngine::Changes& c, int pot)
{
    return std::find (c.dirtyPots.begin(), c.dirtyPots.end(), pot) != c.dirtyPots.end();
}

class RecallEngineTest : public ::testing::Test
{
protected:
    RecallEngine engine { exactTable };
    // The stored bytes every fixture test compares against: 5, 100 and 2.
    Pots stored { 5, 100, 2 };

    // Runs one update with the recall flag set, pairing the fixture's stored bytes with the given
    // live ones.
    const RecallEngine::Changes& tick (Pots live, bool switchesMatch = true)
    {
        return engine.update (stored.data(), live.data(), true, switchesMatch);
    }

    // Prepares a recall as a page does: bind (true) clears the current pot and re-enables the
    // reset mark, one update outside a recall with live equal to stored fills the views, then
    // start begins the recall.
    void startRecall()
    {
        engine.bind (true);
        engine.update (stored.data(), stored.data(), false, true);
        engine.start();
    }
};

// Pot 0 accepts only its stored value, while pot 1 accepts a difference of one either way. The
// comparison never wraps, so 0 and 255 differ. An index outside the table never matches.
TEST (RecallTable, MatchesWithinEachPotsToleranceWithoutWrapAround)
{
    struct Case { int pot; uint8_t stored; uint8_t live; bool match; };
    const Case cases[] = {
        { 0, 5, 5, true },    { 0, 5, 6, false },   { 0, 5, 4, false },
        { 1, 100, 101, true }, { 1, 100, 99, true }, { 1, 100, 102, false }, { 1, 100, 98, false },
        { 1, 0, 255, false }, { 1, 255, 0, false }, { 1, 255, 254, true },
        { 3, 0, 0, false },   { -1, 0, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (exactTable.matches (c.pot, c.stored, c.live), c.match)
            << "pot " << c.pot << " stored " << int (c.stored) << " live " << int (c.live);
}

TEST (RecallTable, LegendsForPotsNoneAndUnknown)
{
    EXPECT_EQ (exactTable.legend (0), "POT A");
    EXPECT_EQ (exactTable.legend (2), "POT C");
    // -1 is the current-pot value once every pot matches, so it gets the reset legend.
    EXPECT_EQ (exactTable.legend (-1), "UNIT RESET");
    EXPECT_EQ (exactTable.legend (3), "????");
    EXPECT_EQ (exactTable.legend (-2), "????");
    EXPECT_EQ (exactTable.find (3), nullptr);
}

// Outside a recall the live bytes are ignored: each view shows the stored value on both sides,
// with no legend and no big knob.
TEST_F (RecallEngineTest, OutsideARecallEveryWidgetShowsTheStore)
{
    engine.bind (true);
    const Pots live { 9, 9, 9 };
    const auto& first = engine.update (stored.data(), live.data(), false, true);
    EXPECT_EQ (first.dirtyPots.size(), 3u);   // the first update redraws everything
    for (int i = 0; i < 3; ++i)
    {
        const auto& v = engine.potView (i);
        EXPECT_EQ (v.storedValue, stored[size_t (i)]);
        EXPECT_EQ (v.liveValue, stored[size_t (i)]);
        EXPECT_TRUE (v.visible);
        EXPECT_FALSE (v.isCurrentPot);
    }
    EXPECT_FALSE (engine.legendVisible());
    EXPECT_FALSE (engine.bigKnob().drawEnabled);

    // A second identical update redraws nothing and reports neither a mark nor an auto-stop.
    const auto& again = engine.update (stored.data(), live.data(), false, true);
    EXPECT_TRUE (again.dirtyPots.empty());
    EXPECT_FALSE (again.markReset);
    EXPECT_EQ (again.autoStop, AutoStop::none);
}

// With showLiveWhenIdle on, an idle page shows live values beside the stored ones. Until a frame
// comes the live side falls back to the stored value, so pot 1 reads 100.
TEST_F (RecallEngineTest, AnIdlePageMayShowTheUnitAgainstTheStore)
{
    engine.showLiveWhenIdle (true);
    engine.bind (true);
    engine.update (stored.data(), nullptr, false, true);   // no frame yet: nothing live to show
    EXPECT_EQ (engine.potView (1).liveValue, 100);

    const Pots live { 9, 120, 2 };
    const auto& c = engine.update (stored.data(), live.data(), false, true);
    // Pot 0 changes from the shown 5 to 9 and is redrawn; pot 2 stays at 2 and is not.
    EXPECT_TRUE (isDirty (c, 0));
    EXPECT_FALSE (isDirty (c, 2));
    for (int i = 0; i < 3; ++i)
    {
        const auto& v = engine.potView (i);
        EXPECT_EQ (v.storedValue, stored[size_t (i)]);
        EXPECT_EQ (v.liveValue, live[size_t (i)]);
        EXPECT_TRUE (v.visible);
        EXPECT_FALSE (v.isCurrentPot);
    }
    EXPECT_FALSE (engine.legendVisible());
    EXPECT_FALSE (c.markReset);
}

// Pot 0 matches and is hidden. Pot 1 at 103 is three away from 100, beyond its one-step tolerance,
// and as the lowest differing index it goes on the big knob. Pot 2 also differs and stays visible
// without being current. All three views change from their state before the recall, so all are
// dirty.
TEST_F (RecallEngineTest, TheFirstDifferingPotGoesOnTheBigKnob)
{
    startRecall();
    const auto& c = tick ({ 5, 103, 0 });   // pot 0 matches, 1 and 2 differ
    EXPECT_EQ (engine.currentPot(), 1);
    EXPECT_TRUE (c.currentPotChanged);
    EXPECT_EQ (engine.legendText(), "POT B");
    EXPECT_TRUE (engine.legendVisible());
    EXPECT_TRUE (engine.bigKnob().drawEnabled);
    EXPECT_EQ (engine.bigKnob().liveValue, 103);
    EXPECT_EQ (engine.bigKnob().storedValue, 100);

    EXPECT_FALSE (engine.potView (0).visible);
    EXPECT_TRUE (engine.potView (1).visible);
    EXPECT_TRUE (engine.potView (1).isCurrentPot);
    EXPECT_TRUE (engine.potView (2).visible);
    EXPECT_FALSE (engine.potView (2).isCurrentPot);
    EXPECT_EQ (engine.potView (2).liveValue, 0);
    EXPECT_EQ (c.dirtyPots.size(), 3u);
}

TEST_F (RecallEngineTest, MatchingThePotMovesTheBigKnobOnAtTheNextTick)
{
    startRecall();
    tick ({ 5, 103, 0 });
    // 101 is one from 100, so pot 1 now matches and the big knob moves to pot 2, the next that
    // still differs (0 against 2). Pot 1 is redrawn hidden and pot 2 redrawn as current, while pot
    // 0 is untouched.
    const auto& c = tick ({ 5, 101, 0 });   // within pot 1's tolerance now
    EXPECT_EQ (engine.currentPot(), 2);
    EXPECT_EQ (engine.legendText(), "POT C");
    EXPECT_TRUE (c.currentPotChanged);
    EXPECT_TRUE (c.bigKnobValuesChanged);
    EXPECT_EQ (engine.bigKnob().liveValue, 0);
    EXPECT_EQ (engine.bigKnob().storedValue, 2);
    EXPECT_FALSE (engine.potView (1).visible);
    EXPECT_FALSE (engine.potView (1).isCurrentPot);
    EXPECT_TRUE (engine.potView (2).isCurrentPot);
    EXPECT_TRUE (isDirty (c, 1));
    EXPECT_TRUE (isDirty (c, 2));
    EXPECT_FALSE (isDirty (c, 0));
}

TEST_F (RecallEngineTest, AWholeRecallScriptedTickByTick)
{
    // One tick's live bytes and switch state with the expected outcome; auto-stop must be armed
    // exactly while the legend reads UNIT RESET.
    struct Step
    {
        Pots live;
        bool switchesMatch;
        int current;
        const char* legend;
        bool drawing;
        bool markReset;
        AutoStop autoStop;
    };
    // Against 5, 100, 2, a live 6 puts pot 0 first. Once pot 0 is 5, the 3 leaves pot 2 current.
    // 99 lies within pot 1's step, so all match, the reset is marked and auto-stop starts. 102
    // breaks the match and cancels; 101 matches again without a second mark. Differing switches
    // then replace the reset legend and cancel it until they match again.
    const Step script[] = {
        { { 6, 100, 3 }, true,  0,  "POT A",            true,  false, AutoStop::none },
        { { 6, 100, 3 }, true,  0,  "POT A",            true,  false, AutoStop::none },
        { { 5, 100, 3 }, true,  2,  "POT C",            true,  false, AutoStop::none },
        { { 5, 99, 2 },  true,  -1, "UNIT RESET",       false, true,  AutoStop::start },
        { { 5, 100, 2 }, true,  -1, "UNIT RESET",       false, false, AutoStop::none },
        { { 5, 102, 2 }, true,  1,  "POT B",            true,  false, AutoStop::cancel },   // drift during the countdown
        { { 5, 101, 2 }, true,  -1, "UNIT RESET",       false, false, AutoStop::start },    // marked once per recall
        { { 5, 101, 2 }, false, -1, "SWITCHES CHANGED", false, false, AutoStop::cancel },
        { { 5, 101, 2 }, false, -1, "SWITCHES CHANGED", false, false, AutoStop::none },
        { { 5, 101, 2 }, true,  -1, "UNIT RESET",       false, false, AutoStop::start },
    };
    startRecall();
    int n = 0;
    for (const auto& s : script)
    {
        const auto& c = tick (s.live, s.switchesMatch);
        SCOPED_TRACE (::testing::Message() << "step " << n++);
        EXPECT_EQ (engine.currentPot(), s.current);
        EXPECT_EQ (engine.legendText(), s.legend);
        EXPECT_EQ (engine.bigKnob().drawEnabled, s.drawing);
        EXPECT_EQ (c.markReset, s.markReset);
        EXPECT_EQ (c.autoStop, s.autoStop);
        EXPECT_EQ (engine.autoStopArmed(), juce::String (s.legend) == "UNIT RESET");
    }
}

// Live equal to stored at the first tick skips the walk: no pot is current, every view is hidden,
// and the reset is marked and auto-stop started at once.
TEST_F (RecallEngineTest, AllMatchingAtTheFirstTickResetsAtOnce)
{
    startRecall();
    const auto& c = tick (stored);
    EXPECT_EQ (engine.currentPot(), -1);
    EXPECT_EQ (engine.legendText(), "UNIT RESET");
    EXPECT_TRUE (c.markReset);
    EXPECT_EQ (c.autoStop, AutoStop::start);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (engine.potView (i).visible);
}

// The pots all match but the switches differ, so the legend names the switches and nothing is
// marked or started.
TEST_F (RecallEngineTest, SwitchesThatDifferHoldTheResetBack)
{
    startRecall();
    const auto& c = tick (stored, false);
    EXPECT_EQ (engine.legendText(), "SWITCHES CHANGED");
    EXPECT_FALSE (c.markReset);
    EXPECT_EQ (c.autoStop, AutoStop::none);
    EXPECT_FALSE (engine.resetMarked());
}

// The mark follows the bind, not the start: stop and start alone do not mark again, while the bind
// (true) inside startRecall does.
TEST_F (RecallEngineTest, EveryRecallAfterABindMarksOnceMore)
{
    startRecall();
    EXPECT_TRUE (tick (stored).markReset);
    engine.stop();
    engine.start();                          // without a bind: already marked
    EXPECT_FALSE (tick (stored).markReset);
    engine.stop();
    startRecall();                           // the page is reset between recalls
    EXPECT_TRUE (tick (stored).markReset);
}

// Stop after a reset cancels the armed auto-stop and hides the legend and the big knob; a second
// stop has nothing left to cancel.
TEST_F (RecallEngineTest, StopCancelsARunningAutoStopAndHidesTheLegend)
{
    startRecall();
    tick (stored);
    const auto& c = engine.stop();
    EXPECT_EQ (c.autoStop, AutoStop::cancel);
    EXPECT_FALSE (engine.legendVisible());
    EXPECT_FALSE (engine.bigKnob().drawEnabled);
    EXPECT_EQ (engine.stop().autoStop, AutoStop::none);
}

// Once the auto-stop has fired it is disarmed, so stop reports no cancel.
TEST_F (RecallEngineTest, AFiredAutoStopIsNotCancelledAgain)
{
    startRecall();
    tick (stored);
    engine.autoStopFired();
    EXPECT_FALSE (engine.autoStopArmed());
    EXPECT_EQ (engine.stop().autoStop, AutoStop::none);
}

// With null live data during a recall nothing is compared: no pot is current, the legend stays
// empty, and each view keeps showing the stored value. The engine asks for unsmoothed decoding
// until the first frame, then compares that frame and finds pot 0 at 6 against 5.
TEST_F (RecallEngineTest, NoLiveDataYetIsNeverComparedOrCalledReset)
{
    startRecall();
    const auto& c = engine.update (stored.data(), nullptr, true, true);
    EXPECT_FALSE (c.markReset);
    EXPECT_EQ (c.autoStop, AutoStop::none);
    EXPECT_EQ (engine.currentPot(), -1);
    EXPECT_FALSE (engine.bigKnob().drawEnabled);
    EXPECT_TRUE (engine.legendText().isEmpty());
    EXPECT_TRUE (engine.potView (0).visible);
    EXPECT_EQ (engine.potView (0).liveValue, stored[0]);
    EXPECT_TRUE (engine.wantsUnsmoothedDecode());

    tick ({ 6, 100, 2 });
    EXPECT_FALSE (engine.wantsUnsmoothedDecode());
    EXPECT_EQ (engine.currentPot(), 0);
}

// Live 5, 100, 4 leaves pot 2 current. bind (false) keeps it across the stop, while bind (true)
// clears it to -1 and reports the change.
TEST_F (RecallEngineTest, BindKeepsOrClearsTheCurrentPotAsThePageAsks)
{
    startRecall();
    tick ({ 5, 100, 4 });
    engine.stop();
    engine.bind (false);
    EXPECT_EQ (engine.currentPot(), 2);
    EXPECT_TRUE (engine.bind (true).currentPotChanged);
    EXPECT_EQ (engine.currentPot(), -1);
}

TEST_F (RecallEngineTest, AStartClaimsNothingBeforeItsFirstComparison)
{
    // The first recall ends on "UNIT RESET"; the next Start must not show it again
    // before the unit has been compared, nor while the unit sends nothing.
    startRecall();
    tick (stored);
    ASSERT_EQ (engine.legendText(), "UNIT RESET");
    engine.stop();
    engine.bind (false);

    // Start empties the legend and shows it, reporting the change, so the last recall's UNIT RESET
    // is not seen again.
    const auto& started = engine.start();
    EXPECT_TRUE (started.legendChanged);
    EXPECT_TRUE (engine.legendVisible());
    EXPECT_TRUE (engine.legendText().isEmpty());

    // With no frame there is nothing to compare, so the legend stays empty and nothing is marked.
    const auto& silent = engine.update (stored.data(), nullptr, true, true);
    EXPECT_TRUE (engine.legendText().isEmpty());
    EXPECT_FALSE (silent.markReset);
    EXPECT_EQ (silent.autoStop, AutoStop::none);

    // Pot 2 at 4 against 2 is the first difference.
    tick ({ 5, 100, 4 });
    EXPECT_EQ (engine.legendText(), "POT C");
}

// Stored 100 on all three pots: live 110 puts pot 0 on the big knob, pot 1 at 120 stays visible,
// and pot 2 at 100 matches.
TEST (RecallEngineSlack, WidgetsAndTheBigKnobIgnoreOneStepOfJitter)
{
    RecallEngine engine { slackTable };
    const Pots stored { 100, 100, 100 };
    engine.bind (true);
    engine.update (stored.data(), stored.data(), false, true);
    engine.start();

    Pots live { 110, 120, 100 };
    engine.update (stored.data(), live.data(), true, true);
    EXPECT_EQ (engine.bigKnob().liveValue, 110);

    // 111 and 121 are one step from the shown 110 and 120, so neither the big knob nor any view
    // changes.
    live = { 111, 121, 100 };
    const auto& wobble = engine.update (stored.data(), live.data(), true, true);
    EXPECT_FALSE (wobble.bigKnobValuesChanged);
    EXPECT_TRUE (wobble.dirtyPots.empty());
    EXPECT_EQ (engine.potView (1).liveValue, 120);

    // 112 and 123 are two and three steps from the shown values, so both are shown and redrawn.
    live = { 112, 123, 100 };
    const auto& moved = engine.update (stored.data(), live.data(), true, true);
    EXPECT_TRUE (moved.bigKnobValuesChanged);
    EXPECT_EQ (engine.bigKnob().liveValue, 112);
    EXPECT_TRUE (isDirty (moved, 0));
    EXPECT_TRUE (isDirty (moved, 1));
    EXPECT_EQ (engine.potView (1).liveValue, 123);
}

// With the exact table a one-step move from 9 to 10 updates the big knob and redraws pot 0. This
// engine starts with no bind and no update before start.
TEST (RecallEngineSlack, WithoutSlackEveryLiveChangeIsShown)
{
    RecallEngine engine { exactTable };
    const Pots stored { 5, 100, 2 };
    engine.start();
    Pots live { 9, 100, 2 };
    engine.update (stored.data(), live.data(), true, true);
    live = { 10, 100, 2 };
    const auto& c = engine.update (stored.data(), live.data(), true, true);
    EXPECT_TRUE (c.bigKnobValuesChanged);
    EXPECT_EQ (engine.bigKnob().liveValue, 10);
    EXPECT_TRUE (isDirty (c, 0));
}

// The suffix goes straight after the name, is not added to a name that already carries it, and
// stands alone for an empty name.
TEST (ResetMark, AppendedOnceWithoutABlank)
{
    EXPECT_EQ (RecallEngine::withResetMark ("Kovo 1 - Vocal"), "Kovo 1 - Vocal(Reset)");
    EXPECT_EQ (RecallEngine::withResetMark ("Kovo 1(Reset)"), "Kovo 1(Reset)");
    EXPECT_EQ (RecallEngine::withResetMark ({}), "(Reset)");
}
}
