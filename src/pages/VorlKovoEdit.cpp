/*
 * Drives the Kovo unit's page by putting its eight pot knobs and six lamps over the panel picture
 * and keeping them in step with the unit. bindUnit takes the stored object, and each handleUpdate
 * decodes the reader's latest frame into the live object. The stored and live pot values then go
 * to the recall engine, which produces the changes that applyChanges shows. The lamps always show
 * the stored switches, and the engine is told that switches match, so only pots decide a recall.
 * startUnit and sendStopCommands wrap the streaming with commands 7 and 8 in a fixed order.
 */
#include "VorlKovoEdit.h"

#include <CKovo.h>
#include <Fonts.h>
#include <KovoKnobSkins.h>

namespace
{
// startUnit sends this before turning the stream mode on, and sendStopCommands sends the stop
// command only after turning the stream mode off.
constexpr int commandStartStreaming = 7;
constexpr int commandStopStreaming = 8;
// Number of bytes sendBuilt reserves for the packet that CKovo::makeSwitchPacket fills.
constexpr int switchCommandLength = 18;

// Fills one pot's slot in the small and large skin arrays, so layout can switch a knob between
// views by index alone.
template <typename Small, typename Large>
void makeSkins (std::unique_ptr<ImageKnobLnF>& small, std::unique_ptr<ImageKnobLnF>& large)
{
    small = std::make_unique<Small>();
    large = std::make_unique<Large>();
}

// Knobs and lamps are square, so size serves as both width and height.
struct Place { int x, dy, size; };   // dy: offset from the top of the panel picture's band

// Knobs and lamps sit over the panel picture; y is relative to b = page height
// minus the picture height.
const Place regularKnobs[] = { { 242, -3, 74 }, { 340, -3, 74 }, { 446, 19, 58 }, { 540, -3, 74 },
                               { 638, -3, 74 }, { 736, -3, 74 }, { 834, -3, 74 }, { 1004, 4, 58 } };
// Same order as regularKnobs, and therefore the same pot indices, for the large view.
const Place largeKnobs[] = { { 362, -6, 112 }, { 510, -6, 112 }, { 669, 28, 88 }, { 810, -6, 112 },
                             { 958, -6, 112 }, { 1104, -6, 112 }, { 1252, -6, 112 }, { 1506, 6, 88 } };
// The power, meter-in and meter-link lamps stand in one column with a gap between
// their bezels.
const Place regularLamps[] = { { 435, -12, 33 }, { 482, -12, 33 }, { 915, -12, 33 }, { 966, 18, 33 }, { 966, 53, 33 } };
const Place largeLamps[] = { { 651, -18, 50 }, { 722, -18, 50 }, { 1375, -18, 50 }, { 1449, 27, 50 }, { 1449, 80, 50 } };
// The power lamp is placed at y directly and not at b + dy, so it does not move with the picture
// band.
constexpr Place regularPower { 966, 540, 33 }, largePower { 1449, 810, 50 };   // y from the page top
}

