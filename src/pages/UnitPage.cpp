/*
 * Builds the frame every unit page shares (the side column, the unit selector, a parked big knob,
 * a hidden legend and the panel pictures) and runs the recall workflow that model pages tune
 * through virtual hooks and flags. A start needs the unit's reader and a store. It then queues the
 * start command, starts the RecallEngine, locks the selector, asks the host to refresh and binds
 * the unit; a stop runs the reverse with a bounded wait for the queue. The engine's results arrive
 * as RecallEngine::Changes, which applyChanges turns into knob, legend, reset-mark and
 * auto-stop-timer updates. The recall state lives in the PageHost, and every command goes through
 * reader(), so a page without an owner or a reader sends nothing.
 */
#include "UnitPage.h"

#include "QueueWait.h"

#include <Art.h>
#include <Fonts.h>
#include <PacketReader.h>

#include <cmath>
#include <iterator>

namespace
{
constexpr juce::uint32 pageColour = 0xFFF3F3F3;
constexpr juce::uint32 sideButtonColour = 0xFF808080;
// Byte count handed to queueCommand for each command built by sendCommand.
constexpr int plainCommandLength = 19;
// Written into byte 1 by startUnit; commandStopStreaming goes out on a stop and, when
// m_ChoiceStopsUnit is set, on a unit choice.
constexpr int commandStartStreaming = 7;
constexpr int commandStopStreaming = 8;

// Names the model in the not-connected warning.
juce::String modelWord (int modelCode)
{
    static const char* const words[] = { "", "Tumo", "Kovo", "Fask", "Pelm", "Drel" };
    // Index 0 and any code outside the table give "Unit": code 3 gives "Fask", while codes 0 and 6
    // give "Unit".
    return modelCode > 0 && modelCode < (int) std::size (words) ? words[modelCode] : "Unit";
}
}

// Each skin is made before the widgets that take it. The legend starts hidden through
// addChildComponent until applyChanges shows it, and the knob starts parked with drawing off.
UnitPage::UnitPage (int modelCode, const RecallTable& table, const juce::String& legendName)
    : m_Recall (table), m_ModelCode (modelCode)
{
    m_ToolBarSkin = std::make_unique<VorlButtonToolBar>();

    m_BigKnob = std::make_unique<OpenGLComponent>();
    m_BigKnob->setBounds (bigKnobParkedBounds());
    m_BigKnob->drawEnabled = 0;
    addAndMakeVisible (*m_BigKnob);

    m_RegularPicture = Art::drawable (Art::frontPanel (modelCode, Art::View::Regular));
    m_LargePicture = Art::drawable (Art::frontPanel (modelCode, Art::View::Large));
    m_Logo = Art::drawable (Art::logo());

    m_Legend = std::make_unique<juce::Label> (legendName, "UNIT RESET");
    m_Legend->setJustificationType (juce::Justification::centred);
    m_Legend->setColour (juce::Label::textColourId, juce::Colours::black);
    m_Legend->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    m_Legend->setEditable (false);
    m_Legend->setMinimumHorizontalScale (1.0f);   // a legend is read at a glance: never squeezed
    m_Legend->setFont (Fonts::arial (36.0f, "Regular"));
    addChildComponent (*m_Legend);

    m_SizeButton = makeSideButton ("Size", Art::image (Art::icon (Art::Icon::ViewRegular)));
    // A default juce::Colour is transparent, so the Size button shows no fill in its on state.
    m_SizeButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour());

    m_ComboLnF = std::make_unique<juce::LookAndFeel_V4>();
    m_ComboLnF->setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white);
    m_ComboLnF->setColour (juce::PopupMenu::textColourId, juce::Colours::black);
    m_UnitCombo = std::make_unique<juce::ComboBox> ("UnitCombo");
    m_UnitCombo->setEditableText (false);
    m_UnitCombo->setJustificationType (juce::Justification::centredLeft);
    m_UnitCombo->setTextWhenNothingSelected ({});
    m_UnitCombo->setTextWhenNoChoicesAvailable ("(no choices)");
    m_UnitCombo->setColour (juce::ComboBox::textColourId, juce::Colours::black);
    m_UnitCombo->setColour (juce::ComboBox::backgroundColourId, juce::Colours::white);
    m_UnitCombo->setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
    m_UnitCombo->setColour (juce::ComboBox::outlineColourId, juce::Colour (sideButtonColour));
    m_UnitCombo->setLookAndFeel (m_ComboLnF.get());
    m_UnitCombo->addListener (this);
    addAndMakeVisible (*m_UnitCombo);

    m_StartButton = makeSideButton ("Start", Art::image (Art::icon (Art::Icon::Start)));
    m_HomeButton = makeSideButton ("Home", Art::image (Art::icon (Art::Icon::Home)));
    m_ExitButton = makeSideButton ("Exit", Art::image (Art::icon (Art::Icon::Exit)));

    // An initial size; setViewSize sets the real view and calls layout.
    setSize (1184, 666);
}

