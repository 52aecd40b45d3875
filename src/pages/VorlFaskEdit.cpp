/*
 * Runs the Fask page, which walks no pots: an OpenGL fader bank draws every fader together with
 * its caps, markers and lamps, while a PRE/POST/CUT button matrix shows each channel's direct
 * outputs. Each refresh, handleUpdate binds the stored and live CFask objects and decodes the
 * latest frame. While a recall runs it also sends the stored settings whose toggles are on.
 * FaskRecall then turns stored and live levels into fader changes, and lamps and matrix are drawn
 * from the store or the unit, as the From Store / From Unit toggles choose. The toggles' flags are
 * cleared once their command is queued, and layout places everything from one of two fixed tables.
 */
#include "VorlFaskEdit.h"

#include <CFask.h>
#include <Fonts.h>

namespace
{
constexpr int modelFask = 3;
constexpr int settingsCommandLength = 18;

// A single static table with no entries, shared by every instance and kept for the whole program.
const RecallTable& noPots()
{
    // The page walks no pots: its faders are all shown at once.
    static const RecallTable table ({}, 0);
    return table;
}

struct Place
{
    // Pixel bounds plus a font height in text; the fader view leaves text at 0.
    int x, y, w, h;
    float text;
    juce::Rectangle<int> bounds() const { return { x, y, w, h }; }
};

/** The page's own widgets, regular view then large view. */
struct Layout
{
    Place faderView, legend, cutSolo, directOut, fromStore, fromUnit, v2, v2Note,
          sourceTitle, matrixTitle, preTitle, postTitle, cutTitle;
    // One y per matrix row; matrixSize is both the width and the height of a matrix button.
    int matrixX, matrixY[FaskRecall::kNumRows], matrixSize;
    Place channelNumber;   // of channel 1; the others follow the column offsets
};

// Titles are as wide as their texts need; the regular matrix rows step 36, so
// their buttons are 34 wide, centred where the channel numbers are.
const Layout layouts[2] = {
    { { 120, 210, 1184, 434, 0 }, { 1093, 140, 230, 80, 30 }, { 1126, 89, 160, 24, 12 }, { 1126, 126, 160, 24, 12 },
      { 1026, 89, 75, 24, 12 }, { 1026, 126, 75, 24, 12 }, { 1026, 164, 75, 24, 12 }, { 1101, 164, 215, 24, 11 },
      { 1003, 62, 120, 24, 15 }, { 533, 38, 160, 24, 17 }, { 130, 88, 80, 24, 15 }, { 130, 124, 80, 24, 15 },
      { 130, 160, 80, 24, 15 },
      217, { 85, 121, 157 }, 34, { 219, 62, 30, 24, 15 } },
    { { 180, 315, 1776, 651, 0 }, { 1651, 235, 300, 80, 48 }, { 1686, 136, 240, 36, 18 }, { 1686, 195, 240, 36, 18 },
      { 1536, 136, 100, 36, 18 }, { 1536, 195, 100, 36, 18 }, { 1536, 254, 100, 36, 18 }, { 1636, 254, 330, 36, 17 },
      { 1516, 103, 140, 30, 19 }, { 821, 60, 210, 30, 22 }, { 200, 139, 110, 30, 18 }, { 200, 199, 110, 30, 18 },
      { 200, 259, 110, 30, 18 },
      322, { 125, 185, 245 }, 55, { 333, 103, 30, 30, 18 } },
};

// Button names indexed by row; the loops cast the same index to FaskRecall::Row, so the order must
// match that enum.
const char* const rowNames[FaskRecall::kNumRows] = { "PRE", "POST", "CUT" };

void place (juce::Label& label, const Place& p)
{
    // A horizontal scale of 1 keeps the label's text from being squeezed to fit.
    label.setMinimumHorizontalScale (1.0f);   // boxes fit their texts: never squeezed
    label.setBounds (p.bounds());
    label.setFont (Fonts::arial (p.text, "Regular"));
}

void place (VorlTextButton& button, const Place& p)
{
    // The font height is stored on the button itself rather than set through a font.
    button.setBounds (p.bounds());
    button.fontHeight = p.text;
}
}

