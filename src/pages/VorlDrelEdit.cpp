/*
 * Builds and runs the Drel page: one knob per pot, the EQ buttons and switch LEDs of both
 * channels, four level LEDs, a power lamp and two buttons that copy one channel's stored settings
 * onto the other. Each refresh, handleUpdate binds the current stored and live CDrel objects,
 * decodes the unit's latest frame, shows the switches through showSwitches and passes stored and
 * live pot values to the recall engine, whose changes come back through showPot and setBigKnobPot.
 * layout places every widget from one of two fixed tables and swaps each widget's skin to match
 * the chosen view. The copy buttons change only the store and then reset the page.
 */
#include "VorlDrelEdit.h"

#include <CDrel.h>
#include <Fonts.h>

namespace
{
// Byte count of the buffer that sendStoredSwitches has the store fill.
constexpr int switchCommandLength = 19;
constexpr int drelModel = 5;
constexpr int switchesPerChannel = CDrel::kSwitchesPerChannel;
constexpr int potsPerChannel = CDrel::kPotsPerChannel;

/** Where one view puts the panel's widgets. y offsets are from the top of the
    picture's band: page height minus picture height. */
struct ViewLayout
{
    int pictureHeight;
    juce::Rectangle<int> legend;   // y: 596 - P regular, 894 - P large
    float legendFont;
    juce::Rectangle<int> copy1, copy2;
    float copyText;
    int knobSize, knobUpper, knobLower;
    int knobX[DrelRecall::kNumPots];
    int ledSize, ledUpper, ledLower, sigDy;   // the signal LED clear below the clip LED
    int ledX[2][7];                // per channel: Clip, LoPass, HiPass, LFShelf, LFHiQ, HFShelf, HFHiQ
    int eqX[2], eqDy, buttonSize;
    juce::Rectangle<int> power;
};

// Regular view; the fields follow ViewLayout's declaration order, so knobX holds one x per pot and
// ledX one row of seven columns per channel.
const ViewLayout regularView {
    109, { 532, 596 - 109, 360, 40 }, 36.0f,
    { 160, 500, 140, 30 }, { 340, 500, 140, 30 }, 18.0f,
    58, -15, 23,
    { 224, 263, 293, 339, 370, 401, 431, 462, 493, 523, 554, 584, 615,
      714, 753, 783, 829, 860, 891, 921, 952, 983, 1013, 1043, 1074, 1105 },
    14, -3, 55, 12,
    { { 206, 284, 315, 361, 392, 606, 637 }, { 696, 774, 805, 851, 882, 1096, 1127 } },
    { 195, 686 }, 35, 33,
    { 1186, 545, 33, 33 },
};

// Large view, in the same field order as regularView.
const ViewLayout largeView {
    163, { 825, 894 - 163, 480, 60 }, 48.0f,
    { 240, 750, 210, 45 }, { 480, 750, 210, 45 }, 27.0f,
    88, -22, 34,
    { 336, 393, 440, 509, 554, 601, 647, 693, 739, 785, 831, 877, 923,
      1070, 1128, 1173, 1243, 1289, 1335, 1381, 1427, 1473, 1519, 1566, 1611, 1657 },
    20, -4, 80, 18,
    { { 309, 428, 474, 542, 588, 909, 956 }, { 1043, 1161, 1208, 1275, 1323, 1644, 1691 } },
    { 291, 1027 }, 50, 50,
    { 1779, 848, 50, 50 },
};

// Column of a channel's switch LED in ViewLayout::ledX (switch order: EQ, high
// pass, low pass, LF Q, LF shelf, HF Q, HF shelf); the EQ switch has a button.
constexpr int ledColumn[switchesPerChannel] = { -1, 2, 1, 4, 3, 6, 5 };
// Column 0 of ledX holds no switch: both the clip and the signal LED of that channel sit at this
// x.
constexpr int clipColumn = 0;

// Low pass and the shelves sit in the upper row, high pass and the Q LEDs below.
bool ledInUpperRow (int switchInChannel) { return switchInChannel % 2 == 0; }
}

