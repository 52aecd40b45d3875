/*
 * Drives the Pelm unit's page: twenty-two continuous knobs in three looks, LED lamps, status
 * buttons and a power lamp, each placed from fixed coordinate tables. On each handleUpdate the
 * live object is decoded from the reader's latest frame. compareSwitches then shows the switch
 * state on lamps and buttons and says whether all switches match. That result goes to the recall
 * engine together with the stored and live pot values, so a recall counts as matched only when
 * both agree. sendStoredSwitches queues the switch packet straight on the reader.
 */
#include "VorlPelmEdit.h"

#include <CPelm.h>
#include <Fonts.h>
#include <PacketReader.h>

namespace
{
// Model number handed to UnitPage.
constexpr int modelPelm = 4;
// Number of bytes queued from the switch packet buffer.
constexpr int switchCommandLength = 18;

// Top-left corner in page coordinates; the size comes from layout, so one table serves knobs,
// lamps and buttons.
struct Spot { int x, y; };

// Top-left corners over the panel picture, which the framework draws at
// (120, 537) in the regular view and (180, 806) in the large one. At the right
// end the digital-output button, the word clock and AES LEDs and the power lamp
// keep a gap between them, the sample-rate LEDs clear the button, and the meter
// LEDs sit below the output knob's scale.
const Spot regularPots[PelmRecall::kNumPots] = {
    { 296, 581 }, { 376, 581 },
    { 406, 543 }, { 467, 543 }, { 529, 543 }, { 590, 543 }, { 652, 543 },
    { 437, 581 }, { 498, 581 }, { 560, 581 }, { 621, 581 },
    { 801, 581 }, { 832, 543 }, { 862, 581 }, { 893, 543 }, { 924, 581 }, { 985, 581 },
    { 1016, 543 }, { 955, 543 }, { 1046, 581 }, { 1077, 543 }, { 1162, 578 },
};
// Same pot order as regularPots; layout picks one table or the other by view.
const Spot largePots[PelmRecall::kNumPots] = {
    { 444, 871 }, { 563, 871 },
    { 609, 814 }, { 701, 814 }, { 793, 814 }, { 885, 814 }, { 977, 814 },
    { 655, 871 }, { 746, 871 }, { 839, 871 }, { 930, 871 },
    { 1202, 871 }, { 1248, 814 }, { 1293, 871 }, { 1339, 814 }, { 1385, 871 }, { 1477, 871 },
    { 1524, 814 }, { 1432, 814 }, { 1571, 871 }, { 1616, 814 }, { 1742, 867 },
};

// Lamps in the page's list order (PelmRecall::lamps).
const Spot regularLamps[PelmRecall::kNumLamps] = {
    { 301, 553 }, { 313, 553 }, { 325, 553 }, { 337, 553 },               // input selector
    { 397, 553 },                                                           // LPF in
    { 459, 553 }, { 520, 553 }, { 581, 553 }, { 642, 553 },               // hard knee .. auto release
    { 823, 553 }, { 1068, 553 },                                            // LF, HF shelf
    { 429, 614 }, { 490, 614 }, { 551, 614 }, { 612, 614 }, { 673, 614 }, // HPF in .. invert
    { 685, 614 }, { 696, 614 }, { 707, 614 }, { 718, 614 }, { 729, 614 }, // gain reduction
    { 685, 597 }, { 696, 597 }, { 707, 597 }, { 718, 597 }, { 729, 597 }, // compression
    { 856, 614 }, { 1100, 614 },                                            // LF, HF high Q
    { 1176, 543 }, { 1176, 558 },                                           // word clock, AES
    { 1128, 576 }, { 1139, 576 }, { 1150, 576 }, { 1161, 576 }, { 1172, 576 }, // sample rates
    { 1136, 601 }, { 1147, 601 },                                           // meter source
    { 1148, 630 }, { 1159, 630 }, { 1170, 630 }, { 1181, 630 }, { 1192, 630 }, { 1203, 630 }, { 1214, 630 },
};
const Spot largeLamps[PelmRecall::kNumLamps] = {
    { 452, 832 }, { 470, 832 }, { 488, 832 }, { 506, 832 },
    { 596, 832 },
    { 689, 832 }, { 781, 832 }, { 873, 832 }, { 965, 832 },
    { 1234, 832 }, { 1602, 832 },
    { 643, 922 }, { 735, 922 }, { 827, 922 }, { 919, 922 }, { 1011, 922 },
    { 1029, 922 }, { 1045, 922 }, { 1061, 922 }, { 1078, 922 }, { 1094, 922 },
    { 1029, 896 }, { 1045, 896 }, { 1061, 896 }, { 1078, 896 }, { 1094, 896 },
    { 1281, 922 }, { 1650, 922 },
    { 1764, 815 }, { 1764, 838 },
    { 1692, 865 }, { 1709, 865 }, { 1726, 865 }, { 1743, 865 }, { 1760, 865 },
    { 1706, 905 }, { 1722, 905 },
    { 1722, 946 }, { 1739, 946 }, { 1755, 946 }, { 1772, 946 }, { 1789, 946 }, { 1806, 946 }, { 1823, 946 },
};

// One spot per status button index, in the order compareSwitches reads display.buttons.
const Spot regularButtons[PelmRecall::kNumStatusButtons] = {
    { 266, 545 }, { 266, 596 }, { 352, 545 }, { 352, 596 }, { 708, 549 },
    { 742, 549 }, { 742, 592 }, { 776, 549 }, { 776, 592 }, { 1136, 540 },
};
const Spot largeButtons[PelmRecall::kNumStatusButtons] = {
    { 399, 818 }, { 399, 894 }, { 528, 818 }, { 528, 894 }, { 1062, 822 },
    { 1113, 822 }, { 1113, 890 }, { 1164, 822 }, { 1164, 890 }, { 1704, 811 },
};
// The power lamp is kept apart from the status buttons, so compareSwitches never changes it.
constexpr Spot regularPower { 1196, 540 }, largePower { 1794, 811 };

// Sets the skin before the bounds, and always makes the widget a size by size square.
template <typename T>
void place (T& widget, Spot spot, int size, juce::LookAndFeel* skin)
{
    widget.setLookAndFeel (skin);
    widget.setBounds (spot.x, spot.y, size, size);
}
}

