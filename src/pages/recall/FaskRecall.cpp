/*
 * Holds the Fask page's display rules and the state it keeps from one refresh to the next. The
 * static rules cap and compare fader levels, choose lamp and matrix looks, and place channel
 * columns. update reads the eighteen levels from the store and, when present, the unit. It updates
 * the held FaderView entries and records in one reused Changes only what differs, unless a first
 * update forces every fader to be rewritten. bind, start and redrawAll set that first-update flag.
 * stop and update return a reference to the same m_Changes, which the next call clears, so the
 * page must apply it first.
 */
#include "FaskRecall.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Column steps between neighbouring channels; the wider step after every fourth
// channel groups the columns as on the unit.
constexpr int regularSteps[FaskRecall::kNumChannels - 1] = { 49, 49, 48, 57, 48, 49, 49, 57, 48, 49, 49, 57, 48, 49, 49 };
// These are the steps for the large view. columnOffset adds them up, for example 73 + 73 + 75 + 84
// = 305 for channel 4.
constexpr int largeSteps[FaskRecall::kNumChannels - 1] = { 73, 73, 75, 84, 74, 73, 73, 85, 73, 74, 74, 85, 73, 73, 73 };
}

int FaskRecall::capped (int level) noexcept
{
    // Only the top is capped: 230 becomes 214, while 100 and negative levels pass unchanged.
    return std::min (level, kMaxLevel);
}

bool FaskRecall::matches (int stored, int live) noexcept
{
    // Example: stored 220 against live 213 compares 214 with 213 and matches. Any two levels above
    // 214 always match.
    return std::abs (capped (stored) - capped (live)) <= 1;
}

std::array<int, FaskRecall::kNumFaders> FaskRecall::levels (const CFask& unit) noexcept
{
    std::array<int, kNumFaders> values {};
    for (int c = 0; c < kNumChannels; ++c)
        values[static_cast<size_t> (c)] = unit.m_Channels[static_cast<size_t> (c)].Level;
    // Slots 16 and 17 hold the main left and right mixes, after the sixteen channels.
    values[kNumChannels] = unit.MainMixL;
    values[kNumChannels + 1] = unit.MainMixR;
    return values;
}

int FaskRecall::lampState (const CFask& source, int lamp) noexcept
{
    // Lamp 16 is the mode lamp. It lights as solo whenever cut/solo mode is on, whatever the
    // channels hold.
    if (lamp == kNumChannels)
        return source.CutSoloIn != 0 ? lampSolo : lampOff;
    // Any other index outside 0..15 is simply off.
    if (lamp < 0 || lamp > kNumChannels)
        return lampOff;

    const auto& channel = source.m_Channels[static_cast<size_t> (lamp)];
    // In cut mode, a channel's lamp follows only its own Cut byte.
    if (source.CutSoloIn == 0)
        return channel.Cut != 0 ? lampCut : lampOff;

    // Solo mode: a soloed channel lights, every other one shows as cut by the solo.
    if (channel.Solo != 0)
        return lampSolo;
    // When no channel is soloed in solo mode, every channel lamp is off rather than cut.
    const bool anySolo = std::any_of (source.m_Channels.begin(), source.m_Channels.end(),
                                      [] (const FaskChannel& c) { return c.Solo != 0; });
    return anySolo ? lampCut : lampOff;
}

FaskRecall::MatrixCell FaskRecall::matrixCell (const FaskChannel& channel, Row row) noexcept
{
    // A non-zero Pfl puts the channel in the post state for all three rows.
    const bool post = channel.Pfl != 0;
    switch (row)
    {
        case preRow:  return { post ? kGrey : kRed, true };
        case postRow: return { post ? kGreen : kGrey, true };
        // The cut cell is visible only in post. It turns red only when DO is also set.
        case cutRow:  return { post && channel.DO != 0 ? kRed : kGrey, post };
        // kNumRows, or any other value, gets the default cell: grey and visible.
        default:      return {};
    }
}

int FaskRecall::columnOffset (int channel, bool large) noexcept
{
    const int* steps = large ? largeSteps : regularSteps;
    int offset = 0;
    // The channel is capped at 15, so indices past the last channel reuse the full sum and never
    // read past the steps. Channel 0 or a negative channel gives 0. Example: channel 4 on the
    // regular view is 49 + 49 + 48 + 57 = 203.
    for (int c = 0; c < std::min (channel, kNumChannels - 1); ++c)
        offset += steps[c];
    return offset;
}

