/*
 * Shows the dialog in which the user lines loaded units up with recall stores. The constructor
 * builds a fixed grid of MappingRows::maxLines lines, each with a unit label, a store label, up
 * and down arrows for both sides and a Match toggle; fill loads the rows into m_Rows and shows
 * only what they use. Each click passes through buttonClicked to m_Rows, which holds the order and
 * the matches while the widgets mirror it, and OK copies m_Rows' rows into the vectors given to
 * fill.
 */
#include "UnitsAndSnapshots.h"

namespace
{
const juce::Colour matchedColour (0xff008000);
const juce::Colour plainText (0xff000000);

int lineY (int line)
{
    // Row 0 sits at y 56 and each further row 32 pixels lower, e.g. row 2 at 120.
    return 56 + 32 * line;
}
}

UnitsAndSnapshots::UnitsAndSnapshots()
{
    // The titles are plain text over their columns, wide enough for "Recall Stores";
    // only the row labels are boxed.
    const std::pair<const char*, const char*> titles[] = { { "UnitsLabel", "Units" }, { "SnapsLabel", "Recall Stores" } };
    for (int i = 0; i < 2; ++i)
    {
        auto* title = addLabel (titles[i].first, { 60 + 300 * i, 10, 180, 36 }, 24.0f, juce::Justification::centred);
        title->setText (titles[i].second, juce::dontSendNotification);
        // addLabel gives every label a black outline; the titles clear it again.
        title->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    }

    for (int r = 0; r < MappingRows::maxLines; ++r)
    {
        const juce::String n (r + 1);
        const int y = lineY (r);
        auto& line = m_Lines[static_cast<size_t> (r)];
        line.unitUp = addButton ("UU" + n, "^", { 4, y, 24, 24 });
        line.unitLabel = addLabel ("UnitLab" + n, { 32, y, 192, 24 }, 15.0f, juce::Justification::centredRight);
        line.unitDown = addButton ("UD" + n, "v", { 230, y, 24, 24 });
        line.match = addButton ("Match" + n, "~Match", { 268, y, 64, 24 });
        line.storeUp = addButton ("SU" + n, "^", { 348, y, 24, 24 });
        line.storeLabel = addLabel ("SnapLab" + n, { 376, y, 192, 24 }, 15.0f, juce::Justification::centredLeft);
        line.storeDown = addButton ("SD" + n, "v", { 572, y, 24, 24 });

        // A click flips the toggle before buttonClicked runs, so matchClicked reads the new state.
        line.match->setClickingTogglesState (true);
        line.match->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff555555));
        line.match->setColour (juce::TextButton::buttonOnColourId, matchedColour);
        line.match->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    }

    m_Ok = addButton ("OK", "OK", { 50, 568, 64, 24 });
    m_Cancel = addButton ("Cancel", "Cancel", { 486, 568, 64, 24 });
    setSize (600, 600);
}

UnitsAndSnapshots::~UnitsAndSnapshots() = default;

juce::Label* UnitsAndSnapshots::addLabel (const juce::String& name, juce::Rectangle<int> bounds, float height,
                                          juce::Justification justification)
{
    auto* label = new juce::Label (name, {});
    m_Widgets.add (label);
    label->setFont (juce::Font (height, juce::Font::plain));
    label->setJustificationType (justification);
    label->setEditable (false);
    label->setColour (juce::Label::textColourId, plainText);
    label->setColour (juce::Label::outlineColourId, plainText);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setBounds (bounds);
    addAndMakeVisible (label);
    return label;
}

juce::TextButton* UnitsAndSnapshots::addButton (const juce::String& name, const juce::String& text,
                                                juce::Rectangle<int> bounds)
{
    auto* button = new juce::TextButton (text);
    m_Widgets.add (button);
    button->setComponentID (name);
    button->setName (name);
    button->setBounds (bounds);
    // Every button reports to buttonClicked, which tells them apart by pointer.
    button->addListener (this);
    addAndMakeVisible (button);
    return button;
}

