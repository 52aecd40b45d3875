#pragma once

#include "RecallTable.h"

#include <cstdint>
#include <vector>

/** The recall workflow every unit page shares, free of widgets.

    The page feeds it the stored and the live pot values once per refresh; the
    engine decides what each pot widget, the big knob and the legend should show,
    which pot the user has to turn next, when the unit counts as reset and when
    the 2000 ms auto-stop starts or is cancelled. The page then applies the
    returned changes to its widgets and timer. Message thread only.
*/
class RecallEngine
{
public:
    /** How long a full match must hold before the recall stops by itself. */
    static constexpr int kAutoStopMs = 2000;

    enum class AutoStop { none, start, cancel };

    /** What one pot widget shows. */
    struct PotView
    {
        uint8_t storedValue = 0;
        uint8_t liveValue = 0;
        bool isCurrentPot = false;
        bool visible = true;
    };

    /** The big knob's value fields and whether it draws. */
    struct BigKnob
    {
        uint8_t storedValue = 0;
        uint8_t liveValue = 0;
        bool drawEnabled = false;
    };

    /** What changed in one step; the page applies exactly this. */
    struct Changes
    {
        std::vector<int> dirtyPots;       // widgets whose view changed (all of them on a first update)
        bool currentPotChanged = false;   // the big knob needs the type and range of currentPot()
        bool bigKnobValuesChanged = false;
        bool drawEnabledChanged = false;
        bool legendChanged = false;       // text or visibility
        bool markReset = false;           // mark the unit's selector item with "(Reset)"
        AutoStop autoStop = AutoStop::none;

        void clear();
    };

    explicit RecallEngine (const RecallTable& table);

    /** The page was bound to a unit (resetPage): hides the legend, forgets the
        reset mark and redraws everything on the next update. The Kovo page keeps
        its current pot here; the others clear it. */
    const Changes& bind (bool clearCurrentPot);

    /** Start was clicked: no current pot, the big knob drawing nothing until the
        first differing pot is found, the legend shown but blank until the first
        comparison. */
    const Changes& start();

    /** The recall ends (Stop, auto-stop, Home, Exit): cancels the auto-stop,
        stops the big knob drawing and hides the legend. */
    const Changes& stop();

    /** Outside a recall a pot widget shows the stored value in both positions;
        with this on, its live position shows the unit's (once the unit has sent
        data), so the page shows how far the unit is from the store. */
    void showLiveWhenIdle (bool on) noexcept    { m_IdleShowsLive = on; }

    /** The page's auto-stop timer has fired; the page stops the recall next. */
    void autoStopFired() noexcept    { m_AutoStopArmed = false; }

    /** One refresh. stored and live hold table.size() pot values; live is null
        while the unit has sent no data frame yet, so an empty live object is never
        compared or shown. switchesMatch is true on pages that do not compare switches. */
    const Changes& update (const uint8_t* stored, const uint8_t* live, bool recalling, bool switchesMatch);

    /** Whether the next decode must take the unit's values without smoothing:
        from bind or start until the first update that had live data. */
    bool wantsUnsmoothedDecode() const noexcept { return m_Unsmoothed; }

    bool isFirstUpdate() const noexcept     { return m_FirstUpdate; }
    int currentPot() const noexcept         { return m_CurrentPot; }
    bool resetMarked() const noexcept       { return m_ResetMarked; }
    bool autoStopArmed() const noexcept     { return m_AutoStopArmed; }
    const PotView& potView (int index) const { return m_Views[static_cast<size_t> (index)]; }
    const BigKnob& bigKnob() const noexcept { return m_BigKnob; }
    const juce::String& legendText() const noexcept { return m_LegendText; }
    bool legendVisible() const noexcept     { return m_LegendVisible; }
    const RecallTable& table() const noexcept { return m_Table; }

    /** The selector text with "(Reset)" appended, unless it already holds it. */
    static juce::String withResetMark (const juce::String& text);

private:
    void showStore (const uint8_t* stored, const uint8_t* live, bool redrawAll);
    int compare (const uint8_t* stored, const uint8_t* live, bool redrawAll);
    void followBigKnob (uint8_t stored, uint8_t live);
    void setView (int index, const PotView& view, bool redraw);
    void setDrawEnabled (bool on);
    void setLegend (const juce::String& text, bool visible);
    void armAutoStop();
    void cancelAutoStop();

    const RecallTable& m_Table;
    std::vector<PotView> m_Views;
    BigKnob m_BigKnob;
    juce::String m_LegendText { "UNIT RESET" };
    bool m_LegendVisible = false;

    bool m_IdleShowsLive = false;
    bool m_FirstUpdate = true;
    bool m_Unsmoothed = true;
    int m_CurrentPot = -1;
    bool m_ResetMarked = false;
    bool m_AutoStopArmed = false;

    Changes m_Changes;
};