UnitPage::~UnitPage()
{
    // Stopped first so that no auto-stop can fire on a page being torn down.
    stopTimer (autoStopTimerId);
    // The widgets let go of the page's skins before the skins go.
    m_UnitCombo->setLookAndFeel (nullptr);
    for (auto* b : { m_SizeButton.get(), m_StartButton.get(), m_HomeButton.get(), m_ExitButton.get() })
        b->setLookAndFeel (nullptr);
}

std::unique_ptr<VorlButtonWithImage> UnitPage::makeSideButton (const juce::String& name, juce::Image icon)
{
    // The on and off backgrounds are the same grey, so a button never looks toggled; clicks reach
    // buttonClicked.
    auto b = std::make_unique<VorlButtonWithImage> (name, std::move (icon));
    b->setButtonText (name);
    b->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (sideButtonColour));
    b->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (sideButtonColour));
    b->setLookAndFeel (m_ToolBarSkin.get());
    b->addListener (this);
    addAndMakeVisible (*b);
    return b;
}

//==============================================================================
void UnitPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (pageColour));

    const int w = getWidth(), h = getHeight();
    // The width picks the picture: under 1400 (the 1334 view) the regular one, over 1700 (the 2001
    // view) the large one, and between the two neither. Each sits above the bottom edge with a 20
    // or 30 px margin.
    if (w < 1400 && m_RegularPicture != nullptr)
        m_RegularPicture->drawAt (g, 120.0f, (float) (h - m_RegularPicture->getHeight() - 20), 1.0f);
    else if (w > 1700 && m_LargePicture != nullptr)
        m_LargePicture->drawAt (g, 180.0f, (float) (h - m_LargePicture->getHeight() - 30), 1.0f);

    // At 1334 x 666 the logo box is x 26, y 571, 66 px square (integer division).
    if (m_Logo != nullptr)
        m_Logo->drawWithin (g, juce::Rectangle<int> (w / 50, h - h / 7, w / 20, w / 20).toFloat(),
                            juce::RectanglePlacement::centred, 1.0f);
}

void UnitPage::setViewSize (int sizeCode)
{
    // Both branches reset the Size text, set the size first, then let the derived layout place
    // widgets for it.
    if (sizeCode == PageHost::largeViewCode)
    {
        m_SizeButton->setButtonText ("Size");
        setSize (2001, 999);
        layout (true);
    }
    else if (sizeCode == PageHost::regularViewCode)
    {
        m_SizeButton->setButtonText ("Size");
        setSize (1334, 666);
        layout (false);
    }
}

void UnitPage::layoutSideColumn (bool large)
{
    // Regular cells are 120 x 100 and large cells 180 x 150. In the regular view Start spans y
    // 0..100, Home 100..200, Size 300..400 and Exit 400..500.
    const int w = large ? 180 : 120, h = large ? 150 : 100;
    const float text = large ? 27.0f : 18.0f;
    m_StartButton->setBounds (0, 0, w, h);
    m_HomeButton->setBounds (0, h, w, h);
    m_SizeButton->setBounds (0, 3 * h, w, h);   // the slot between Home and Size stays empty
    m_ExitButton->setBounds (0, 4 * h, w, h);
    for (auto* b : { m_StartButton.get(), m_HomeButton.get(), m_SizeButton.get(), m_ExitButton.get() })
        b->fontHeight = text;

    // The icon names the view now shown.
    m_SizeButton->setImage (Art::image (Art::icon (large ? Art::Icon::ViewLarge : Art::Icon::ViewRegular)));
    m_SizeButton->repaint();

    // Wide enough for the longest entry of a full rack, "(Reset)" mark included.
    if (large)
        m_UnitCombo->setBounds (180, 0, 420, 36);
    else
        m_UnitCombo->setBounds (120, 0, 310, 24);

    // A relayout always parks the knob and reloads the current pot's shape, even during a recall;
    // the Size click moves it back afterwards.
    parkBigKnob();
    setBigKnobPot (m_Recall.currentPot());
}

