/*
 * Shows the Pelm's routing as draggable blocks over three bands and keeps it in step with the
 * unit. AudioRouterModel decides placement: the mouse handlers move a block with the pointer, hand
 * its drop point to the model on release and mark a change, and layoutBlocks copies the model's
 * placements and connectors onto the buttons. A 500 ms timer runs syncWithUnit. It either writes a
 * pending routing into the live CPelm and sends it, or reads the unit's routing and redraws when
 * it differs from the shared lastSeen. Releases are ignored until that first read.
 */
#include "OrderPelm.h"

#include "QueueWait.h"

#include <Art.h>
#include <CPelm.h>
#include <Fonts.h>
#include <PacketReader.h>
#include <UnitProtocol.h>

namespace
{
using Model = AudioRouterModel;

constexpr juce::uint32 backgroundColour = 0xFFF3F3F3;
constexpr juce::uint32 bandOutline = 0xFF525252;
// Same value as protocol::kSwitchLength, the set-switches length of Kovo, Pelm and Fask.
constexpr int switchCommandLength = 18;
// Slept twice per send, once after the stop command drains and once after the switch packet is
// queued, on the thread running the timer.
constexpr int sendPauseMs = 25;

// Any block not listed here is drawn with the amplifier picture.
Art::ProcessingBlock pictureOf (Model::Block block)
{
    switch (block)
    {
        case Model::Lpf: return Art::ProcessingBlock::LowPass;
        case Model::Hpf: return Art::ProcessingBlock::HighPass;
        case Model::Eq:  return Art::ProcessingBlock::Bell;
        case Model::Ins: return Art::ProcessingBlock::Insert;
        case Model::Sc:  return Art::ProcessingBlock::SideChain;
        default:         return Art::ProcessingBlock::Amplifier;
    }
}

struct DialogLayout
{
    std::array<juce::Rectangle<int>, 3> rowLabels;
    juce::Rectangle<int> hint, close;
    float labelFont, hintFont, closeFont, blockFont;
    std::array<juce::Rectangle<int>, 3> bands;
};

// The large layout is the regular one scaled by 1.5 (row label 10,60,90,40 becomes 15,90,135,60;
// fonts 12 and 16 become 18 and 24), except the close button's x, which is 901 instead of 846.
const DialogLayout& layoutFor (bool large)
{
    // Function-local statics are built on first call and returned by reference, so paint can call
    // this on every repaint.
    static const DialogLayout regular {
        { { { 10, 60, 90, 40 }, { 10, 160, 90, 40 }, { 10, 260, 90, 40 } } },
        { 140, 340, 400, 20 }, { 564, 340, 120, 24 }, 12.0f, 16.0f, 12.0f, 12.0f,
        { { { 100, 30, 710, 90 }, { 100, 130, 710, 90 }, { 100, 230, 710, 90 } } } };
    static const DialogLayout largeLayout {
        { { { 15, 90, 135, 60 }, { 15, 240, 135, 60 }, { 15, 390, 135, 60 } } },
        { 210, 510, 600, 30 }, { 901, 510, 180, 36 }, 18.0f, 24.0f, 18.0f, 18.0f,
        { { { 150, 45, 1065, 135 }, { 150, 195, 1065, 135 }, { 150, 345, 1065, 135 } } } };
    return large ? largeLayout : regular;
}

// The routing last written to or read from a unit; it outlives every dialog.
Model::UnitRouting lastSeen;
}

