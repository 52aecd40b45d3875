/*
 * Drives the Tumo unit's page: per-channel pan and level knobs with their lamps, monitor knobs and
 * lamps, and status LEDs. On each handleUpdate the store is taken again and the reader's latest
 * frame is decoded into the live object. During a recall with live data only the switches that
 * differ from the store are shown. Otherwise the lamps and LEDs show the stored state. The stored
 * switches are resent once in each recall after a reset. Pot values and the switch match then go
 * to the recall engine, and applyChanges shows the result.
 */
#include "VorlTumoEdit.h"

#include <CTumo.h>
#include <Fonts.h>

namespace
{
// Number of bytes sendBuilt reserves for CTumo::makeSwitchPacket.
constexpr int switchCommandLength = 19;
constexpr int modelTumo = 1;

// Pot and lamp index bases. Pans start at 0, levels at 16 and monitor pots at 32; channel lamps
// start at 0, cut and solo lamps at 16 and monitor lamps at 32.
constexpr int firstLevel = 16, firstMonitorPot = 32;
constexpr int firstCutSoloLamp = 16, firstMonitorLamp = 32;

// Top-left corner in page coordinates; layout supplies the square size.
struct Place { int x, y; };

// Monitor pots 32-38 and lamps 32-41, regular and large view.
const Place regularMonitorKnobs[] = { { 901, 474 }, { 945, 582 }, { 989, 582 }, { 1033, 582 },
                                      { 1089, 582 }, { 1133, 582 }, { 1177, 582 } };
// Entry n is the position of pot firstMonitorPot + n in the large view.
const Place largeMonitorKnobs[] = { { 1350, 710 }, { 1416, 873 }, { 1484, 873 }, { 1551, 873 },
                                    { 1631, 873 }, { 1699, 873 }, { 1766, 873 } };
// Lamps 34-38 stand clear of the recall marks of the monitor knobs below them.
const Place regularMonitorLamps[] = { { 909, 434 }, { 911, 595 }, { 957, 553 }, { 1001, 553 }, { 1046, 553 },
                                      { 1099, 553 }, { 1143, 553 }, { 1072, 472 }, { 1042, 434 }, { 1186, 434 } };
// Entry n is the position of lamp firstMonitorLamp + n in the large view.
const Place largeMonitorLamps[] = { { 1369, 652 }, { 1369, 896 }, { 1436, 831 }, { 1503, 831 }, { 1570, 831 },
                                    { 1649, 831 }, { 1716, 831 }, { 1610, 724 }, { 1560, 652 }, { 1779, 652 } };

// LEDs in TumoRecall::leds() order: 44, 88, 176, 48, 96, 192, DSD, WCK, AES, Sum, 2TR, 12, iMon.
// WCK and AES sit clear of lamp 40's bezel.
const Place regularLeds[] = { { 945, 444 }, { 972, 444 }, { 999, 444 }, { 958, 444 }, { 985, 444 }, { 1012, 444 },
                              { 1026, 444 }, { 1080, 436 }, { 1080, 452 },
                              { 1182, 566 }, { 1193, 566 }, { 1204, 566 }, { 1215, 566 } };
// Same LED order as regularLeds, for the large view.
const Place largeLeds[] = { { 1420, 666 }, { 1459, 666 }, { 1498, 666 }, { 1439, 666 }, { 1478, 666 }, { 1517, 666 },
                            { 1537, 666 }, { 1615, 654 }, { 1615, 678 },
                            { 1771, 850 }, { 1789, 850 }, { 1807, 850 }, { 1825, 850 } };

// Big-knob stacks of the knob families (TumoRecall's table).
constexpr int greyFamily = 4, redFamily = 3;
}