juce::StringArray UnitPage::legendTexts() const
{
    // The constructor's text comes first. Pot legends that repeat are added once, so the width
    // check in placeLegend measures each text once.
    juce::StringArray texts { "UNIT RESET" };
    if (m_ComparesSwitches)
        texts.add ("SWITCHES CHANGED");
    for (int i = 0; i < m_Recall.table().size(); ++i)
        texts.addIfNotAlreadyThere (m_Recall.table().legend (i));
    return texts;
}

void UnitPage::placeLegend (juce::Rectangle<int> box, float fontHeight)
{
    m_Legend->setBounds (box);
    auto font = Fonts::arial (fontHeight, "Regular");
    // Room is the box width less the label's border.
    const auto room = (float) m_Legend->getBorderSize().subtractedFrom (box).getWidth();
    float widest = 0.0f;
    for (const auto& text : legendTexts())
        widest = juce::jmax (widest, font.getStringWidthFloat (text));
    // Shrinks proportionally to the widest text: with 300 px of room and a widest text of 400 px
    // at 36, the height becomes floor(36 * 300 / 400) = 27.
    if (widest > room)
        font = Fonts::arial (std::floor (fontHeight * room / widest), "Regular");
    m_Legend->setFont (font);
}

juce::Rectangle<int> UnitPage::bigKnobRecallBounds (int pageWidth)
{
    // The same 1400 threshold as paint: the 1334 view gets the 400 px knob and the 2001 view the
    // 600 px one.
    return pageWidth < 1400 ? juce::Rectangle<int> (520, 0, 400, 400) : juce::Rectangle<int> (780, 0, 600, 600);
}

void UnitPage::placeBigKnobForRecall()
{
    m_BigKnob->setBounds (bigKnobRecallBounds (getWidth()));
}

void UnitPage::parkBigKnob()
{
    m_BigKnob->setBounds (bigKnobParkedBounds());
}

void UnitPage::setBigKnobPot (int index)
{
    // An index outside the table leaves the knob's shape as it was.
    if (const auto* pot = m_Recall.table().find (index))
    {
        m_BigKnob->knobType = pot->knobType;
        m_BigKnob->minValue = pot->minValue;
        m_BigKnob->maxValue = pot->maxValue;
        m_BigKnob->startAngle = pot->startAngle;
        m_BigKnob->endAngle = pot->endAngle;
    }
}

bool UnitPage::isRecalling() const
{
    // The Start button's text doubles as the recall flag, written by showRecallButton.
    return m_StartButton->getButtonText() == "Stop";
}

void UnitPage::showRecallButton (bool recalling)
{
    m_StartButton->setButtonText (recalling ? "Stop" : "Start");
    m_StartButton->setImage (Art::image (Art::icon (recalling ? Art::Icon::Stop : Art::Icon::Start)));
    m_StartButton->repaint();
}

//==============================================================================
void UnitPage::applyChanges (const RecallEngine::Changes& changes)
{
    // Only the pots the engine flagged are redrawn, through the derived showPot.
    for (int index : changes.dirtyPots)
        showPot (index, m_Recall.potView (index));

    if (changes.currentPotChanged)
        setBigKnobPot (m_Recall.currentPot());

    // The value and drawing fields change only when the engine flags them, so unflagged fields
    // keep their last values.
    if (changes.bigKnobValuesChanged)
    {
        m_BigKnob->storedValue = m_Recall.bigKnob().storedValue;
        m_BigKnob->liveValue = m_Recall.bigKnob().liveValue;
    }
    if (changes.drawEnabledChanged)
        m_BigKnob->drawEnabled = m_Recall.bigKnob().drawEnabled ? 1 : 0;

    if (changes.legendChanged)
    {
        m_Legend->setText (m_Recall.legendText(), juce::dontSendNotification);
        m_Legend->setVisible (m_Recall.legendVisible());
    }

    // Runs on every change set, so a stop or start result can still mark a reset or arm or cancel
    // the timer.
    applyRecallSignals (changes.markReset, changes.autoStop);
}

