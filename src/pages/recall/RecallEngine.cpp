/*
 * Drives the pot-by-pot recall of a unit described by a RecallTable. Each update compares the
 * stored and live pot bytes and makes the first mismatching pot the current one. It records in one
 * reused Changes what the page must redraw: the dirty pot indices, the big knob, the draw flag,
 * the legend, the reset mark and auto-stop transitions. The held PotViews and big-knob state keep
 * what was last reported, so only differences are listed unless a first update forces a full
 * redraw. bind, start, stop and update each clear and return the same m_Changes, which must be
 * applied before the next call.
 */
#include "RecallEngine.h"

#include <cstdlib>

void RecallEngine::Changes::clear()
{
    // clear() keeps the vector's capacity, so reusing Changes does not reallocate.
    dirtyPots.clear();
    currentPotChanged = false;
    bigKnobValuesChanged = false;
    drawEnabledChanged = false;
    legendChanged = false;
    markReset = false;
    autoStop = AutoStop::none;
}

RecallEngine::RecallEngine (const RecallTable& table)
    : m_Table (table), m_Views (static_cast<size_t> (table.size()))
{
    // Each refresh calls setView once per pot, so dirtyPots never holds more entries than the
    // table has rows.
    m_Changes.dirtyPots.reserve (m_Views.size());
}

const RecallEngine::Changes& RecallEngine::bind (bool clearCurrentPot)
{
    m_Changes.clear();
    // The legend is hidden but keeps its text.
    setLegend (m_LegendText, false);
    m_FirstUpdate = true;
    m_Unsmoothed = true;
    m_ResetMarked = false;
    // currentPotChanged is reported only if a pot was actually current.
    if (clearCurrentPot && m_CurrentPot != -1)
    {
        m_CurrentPot = -1;
        m_Changes.currentPotChanged = true;
    }
    return m_Changes;
}

const RecallEngine::Changes& RecallEngine::start()
{
    m_Changes.clear();
    m_FirstUpdate = true;
    m_Unsmoothed = true;
    if (m_CurrentPot != -1)
    {
        m_CurrentPot = -1;
        m_Changes.currentPotChanged = true;
    }
    setDrawEnabled (false);
    // Shown, but blank until a comparison has something to say: the text of an
    // earlier recall would claim a reset nothing has checked.
    setLegend ({}, true);
    return m_Changes;
}

const RecallEngine::Changes& RecallEngine::stop()
{
    m_Changes.clear();
    // A pending auto-stop is cancelled before the big knob and legend are put away.
    cancelAutoStop();
    setDrawEnabled (false);
    setLegend (m_LegendText, false);
    return m_Changes;
}

const RecallEngine::Changes& RecallEngine::update (const uint8_t* stored, const uint8_t* live,
                                                   bool recalling, bool switchesMatch)
{
    m_Changes.clear();
    const bool redrawAll = m_FirstUpdate;
    m_FirstUpdate = false;

    if (! recalling || live == nullptr)
    {
        // The live bytes reach the idle display only outside a recall and when m_IdleShowsLive is
        // set. Otherwise both sides show the stored bytes.
        showStore (stored, recalling || ! m_IdleShowsLive ? nullptr : live, redrawAll);
        if (recalling)
        {
            // Started, but the unit has not reported yet: nothing to compare,
            // so no pot is pointed at and nothing claims the unit is reset.
            setDrawEnabled (false);
            setLegend ({}, true);
        }
        // Idle refreshes with unit data also end the unsmoothed phase.
        if (live != nullptr)
            m_Unsmoothed = false;
        return m_Changes;
    }

    m_Unsmoothed = false;
    const int first = compare (stored, live, redrawAll);

    if (first != m_CurrentPot)
    {
        m_CurrentPot = first;
        m_Changes.currentPotChanged = true;
        // If no pot differs, a later branch in this update overwrites this text with a fixed one.
        setLegend (m_Table.legend (first), true);
    }

    if (first >= 0)
    {
        // While any pot is still wrong, a pending auto-stop is withdrawn.
        cancelAutoStop();
        setDrawEnabled (true);
        // Only the current pot's pair of bytes drives the big knob.
        followBigKnob (stored[first], live[first]);
    }
    else
    {
        setDrawEnabled (false);
        if (! switchesMatch)
        {
            // The pots all match but the switches do not, so no reset is claimed and no stop is
            // armed.
            setLegend ("SWITCHES CHANGED", true);
            cancelAutoStop();
        }
        else
        {
            setLegend ("UNIT RESET", true);
            // As with the reset mark elsewhere, it is reported once per binding; start does not
            // clear m_ResetMarked.
            if (! m_ResetMarked)
            {
                m_ResetMarked = true;
                m_Changes.markReset = true;
            }
            // Arming reports start only on the first all-match refresh.
            armAutoStop();
        }
    }
    return m_Changes;
}