VorlTumoEdit::VorlTumoEdit()
    : UnitPage (modelTumo, TumoRecall::table(), "giantLegend")
{
    // Flags read by UnitPage that set the reader, the stop-time switch send and the switch
    // comparison for this page.
    m_UsesPairReader = true;
    m_SwitchesAfterStop = true;
    m_ComparesSwitches = true;
    // selectUnit stops the unit opened before; the recall state stays.
    m_ChoiceSetsSelecting = false;
    m_ChoiceStopsUnit = false;
    m_BigKnob->knobType = 3;
    m_Legend->setText ("LEVEL 16", juce::dontSendNotification);

    // Knobs start with small skins; layout swaps them when the view changes.
    for (int i = 0; i < TumoRecall::kNumPots; ++i)
        m_Knobs[static_cast<size_t> (i)] = makePotKnob<VorlRotary> (i, knobSkin (i, false));

    for (int i = 0; i < TumoRecall::kNumLamps; ++i)
    {
        auto l = std::make_unique<VorlButton> (juce::String(), TumoRecall::lampLabelKind (i));
        // Only the last lamp starts in the fixed look. showStoredSwitches never touches lamps past
        // kNumSwitchLamps.
        l->colourState = i == TumoRecall::kNumLamps - 1 ? TumoRecall::kLookFixed : TumoRecall::kLookOff;
        l->setLookAndFeel (&m_SmallLampSkin);
        addAndMakeVisible (*l);
        m_Lamps[static_cast<size_t> (i)] = std::move (l);
    }

    for (int i = 0; i < TumoRecall::kNumLeds; ++i)
    {
        const auto& led = TumoRecall::leds()[static_cast<size_t> (i)];
        auto l = std::make_unique<VorlButton> (juce::String(), 0);
        // The LED's name goes into its component ID, not its button text, which stays empty.
        l->setComponentID (led.name);
        l->colourState = led.colourState;
        l->setLookAndFeel (&m_SmallLedSkin);
        addAndMakeVisible (*l);
        m_Leds[static_cast<size_t> (i)] = std::move (l);
    }

    m_Legend->setVisible (false);
    m_BigKnob->drawEnabled = 0;
    // The widgets are placed for the regular view before the page gets its size, and the big knob
    // is then set up for pot 0.
    layout (false);
    setSize (1184, 666);
    setBigKnobPot (0);
}

VorlTumoEdit::~VorlTumoEdit()
{
    for (auto& k : m_Knobs)
        k->setLookAndFeel (nullptr);
    for (auto& l : m_Lamps)
        l->setLookAndFeel (nullptr);
    for (auto& l : m_Leds)
        l->setLookAndFeel (nullptr);
}

// Looks up the pot's family in the recall table and returns the matching small or large skin, with
// blue as the fallback.
ImageKnobLnF* VorlTumoEdit::knobSkin (int index, bool large)
{
    const int family = m_Recall.table().find (index)->knobType;
    if (family == greyFamily)
        return large ? static_cast<ImageKnobLnF*> (&m_GreyLarge) : &m_GreySmall;
    if (family == redFamily)
        return large ? static_cast<ImageKnobLnF*> (&m_RedLarge) : &m_RedSmall;
    return large ? static_cast<ImageKnobLnF*> (&m_BlueLarge) : &m_BlueSmall;
}

//==============================================================================
void VorlTumoEdit::bindUnit()
{
    // Smoothing is turned off on the stored object on each bind.
    m_Store = currentStoreAs<CTumo>();
    if (m_Store != nullptr)
        m_Store->m_Smoothing = false;
}

void VorlTumoEdit::resetPage()
{
    // Clearing the flag lets the next recall send the stored switches once more.
    m_SwitchesResent = false;
    applyChanges (m_Recall.bind (true));
    bindUnit();
    handleUpdate();
}