void UnitPage::applyRecallSignals (bool markResetNow, RecallEngine::AutoStop autoStop)
{
    // Marking comes before the timer so the selector is renamed even when auto-stop follows.
    if (markResetNow)
        markReset();

    if (autoStop == RecallEngine::AutoStop::start)
        startTimer (autoStopTimerId, RecallEngine::kAutoStopMs);
    else if (autoStop == RecallEngine::AutoStop::cancel)
        stopTimer (autoStopTimerId);
}

void UnitPage::markReset()
{
    // Taken first: once the main component has renamed the item, the selector no
    // longer reports its shown text as a selection.
    const int index = m_UnitCombo->getSelectedItemIndex();
    const int id = m_UnitCombo->getSelectedId();
    if (m_Owner != nullptr)
        m_Owner->markUnitReset (index);

    // The selector shows the marked text; the selection stays the same.
    if (id != 0)
    {
        m_UnitCombo->changeItemText (id, RecallEngine::withResetMark (m_UnitCombo->getItemText (index)));
        // Reselects silently so the marked text shows without comboBoxChanged starting a unit
        // choice.
        m_UnitCombo->setSelectedId (id, juce::dontSendNotification);
    }
}

//==============================================================================
void UnitPage::timerCallback (int timerId)
{
    if (timerId != autoStopTimerId)
        return;

    // Stopped at once so auto-stop runs only once; the engine learns of it before the page stops
    // the recall.
    stopTimer (autoStopTimerId);
    m_Recall.autoStopFired();
    m_UnitCombo->setEnabled (true);
    stopRecall();
    repaint();
}

void UnitPage::comboBoxChanged (juce::ComboBox* combo)
{
    // A hidden page's selector, or one changed during a running recall, must not switch the unit.
    if (combo != m_UnitCombo.get() || ! isVisible() || recallState() == PageHost::recallRunning)
        return;
    unitChosen (m_UnitCombo->getSelectedId());
}

void UnitPage::buttonClicked (juce::Button* button)
{
    if (button == m_StartButton.get())
    {
        // The button's text, not a separate flag, decides between stop and start.
        if (isRecalling())
            stopRecall();
        else
            startRecall();
    }
    else if (button == m_HomeButton.get())
    {
        goHomeFromPage();
    }
    else if (button == m_ExitButton.get())
    {
        exitFromPage();
    }
    else if (button == m_SizeButton.get())
    {
        if (m_Owner != nullptr)
            m_Owner->toggleViewSize();
        // The knob moves to the recall bounds for the page's width after the host has changed the
        // view.
        placeBigKnobForRecall();
    }
}

//==============================================================================
bool UnitPage::startUnit()
{
    sendCommand (commandStartStreaming);
    // The result of sendCommand is not checked, so this default always reports success.
    return true;
}

void UnitPage::startRecall()
{
    // Without its unit's reader or a store of its model the page has nothing to
    // compare: it stays as it is rather than show a recall that cannot happen.
    if (! hasUnitReader())
    {
        refuseStartWithoutUnit();
        return;
    }
    if (! hasStore() || ! startUnit())
        return;

    // The engine starts before the recall state is set and before bindUnit; the stored switches go
    // out after binding so the derived page has its store.
    startComparing();
    enableChoices (false);
    if (m_Owner != nullptr)
        m_Owner->startPageRefresh();
    setRecallState (PageHost::recallRunning);

    bindUnit();
    sendStoredSwitches();

    placeBigKnobForRecall();
    showRecallButton (true);
}

void UnitPage::refuseStartWithoutUnit()
{
    // The program may have closed the connection itself (a firmware update
    // stops every reader); a scan opens it again.
    if (m_Owner != nullptr)
        m_Owner->showMessageDialog ("Warning", modelWord (m_ModelCode) + " not connected!",
                                    "Go Home and click Rescan to find it again.");
}

void UnitPage::sendStopCommands()
{
    sendCommand (commandStopStreaming);
}

void UnitPage::stopUnit()
{
    // Commands are queued first so that the bounded wait covers them.
    sendStopCommands();
    waitForQueue();
}

void UnitPage::startComparing()
{
    applyChanges (m_Recall.start());
}

void UnitPage::stopComparing()
{
    applyChanges (m_Recall.stop());
}

void UnitPage::enableChoices (bool enabled)
{
    m_UnitCombo->setEnabled (enabled);
}