OrderPelm::OrderPelm (PageHost& owner, bool largeView)
    : m_Owner (owner), m_Large (largeView), m_Model (largeView)
{
    m_BlockSkin = std::make_unique<VorlButtonToolBar2>();
    m_CloseSkin = std::make_unique<VorlTextButtonLNF>();
    const auto& dl = layoutFor (m_Large);

    for (int b = 0; b < Model::numBlocks; ++b)
    {
        const auto block = (Model::Block) b;
        auto button = std::make_unique<VorlButtonWithImage2> (Model::name (block),
                                                              Art::image (Art::processingBlock (pictureOf (block))));
        button->setButtonText (Model::name (block));
        button->fontHeight = dl.blockFont;
        button->setLookAndFeel (m_BlockSkin.get());
        button->addListener (this);
        // With true, presses on the block's children are reported too; blockIndexOf walks them
        // back up to their block.
        button->addMouseListener (this, true);
        // Brings a grabbed block to the front, so while dragged it is drawn over the others.
        button->setBroughtToFrontOnMouseClick (true);
        addChildComponent (*button);
        m_Blocks[(size_t) b] = std::move (button);
    }

    const auto amplifier = Art::image (Art::processingBlock (Art::ProcessingBlock::Amplifier));
    for (auto& c : m_Connectors)
    {
        c = std::make_unique<VorlButtonWithImage2> (" ", amplifier);
        c->isLine = 1;
        c->isArrow = 1;
        c->setLookAndFeel (m_BlockSkin.get());
        c->setInterceptsMouseClicks (false, false);   // the dialog sees the press, and passes it over
        addChildComponent (*c);
    }

    // Three row titles, then the hint; the loop gives index 3 the hint's font and box.
    const char* const texts[] = { "Channel Path", "Side Chain", "Bypassed", "Drag blocks to re-order, switch path or bypass" };
    for (size_t i = 0; i < m_Labels.size(); ++i)
    {
        auto label = std::make_unique<juce::Label> (texts[i], texts[i]);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setEditable (false);
        label->setFont (Fonts::arial (i < 3 ? dl.labelFont : dl.hintFont, "Regular"));
        label->setBounds (i < 3 ? dl.rowLabels[i] : dl.hint);
        addAndMakeVisible (*label);
        m_Labels[i] = std::move (label);
    }

    m_CloseButton = std::make_unique<VorlTextButton> ("CLOSE");
    m_CloseButton->setButtonText ("CLOSE");
    m_CloseButton->fontHeight = dl.closeFont;
    m_CloseButton->setLookAndFeel (m_CloseSkin.get());
    m_CloseButton->addListener (this);
    m_CloseButton->setBounds (dl.close);
    addAndMakeVisible (*m_CloseButton);

    // The blocks stay hidden until the unit has reported its routing: a default
    // arrangement on screen would invite a drag that overwrites the unit's own.
    setSize (m_Model.geometry().width, m_Model.geometry().height);
    // Runs once straight away, so a unit that has already reported shows its routing without
    // waiting 500 ms.
    syncWithUnit();
    startTimer (syncTimerId, syncIntervalMs);
}

OrderPelm::~OrderPelm()
{
    // Stopped first, so no tick reaches a component whose parts are being torn down.
    stopTimer (syncTimerId);
    for (auto& b : m_Blocks)
    {
        b->removeMouseListener (this);
        b->setLookAndFeel (nullptr);
    }
    for (auto& c : m_Connectors)
        c->setLookAndFeel (nullptr);
    m_CloseButton->setLookAndFeel (nullptr);
}

AudioRouterModel::UnitRouting OrderPelm::lastSeenRouting()
{
    return lastSeen;
}

//==============================================================================
int OrderPelm::blockIndexOf (const juce::Component* c) const
{
    // Climbs from the event's component through its parents, stopping at the dialog. A press on a
    // block's child maps to that block; the dialog, a label, a connector or the close button give
    // -1.
    for (; c != nullptr && c != this; c = c->getParentComponent())
        for (size_t b = 0; b < m_Blocks.size(); ++b)
            if (c == m_Blocks[b].get())
                return (int) b;
    return -1;
}

void OrderPelm::mouseDown (const juce::MouseEvent& e)
{
    const int b = blockIndexOf (e.eventComponent);
    // The block's position at the press is kept, so each drag event adds its total offset to the
    // starting point instead of accumulating.
    if (b >= 0)
        m_GrabPosition = m_Blocks[(size_t) b]->getPosition();
}

void OrderPelm::mouseDrag (const juce::MouseEvent& e)
{
    const int b = blockIndexOf (e.eventComponent);
    if (b < 0 || ! Model::isMovable ((Model::Block) b))
        return;
    // For example, grabbed at (100, 60) and dragged 30 right and 10 up, the block sits at (130,
    // 50).
    m_Blocks[(size_t) b]->setTopLeftPosition (m_GrabPosition + e.getOffsetFromDragStart());
}

bool OrderPelm::pressedOnConnector (const juce::MouseEvent& e) const
{
    // Connectors do not take clicks, so a press on one arrives with the dialog itself as event
    // component.
    if (e.eventComponent != this)
        return false;
    // mouseDownPosition is relative to the dialog, the same space as the connectors' bounds.
    const auto at = e.mouseDownPosition.roundToInt();
    for (const auto& c : m_Connectors)
        if (c->isVisible() && c->getBounds().contains (at))
            return true;
    return false;
}

void OrderPelm::mouseUp (const juce::MouseEvent& e)
{
    // Nothing to change before the unit's routing is known, and the lines and
    // arrows only show it.
    if (m_FirstRead || pressedOnConnector (e))
        return;

    const int b = blockIndexOf (e.eventComponent);
    if (b >= 0 && Model::isMovable ((Model::Block) b))
    {
        const auto at = m_Blocks[(size_t) b]->getPosition();
        // From the drop point the model chooses the block's row and place; layoutBlocks below
        // snaps the button there.
        m_Model.drop ((Model::Block) b, at.x, at.y);
    }
    else
    {
        m_Model.layout();
    }
    // Any release, a mere click included, has the routing sent at the next tick.
    layoutBlocks();
    m_Changed = true;
}