VorlKovoEdit::VorlKovoEdit()
    : UnitPage (2, KovoRecall::table(), "giantLegend")
{
    // The big knob starts with look 1 on this page; unlike the other pages, nothing here changes
    // it per pot.
    m_BigKnob->knobType = 1;

    m_SmallLampSkin = std::make_unique<VorlButtonSmallLnF>();
    m_LargeLampSkin = std::make_unique<VorlButtonLargeLnF>();
    // Only the power lamp starts lit; the switch lamps start off until showLamps reads the store.
    for (int i = 0; i < numLamps; ++i)
    {
        auto lampButton = std::make_unique<VorlButton> (juce::String(), 0);
        lampButton->colourState = i == powerLamp ? KovoRecall::kLampPower : KovoRecall::kLampOff;
        lampButton->setLookAndFeel (m_SmallLampSkin.get());
        addAndMakeVisible (*lampButton);
        m_Lamps[static_cast<size_t> (i)] = std::move (lampButton);
    }

    // The skin arrays are indexed by pot index. The constructor gives each knob its small skin,
    // and layout swaps in the large one for the large view.
    makeSkins<VorlKnobLimitLevel_S_LnF, VorlKnobLimitLevel_L_LnF> (m_SmallKnobSkins[0], m_LargeKnobSkins[0]);
    makeSkins<VorlKnobLimitRecovery_S_LnF, VorlKnobLimitRecovery_L_LnF> (m_SmallKnobSkins[1], m_LargeKnobSkins[1]);
    makeSkins<VorlKnobFastAttack_S_LnF, VorlKnobFastAttack_L_LnF> (m_SmallKnobSkins[2], m_LargeKnobSkins[2]);
    makeSkins<VorlKnobCompressRatio_S_LnF, VorlKnobCompressRatio_L_LnF> (m_SmallKnobSkins[3], m_LargeKnobSkins[3]);
    makeSkins<VorlKnobCompressThreshold_S_LnF, VorlKnobCompressThreshold_L_LnF> (m_SmallKnobSkins[4], m_LargeKnobSkins[4]);
    makeSkins<VorlKnobGainMakeup_S_LnF, VorlKnobGainMakeup_L_LnF> (m_SmallKnobSkins[5], m_LargeKnobSkins[5]);
    makeSkins<VorlKnobCompressRecovery_S_LnF, VorlKnobCompressRecovery_L_LnF> (m_SmallKnobSkins[6], m_LargeKnobSkins[6]);
    makeSkins<VorlKnobPotMeter_S_LnF, VorlKnobPotMeter_L_LnF> (m_SmallKnobSkins[7], m_LargeKnobSkins[7]);

    // makePotKnob gets pot index i with the skin of the same index, so the skin order above must
    // follow the pot order of KovoRecall's table.
    for (int i = 0; i < KovoRecall::kNumPots; ++i)
        m_Knobs[static_cast<size_t> (i)] = makePotKnob<VorlKnob> (i, m_SmallKnobSkins[static_cast<size_t> (i)].get());
}

VorlKovoEdit::~VorlKovoEdit()
{
    // Each widget's look-and-feel is detached, so no component still points at a skin when the
    // skin objects are destroyed.
    for (auto& k : m_Knobs)
        k->setLookAndFeel (nullptr);
    for (auto& l : m_Lamps)
        l->setLookAndFeel (nullptr);
}

//==============================================================================
void VorlKovoEdit::bindUnit()
{
    // Both pointers follow the current entry. Smoothing is turned off on the stored object only;
    // the live object's smoothing is set on each update.
    m_Store = currentStoreAs<CKovo>();
    m_Live = currentLiveAs<CKovo>();
    if (m_Store != nullptr)
        m_Store->m_Smoothing = false;
}

void VorlKovoEdit::resetPage()
{
    // The Kovo page keeps its current pot until the next Start.
    applyChanges (m_Recall.bind (false));
    // The recall state is bound before the objects are taken again, and handleUpdate runs last, so
    // the first update works from the newly bound state.
    bindUnit();
    for (auto& k : m_Knobs)
        k->setVisible (true);
    for (auto& l : m_Lamps)
        l->setVisible (true);
    handleUpdate();
}

void VorlKovoEdit::handleUpdate()
{
    if (! m_BigKnob->isVisible())
        m_BigKnob->setVisible (true);

    // The live object is taken from the owner on each update, so an entry that changes without a
    // reset is still read.
    if (m_Owner != nullptr)
        m_Live = dynamic_cast<CKovo*> (m_Owner->currentLive());

    // Decode only what the unit has really sent: before the reader's first frame
    // the live object would otherwise show zeros as if they were the unit's.
    DataBlock block {};
    // haveLive is false both when there is no live object and when the reader has no frame yet. In
    // either case the engine gets a null live array below.
    const bool haveLive = m_Live != nullptr && latestFrame (block);
    if (haveLive)
    {
        m_Live->m_Smoothing = ! m_Recall.wantsUnsmoothedDecode();
        m_Live->parseHid (block.data());   // the Kovo decode never clamps
    }

    if (m_Store == nullptr)
        return;   // no stored object: nothing to show or compare

    // The lamps are drawn from the store whatever the unit reports, so this page shows no switch
    // differences.
    showLamps();

    const auto stored = KovoRecall::pots (*m_Store);
    std::array<uint8_t, KovoRecall::kNumPots> live {};
    if (haveLive)
        live = KovoRecall::pots (*m_Live);

    // The last argument is always true: switches are reported as matching, so only the pot
    // comparison decides the recall.
    applyChanges (m_Recall.update (stored.data(), haveLive ? live.data() : nullptr,
                                   recallState() == PageHost::recallRunning, true));
}