void UnitPage::stopRecall()
{
    // The timer stops first so a pending auto-stop cannot run a second stop.
    stopTimer (autoStopTimerId);
    if (m_Owner != nullptr)
        m_Owner->stopPageRefresh();
    stopUnit();
    // Stored switches go after the stop command and the wait, so the unit ends the recall on them.
    if (m_SwitchesAfterStop)
        sendStoredSwitches();
    setRecallState (PageHost::recallStopped);
    showRecallButton (false);
    stopComparing();
    enableChoices (true);
    // Last, so the page shows the store after every stop.
    resetPage();
}

void UnitPage::goHomeFromPage()
{
    // The refresh stop and the unit stop that follow run whether or not a recall was running.
    if (isRecalling())
        stopRecall();
    if (m_Owner != nullptr)
        m_Owner->stopPageRefresh();
    stopUnit();
    if (m_Owner != nullptr && ! m_UsesPairReader)
        m_Owner->deleteUnitReader();   // a persistent reader stays for the unit's next visit
    setRecallState (PageHost::recallHome);
    showRecallButton (false);
    m_Legend->setVisible (false);
    enableChoices (true);
    parkBigKnob();
    if (m_Owner != nullptr)
        m_Owner->goHome();
}

void UnitPage::exitFromPage()
{
    if (isRecalling())
        stopRecall();
    // Bounded like every other stop: a reader whose thread has ended never
    // empties its queue, and the program must still quit.
    stopUnit();
    if (m_Owner != nullptr)
    {
        // Exit deletes whichever reader the page uses, persistent or not.
        if (m_UsesPairReader)
            m_Owner->deletePairReader();
        else
            m_Owner->deleteUnitReader();
        m_Owner->stopPageRefresh();
    }
    setRecallState (PageHost::recallHome);
    showRecallButton (false);
    parkBigKnob();
    if (m_Owner != nullptr)
        m_Owner->exitApplication();
}

void UnitPage::unitChosen (int itemId)
{
    if (m_ChoiceSetsSelecting)
        setRecallState (PageHost::recallSelecting);
    // Stops the open unit through this page's reader before the host switches units.
    if (m_ChoiceStopsUnit)
        sendCommand (commandStopStreaming);
    if (m_Owner != nullptr)
        m_Owner->selectUnit (itemId);
}

//==============================================================================
int UnitPage::recallState() const
{
    // Without a host the page counts as home.
    return m_Owner != nullptr ? m_Owner->getRecallState() : PageHost::recallHome;
}

void UnitPage::setRecallState (int state)
{
    if (m_Owner != nullptr)
        m_Owner->setRecallState (state);
}

PacketReader* UnitPage::reader() const
{
    if (m_Owner == nullptr)
        return nullptr;
    return m_UsesPairReader ? m_Owner->pairReader() : m_Owner->unitReader();
}

bool UnitPage::sendCommand (uint8_t command, std::initializer_list<uint8_t> args)
{
    return sendBuilt (plainCommandLength, [&] (uint8_t* buffer)
    {
        // The command goes into byte 1. Byte 2 is incremented from whatever the reader's buffer
        // held, so it counts up across commands, and the arguments fill from byte 3. Byte 0 is not
        // touched here.
        buffer[1] = command;
        buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
        int i = 3;
        for (auto a : args)
            buffer[i++] = a;
    });
}

bool UnitPage::sendStreamMode (uint16_t argument)
{
    // Low byte first: an argument of 0x0201 puts 0x01 in byte 3 and 0x02 in byte 4.
    return sendCommand (15, { static_cast<uint8_t> (argument & 0xFF), static_cast<uint8_t> (argument >> 8) });
}

bool UnitPage::sendBuilt (int length, const std::function<void (uint8_t*)>& build)
{
    auto* r = reader();
    if (r == nullptr)
        return false;
    // The build writes into the reader's own m_command buffer, so bytes it skips keep the previous
    // command's contents.
    build (r->m_command);
    r->queueCommand (length, r->m_command);
    return true;
}

int UnitPage::waitForQueue()
{
    auto* r = reader();
    if (r == nullptr)
        return 0;
    // Returns whatever QueueWait::drain reports for this reader's queue length; 0 without a
    // reader.
    return QueueWait::drain ([r] { return r->queueLength(); });
}

bool UnitPage::latestFrame (DataBlock& block) const
{
    auto* r = reader();
    // Before the first frame, or without a reader, the block is left untouched.
    if (r == nullptr || r->frameCount() == 0)
        return false;
    const auto data = r->latestData();
    std::copy (data.begin(), data.end(), block.begin());
    return true;
}