// Widgets are created here with small skins; layout later gives each one the skin of the chosen
// view.
VorlDrelEdit::VorlDrelEdit()
    : UnitPage (drelModel, DrelRecall::table(), "BigKnobLegend")
{
    // The three flags below are read by UnitPage and set how this page takes part in a recall.
    m_Recall.showLiveWhenIdle (true);
    m_SwitchesAfterStop = true;
    m_ComparesSwitches = true;

    // One range and sweep for every pot: only the type follows the current pot.
    const auto& first = *m_Recall.table().find (0);
    m_BigKnob->knobType = first.knobType;
    m_BigKnob->minValue = first.minValue;
    m_BigKnob->maxValue = first.maxValue;
    m_BigKnob->startAngle = first.startAngle;
    m_BigKnob->endAngle = first.endAngle;

    m_Legend->setFont (Fonts::arial (32.0f, "Regular"));

    m_RedSkins = { std::make_unique<RedKnobSmallLnF>(), std::make_unique<RedKnobLargeLnF>() };
    m_GreySkins = { std::make_unique<GreyKnobSmallLnF>(), std::make_unique<GreyKnobLargeLnF>() };
    m_BlueSkins = { std::make_unique<BlueKnobSmallLnF>(), std::make_unique<BlueKnobLargeLnF>() };
    m_SmallLedSkin = std::make_unique<VorlButtonSmallLedLnF>();
    m_LargeLedSkin = std::make_unique<VorlButtonLargeLedLnF>();
    m_SmallButtonSkin = std::make_unique<VorlButtonSmallLnF>();
    m_LargeButtonSkin = std::make_unique<VorlButtonLargeLnF>();
    m_TextButtonSkin = std::make_unique<VorlTextButtonLNF>();

    // Each knob starts with the small skin of its colour; knobSkin falls back to red for an index
    // the table does not hold.
    for (int i = 0; i < DrelRecall::kNumPots; ++i)
        m_Knobs[static_cast<size_t> (i)] = makePotKnob<VorlRotary> (i, knobSkin (i, false));

    for (int i = 0; i < DrelRecall::kNumSwitches; ++i)
    {
        // EQ switches are drawn as buttons whose look starts as kEqOff; every other switch is an
        // LED with the colour its table entry gives.
        const auto& ind = DrelRecall::indicator (i);
        m_Switches[static_cast<size_t> (i)] = makeIndicator (ind.name, ind.eqButton ? DrelRecall::kEqOff : ind.colourState,
                                                             ! ind.eqButton);
    }

    // The level LEDs are set up once here; no refresh in this file changes them.
    const std::pair<const char*, int> levelLeds[numLevelLeds] = {
        { "CH1_ClipLED", 1 }, { "CH2_ClipLED", 1 }, { "CH1_SigLED", 3 }, { "CH2_SigLED", 3 }
    };
    for (int i = 0; i < numLevelLeds; ++i)
        m_LevelLeds[static_cast<size_t> (i)] = makeIndicator (levelLeds[i].first, levelLeds[i].second, true);

    m_PowerLamp = makeIndicator ({}, DrelRecall::kPower, false);

    m_CopyCh1ToCh2 = makeCopyButton ("Copy Ch1 to Ch2");
    m_CopyCh2ToCh1 = makeCopyButton ("Copy Ch2 to Ch1");
}

// Detaches every widget from its skin before any member is destroyed, so no skin goes away while a
// widget still refers to it.
VorlDrelEdit::~VorlDrelEdit()
{
    for (auto& k : m_Knobs)
        k->setLookAndFeel (nullptr);
    for (auto& s : m_Switches)
        s->setLookAndFeel (nullptr);
    for (auto& l : m_LevelLeds)
        l->setLookAndFeel (nullptr);
    m_PowerLamp->setLookAndFeel (nullptr);
    m_CopyCh1ToCh2->setLookAndFeel (nullptr);
    m_CopyCh2ToCh1->setLookAndFeel (nullptr);
}

