/*
 * Describes the Tumo unit for the recall page without widgets: a table of 39 pots built once from
 * per-channel and monitor specs, the unit's pot values in that order, and the look of each switch
 * lamp and LED for a unit. compareSwitches combines these, drawing live and stored lamps in the
 * live unit's cut/solo mode and flagging compared LEDs that differ. The table and the LED list are
 * function-local statics, built on first call and shared afterwards.
 */
#include "TumoRecall.h"

namespace
{
// Every pot uses this as its match tolerance and the table uses it as its live slack, so a live
// value one step off the stored one still counts as matched.
constexpr int oneStep = 1;
constexpr int knobMin = 23, knobMax = 238;
constexpr int sweepStart = 20, sweepEnd = 340;

// Big-knob sprite stacks of the three knob families.
constexpr int grey = 4, red = 3, blue = 2;

// All Tumo pots share the same ranges, sweep and tolerance; only the widget name, legend and
// sprite stack differ.
PotSpec pot (const char* name, const char* legend, int family)
{
    return { name, legend, family, knobMin, knobMax, sweepStart, sweepEnd, knobMin, knobMax, oneStep };
}

// Names and legends of the per-channel pots outlive the table.
struct ChannelTexts
{
    std::array<juce::String, 16> panNames, panLegends, levelNames, levelLegends;

    ChannelTexts()
    {
        for (int c = 1; c <= 16; ++c)
        {
            const auto i = static_cast<size_t> (c - 1);
            panNames[i] = "Pan" + juce::String (c);
            panLegends[i] = "PAN " + juce::String (c);
            levelNames[i] = "Gain" + juce::String (c);
            levelLegends[i] = "LEVEL " + juce::String (c);
        }
    }
};

const ChannelTexts& channelTexts()
{
    static const ChannelTexts texts;
    return texts;
}

// Pans first, then levels, then the monitor section: the order the user is walked.
RecallTable makeTable()
{
    const auto& t = channelTexts();
    std::vector<PotSpec> pots;
    for (size_t i = 0; i < 16; ++i)
        pots.push_back (pot (t.panNames[i].toRawUTF8(), t.panLegends[i].toRawUTF8(), grey));
    for (size_t i = 0; i < 16; ++i)
        pots.push_back (pot (t.levelNames[i].toRawUTF8(), t.levelLegends[i].toRawUTF8(), red));
    pots.push_back (pot ("CUE1_14", "CUE 1-14", grey));
    pots.push_back (pot ("HP", "HP", blue));
    pots.push_back (pot ("Mix2TR", "2TR", grey));
    pots.push_back (pot ("IMR", "IMR", grey));
    pots.push_back (pot ("MIX", "MIX", blue));
    pots.push_back (pot ("Width", "WIDTH", red));
    pots.push_back (pot ("Mon", "MON", blue));
    // A pot that jitters by one step causes no repaint.
    return { std::move (pots), oneStep };
}

// Lamp layout: 0-15 cue, 16 onward cut or solo per channel, 32-39 section switches, 40 blank and
// 41 a fixed look.
constexpr int firstCueLamp = 0, firstCutSoloLamp = 16, insertLamp = 37;
constexpr int blankLamp = 40, fixedLamp = 41;

bool anySolo (const CTumo& u)
{
    for (const auto& channel : u.m_Channels)
        if (channel.Solo != 0)
            return true;
    return false;
}

int onOff (uint8_t flag)
{
    return flag != 0 ? TumoRecall::kLookYellow : TumoRecall::kLookOff;
}
}

const RecallTable& TumoRecall::table()
{
    static const RecallTable tumoTable = makeTable();
    return tumoTable;
}

std::array<uint8_t, TumoRecall::kNumPots> TumoRecall::pots (const CTumo& unit)
{
    std::array<uint8_t, kNumPots> values {};
    for (int i = 0; i < kNumPots; ++i)
        values[static_cast<size_t> (i)] = unit.getPot (i);
    return values;
}