VorlPelmEdit::VorlPelmEdit()
    : UnitPage (modelPelm, PelmRecall::table(), "BigKnobLegendPelm")
{
    // Flags read by UnitPage that turn on the stop-time switch send and the switch comparison for
    // this page.
    m_SwitchesAfterStop = true;
    m_ComparesSwitches = true;
    // The red look is shown until setBigKnobPot picks a look for the current pot.
    m_BigKnob->knobType = PelmRecall::knobTypeOf (PelmRecall::Kind::red);
    createKnobs();
    createStatusButtons();
    createLeds();

    // The legend starts hidden, and the big knob starts with drawing off.
    m_Legend->setText ("Pelm Legend", juce::dontSendNotification);
    m_Legend->setFont (Fonts::arial (32.0f, "Regular"));
    m_Legend->setVisible (false);
    m_BigKnob->drawEnabled = 0;
}

VorlPelmEdit::~VorlPelmEdit()
{
    for (auto& k : m_Knobs)
        k->setLookAndFeel (nullptr);
    for (auto& l : m_Lamps)
        l->setLookAndFeel (nullptr);
    for (auto& b : m_StatusButtons)
        b->setLookAndFeel (nullptr);
    m_PowerLamp->setLookAndFeel (nullptr);
}

// Knobs are created with no skin; layout gives each one the blue, grey or red skin of its kind.
void VorlPelmEdit::createKnobs()
{
    m_BlueSmall = std::make_unique<BlueKnobSmallLnF>();
    m_BlueLarge = std::make_unique<BlueKnobLargeLnF>();
    m_GreySmall = std::make_unique<GreyKnobSmallLnF>();
    m_GreyLarge = std::make_unique<GreyKnobLargeLnF>();
    m_RedSmall = std::make_unique<RedKnobSmallLnF>();
    m_RedLarge = std::make_unique<RedKnobLargeLnF>();

    for (int i = 0; i < PelmRecall::kNumPots; ++i)
        m_Knobs[(size_t) i] = makePotKnob<VorlRotary> (i, nullptr);

    // Every pot shares one range and sweep; only the look follows the pot.
    m_BigKnob->minValue = 23;
    m_BigKnob->maxValue = 238;
    m_BigKnob->startAngle = 20;
    m_BigKnob->endAngle = 340;
}

// All status buttons start in the off state until compareSwitches runs; the power lamp alone shows
// kPower.
void VorlPelmEdit::createStatusButtons()
{
    m_SmallButtonSkin = std::make_unique<VorlButtonSmallLnF>();
    m_LargeButtonSkin = std::make_unique<VorlButtonLargeLnF>();
    for (auto& b : m_StatusButtons)
    {
        b = std::make_unique<VorlButton> (juce::String(), 0);
        b->colourState = PelmRecall::kButtonOff;
        b->setLookAndFeel (m_SmallButtonSkin.get());
        addAndMakeVisible (*b);
    }
    m_PowerLamp = std::make_unique<VorlButton> (juce::String(), 0);
    m_PowerLamp->colourState = PelmRecall::kPower;
    m_PowerLamp->setLookAndFeel (m_SmallButtonSkin.get());
    addAndMakeVisible (*m_PowerLamp);
}