juce::String RecallEngine::withResetMark (const juce::String& text)
{
    // Adding the mark is idempotent: "Take" becomes "Take(Reset)", and marking it again leaves it
    // unchanged. No space is inserted.
    return text.contains ("(Reset)") ? text : text + "(Reset)";
}

void RecallEngine::showStore (const uint8_t* stored, const uint8_t* live, bool redrawAll)
{
    for (int i = 0; i < m_Table.size(); ++i)
        setView (i, { stored[i], live != nullptr ? live[i] : stored[i], false, true }, redrawAll);
}

int RecallEngine::compare (const uint8_t* stored, const uint8_t* live, bool redrawAll)
{
    int first = -1;
    // The loop stops at the first mismatch, so current is the lowest-indexed pot that differs, or
    // -1 when none does.
    for (int i = 0; i < m_Table.size() && first < 0; ++i)
        if (! m_Table.matches (i, stored[i], live[i]))
            first = i;

    const int slack = m_Table.liveSlack();
    for (int i = 0; i < m_Table.size(); ++i)
    {
        const auto& view = m_Views[static_cast<size_t> (i)];
        if (m_Table.matches (i, stored[i], live[i]))
        {
            // A matched pot's widget is hidden; its values are left as they were.
            setView (i, { view.storedValue, view.liveValue, false, false }, redrawAll);
            continue;
        }

        // Live values inside the slack are held to stop flicker. With slack 1, a held 100 ignores
        // a new 101 but takes 102. A slack of 0 takes every change. A change in the stored value
        // always refreshes.
        const bool moved = std::abs (view.liveValue - live[i]) > slack || view.storedValue != stored[i];
        const PotView wanted { stored[i], moved ? live[i] : view.liveValue, i == first, true };
        setView (i, wanted, redrawAll);
    }
    return first;
}

void RecallEngine::followBigKnob (uint8_t stored, uint8_t live)
{
    // The big knob follows the same slack rule. It is also forced to update when the current pot
    // changed, so it jumps to the new pot's values at once.
    const bool moved = std::abs (m_BigKnob.liveValue - live) > m_Table.liveSlack()
                       || m_BigKnob.storedValue != stored;
    if (moved || m_Changes.currentPotChanged)
    {
        m_BigKnob.storedValue = stored;
        m_BigKnob.liveValue = live;
        m_Changes.bigKnobValuesChanged = true;
    }
}

void RecallEngine::setView (int index, const PotView& view, bool redraw)
{
    auto& current = m_Views[static_cast<size_t> (index)];
    // A view is dirty if any of its four fields changed. The new view is stored either way.
    const bool changed = current.storedValue != view.storedValue || current.liveValue != view.liveValue
                         || current.isCurrentPot != view.isCurrentPot || current.visible != view.visible;
    current = view;
    if (changed || redraw)
        m_Changes.dirtyPots.push_back (index);
}

void RecallEngine::setDrawEnabled (bool on)
{
    // drawEnabledChanged is raised only on a real transition.
    if (m_BigKnob.drawEnabled != on)
    {
        m_BigKnob.drawEnabled = on;
        m_Changes.drawEnabledChanged = true;
    }
}

void RecallEngine::setLegend (const juce::String& text, bool visible)
{
    // A change in either text or visibility raises legendChanged once per refresh; clear() resets
    // it.
    if (m_LegendText != text || m_LegendVisible != visible)
    {
        m_LegendText = text;
        m_LegendVisible = visible;
        m_Changes.legendChanged = true;
    }
}

void RecallEngine::armAutoStop()
{
    // Arming twice reports start only once.
    if (! m_AutoStopArmed)
    {
        m_AutoStopArmed = true;
        m_Changes.autoStop = AutoStop::start;
    }
}

void RecallEngine::cancelAutoStop()
{
    // Cancel is reported only when something was armed.
    if (m_AutoStopArmed)
    {
        m_AutoStopArmed = false;
        m_Changes.autoStop = AutoStop::cancel;
    }
}