void VorlTumoEdit::handleUpdate()
{
    if (! m_BigKnob->isVisible())
        m_BigKnob->setVisible (true);

    // The store is taken again on each update, so handleUpdate follows a change of entry that
    // happens without a reset.
    bindUnit();
    m_Live = currentLiveAs<CTumo>();

    // Decode only what the unit has really sent, as one whole frame: before the
    // reader's first frame the live object would show zeros as the unit's.
    DataBlock block {};
    const bool haveLive = m_Live != nullptr && latestFrame (block);
    // This is read before the decode, and the same value sets smoothing and marks the first pass
    // of the switch comparison.
    const bool firstLivePass = m_Recall.wantsUnsmoothedDecode();
    if (haveLive)
    {
        m_Live->m_Smoothing = ! firstLivePass;
        m_Live->parseHid (block.data());   // a clamped reading is shown clamped
    }

    const bool recalling = recallState() == PageHost::recallRunning;
    // This runs once in each recall after a reset, before the store check, and sendStoredSwitches
    // itself returns when there is no store.
    if (recalling && ! m_SwitchesResent)
    {
        // The unit may have missed the switches sent at Start while it began streaming.
        sendStoredSwitches();
        m_SwitchesResent = true;
    }

    if (m_Store == nullptr)
        return;   // no stored object: nothing to show or compare

    // When not recalling, or with no live frame, the switches count as matching and only the pots
    // decide.
    bool switchesMatch = true;
    if (recalling && haveLive)
        switchesMatch = showSwitchDifferences (*m_Live, firstLivePass);
    else
        showStoredSwitches();

    const auto stored = TumoRecall::pots (*m_Store);
    std::array<uint8_t, TumoRecall::kNumPots> live {};
    if (haveLive)
        live = TumoRecall::pots (*m_Live);

    applyChanges (m_Recall.update (stored.data(), haveLive ? live.data() : nullptr, recalling, switchesMatch));
}

void VorlTumoEdit::showStoredSwitches()
{
    const bool redrawAll = m_Recall.isFirstUpdate();
    // The solo mode is read from the store once and used for every lamp's look.
    const bool solo = TumoRecall::soloMode (*m_Store);
    for (int i = 0; i < TumoRecall::kNumLamps; ++i)
    {
        auto& l = lamp (i);
        if (! l.isVisible())
            l.setVisible (true);
        // The lamp is still made visible before it is skipped, so all lamps reappear after a
        // recall has hidden some.
        if (i >= TumoRecall::kNumSwitchLamps)
            continue;   // lamps 40 and 41 keep their looks
        const int wanted = TumoRecall::lampLook (*m_Store, i, solo);
        if (l.colourState != wanted || redrawAll)
        {
            l.colourState = wanted;
            l.repaint();
        }
    }

    for (int i = 0; i < TumoRecall::kNumLeds; ++i)
    {
        auto& l = led (i);
        if (! l.isVisible())
            l.setVisible (true);
        // The LED shows the stored value, stored as 0 or 1 to match lit.
        const uint8_t wanted = TumoRecall::ledLit (*m_Store, i) ? 1 : 0;
        if (l.lit != wanted || redrawAll)
        {
            l.lit = wanted;
            l.repaint();
        }
    }
}

bool VorlTumoEdit::showSwitchDifferences (const CTumo& live, bool firstPass)
{
    // The live object comes first and the store second. The result holds both looks for each lamp,
    // which LEDs to show and whether everything is equal.
    const auto comparison = TumoRecall::compareSwitches (live, *m_Store, firstPass);
    for (int i = 0; i < TumoRecall::kNumSwitchLamps; ++i)
    {
        const auto k = static_cast<size_t> (i);
        auto& l = lamp (i);
        // A lamp stays on screen only while its live look differs from the stored one, so the user
        // sees just the switches still to change.
        const bool differs = comparison.liveLooks[k] != comparison.storedLooks[k];
        const bool changed = l.colourState != comparison.liveLooks[k];
        l.colourState = comparison.liveLooks[k];
        // A lamp that is about to reappear repaints even when its look has not changed, so it does
        // not show a stale picture.
        if (differs && (changed || firstPass || ! l.isVisible()))
            l.repaint();
        if (l.isVisible() != differs)
            l.setVisible (differs);
    }

    for (int j = 0; j < TumoRecall::kNumComparedLeds; ++j)
    {
        // Only the LEDs from kFirstComparedLed onward take part in the comparison, and j indexes
        // ledShown.
        const int index = TumoRecall::kFirstComparedLed + j;
        auto& l = led (index);
        const bool shown = comparison.ledShown[static_cast<size_t> (j)];
        if (shown)
        {
            const uint8_t wanted = TumoRecall::ledLit (live, index) ? 1 : 0;
            if (l.lit != wanted || firstPass || ! l.isVisible())
            {
                l.lit = wanted;
                l.repaint();
            }
        }
        if (l.isVisible() != shown)
            l.setVisible (shown);
    }
    // This becomes switchesMatch in handleUpdate.
    return comparison.equal;
}