void VorlKovoEdit::showLamps()
{
    // On the first update after a bind every lamp is repainted, even if its state looks unchanged.
    // After that only changed lamps repaint.
    const bool redrawAll = m_Recall.isFirstUpdate();
    for (int i = 0; i < KovoRecall::kNumSwitchLamps; ++i)
    {
        auto& l = lamp (i);
        if (! l.isVisible())
            l.setVisible (true);
        // Only the first kNumSwitchLamps lamps are taken from the store; the power lamp keeps the
        // state the constructor gave it.
        const int wanted = KovoRecall::lampState (*m_Store, i);
        if (l.colourState != wanted || redrawAll)
        {
            l.colourState = wanted;
            l.repaint();
        }
    }
}

void VorlKovoEdit::showPot (int index, const RecallEngine::PotView& view)
{
    showKnob (knob (index), view);
}

//==============================================================================
bool VorlKovoEdit::startUnit()
{
    // The reader sends at most one command per report it reads, so command 7
    // may leave late: the pause is counted from when it has left.
    sendCommand (commandStartStreaming);
    // The pause starts only after the queue has drained, so a late start command still gets the
    // full kStartPauseMs before streaming is switched on.
    waitForQueue();
    juce::Thread::sleep (KovoRecall::kStartPauseMs);
    sendStreamMode (KovoRecall::kStreamOn);
    return true;
}

void VorlKovoEdit::sendStoredSwitches()
{
    if (m_Store == nullptr)
        return;
    // Without a stored object nothing is sent, and the unit keeps its current switches.
    sendBuilt (switchCommandLength, [this] (uint8_t* buffer) { m_Store->makeSwitchPacket (buffer); });
}

void VorlKovoEdit::sendStopCommands()
{
    // Streaming is switched off before the stop command is queued.
    sendStreamMode (KovoRecall::kStreamOff);
    sendCommand (commandStopStreaming);
}

//==============================================================================
void VorlKovoEdit::layout (bool large)
{
    layoutSideColumn (large);

    const int pictureHeight = large ? 163 : 109;
    // b is the top of the picture band. For a 666-high regular page b is 557, so the first knob
    // sits at (242, 554) and is 74 square.
    const int b = getHeight() - pictureHeight;

    // Centred under the big knob, wide enough for "COMPRESS THRESHOLD".
    if (large)
        placeLegend ({ 790, 894 - pictureHeight, 580, 60 }, 48.0f);
    else
        placeLegend ({ 497, 596 - pictureHeight, 440, 40 }, 36.0f);

    // Each knob gets the skin of the same view as its position, so a change between views swaps
    // both together.
    const auto* knobs = large ? largeKnobs : regularKnobs;
    for (int i = 0; i < KovoRecall::kNumPots; ++i)
    {
        const auto& p = knobs[i];
        auto& k = knob (i);
        k.setLookAndFeel ((large ? m_LargeKnobSkins : m_SmallKnobSkins)[static_cast<size_t> (i)].get());
        k.setBounds (p.x, b + p.dy, p.size, p.size);
    }

    const auto* lamps = large ? largeLamps : regularLamps;
    juce::LookAndFeel* lampSkin = large ? static_cast<juce::LookAndFeel*> (m_LargeLampSkin.get())
                                        : static_cast<juce::LookAndFeel*> (m_SmallLampSkin.get());
    for (int i = 0; i < KovoRecall::kNumSwitchLamps; ++i)
    {
        const auto& p = lamps[i];
        lamp (i).setLookAndFeel (lampSkin);
        lamp (i).setBounds (p.x, b + p.dy, p.size, p.size);
    }
    // For the regular view the power lamp lands at (966, 540), 33 square, whatever the page
    // height.
    const auto& power = large ? largePower : regularPower;
    lamp (powerLamp).setLookAndFeel (lampSkin);
    lamp (powerLamp).setBounds (power.x, power.dy, power.size, power.size);
}

bool VorlKovoEdit::hasStore() const
{
    // Checks the current entry directly and does not rely on m_Store, which is only refreshed by
    // bindUnit.
    return currentStoreAs<CKovo>() != nullptr;
}
