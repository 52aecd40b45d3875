/*
 * Edits the Fask's direct outputs: a matrix of PRE, POST and CUT buttons per channel, buttons that
 * set every channel at once, SET to send and CLOSE. m_Settings holds the state. Every click
 * changes it, and showFlags repaints every cell from it. The unit's values are loaded by a
 * one-shot timer after construction, or earlier when SET comes first. SET builds the command in
 * the pair reader's m_command and queues it, and CLOSE asks before leaving unsent changes.
 */
#include "PrePostFask.h"

#include <CFask.h>
#include <Fonts.h>
#include <PacketReader.h>

namespace
{
constexpr juce::uint32 dialogColour = 0xFFF3F3F3;

// Each text button has a box for the regular view and one for the large view.
struct TextButtonSpec
{
    const char* name;
    const char* text;
    juce::Rectangle<int> regular, large;
};

// In the order they are built; the four "All" buttons keep one step between them.
const TextButtonSpec textButtons[] = {
    { "SET",        "SET",            { 364, 208, 120, 24 }, { 601, 312, 180, 36 } },
    { "CLOSE",      "CLOSE",          { 564, 208, 120, 24 }, { 901, 312, 180, 36 } },
    { "CLEARALL",   "All Pre Cut  ",  { 902, 144, 120, 24 }, { 1316, 200, 180, 36 } },
    { "SETALL",     "All Post Cut",   { 902, 192, 120, 24 }, { 1316, 270, 180, 36 } },
    { "SETALLPOST", "All Post Fader", { 902, 96, 120, 24 },  { 1316, 130, 180, 36 } },
    { "SETALLPRE",  "All Pre Fader",  { 902, 48, 120, 24 },  { 1316, 60, 180, 36 } },
};

// Every button of a row gets the same name, so buttonClicked tells channel buttons apart by
// pointer, not by name.
const char* const rowNames[FaskRecall::kNumRows] = { "PRE", "POST", "CUT" };

struct Geometry
{
    int width, height;
    int matrixX, rowY[FaskRecall::kNumRows], buttonSize;
    juce::Rectangle<int> number;   // channel 1's; the others follow the column offsets
    juce::Rectangle<int> preTitle, postTitle, cutTitle;
    float titleText;
};

// The row titles' boxes fit their texts whole and end clear of the matrix.
const Geometry regular { 1034, 248, 88, { 40, 90, 140 }, 40, { 93, 15, 30, 24 },
                         { 6, 44, 78, 24 }, { 6, 94, 78, 24 }, { 6, 144, 78, 24 }, 15.0f };
// Everything here is about 1.5 times the regular geometry (1034 x 248 becomes 1551 x 372).
const Geometry large { 1551, 372, 104, { 50, 120, 190 }, 55, { 116, 15, 30, 30 },
                       { 4, 58, 96, 30 }, { 4, 128, 96, 30 }, { 4, 198, 96, 30 }, 18.0f };
}

// m_Owner may be null; every use below checks it first.
PrePostFask::PrePostFask (PageHost* owner, bool largeView)
    : m_Owner (owner)
{
    m_TextSkin = std::make_unique<VorlTextButtonLNF>();
    m_ChannelSkin = std::make_unique<VorlButtonSmallLnF>();

    for (size_t i = 0; i < m_TextButtons.size(); ++i)
    {
        // The name identifies the button to textButton and buttonClicked; the text is what it
        // shows.
        auto b = std::make_unique<VorlTextButton> (textButtons[i].name);
        b->setButtonText (textButtons[i].text);
        b->setLookAndFeel (m_TextSkin.get());
        b->addListener (this);
        addAndMakeVisible (*b);
        m_TextButtons[i] = std::move (b);
    }

    for (int c = 0; c < DirectOutputs::kNumChannels; ++c)
        m_Numbers[static_cast<size_t> (c)] = makeLabel (c < 9 ? juce::String (c + 1) + " " : juce::String (c + 1));
    m_PreTitle = makeLabel ("Pre Fader");
    m_PostTitle = makeLabel ("Post Fader");
    m_CutTitle = makeLabel ("Post Cut");

    for (int row = 0; row < FaskRecall::kNumRows; ++row)
    {
        for (int c = 0; c < DirectOutputs::kNumChannels; ++c)
        {
            auto b = std::make_unique<VorlButton> (rowNames[row], 10);
            // Every cell starts grey and is recoloured only by showFlags.
            b->colourState = FaskRecall::kGrey;
            b->setLookAndFeel (m_ChannelSkin.get());
            b->addListener (this);
            addAndMakeVisible (*b);
            m_Channels[static_cast<size_t> (row)][static_cast<size_t> (c)] = std::move (b);
        }
    }

    const auto& g = largeView ? large : regular;
    // setSize triggers resized, which places everything; resized decides the view from the width.
    setSize (g.width, g.height);
    // The unit's values are loaded only when this one-shot timer fires.
    startTimer (loadTimerId, loadDelayMs);
}

PrePostFask::~PrePostFask()
{
    for (auto& b : m_TextButtons)
        b->setLookAndFeel (nullptr);
    for (auto& row : m_Channels)
        for (auto& b : row)
            b->setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Label> PrePostFask::makeLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (text, text);
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false);
    label->setColour (juce::Label::textColourId, juce::Colours::black);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setFont (Fonts::arial (15.0f, "Regular"));
    label->setMinimumHorizontalScale (1.0f);   // boxes fit their texts: never squeezed
    addAndMakeVisible (*label);
    return label;
}

VorlTextButton& PrePostFask::textButton (const juce::String& name) const
{
    for (auto& b : m_TextButtons)
        if (b->getName() == name)
            return *b;
    // An unknown name asserts in debug builds and falls back to the first button, SET.
    jassertfalse;
    return *m_TextButtons.front();
}

