#pragma once

#include "RecallEngine.h"

#include <CFask.h>

#include <array>

/** What the Fask page shows and decides on each refresh, free of widgets:
    the eighteen faders (channels 1-16, main left, main right) with their caps
    and markers, the seventeen cut/solo lamps, the PRE/POST/CUT matrix, and
    during a recall the match of every fader, "UNIT RESET" and the auto-stop.

    A recall only compares levels: a stored or live level above 214 counts as
    214, and one step either way still matches. Message thread only. */
class FaskRecall
{
public:
    static constexpr int kNumChannels = CFask::kNumChannels;
    static constexpr int kNumFaders = kNumChannels + 2;
    static constexpr int kNumLamps = kNumChannels + 1;   // the last one shows the cut/solo mode
    static constexpr int kMaxLevel = 214;

    /** Lamp looks, as the fader view draws them. */
    enum Lamp { lampOff = 0, lampSolo = 1, lampCut = 2 };

    /** Matrix rows and the button colours they use. */
    enum Row { preRow, postRow, cutRow, kNumRows };
    static constexpr int kGrey = 0, kGreen = 4, kRed = 5;

    struct FaderView
    {
        int stored = 0;
        int live = 0;
        bool cap = false;
        bool marker = false;
    };

    struct MatrixCell
    {
        int colourState = kGrey;
        bool visible = true;
    };

    /** What one refresh changed; the page applies exactly this. */
    struct Changes
    {
        std::array<bool, kNumFaders> faderValuesChanged {};   // stored or live value to rewrite
        bool legendChanged = false;                           // legend (and the V2 note) to show or hide
        bool markReset = false;
        RecallEngine::AutoStop autoStop = RecallEngine::AutoStop::none;
    };

    // The rules.
    static int capped (int level) noexcept;
    static bool matches (int stored, int live) noexcept;
    /** The unit's eighteen levels in fader order, as they are held. */
    static std::array<int, kNumFaders> levels (const CFask& unit) noexcept;
    static int lampState (const CFask& source, int lamp) noexcept;
    static MatrixCell matrixCell (const FaskChannel& channel, Row row) noexcept;

    /** Offset of a channel's column (0-based) from channel 1's, grouped by four
        as on the unit; large: the 2001 x 999 view's steps. */
    static int columnOffset (int channel, bool large) noexcept;

    /** The page was bound to its unit: everything is rewritten next time, the
        reset mark is forgotten, the next decode takes the unit unsmoothed. */
    void bind() noexcept;

    /** A recall starts: everything is rewritten next time, the next decode unsmoothed. */
    void start() noexcept;

    /** Every fader is rewritten at the next refresh (the source changed). */
    void redrawAll() noexcept        { m_FirstUpdate = true; }

    /** The recall ends: cancels a pending auto-stop. */
    const Changes& stop() noexcept;

    void autoStopFired() noexcept    { m_AutoStopArmed = false; }

    /** One refresh. live is null while the unit has sent no data: then nothing is
        compared and no cap is shown. Outside a recall every fader shows its
        marker and its cap (at the stored level when showStore is set). */
    const Changes& update (const CFask& store, const CFask* live, bool recalling, bool showStore);

    bool wantsUnsmoothedDecode() const noexcept { return m_Unsmoothed; }
    bool isFirstUpdate() const noexcept     { return m_FirstUpdate; }
    bool resetMarked() const noexcept       { return m_ResetMarked; }
    bool autoStopArmed() const noexcept     { return m_AutoStopArmed; }
    bool legendVisible() const noexcept     { return m_LegendVisible; }
    const FaderView& fader (int k) const noexcept { return m_Faders[static_cast<size_t> (k)]; }

private:
    void setFader (int k, int stored, int live, bool shown, bool redraw);
    void setLegend (bool visible);

    std::array<FaderView, kNumFaders> m_Faders {};
    bool m_FirstUpdate = true;
    bool m_Unsmoothed = true;
    bool m_ResetMarked = false;
    bool m_AutoStopArmed = false;
    bool m_LegendVisible = false;
    Changes m_Changes;
};