// The led flag only picks the starting skin: small LED skin for LEDs, small button skin for
// buttons.
std::unique_ptr<VorlButton> VorlDrelEdit::makeIndicator (const juce::String& name, int colourState, bool led)
{
    auto b = std::make_unique<VorlButton> (name, 0);
    b->colourState = colourState;
    b->setLookAndFeel (led ? static_cast<juce::LookAndFeel*> (m_SmallLedSkin.get())
                           : static_cast<juce::LookAndFeel*> (m_SmallButtonSkin.get()));
    addAndMakeVisible (*b);
    return b;
}

std::unique_ptr<VorlTextButton> VorlDrelEdit::makeCopyButton (const juce::String& text)
{
    auto b = std::make_unique<VorlTextButton> (text);
    b->setButtonText (text);
    b->setLookAndFeel (m_TextButtonSkin.get());
    // Clicks arrive in buttonClicked, which sends them to askAndCopy.
    b->addListener (this);
    addAndMakeVisible (*b);
    return b;
}

// Picks the skin pair from the pot's knob type, blue or grey when named and red otherwise, then
// the small or large skin of that pair.
juce::LookAndFeel* VorlDrelEdit::knobSkin (int index, bool large) const
{
    const auto* pot = m_Recall.table().find (index);
    const int kind = pot != nullptr ? pot->knobType : DrelRecall::kRedKnob;
    const auto& skins = kind == DrelRecall::kBlueKnob ? m_BlueSkins
                      : kind == DrelRecall::kGreyKnob ? m_GreySkins
                                                      : m_RedSkins;
    return large ? skins.large.get() : skins.small.get();
}

//==============================================================================
void VorlDrelEdit::bindUnit()
{
    // Taken again on every call, because the current entry may change between calls; either
    // pointer may be null.
    m_Store = currentStoreAs<CDrel>();
    m_Live = currentLiveAs<CDrel>();
    if (m_Store != nullptr)
        m_Store->m_Smoothing = false;
}

void VorlDrelEdit::resetPage()
{
    // Outside a recall the big knob draws nothing; the current pot stays until Start.
    applyChanges (m_Recall.stop());
    applyChanges (m_Recall.bind (false));
    bindUnit();
    // Knobs and switches are all made visible again, since a recall may have hidden some of them.
    for (auto& k : m_Knobs)
        k->setVisible (true);
    for (auto& s : m_Switches)
        s->setVisible (true);
    handleUpdate();
}

void VorlDrelEdit::handleUpdate()
{
    if (! m_BigKnob->isVisible())
        m_BigKnob->setVisible (true);

    bindUnit();

    // Decode only what the unit has really sent: before the reader's first frame
    // the live object would show zeros as if they were the unit's.
    DataBlock block {};
    const bool haveLive = m_Live != nullptr && latestFrame (block);
    // On the first live update the decode skips smoothing, so the display jumps straight to the
    // unit's value instead of gliding from zero.
    const bool firstLiveUpdate = m_Recall.wantsUnsmoothedDecode();
    if (haveLive)
    {
        m_Live->m_Smoothing = ! firstLiveUpdate;
        m_Live->parseHid (block.data());   // a clamped reading is shown clamped
    }

    if (m_Store == nullptr)
        return;   // no stored object: nothing to show or compare

    const bool recalling = recallState() == PageHost::recallRunning;
    // Without a frame the live object is passed as null, so the switch display uses the store
    // alone.
    const auto switches = DrelRecall::switchDisplay (*m_Store, haveLive ? m_Live : nullptr, recalling, firstLiveUpdate);
    // On the engine's first update every switch repaints, even one whose state did not change.
    showSwitches (switches, m_Recall.isFirstUpdate());

    const auto stored = DrelRecall::pots (*m_Store);
    std::array<uint8_t, DrelRecall::kNumPots> live {};
    if (haveLive)
        live = DrelRecall::pots (*m_Live);

    // Live pots are passed only when a frame was decoded; switches.allEqual tells the engine
    // whether every switch matches the store.
    applyChanges (m_Recall.update (stored.data(), haveLive ? live.data() : nullptr, recalling, switches.allEqual));
}