VorlFaskEdit::VorlFaskEdit()
    : UnitPage (modelFask, noPots(), "giantLegend")
{
    m_UsesPairReader = true;
    m_ChoiceStopsUnit = false;   // selectUnit stops the unit opened before

    // The fader view draws the panel, caps, markers and lamps itself.
    m_RegularPicture.reset();
    // Both pictures are dropped, so only the fader view draws the panel.
    m_LargePicture.reset();

    m_BigKnob->knobType = 3;
    m_BigKnob->drawEnabled = 1;
    m_BigKnob->displayMode = GLGeometry::faderBankMode;
    m_BigKnob->useFaderLaw = 0;
    // Starts in the regular bounds; layout (false) at the end of the constructor sets them again
    // with everything else.
    m_BigKnob->setBounds (layouts[0].faderView.bounds());

    m_TextSkin = std::make_unique<VorlTextButtonLNF>();
    m_MatrixSkin = std::make_unique<VorlButtonSmallLnF>();

    m_CutSoloToggle = makeToggle ("CutSoloSnap", "Recall Cut/ Solo Settings");
    m_DirectOutToggle = makeToggle ("CutSoloSnap", "Recall Direct Output Settings");
    m_FromStore = makeToggle ("From Store", "From Store");
    m_FromUnit = makeToggle ("From Unit", "From Unit");
    m_V2Toggle = makeToggle ("V2 Fader", "V2 Fader");
    m_V2Note = makeLabel ("- For V2 Fader Scaling (See User Manual)");
    // m_ShowStore starts false, so From Unit begins on and From Store off.
    showSource (m_ShowStore);

    for (int row = 0; row < FaskRecall::kNumRows; ++row)
    {
        for (int c = 0; c < FaskRecall::kNumChannels; ++c)
        {
            // Every button in a row gets that row's name.
            auto b = std::make_unique<VorlButton> (rowNames[row], 10);
            b->setLookAndFeel (m_MatrixSkin.get());
            b->addListener (this);
            addAndMakeVisible (*b);
            m_Matrix[static_cast<size_t> (row)][static_cast<size_t> (c)] = std::move (b);
        }
    }
    for (int c = 0; c < FaskRecall::kNumChannels; ++c)
        m_ChannelNumbers[static_cast<size_t> (c)] = makeLabel (c < 9 ? juce::String (c + 1) + " " : juce::String (c + 1));

    m_PreTitle = makeLabel ("Pre Fader");
    m_PostTitle = makeLabel ("Post Fader");
    m_CutTitle = makeLabel ("Cut Active");
    m_MatrixTitle = makeLabel ("Direct Output Settings");
    m_SourceTitle = makeLabel ("Show Settings");

    layout (false);
}

// Detaches the toggles and matrix buttons from their skins; the labels use no skin of this page.
VorlFaskEdit::~VorlFaskEdit()
{
    for (auto* b : { m_CutSoloToggle.get(), m_DirectOutToggle.get(), m_FromStore.get(), m_FromUnit.get(), m_V2Toggle.get() })
        b->setLookAndFeel (nullptr);
    for (auto& row : m_Matrix)
        for (auto& b : row)
            b->setLookAndFeel (nullptr);
}

std::unique_ptr<VorlTextButton> VorlFaskEdit::makeToggle (const juce::String& name, const juce::String& text)
{
    auto b = std::make_unique<VorlTextButton> (name);
    b->setButtonText (text);
    b->setLookAndFeel (m_TextSkin.get());
    b->addListener (this);
    addAndMakeVisible (*b);
    return b;
}

std::unique_ptr<juce::Label> VorlFaskEdit::makeLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (text, text);
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false);
    label->setColour (juce::Label::textColourId, juce::Colours::black);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*label);
    return label;
}

void VorlFaskEdit::setToggle (juce::Button& toggle, bool on)
{
    // No notification goes to listeners, so the repaint is asked for explicitly.
    toggle.setToggleState (on, juce::dontSendNotification);
    toggle.repaint();
}

//==============================================================================
void VorlFaskEdit::bindUnit()
{
    m_Store = currentStoreAs<CFask>();
    m_Live = currentLiveAs<CFask>();
    // Stored values are always decoded without smoothing.
    if (m_Store != nullptr)
        m_Store->m_Smoothing = false;
}