void VorlTumoEdit::showPot (int index, const RecallEngine::PotView& view)
{
    showKnob (knob (index), view);
}

//==============================================================================
void VorlTumoEdit::sendStoredSwitches()
{
    // Taken afresh: at a stop the unit ends the recall on the store as it is now.
    bindUnit();
    // Without a stored object nothing is sent.
    if (m_Store == nullptr)
        return;
    sendBuilt (switchCommandLength, [this] (uint8_t* buffer) { m_Store->makeSwitchPacket (buffer); });
}

//==============================================================================
void VorlTumoEdit::layout (bool large)
{
    layoutSideColumn (large);

    // Left of the big knob, wide enough for "SWITCHES CHANGED".
    if (large)
        placeLegend ({ 300, 555, 470, 60 }, 48.0f);
    else
        placeLegend ({ 140, 370, 375, 40 }, 36.0f);

    // Channel c sits step * c to the right of a fixed base. In the regular view, channel 1's pan
    // knob sits at (189, 474) and its level knob at (189, 535).
    const int step = large ? 67 : 44;
    const int knobSize = large ? 88 : 58, lampSize = large ? 49 : 33, ledSize = large ? 20 : 14;

    for (int i = 0; i < TumoRecall::kNumPots; ++i)
        knob (i).setLookAndFeel (knobSkin (i, large));

    // Pans, levels, channel lamps and cut/solo lamps are placed from formulas here, while only the
    // monitor ones use the tables.
    for (int c = 1; c <= CTumo::kNumChannels; ++c)
    {
        // In the large view the level knobs sit one pixel left of the pans.
        knob (c - 1).setBounds ((large ? 211 : 145) + step * c, large ? 710 : 474, knobSize, knobSize);
        // In the large view the base is 210 against the pans' 211, so channel 1's level knob sits
        // at x 277 and its pan at x 278.
        knob (firstLevel + c - 1).setBounds ((large ? 210 : 145) + step * c, large ? 802 : 535, knobSize, knobSize);
        lamp (c - 1).setBounds ((large ? 231 : 158) + step * c, large ? 652 : 434, lampSize, lampSize);
        lamp (firstCutSoloLamp + c - 1).setBounds ((large ? 231 : 158) + step * c, large ? 896 : 595, lampSize, lampSize);
    }

    const auto* monitorKnobs = large ? largeMonitorKnobs : regularMonitorKnobs;
    // Monitor pots run from firstMonitorPot to kNumPots - 1 and read their table at i -
    // firstMonitorPot.
    for (int i = firstMonitorPot; i < TumoRecall::kNumPots; ++i)
    {
        const auto& p = monitorKnobs[i - firstMonitorPot];
        knob (i).setBounds (p.x, p.y, knobSize, knobSize);
    }

    juce::LookAndFeel* lampSkin = large ? static_cast<juce::LookAndFeel*> (&m_LargeLampSkin)
                                        : static_cast<juce::LookAndFeel*> (&m_SmallLampSkin);
    const auto* monitorLamps = large ? largeMonitorLamps : regularMonitorLamps;
    // Every lamp gets the view's skin, but only monitor lamps are placed here; the channel loop
    // has already placed the rest.
    for (int i = 0; i < TumoRecall::kNumLamps; ++i)
    {
        lamp (i).setLookAndFeel (lampSkin);
        if (i >= firstMonitorLamp)
        {
            const auto& p = monitorLamps[i - firstMonitorLamp];
            lamp (i).setBounds (p.x, p.y, lampSize, lampSize);
        }
    }

    juce::LookAndFeel* ledSkin = large ? static_cast<juce::LookAndFeel*> (&m_LargeLedSkin)
                                       : static_cast<juce::LookAndFeel*> (&m_SmallLedSkin);
    const auto* leds = large ? largeLeds : regularLeds;
    // LED i takes entry i of the view's table, in TumoRecall::leds order.
    for (int i = 0; i < TumoRecall::kNumLeds; ++i)
    {
        led (i).setLookAndFeel (ledSkin);
        led (i).setBounds (leds[i].x, leds[i].y, ledSize, ledSize);
    }
}

bool VorlTumoEdit::hasStore() const
{
    return currentStoreAs<CTumo>() != nullptr;
}