void UnitsAndSnapshots::fill (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores,
                              std::vector<MappingEntry>& unitMap, std::vector<MappingEntry>& storeMap)
{
    // The maps are kept by pointer and written only on OK, so they must outlive the dialog.
    m_UnitMap = &unitMap;
    m_StoreMap = &storeMap;
    m_Rows.fill (units, stores);

    const auto& unitRows = m_Rows.unitRows();
    const auto& storeRows = m_Rows.storeRows();

    // Everything is hidden first so that lines beyond this fill's rows show nothing.
    for (auto& line : m_Lines)
        for (auto* widget : { (juce::Component*) line.unitLabel, (juce::Component*) line.storeLabel,
                              (juce::Component*) line.unitUp, (juce::Component*) line.unitDown,
                              (juce::Component*) line.storeUp, (juce::Component*) line.storeDown,
                              (juce::Component*) line.match })
            widget->setVisible (false);

    // The rows index m_Lines directly, which relies on MappingRows giving at most maxLines rows of
    // each kind.
    for (size_t i = 0; i < unitRows.size(); ++i)
    {
        m_Lines[i].unitLabel->setText (MappingRows::labelText (unitRows[i]), juce::dontSendNotification);
        m_Lines[i].unitLabel->setVisible (true);
    }
    for (size_t i = 0; i < storeRows.size(); ++i)
    {
        m_Lines[i].storeLabel->setText (MappingRows::labelText (storeRows[i]), juce::dontSendNotification);
        m_Lines[i].storeLabel->setVisible (true);
    }
    for (int r = 0; r < MappingRows::maxLines; ++r)
        m_Lines[static_cast<size_t> (r)].match->setVisible (m_Rows.hasMatchButton (r));
    updateArrows();

    // Rows already matched come up with green labels; the toggle and its text are set from the
    // unit side, and each store row is coloured by its own matchedRow.
    for (size_t i = 0; i < unitRows.size(); ++i)
    {
        if (unitRows[i].matchedRow == -1)
            continue;
        m_Lines[i].match->setToggleState (true, juce::dontSendNotification);
        m_Lines[i].match->setButtonText ("Match");
        showMatched (*m_Lines[i].unitLabel, true);
    }
    for (size_t i = 0; i < storeRows.size(); ++i)
        if (storeRows[i].matchedRow != -1)
            showMatched (*m_Lines[i].storeLabel, true);

    // The buttons go one empty line below the last row: three lines put them at y 184 and make the
    // window 214 high.
    const int y = 88 + 32 * m_Rows.lineCount();
    m_Ok->setBounds (m_Ok->getX(), y, m_Ok->getWidth(), m_Ok->getHeight());
    m_Cancel->setBounds (m_Cancel->getX(), y, m_Cancel->getWidth(), m_Cancel->getHeight());
    setBounds (getX(), getY(), 600, y + 30);
}

int UnitsAndSnapshots::runDialog (UnitsAndSnapshots& content, juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    // setNonOwned leaves the component with the caller, so closing the dialog does not delete it.
    options.content.setNonOwned (&content);
    options.dialogTitle = "Units And Recall Stores";
    options.componentToCentreAround = centreAround;
    options.dialogBackgroundColour = juce::Colour (0xff7f7f7f);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
#if JUCE_MODAL_LOOPS_PERMITTED
    return options.runModal();
#else
    // Without modal loops nothing is shown and the call counts as cancelled.
    return cancelResult;
#endif
}

void UnitsAndSnapshots::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xfff3f3f3));
}

void UnitsAndSnapshots::showMatched (juce::Label& label, bool matched)
{
    label.setColour (juce::Label::backgroundColourId, matched ? matchedColour : juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, matched ? juce::Colour (0xffffffff) : plainText);
}

void UnitsAndSnapshots::updateArrows()
{
    for (int r = 0; r < MappingRows::maxLines; ++r)
    {
        auto& line = m_Lines[static_cast<size_t> (r)];
        line.unitUp->setVisible (unitCanMoveUp (r));
        line.unitDown->setVisible (unitCanMoveDown (r));
        line.storeUp->setVisible (storeCanMoveUp (r));
        line.storeDown->setVisible (storeCanMoveDown (r));
    }
}