// Each LED's component name and starting colour come from PelmRecall::lamps, and findLamp relies
// on those names.
void VorlPelmEdit::createLeds()
{
    m_SmallLedSkin = std::make_unique<VorlButtonSmallLedLnF>();
    m_LargeLedSkin = std::make_unique<VorlButtonLargeLedLnF>();
    const auto& lampInfo = PelmRecall::lamps();
    for (size_t i = 0; i < lampInfo.size(); ++i)
    {
        auto l = std::make_unique<VorlButton> (lampInfo[i].name, 0);
        l->colourState = lampInfo[i].colour;
        l->setLookAndFeel (m_SmallLedSkin.get());
        addAndMakeVisible (*l);
        m_Lamps[i] = std::move (l);
    }
}

// Linear search by component name. With duplicate names the first lamp in list order is returned,
// and null comes back when no name matches.
VorlButton* VorlPelmEdit::findLamp (const juce::String& name) const
{
    for (auto& l : m_Lamps)
        if (l->getName() == name)
            return l.get();
    return nullptr;
}

//==============================================================================
void VorlPelmEdit::bindUnit()
{
    // Only the store is taken here, so m_Store stays as bound at reset, while handleUpdate takes
    // m_Live afresh on each call.
    m_Store = currentStoreAs<CPelm>();
    if (m_Store != nullptr)
        m_Store->m_Smoothing = false;
}

void VorlPelmEdit::resetPage()
{
    // The recall state is bound first, the store is taken again, every widget is made visible, and
    // a first update runs at the end.
    applyChanges (m_Recall.bind (true));
    bindUnit();
    for (auto& l : m_Lamps)
        l->setVisible (true);
    for (auto& k : m_Knobs)
        k->setVisible (true);
    for (auto& b : m_StatusButtons)
        b->setVisible (true);
    handleUpdate();
}

void VorlPelmEdit::handleUpdate()
{
    if (! m_BigKnob->isVisible())
        m_BigKnob->setVisible (true);

    // The live object is taken again on each update, so a live object that changes between resets
    // is followed.
    m_Live = currentLiveAs<CPelm>();

    // Decode only what the unit has really sent: before the reader's first
    // frame the live object would show zeros as if they were the unit's.
    DataBlock block {};
    const bool haveLive = m_Live != nullptr && latestFrame (block);
    if (haveLive)
    {
        m_Live->m_Smoothing = ! m_Recall.wantsUnsmoothedDecode();
        m_Live->parseHid (block.data());   // a clamped pot is shown and compared as clamped
    }

    if (m_Store == nullptr)
        return;   // no stored object: nothing to show or compare

    const bool recalling = recallState() == PageHost::recallRunning;
    // The switches are compared before the pots. Before the first frame a null live object is
    // passed, so only the stored side is shown.
    const bool switchesMatch = compareSwitches (haveLive ? m_Live : nullptr);

    const auto stored = PelmRecall::pots (*m_Store);
    std::array<uint8_t, PelmRecall::kNumPots> live {};
    if (haveLive)
        live = PelmRecall::pots (*m_Live);

    // switchesMatch lets the engine treat the recall as complete only when the switches also agree
    // with the store.
    applyChanges (m_Recall.update (stored.data(), haveLive ? live.data() : nullptr, recalling, switchesMatch));
}

// Copies each lamp and button view from PelmRecall::compareSwitches onto its widget. Lamps change
// their lit flag and buttons change their colour state, and the visibility of each follows the
// view. Widgets repaint only on a change or on the first update after a bind.
bool VorlPelmEdit::compareSwitches (const CPelm* live)
{
    const bool recalling = recallState() == PageHost::recallRunning;
    const bool redrawAll = m_Recall.isFirstUpdate();
    const auto display = PelmRecall::compareSwitches (*m_Store, live, recalling);

    for (size_t i = 0; i < m_Lamps.size(); ++i)
    {
        auto& l = *m_Lamps[i];
        const auto& view = display.lamps[i];
        // The view's bool is stored as 0 or 1, so a bool view and the existing lit value compare
        // correctly.
        const uint8_t lit = view.lit ? 1 : 0;
        const bool changed = l.lit != lit;
        l.lit = lit;
        // Visibility is set only when it differs, which avoids needless component updates on every
        // frame.
        if (l.isVisible() != view.visible)
            l.setVisible (view.visible);
        if (changed || redrawAll)
            l.repaint();
    }

    for (size_t i = 0; i < m_StatusButtons.size(); ++i)
    {
        auto& b = *m_StatusButtons[i];
        const auto& view = display.buttons[i];
        const bool changed = b.colourState != view.colourState;
        b.colourState = view.colourState;
        if (b.isVisible() != view.visible)
            b.setVisible (view.visible);
        if (changed || redrawAll)
            b.repaint();
    }
    // This is what handleUpdate passes to the engine as the switch match.
    return display.allMatch;
}