//==============================================================================
void FaskRecall::bind() noexcept
{
    m_FirstUpdate = true;
    m_Unsmoothed = true;
    // The reset mark is cleared only here, so a fresh binding can report UNIT RESET again.
    m_ResetMarked = false;
    m_LegendVisible = false;   // the page hides the legend when it binds
}

void FaskRecall::start() noexcept
{
    // m_ResetMarked is kept, so a second recall on the same binding does not mark the reset again.
    m_FirstUpdate = true;
    m_Unsmoothed = true;
}

const FaskRecall::Changes& FaskRecall::stop() noexcept
{
    m_Changes = {};
    // Cancel is reported only if an auto-stop was actually pending.
    if (m_AutoStopArmed)
    {
        m_AutoStopArmed = false;
        m_Changes.autoStop = RecallEngine::AutoStop::cancel;
    }
    return m_Changes;
}

const FaskRecall::Changes& FaskRecall::update (const CFask& store, const CFask* live, bool recalling, bool showStore)
{
    m_Changes = {};
    // The flag is read before it is cleared, so exactly one refresh after bind, start or redrawAll
    // rewrites every fader.
    const bool redrawAll = m_FirstUpdate;
    m_FirstUpdate = false;
    if (live != nullptr)
        m_Unsmoothed = false;

    const auto stored = levels (store);
    std::array<int, kNumFaders> current {};
    if (live != nullptr)
        current = levels (*live);

    if (! recalling)
    {
        // The store puts every cap on its marker; a unit that has sent nothing has no cap.
        const bool fromUnit = ! showStore && live != nullptr;
        for (int k = 0; k < kNumFaders; ++k)
        {
            const auto i = static_cast<size_t> (k);
            const int s = capped (stored[i]);
            setFader (k, s, fromUnit ? capped (current[i]) : s, true, redrawAll);
            // This overrides the cap that setFader just set. With showStore off and no live data,
            // the fader has a marker but no cap.
            m_Faders[i].cap = showStore || fromUnit;
        }
        return m_Changes;
    }

    if (live == nullptr)
    {
        // Started, but the unit has not reported yet: nothing is compared, and
        // nothing claims the unit is reset.
        for (int k = 0; k < kNumFaders; ++k)
        {
            const int s = capped (stored[static_cast<size_t> (k)]);
            // Stored and live are both given the stored level, so no difference is drawn before
            // the unit reports.
            setFader (k, s, s, true, redrawAll);
            m_Faders[static_cast<size_t> (k)].cap = false;
        }
        setLegend (false);
        if (m_AutoStopArmed)
        {
            m_AutoStopArmed = false;
            m_Changes.autoStop = RecallEngine::AutoStop::cancel;
        }
        return m_Changes;
    }

    bool allMatch = true;
    for (int k = 0; k < kNumFaders; ++k)
    {
        const auto i = static_cast<size_t> (k);
        const bool match = matches (stored[i], current[i]);
        allMatch = allMatch && match;
        // Matched faders get shown false, which hides their cap and marker. Only the faders still
        // to be moved keep both.
        setFader (k, capped (stored[i]), capped (current[i]), ! match, redrawAll);
    }

    setLegend (allMatch);
    if (allMatch)
    {
        // The reset is reported once per binding, not once per match, because m_ResetMarked is
        // cleared only by bind.
        if (! m_ResetMarked)
        {
            m_ResetMarked = true;
            m_Changes.markReset = true;
        }
        // The start is reported only on the transition into all-match. Later matching refreshes
        // leave autoStop as none.
        if (! m_AutoStopArmed)
        {
            m_AutoStopArmed = true;
            m_Changes.autoStop = RecallEngine::AutoStop::start;
        }
    }
    else if (m_AutoStopArmed)
    {
        m_AutoStopArmed = false;
        // Any mismatch after arming cancels the pending stop.
        m_Changes.autoStop = RecallEngine::AutoStop::cancel;
    }
    return m_Changes;
}

void FaskRecall::setFader (int k, int stored, int live, bool shown, bool redraw)
{
    auto& f = m_Faders[static_cast<size_t> (k)];
    // The values are rewritten only if they differ, or if this refresh redraws everything.
    if (f.stored != stored || f.live != live || redraw)
    {
        f.stored = stored;
        f.live = live;
        m_Changes.faderValuesChanged[static_cast<size_t> (k)] = true;
    }
    // Cap and marker are set on every call, whether or not the values changed.
    f.cap = shown;
    f.marker = shown;
}

void FaskRecall::setLegend (bool visible)
{
    // legendChanged is raised only on an actual change of visibility.
    if (m_LegendVisible != visible)
    {
        m_LegendVisible = visible;
        m_Changes.legendChanged = true;
    }
}