//==============================================================================
void PrePostFask::timerCallback (int timerId)
{
    if (timerId != loadTimerId)
        return;
    // Stopped before loading, so the load runs only once.
    stopTimer (loadTimerId);
    loadFromUnit();
    showFlags();
}

void PrePostFask::loadFromUnit()
{
    // The live object is the unit's latest report; the cut/solo link may have
    // refreshed it while the window opened.
    auto* live = m_Owner != nullptr ? dynamic_cast<CFask*> (m_Owner->currentLive()) : nullptr;
    if (live != nullptr)
        m_Settings.load (*live);
}

void PrePostFask::showFlags()
{
    for (int c = 0; c < DirectOutputs::kNumChannels; ++c)
    {
        for (int row = 0; row < FaskRecall::kNumRows; ++row)
        {
            // The settings decide each cell's colour and whether it shows.
            const auto cell = m_Settings.cell (c, (FaskRecall::Row) row);
            auto& b = channelButton ((FaskRecall::Row) row, c);
            b.colourState = cell.colourState;
            b.setVisible (cell.visible);
            b.repaint();
        }
    }
}

void PrePostFask::setAllCut (bool cut)
{
    m_Settings.setAllCut (cut);
    showFlags();
}

bool PrePostFask::sendDirectOutputs()
{
    auto* reader = m_Owner != nullptr ? m_Owner->pairReader() : nullptr;
    // Without a pair reader nothing is queued, and the caller does not mark the changes sent.
    if (reader == nullptr)
        return false;

    // A send before the unit's settings were read would clear the ones not edited.
    if (! m_Settings.isLoaded())
    {
        // The one-shot load is stopped, so it does not run again later over the values being sent.
        stopTimer (loadTimerId);
        loadFromUnit();
        showFlags();
    }
    // Built in the reader's shared buffer, then queued with the direct-outputs length.
    m_Settings.writeCommand (reader->m_command);
    reader->queueCommand (DirectOutputs::kCommandLength, reader->m_command);
    return true;
}

void PrePostFask::closeDialog()
{
    if (auto* parent = getParentComponent())
    {
        // The direct parent is tried first, then its ancestors.
        auto* window = dynamic_cast<juce::DialogWindow*> (parent);
        if (window == nullptr)
            window = parent->findParentComponentOfClass<juce::DialogWindow>();
        if (window != nullptr)
            window->exitModalState (1);
    }
}

void PrePostFask::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    if (name == "SET")
    {
        // Marked sent only when queued, so with no reader CLOSE still asks about the changes.
        if (sendDirectOutputs())
            m_Settings.markSent();
        return;
    }
    if (name == "CLOSE")
    {
        // With nothing changed the dialog closes at once. With changes, only a Yes closes it; a
        // null owner means it stays open.
        if (! m_Settings.hasChanges()
            || (m_Owner != nullptr && m_Owner->askYesNo ("Quenlow Info", closeQuestionText(), {})))
            closeDialog();
        return;
    }

    if (name == "SETALLPRE" || name == "SETALLPOST")
    {
        // SETALLPOST sets every channel to post, SETALLPRE to pre.
        m_Settings.setAllPost (name == "SETALLPOST");
        showFlags();
        return;
    }
    if (name == "CLEARALL" || name == "SETALL")
    {
        // SETALL (All Post Cut) sets cut on every channel, CLEARALL (All Pre Cut) clears it.
        setAllCut (name == "SETALL");
        return;
    }

    for (int row = 0; row < FaskRecall::kNumRows; ++row)
    {
        for (int c = 0; c < DirectOutputs::kNumChannels; ++c)
        {
            if (button != &channelButton ((FaskRecall::Row) row, c))
                continue;
            // CUT toggles; the PRE and POST rows set the channel explicitly, PRE meaning not post.
            if (row == FaskRecall::cutRow)
                m_Settings.toggleCut (c);
            else
                m_Settings.setPost (c, row == FaskRecall::postRow);
            showFlags();
            return;
        }
    }
}

//==============================================================================
void PrePostFask::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dialogColour));
}

void PrePostFask::resized()
{
    // The size is fixed at construction; the placement follows it.
    layout (getWidth() > 1400);
}

void PrePostFask::layout (bool isLarge)
{
    const auto& g = isLarge ? large : regular;
    const float textHeight = isLarge ? 18.0f : 12.0f;
    for (size_t i = 0; i < m_TextButtons.size(); ++i)
    {
        m_TextButtons[i]->setBounds (isLarge ? textButtons[i].large : textButtons[i].regular);
        m_TextButtons[i]->fontHeight = textHeight;
    }

    for (int c = 0; c < DirectOutputs::kNumChannels; ++c)
    {
        // The column offset comes from FaskRecall per channel and view; the channel number's box
        // moves by the same amount.
        const int d = FaskRecall::columnOffset (c, isLarge);
        for (int row = 0; row < FaskRecall::kNumRows; ++row)
            channelButton ((FaskRecall::Row) row, c).setBounds (g.matrixX + d, g.rowY[row], g.buttonSize, g.buttonSize);
        m_Numbers[static_cast<size_t> (c)]->setBounds (g.number.translated (d, 0));
    }

    m_PreTitle->setBounds (g.preTitle);
    m_PostTitle->setBounds (g.postTitle);
    m_CutTitle->setBounds (g.cutTitle);
    // Only the three titles change font with the view; the channel numbers keep 15.
    for (auto* title : { m_PreTitle.get(), m_PostTitle.get(), m_CutTitle.get() })
        title->setFont (Fonts::arial (g.titleText, "Regular"));
}