void VorlPelmEdit::showPot (int index, const RecallEngine::PotView& view)
{
    showKnob (knob (index), view);
}

// When index is not in the recall table the idle look is used, so the big knob never takes a kind
// from an unknown pot.
void VorlPelmEdit::setBigKnobPot (int index)
{
    // Range and sweep are the same for every pot; the look follows its kind.
    m_BigKnob->knobType = m_Recall.table().find (index) != nullptr
                              ? PelmRecall::knobTypeOf (PelmRecall::kindOf (index))
                              : PelmRecall::kIdleKnobType;
}

//==============================================================================
void VorlPelmEdit::sendStoredSwitches()
{
    // Built in a buffer of the page's own: the switch command always carries
    // sequence byte 1 and leaves the reader's own sequence where it was.
    auto* r = reader();
    if (m_Store == nullptr || r == nullptr)
        return;
    // The buffer is zero-filled and sized by CPelm, and makeSwitchPacket fills it. Only the first
    // switchCommandLength bytes of it are queued.
    uint8_t buffer[CPelm::kSwitchPacketBytes] {};
    m_Store->makeSwitchPacket (buffer);
    r->queueCommand (switchCommandLength, buffer);
}

//==============================================================================
void VorlPelmEdit::layout (bool large)
{
    layoutSideColumn (large);

    // Large legend top is 894 - 163 = 731; regular is 596 - 109 = 487.
    const int pictureHeight = large ? 163 : 109;
    // Centred under the big knob, wide enough for "SWITCHES CHANGED".
    if (large)
        placeLegend ({ 835, 894 - pictureHeight, 480, 60 }, 48.0f);
    else
        placeLegend ({ 532, 596 - pictureHeight, 360, 40 }, 36.0f);

    // Knobs, lamps and buttons each share one square size per view, for example 58, 14 and 33 in
    // the regular view.
    const int knobSize = large ? 88 : 58, lampSize = large ? 20 : 14, buttonSize = large ? 50 : 33;
    for (int i = 0; i < PelmRecall::kNumPots; ++i)
    {
        juce::LookAndFeel* skin = nullptr;
        // The skin follows the pot's kind, so blue, grey and red knobs keep their looks in both
        // views.
        switch (PelmRecall::kindOf (i))
        {
            case PelmRecall::Kind::blue: skin = large ? (juce::LookAndFeel*) m_BlueLarge.get() : m_BlueSmall.get(); break;
            case PelmRecall::Kind::grey: skin = large ? (juce::LookAndFeel*) m_GreyLarge.get() : m_GreySmall.get(); break;
            case PelmRecall::Kind::red:  skin = large ? (juce::LookAndFeel*) m_RedLarge.get() : m_RedSmall.get(); break;
        }
        place (knob (i), (large ? largePots : regularPots)[i], knobSize, skin);
    }

    juce::LookAndFeel* ledSkin = large ? (juce::LookAndFeel*) m_LargeLedSkin.get() : m_SmallLedSkin.get();
    for (int i = 0; i < PelmRecall::kNumLamps; ++i)
        place (lamp (i), (large ? largeLamps : regularLamps)[i], lampSize, ledSkin);

    juce::LookAndFeel* buttonSkin = large ? (juce::LookAndFeel*) m_LargeButtonSkin.get() : m_SmallButtonSkin.get();
    for (int i = 0; i < PelmRecall::kNumStatusButtons; ++i)
        place (statusButton (i), (large ? largeButtons : regularButtons)[i], buttonSize, buttonSkin);
    // The power lamp uses the status buttons' skin and size but has its own spot.
    place (*m_PowerLamp, large ? largePower : regularPower, buttonSize, buttonSkin);
}

bool VorlPelmEdit::hasStore() const
{
    // Checks the current entry directly, apart from the m_Store that bindUnit caches.
    return currentStoreAs<CPelm>() != nullptr;
}