void VorlFaskEdit::resetPage()
{
    bindUnit();
    // Rebinds the fader model before anything reads it.
    m_Fask.bind();

    // With a Tumo of the same role connected, the cut/solo link keeps the two
    // units' switches equal, so the store's are not forced on the Fask.
    m_RecallDirectOut = true;
    m_RecallCutSolo = m_Owner == nullptr || ! m_Owner->hasTumoReader (m_Primary);

    // The legend stays hidden and the V2 note shown until applyFaders reports a legend change.
    m_Legend->setVisible (false);
    m_V2Note->setVisible (true);

    setToggle (*m_CutSoloToggle, m_RecallCutSolo);
    setToggle (*m_DirectOutToggle, m_RecallDirectOut);
    // The source choice survives a reset; only the toggles are redrawn to match it.
    showSource (m_ShowStore);
    for (auto* b : { m_FromUnit.get(), m_FromStore.get(), m_V2Toggle.get() })
        b->setEnabled (true);

    handleUpdate();
    // The refresh is started after the first update, so its first tick sees a bound page.
    if (m_Owner != nullptr)
        m_Owner->startPageRefresh();
}

void VorlFaskEdit::handleUpdate()
{
    bindUnit();
    if (! m_BigKnob->isVisible())
        m_BigKnob->setVisible (true);

    // Decode only what the unit has really sent; before the reader's first
    // frame there is nothing of the unit to compare.
    DataBlock block {};
    const bool haveLive = m_Live != nullptr && latestFrame (block);
    if (haveLive)
    {
        m_Live->m_Smoothing = ! m_Fask.wantsUnsmoothedDecode();
        m_Live->parseHid (block.data());   // a clamped level is shown clamped
    }

    // A live object with no decoded frame still passes this check, and it is then drawn from
    // whatever values it already holds.
    if (m_Store == nullptr || m_Live == nullptr)
        return;   // not a paired Fask: nothing to show or compare

    const bool recalling = recallState() == PageHost::recallRunning;
    if (recalling)
        sendRecalledSettings();

    // Live values go to the model only when a frame was decoded this time.
    applyFaders (m_Fask.update (*m_Store, haveLive ? m_Live : nullptr, recalling, m_ShowStore));

    const CFask& source = m_ShowStore ? *m_Store : *m_Live;
    showLamps (source);
    showMatrix (source);
}

void VorlFaskEdit::sendRecalledSettings()
{
    // A toggle goes off only once its command is queued; without the reader it
    // stays on and is tried again at the next refresh.
    if (m_RecallCutSolo && sendBuilt (settingsCommandLength, [this] (uint8_t* b) { m_Store->makeSwitchPacket (b); }))
    {
        m_RecallCutSolo = false;
        setToggle (*m_CutSoloToggle, false);
    }
    // Both commands can go out in the same refresh, each in its own buffer.
    if (m_RecallDirectOut && sendBuilt (settingsCommandLength, [this] (uint8_t* b) { m_Store->makeDirectOutPacket (b); }))
    {
        m_RecallDirectOut = false;
        setToggle (*m_DirectOutToggle, false);
    }
}

void VorlFaskEdit::applyFaders (const FaskRecall::Changes& changes)
{
    auto& view = *m_BigKnob;
    for (int k = 0; k < FaskRecall::kNumFaders; ++k)
    {
        const auto i = static_cast<size_t> (k);
        const auto& f = m_Fask.fader (k);
        // Values are copied only for faders the model reports as changed; caps and markers are
        // rewritten on every call.
        if (changes.faderValuesChanged[i])
        {
            view.faderStoredValues[i] = f.stored;
            view.faderLiveValues[i] = f.live;
        }
        view.faderCapVisible[i] = f.cap ? 1 : 0;
        view.faderMarkerVisible[i] = f.marker ? 1 : 0;
    }

    if (changes.legendChanged)
    {
        // The legend and the V2 note are never shown together.
        m_Legend->setVisible (m_Fask.legendVisible());
        m_V2Note->setVisible (! m_Fask.legendVisible());
    }
    // Lets UnitPage act on the model's request to reset the mark or stop the recall on its own.
    applyRecallSignals (changes.markReset, changes.autoStop);
}

void VorlFaskEdit::showLamps (const CFask& source)
{
    for (int l = 0; l < FaskRecall::kNumLamps; ++l)
        m_BigKnob->ledStates[static_cast<size_t> (l)] = FaskRecall::lampState (source, l);
}

void VorlFaskEdit::showMatrix (const CFask& source)
{
    for (int row = 0; row < FaskRecall::kNumRows; ++row)
    {
        for (int c = 0; c < FaskRecall::kNumChannels; ++c)
        {
            const auto cell = FaskRecall::matrixCell (source.m_Channels[static_cast<size_t> (c)], (FaskRecall::Row) row);
            auto& b = matrixButton ((FaskRecall::Row) row, c);
            // Repaints only when the colour changed.
            if (b.colourState != cell.colourState)
            {
                b.colourState = cell.colourState;
                b.repaint();
            }
            if (b.isVisible() != cell.visible)
                b.setVisible (cell.visible);
        }
    }
}