void OrderPelm::buttonClicked (juce::Button* button)
{
    if (button == m_CloseButton.get())
        closeDialog();
    // Clicks on the blocks are handled as drags and drops.
}

void OrderPelm::closeDialog()
{
    // Outside a DialogWindow nothing is found and nothing happens.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (1);
}

//==============================================================================
void OrderPelm::layoutBlocks()
{
    // Every block is a square of the model's block size.
    const int size = m_Model.geometry().blockSize;
    for (int b = 0; b < Model::numBlocks; ++b)
    {
        const auto& p = m_Model.placement ((Model::Block) b);
        auto& button = *m_Blocks[(size_t) b];
        button.setBounds (p.x, p.y, size, size);
        button.fill = juce::Colour (p.colour);
        button.keepColour = p.keepColour ? 1 : 0;
        button.setVisible (p.visible);
        button.repaint();
    }

    const auto& wanted = m_Model.connectors();
    for (size_t i = 0; i < m_Connectors.size(); ++i)
    {
        auto& c = *m_Connectors[i];
        // The model may want fewer connectors than there are buttons; the rest are hidden so lines
        // from an earlier layout do not stay on screen.
        if (i >= wanted.size())
        {
            c.setVisible (false);
            continue;
        }
        const auto& w = wanted[i];
        c.setBounds (w.x, w.y, w.width, w.height);
        c.isVertical = w.vertical ? 1 : 0;
        c.isArrow = w.arrow ? 1 : 0;
        c.setVisible (true);
        c.repaint();
    }
}

void OrderPelm::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    // Three white outlined bands, one behind each row of blocks, beside the three row titles.
    for (const auto& band : layoutFor (m_Large).bands)
    {
        g.setColour (juce::Colours::white);
        g.fillRect (band);
        g.setColour (juce::Colour (bandOutline));
        g.drawRect (band, 1);
    }
}

//==============================================================================
void OrderPelm::timerCallback (int timerId)
{
    if (timerId == syncTimerId)
        syncWithUnit();
}

void OrderPelm::syncWithUnit()
{
    // Asked afresh each tick, so a reader deleted between ticks is never used.
    auto* reader = m_Owner.unitReader();
    if (reader == nullptr)
    {
        // The reader has gone (the program is closing): nothing left to edit.
        stopTimer (syncTimerId);
        closeDialog();
        return;
    }

    // Until the unit has reported, its routing is unknown: nothing is followed
    // or shown, and nothing can have been changed.
    auto* live = dynamic_cast<CPelm*> (m_Owner.currentLive());
    // A frame count of 0 means the unit has sent no data yet, so its routing is still unknown.
    if (live == nullptr || reader->frameCount() == 0)
        return;

    const auto block = reader->latestData();
    // Refreshes the live object from the latest data, which both branches below use.
    live->parseHid (block.data());   // a clamped pot does not matter here

    // A pending change wins over the unit's report. It is written into the live object and
    // recorded as lastSeen, so the next tick does not count it as a change when it matches, and
    // then sent.
    if (m_Changed)
    {
        m_Changed = false;
        const auto routing = m_Model.routing();
        routing.writeTo (*live);
        lastSeen = routing;
        sendRouting (*reader, *live);
        return;
    }

    const auto routing = Model::UnitRouting::of (*live);
    // An unchanged routing is skipped, except on the first read, which must show the blocks even
    // when the unit matches a lastSeen kept from an earlier dialog.
    if (routing == lastSeen && ! m_FirstRead)
        return;
    // From here on, mouseUp accepts releases.
    m_FirstRead = false;
    m_Model.read (routing);
    lastSeen = routing;
    layoutBlocks();
}

void OrderPelm::sendRouting (PacketReader& reader, CPelm& live)
{
    // Streaming stops and the queue drains before the switch packet is built; streaming restarts
    // afterwards, so later ticks get fresh frames.
    protocol::queueStopStreaming (reader);
    QueueWait::drain ([&reader] { return reader.queueLength(); });
    juce::Thread::sleep (sendPauseMs);

    // Built in the reader's own buffer, which restarts its sequence at 1.
    live.makeSwitchPacket (reader.m_command);
    // Queued with 18 bytes, the set-switches length for this model.
    reader.queueCommand (switchCommandLength, reader.m_command);
    juce::Thread::sleep (sendPauseMs);

    protocol::queueStartStreaming (reader);
}