void VorlDrelEdit::showSwitches (const DrelRecall::SwitchDisplay& display, bool redrawAll)
{
    for (int i = 0; i < DrelRecall::kNumSwitches; ++i)
    {
        const auto s = static_cast<size_t> (i);
        auto& b = switchIndicator (i);
        bool changed = false;
        // An EQ button shows its value through its look (kEqOn or kEqOff); an LED shows it through
        // lit.
        if (DrelRecall::indicator (i).eqButton)
        {
            const int look = display.value[s] != 0 ? DrelRecall::kEqOn : DrelRecall::kEqOff;
            changed = b.colourState != look;
            b.colourState = look;
        }
        else
        {
            changed = b.lit != display.value[s];
            b.lit = display.value[s];
        }
        if (b.isVisible() != display.visible[s])
            b.setVisible (display.visible[s]);
        // Repaints only what changed, unless redrawAll forces every switch.
        if (changed || redrawAll)
            b.repaint();
    }
}

void VorlDrelEdit::showPot (int index, const RecallEngine::PotView& view)
{
    showKnob (knob (index), view);
}

void VorlDrelEdit::setBigKnobPot (int index)
{
    // Range and sweep are the same for every pot; only the colour changes.
    if (const auto* pot = m_Recall.table().find (index))
        m_BigKnob->knobType = pot->knobType;
}

//==============================================================================
void VorlDrelEdit::startRecall()
{
    UnitPage::startRecall();
    // Refreshes at once so the page shows the state of the recall that just started.
    handleUpdate();
}

void VorlDrelEdit::sendStoredSwitches()
{
    // Taken afresh: at a stop the unit ends the recall on the store as it is now.
    bindUnit();
    if (m_Store == nullptr)
        return;
    // sendBuilt hands the lambda a buffer of switchCommandLength bytes, which the store fills.
    sendBuilt (switchCommandLength, [this] (uint8_t* buffer) { m_Store->makeSwitchPacket (buffer); });
}

void VorlDrelEdit::enableChoices (bool enabled)
{
    UnitPage::enableChoices (enabled);
    for (auto* copy : { m_CopyCh1ToCh2.get(), m_CopyCh2ToCh1.get() })
    {
        copy->setEnabled (enabled);
        // Dimmed to 40% opacity when disabled, with full opacity restored on enable.
        copy->setAlpha (enabled ? 1.0f : 0.4f);   // their skin has no disabled look
    }
}

//==============================================================================
void VorlDrelEdit::buttonClicked (juce::Button* button)
{
    if (button == m_CopyCh1ToCh2.get())
        askAndCopy (true);
    else if (button == m_CopyCh2ToCh1.get())
        askAndCopy (false);
    else
        UnitPage::buttonClicked (button);
}

void VorlDrelEdit::askAndCopy (bool ch1ToCh2)
{
    // The store must not change under a running comparison.
    if (m_Owner == nullptr || isRecalling())
        return;
    // A No answer leaves the store untouched.
    if (! m_Owner->askYesNo ("Quenlow Info", DrelRecall::copyQuestion (ch1ToCh2), {}))
        return;

    if (ch1ToCh2)
        copyCh1ToCh2();
    else
        copyCh2ToCh1();

    // Show the store as it now is, not as it was before the copy.
    resetPage();
}