void UnitsAndSnapshots::matchClicked (int line)
{
    if (line < 0 || line >= MappingRows::maxLines)
        return;

    auto& widgets = m_Lines[static_cast<size_t> (line)];
    // On means the user asked for a match; if m_Rows refuses it, the toggle is turned back off and
    // nothing is coloured.
    if (widgets.match->getToggleState())
    {
        if (! m_Rows.match (line))
        {
            widgets.match->setToggleState (false, juce::dontSendNotification);
            return;
        }
        widgets.match->setButtonText ("Match");
        showMatched (*widgets.unitLabel, true);
        showMatched (*widgets.storeLabel, true);
    }
    else
    {
        m_Rows.unmatch (line);
        widgets.match->setButtonText ("~Match");
        showMatched (*widgets.unitLabel, false);
        showMatched (*widgets.storeLabel, false);
    }
    // The can-move tests read m_Rows, so arrow visibility is recomputed after each match change.
    updateArrows();
}

void UnitsAndSnapshots::finishMove (int line, int target, juce::TextButton* Line::* arrow, juce::Label* Line::* label)
{
    // A negative target means m_Rows refused the move; otherwise m_Rows has already moved the rows
    // and only the two label texts are swapped here.
    if (target < 0)
        return;

    auto* from = m_Lines[static_cast<size_t> (line)].*label;
    auto* to = m_Lines[static_cast<size_t> (target)].*label;
    const auto text = from->getText();
    from->setText (to->getText(), juce::dontSendNotification);
    to->setText (text, juce::dontSendNotification);

    // Keep the pointer on the row's arrow so that repeated clicks move it on.
    auto* next = m_Lines[static_cast<size_t> (target)].*arrow;
    if (next->isVisible())
    {
        const auto bounds = next->getScreenBounds();
        juce::Desktop::setMousePosition ({ bounds.getX() + bounds.getWidth() / 2, bounds.getY() + bounds.getHeight() / 2 });
    }
}

// The member pointers tell finishMove which arrow to follow and which label column to swap.
void UnitsAndSnapshots::moveUnitUp (int line)    { finishMove (line, m_Rows.moveUnitUp (line), &Line::unitUp, &Line::unitLabel); }
void UnitsAndSnapshots::moveUnitDown (int line)  { finishMove (line, m_Rows.moveUnitDown (line), &Line::unitDown, &Line::unitLabel); }
void UnitsAndSnapshots::moveStoreUp (int line)   { finishMove (line, m_Rows.moveStoreUp (line), &Line::storeUp, &Line::storeLabel); }
void UnitsAndSnapshots::moveStoreDown (int line) { finishMove (line, m_Rows.moveStoreDown (line), &Line::storeDown, &Line::storeLabel); }

void UnitsAndSnapshots::endDialog (int result)
{
    // Closes the enclosing dialog window with the result; outside one it does nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void UnitsAndSnapshots::buttonClicked (juce::Button* button)
{
    if (button == m_Ok)
    {
        // Only OK writes the maps; Cancel or a close leaves them as fill found them.
        if (m_StoreMap != nullptr) *m_StoreMap = m_Rows.storeRows();
        if (m_UnitMap != nullptr)  *m_UnitMap = m_Rows.unitRows();
        endDialog (okResult);
        return;
    }
    if (button == m_Cancel)
    {
        endDialog (cancelResult);
        return;
    }

    // The first line that owns the clicked button handles it and ends the search; buttons of other
    // lines fall through to the next line.
    for (int r = 0; r < MappingRows::maxLines; ++r)
    {
        const auto& line = m_Lines[static_cast<size_t> (r)];
        if (button == line.unitUp)         moveUnitUp (r);
        else if (button == line.unitDown)  moveUnitDown (r);
        else if (button == line.storeUp)   moveStoreUp (r);
        else if (button == line.storeDown) moveStoreDown (r);
        else if (button == line.match)     matchClicked (r);
        else continue;
        return;
    }
}
