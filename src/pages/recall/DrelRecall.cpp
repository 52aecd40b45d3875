/*
 * Builds the fixed recall description of the unit's 26 pots, copies the unit's pot bytes in that
 * order, and maps each of its 14 switches to an indicator. The pot table is made once, on the
 * first call to table(), and the same object is returned on every later call. switchDisplay
 * compares the stored switches with the unit's switches: during a recall only the switches that
 * differ are shown, and outside one the store is shown.
 */
#include "DrelRecall.h"

namespace
{
constexpr int oneStep = 1;
constexpr int red = DrelRecall::kRedKnob, grey = DrelRecall::kGreyKnob, blue = DrelRecall::kBlueKnob;

// Every pot is a raw position over 23..238 on the same sweep; only the colour differs.
PotSpec pot (const char* name, const char* legend, int kind)
{
    // Only the name, legend and knob colour vary from pot to pot. The ranges, the sweep and the
    // one-step match tolerance are shared, so changing a number here changes every entry.
    return { name, legend, kind, 23, 238, 20, 340, 23, 238, oneStep };
}

// Entry i must describe getPot(i), because pots() reads the unit by the same index. That is why
// channel 1's thirteen pots come first and then channel 2's, in the same order.
RecallTable makeTable()
{
    return { {
        pot ("CH1_InputTrim", "CH1 INPUT TRIM",  red),
        pot ("CH1_HiPass",    "CH1 HI PASS",     blue),
        pot ("CH1_LoPass",    "CH1 LO PASS",     blue),
        pot ("CH1_LFHz",      "CH1 LF HZ",       blue),
        pot ("CH1_LFGain",    "CH1 LF GAIN",     red),
        pot ("CH1_LMFHz",     "CH1 LO MID HZ",   blue),
        pot ("CH1_LMFGain",   "CH1 LO MID GAIN", red),
        pot ("CH1_LMFQ",      "CH1 LO MID Q",    grey),
        pot ("CH1_HMFQ",      "CH1 HI MID Q",    grey),
        pot ("CH1_HMFkHz",    "CH1 HI MID HZ",   blue),
        pot ("CH1_HMFGain",   "CH1 HI MID GAIN", red),
        pot ("CH1_HFGain",    "CH1 HI KHZ",      blue),
        pot ("CH1_HKhz",      "CH1 HI GAIN",     red),
        pot ("CH2_InputTrim", "CH2 INPUT TRIM",  red),
        pot ("CH2_HiPass",    "CH2 HI PASS",     blue),
        pot ("CH2_LoPass",    "CH2 LO PASS",     blue),
        pot ("CH2_LFHz",      "CH2 LF HZ",       blue),
        pot ("CH2_LFGain",    "CH2 LF GAIN",     red),
        pot ("CH2_LMFHz",     "CH2 LO MID HZ",   blue),
        pot ("CH2_LMFGain",   "CH2 LO MID GAIN", red),
        pot ("CH2_LMFQ",      "CH2 LO MID Q",    grey),
        pot ("CH2_HMFQ",      "CH2 HI MID Q",    grey),
        pot ("CH2_HMFkHz",    "CH2 HI Mid Hz",   blue),
        pot ("CH2_HMFGain",   "CH2 HI MID GAIN", red),
        pot ("CH2_HFGain",    "CH2 HI KHZ",      blue),
        pot ("CH2_HKhz",      "CH2 HI GAIN",     red),
    }, oneStep };
}

// These values are the LEDs' colourState codes.
constexpr int ledRed = 1, ledYellow = 4;

// The table is indexed by switch number. Entries 0 and 7 are the channels' EQ buttons, which have
// an empty name and no colour. Each is followed by six LEDs of the same channel.
const DrelRecall::Indicator indicators[DrelRecall::kNumSwitches] = {
    { "",               true,  0 },
    { "CH1_HiPassLED",  false, ledRed },
    { "CH1_LoPassLED",  false, ledRed },
    { "CH1_LFHiQLED",   false, ledYellow },
    { "CH1_LFShelfLED", false, ledYellow },
    { "CH1_HFHiQLED",   false, ledYellow },
    { "CH1_HFShelfLED", false, ledYellow },
    { "",               true,  0 },
    { "CH2_HiPassLED",  false, ledRed },
    { "CH2_LoPassLED",  false, ledRed },
    { "CH2_LFHiQLED",   false, ledYellow },
    { "CH2_LFShelfLED", false, ledYellow },
    { "CH2_HFHiQLED",   false, ledYellow },
    { "CH2_HFShelfLED", false, ledYellow },
};
}

const RecallTable& DrelRecall::table()
{
    // A function-local static is built on the first call only, and the language makes that
    // initialisation thread-safe. The returned reference stays valid for the rest of the program.
    static const RecallTable drelTable = makeTable();
    return drelTable;
}

std::array<uint8_t, DrelRecall::kNumPots> DrelRecall::pots (const CDrel& unit)
{
    std::array<uint8_t, kNumPots> values {};
    // Each byte comes from getPot at the same index, so the result lines up with table() entry by
    // entry.
    for (int i = 0; i < kNumPots; ++i)
        values[static_cast<size_t> (i)] = unit.getPot (i);
    return values;
}

const DrelRecall::Indicator& DrelRecall::indicator (int switchIndex)
{
    // The index is clamped rather than checked: -3 gives switch 0 (channel 1's EQ button) and 20
    // gives switch 13.
    return indicators[juce::jlimit (0, kNumSwitches - 1, switchIndex)];
}

DrelRecall::SwitchDisplay DrelRecall::switchDisplay (const CDrel& store, const CDrel* live, bool recalling,
                                                     bool firstLiveUpdate)
{
    SwitchDisplay d;
    for (int i = 0; i < kNumSwitches; ++i)
    {
        const auto s = static_cast<size_t> (i);
        const bool stored = store.getSwitch (i) != 0;
        // With no comparison possible, every switch shows its stored state and allEqual stays
        // true.
        if (! recalling || live == nullptr)
        {
            d.value[s] = stored ? 1 : 0;
            d.visible[s] = true;
            continue;
        }

        const bool now = live->getSwitch (i) != 0;
        d.value[s] = now ? 1 : 0;
        // Example: stored on and the unit off gives value 0, visible, and allEqual false. On the
        // first live update even equal switches are shown, and they also clear allEqual.
        d.visible[s] = now != stored || firstLiveUpdate;
        if (d.visible[s])
            d.allEqual = false;
    }
    return d;
}

const char* DrelRecall::copyQuestion (bool ch1ToCh2)
{
    // Only the direction of the copy changes the text.
    return ch1ToCh2 ? "This will copy the settings in the store from Ch1 to Ch2 as well"
                    : "This will copy the settings in the store from Ch2 to Ch1 as well";
}