void VorlDrelEdit::copyCh1ToCh2()
{
    // Rebinds first, so the copy acts on the current entry's store; with no store nothing happens.
    bindUnit();
    if (m_Store != nullptr)
        m_Store->copyCh1ToCh2();
}

void VorlDrelEdit::copyCh2ToCh1()
{
    // Same as copyCh1ToCh2, in the other direction.
    bindUnit();
    if (m_Store != nullptr)
        m_Store->copyCh2ToCh1();
}

//==============================================================================
void VorlDrelEdit::layout (bool large)
{
    // The side column is placed first; everything after this is this page's own widgets.
    layoutSideColumn (large);

    const auto& v = large ? largeView : regularView;
    // Knob, switch and LED y values are offsets from this band, e.g. a 700-high page in the
    // regular view gives band 591, so upper knobs sit at y 576 and lower ones at y 614; the
    // legend, copy buttons and power lamp use absolute bounds.
    const int band = getHeight() - v.pictureHeight;

    placeLegend (v.legend, v.legendFont);

    m_CopyCh1ToCh2->setBounds (v.copy1);
    m_CopyCh2ToCh1->setBounds (v.copy2);
    m_CopyCh1ToCh2->fontHeight = m_CopyCh2ToCh1->fontHeight = v.copyText;

    for (int i = 0; i < DrelRecall::kNumPots; ++i)
    {
        auto& k = knob (i);
        // Within a channel, even pot positions take the upper row and odd ones the lower row.
        const bool upper = (i % potsPerChannel) % 2 == 0;
        k.setLookAndFeel (knobSkin (i, large));
        k.setBounds (v.knobX[i], band + (upper ? v.knobUpper : v.knobLower), v.knobSize, v.knobSize);
    }

    auto* ledSkin = large ? static_cast<juce::LookAndFeel*> (m_LargeLedSkin.get())
                          : static_cast<juce::LookAndFeel*> (m_SmallLedSkin.get());
    auto* buttonSkin = large ? static_cast<juce::LookAndFeel*> (m_LargeButtonSkin.get())
                             : static_cast<juce::LookAndFeel*> (m_SmallButtonSkin.get());

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int s = 0; s < switchesPerChannel; ++s)
        {
            auto& b = switchIndicator (ch * switchesPerChannel + s);
            // Switch 0 of each channel is the EQ button; it has no ledX column because ledColumn
            // holds -1 for it.
            if (s == 0)
            {
                b.setLookAndFeel (buttonSkin);
                b.setBounds (v.eqX[ch], band + v.eqDy, v.buttonSize, v.buttonSize);
                continue;
            }
            b.setLookAndFeel (ledSkin);
            // e.g. high pass (s = 1) uses ledColumn 2 and, being odd, the lower row; low pass (s =
            // 2) uses column 1 in the upper row.
            b.setBounds (v.ledX[ch][ledColumn[s]], band + (ledInUpperRow (s) ? v.ledUpper : v.ledLower),
                         v.ledSize, v.ledSize);
        }

        // The signal LED shares the clip LED's x and sits at sigDy below it.
        const int clipX = v.ledX[ch][clipColumn];
        auto& clip = levelLed (ch == 0 ? ch1Clip : ch2Clip);
        auto& sig = levelLed (ch == 0 ? ch1Sig : ch2Sig);
        clip.setLookAndFeel (ledSkin);
        clip.setBounds (clipX, band + v.ledUpper, v.ledSize, v.ledSize);
        sig.setLookAndFeel (ledSkin);
        sig.setBounds (clipX, band + v.sigDy, v.ledSize, v.ledSize);
    }

    // The power lamp takes the button skin, not the LED skin.
    m_PowerLamp->setLookAndFeel (buttonSkin);
    m_PowerLamp->setBounds (v.power);
}

bool VorlDrelEdit::hasStore() const
{
    // Asks the host directly rather than reading m_Store, so the answer does not depend on
    // bindUnit having run.
    return currentStoreAs<CDrel>() != nullptr;
}