int TumoRecall::lampLook (const CTumo& u, int lamp, bool solo)
{
    if (lamp >= firstCueLamp && lamp < firstCutSoloLamp)
        return onOff (u.m_Channels[static_cast<size_t> (lamp)].Cue);

    if (lamp >= firstCutSoloLamp && lamp < firstCutSoloLamp + CTumo::kNumChannels)
    {
        const auto& channel = u.m_Channels[static_cast<size_t> (lamp - firstCutSoloLamp)];
        if (! solo)
            return channel.Cut != 0 ? kLookRed : kLookOff;
        // In solo mode every channel not soloed shows red while any other is.
        if (channel.Solo != 0)
            return kLookYellow;
        // A channel that is not soloed shows red only while some channel is soloed; with no solo
        // anywhere each cut/solo lamp shows off.
        return anySolo (u) ? kLookRed : kLookOff;
    }

    switch (lamp)
    {
        case 32: return onOff (u.Sw2TRtoCUE_On);
        case 33: return onOff (u.SwCutSolo_On);
        case 34: return onOff (u.SwHPMon_On);
        case 35: return onOff (u.Sw2TRMix_On);
        case 36: return onOff (u.SwINSMix_On);
        case insertLamp:
            // The insert lamp has three looks: off while inserts are off, otherwise red with
            // sum-and-difference on and yellow with it off.
            if (u.SwINS_On == 0)
                return kLookOff;
            return u.Ins_Sum_n_Diff_On != 0 ? kLookRed : kLookYellow;
        case 38: return onOff (u.SwW_On);
        case 39: return onOff (u.SwAltSpk_On);
        case fixedLamp: return kLookFixed;
        case blankLamp:
        default: return kLookOff;
    }
}

int TumoRecall::lampLabelKind (int lamp) noexcept
{
    // HP MON, 2TR MIX, INS MIX, INS, W, ALT SPK.
    switch (lamp)
    {
        case 34: return 2;
        case 35: return 1;
        case 36: return 3;
        case 37: return 4;
        case 38: return 5;
        case 39: return 6;
        default: return 0;
    }
}

const std::array<TumoRecall::Led, TumoRecall::kNumLeds>& TumoRecall::leds()
{
    // Only the last four rows name a flag; the first nine hold a null member pointer, and ledLit
    // reports them unlit.
    static const std::array<Led, kNumLeds> table { {
        { "LedDig44", 1, nullptr },  { "LedDig88", 1, nullptr },  { "LedDig176", 1, nullptr },
        { "LedDig48", 3, nullptr },  { "LedDig96", 3, nullptr },  { "LedDig192", 3, nullptr },
        { "LedDigDSD", 4, nullptr }, { "LedDigWCK", 4, nullptr }, { "LedDigAES", 4, nullptr },
        { "LedSum", 4, &CTumo::Summing_On },
        { "Led2TR", 1, &CTumo::Monitor_2TR_On },
        { "Led12", 1, &CTumo::Monitor_12_On },
        { "LediMon", 1, &CTumo::Monitor_iMon_On },
    } };
    return table;
}

bool TumoRecall::ledLit (const CTumo& u, int led)
{
    if (led < 0 || led >= kNumLeds)
        return false;
    const auto shows = leds()[static_cast<size_t> (led)].shows;
    return shows != nullptr && u.*shows != 0;
}

TumoRecall::SwitchComparison TumoRecall::compareSwitches (const CTumo& live, const CTumo& stored, bool firstPass)
{
    SwitchComparison result;
    // The mode comes from the live unit and is used for both looks, so a stored unit set to the
    // other mode is still drawn in the live unit's mode.
    const bool solo = soloMode (live);
    for (int i = 0; i < kNumSwitchLamps; ++i)
    {
        const auto k = static_cast<size_t> (i);
        result.liveLooks[k] = lampLook (live, i, solo);
        result.storedLooks[k] = lampLook (stored, i, solo);
        if (result.liveLooks[k] != result.storedLooks[k])
            result.equal = false;
    }
    for (int j = 0; j < kNumComparedLeds; ++j)
    {
        const int led = kFirstComparedLed + j;
        // On the first pass every compared LED is shown, so equal is false whatever the units
        // hold; later passes show only LEDs whose lit state differs.
        const bool shown = firstPass || ledLit (live, led) != ledLit (stored, led);
        result.ledShown[static_cast<size_t> (j)] = shown;
        if (shown)
            result.equal = false;
    }
    return result;
}