void VorlFaskEdit::showSource (bool store)
{
    m_ShowStore = store;
    // The two source toggles always show opposite states.
    setToggle (*m_FromStore, store);
    setToggle (*m_FromUnit, ! store);
}

//==============================================================================
void VorlFaskEdit::startRecall()
{
    UnitPage::startRecall();
    // A recall shows the unit: the store would hide what still differs. A
    // refused Start leaves the choice as it was.
    if (isRecalling())
        showSource (false);
}

void VorlFaskEdit::enableChoices (bool enabled)
{
    UnitPage::enableChoices (enabled);
    // The V2 toggle stays as it is; only the source toggles follow this.
    m_FromStore->setEnabled (enabled);
    m_FromUnit->setEnabled (enabled);
}

//==============================================================================
void VorlFaskEdit::buttonClicked (juce::Button* button)
{
    if (button == m_CutSoloToggle.get())
    {
        m_RecallCutSolo = ! m_RecallCutSolo;
        setToggle (*m_CutSoloToggle, m_RecallCutSolo);
    }
    else if (button == m_DirectOutToggle.get())
    {
        m_RecallDirectOut = ! m_RecallDirectOut;
        setToggle (*m_DirectOutToggle, m_RecallDirectOut);
    }
    else if (button == m_FromStore.get() || button == m_FromUnit.get())
    {
        // redrawAll comes before handleUpdate, so every fader is redrawn from the newly chosen
        // source.
        showSource (button == m_FromStore.get());
        m_Fask.redrawAll();
        handleUpdate();
    }
    else if (button == m_V2Toggle.get())
    {
        m_V2Fader = ! m_V2Fader;
        setToggle (*m_V2Toggle, m_V2Fader);
        // The update runs before the fader law changes on the view; the owner is then told of the
        // new choice.
        handleUpdate();
        m_BigKnob->useFaderLaw = m_V2Fader ? 1 : 0;
        if (m_Owner != nullptr)
            m_Owner->faderLawChosen (m_V2Fader);
    }
    else if (dynamic_cast<VorlButton*> (button) != nullptr)
    {
        // The matrix only shows the unit's settings; the dialog edits them.
    }
    else
    {
        // Any other button goes to UnitPage.
        UnitPage::buttonClicked (button);
    }
}

void VorlFaskEdit::setV2Fader (bool on)
{
    // Unlike a click, this neither refreshes the page nor tells the owner.
    m_V2Fader = on;
    setToggle (*m_V2Toggle, on);
    m_BigKnob->useFaderLaw = on ? 1 : 0;
}

//==============================================================================
void VorlFaskEdit::placeBigKnobForRecall()
{
    // The fader view keeps its layout place in every state.
    m_BigKnob->setBounds (layouts[getWidth() < 1400 ? 0 : 1].faderView.bounds());
}

void VorlFaskEdit::layout (bool large)
{
    layoutSideColumn (large);
    const auto& l = layouts[large ? 1 : 0];

    m_BigKnob->setBounds (l.faderView.bounds());
    placeLegend (l.legend.bounds(), l.legend.text);
    place (*m_CutSoloToggle, l.cutSolo);
    place (*m_DirectOutToggle, l.directOut);
    place (*m_FromStore, l.fromStore);
    place (*m_FromUnit, l.fromUnit);
    place (*m_V2Toggle, l.v2);
    place (*m_V2Note, l.v2Note);
    place (*m_SourceTitle, l.sourceTitle);
    place (*m_MatrixTitle, l.matrixTitle);
    place (*m_PreTitle, l.preTitle);
    place (*m_PostTitle, l.postTitle);
    place (*m_CutTitle, l.cutTitle);

    for (int c = 0; c < FaskRecall::kNumChannels; ++c)
    {
        // Each channel's offset moves its three matrix buttons and its number label together.
        const int d = FaskRecall::columnOffset (c, large);
        for (int row = 0; row < FaskRecall::kNumRows; ++row)
            matrixButton ((FaskRecall::Row) row, c).setBounds (l.matrixX + d, l.matrixY[row], l.matrixSize, l.matrixSize);
        auto number = l.channelNumber;
        number.x += d;
        place (*m_ChannelNumbers[static_cast<size_t> (c)], number);
    }
}

bool VorlFaskEdit::hasStore() const
{
    // Asks the host directly, so the answer holds even before bindUnit has run.
    return currentStoreAs<CFask>() != nullptr;
}
