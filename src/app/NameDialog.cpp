/*
 * Builds the body of a small modal dialog whose layout depends on its mode. The constructor
 * creates every control, then applyMode sizes the component and places, hides or relabels the
 * controls for a message, a question, a rename entry, an information text or a picture question.
 * OK and Cancel end the enclosing DialogWindow's modal run with the result codes. The destructor
 * copies the name editor's text into the shared entry string, which the opener reads after the
 * run. A short timer hands keyboard focus to the name editor once it is on screen.
 */
#include "NameDialog.h"

#include "Art.h"
#include "Fonts.h"

namespace
{
    const juce::Colour panelColour (0xFFF3F3F3);

    // Both labels start out in the rename layout; applyMode moves them and changes their text for
    // the other modes.
    std::unique_ptr<juce::Label> makeLabel()
    {
        auto label = std::make_unique<juce::Label> ("new label", "Unit Name");
        label->setFont (Fonts::sansSerif (15.0f).withTypefaceStyle ("Regular"));
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setColour (juce::Label::backgroundColourId, panelColour);
        label->setBounds (24, 8, 150, 24);
        return label;
    }
}

NameDialog::NameDialog (const juce::String& text, const juce::String& text2, int dialogMode, int modelCode)
    : mode (dialogMode)
{
    infoBox = std::make_unique<juce::TextEditor> ("Debug");
    addAndMakeVisible (*infoBox);

    buttonSkin = std::make_unique<VorlTextButtonLNF>();
    cancelButton = std::make_unique<VorlTextButton> ("Cancel");
    // Tab order is name entry 1, OK 2, Cancel 3, so Tab goes from the entry to OK and then to
    // Cancel.
    cancelButton->setExplicitFocusOrder (3);
    okButton = std::make_unique<VorlTextButton> ("OK");
    okButton->setExplicitFocusOrder (2);
    for (auto* b : { cancelButton.get(), okButton.get() })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
        // The skin is owned here and set on both buttons, so it must outlive them; the destructor
        // resets the buttons before the skin.
        b->setLookAndFeel (buttonSkin.get());
    }

    nameEditor = std::make_unique<juce::TextEditor> ("NewName");
    nameEditor->setExplicitFocusOrder (1);
    addAndMakeVisible (*nameEditor);
    nameEditor->setMultiLine (false);
    nameEditor->setReturnKeyStartsNewLine (false);
    nameEditor->setReadOnly (false);
    nameEditor->setScrollbarsShown (true);
    nameEditor->setCaretVisible (true);
    nameEditor->setPopupMenuEnabled (true);
    nameEditor->setText ({});
    nameEditor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    nameEditor->setColour (juce::TextEditor::backgroundColourId, panelColour);
    nameEditor->setBounds (40, 40, 120, 24);

    firstLabel = makeLabel();
    addAndMakeVisible (*firstLabel);
    secondLabel = makeLabel();
    addAndMakeVisible (*secondLabel);
    // A second label with no text stays hidden in every mode, because applyMode never makes it
    // visible again.
    if (text2.isEmpty())
        secondLabel->setVisible (false);

    applyMode (text, text2, modelCode);
    // Polls every 3 ms until the name editor is showing; focus can only be grabbed once the dialog
    // window holding this component is on screen.
    startTimer (3);
}

// Runs however the dialog ends (OK, Cancel or the window closed), so the opener always gets the
// editor's text; the shared string stays alive even if the opener has already returned.
NameDialog::~NameDialog()
{
    *m_entry = nameEditor->getText();
    cancelButton.reset();
    nameEditor.reset();
    firstLabel.reset();
    okButton.reset();
    infoBox.reset();
    secondLabel.reset();
    buttonSkin.reset();
    picture.reset();
}

void NameDialog::applyMode (const juce::String& text, const juce::String& text2, int modelCode)
{
    const auto hideCancel = [this]
    {
        cancelButton->setVisible (false);
        cancelButton->setEnabled (false);
    };

    // Only the information mode keeps the info box; every other mode disables and hides it.
    if (mode != information)
    {
        infoBox->setEnabled (false);
        infoBox->setVisible (false);
    }

    switch (mode)
    {
        case message:
            setSize (350, 180);
            firstLabel->setBounds (5, 8, 330, 72);
            firstLabel->setText (text, juce::dontSendNotification);
            secondLabel->setBounds (5, 80, 330, 48);
            secondLabel->setText (text2, juce::dontSendNotification);
            nameEditor->setVisible (false);
            // Centres the 56-pixel OK button: 350 / 2 - 28 = 147.
            okButton->setBounds (getWidth() / 2 - 28, 144, 56, 24);
            hideCancel();
            break;

        case question:
            setSize (450, 180);
            firstLabel->setBounds (24, 8, 400, 24);
            firstLabel->setText (text, juce::dontSendNotification);
            secondLabel->setBounds (24, 30, 400, 96);
            secondLabel->setText (text2, juce::dontSendNotification);
            nameEditor->setVisible (false);
            // OK and Cancel sit either side of the centre, at 225 - 72 = 153 and 225 + 24 = 249,
            // with a 40-pixel gap between them.
            okButton->setBounds (getWidth() / 2 - 72, 144, 56, 24);
            cancelButton->setBounds (getWidth() / 2 + 24, 144, 56, 24);
            break;

        // Rename keeps the name editor and both buttons visible; the text argument is not shown,
        // because the label always reads "Unit Name".
        case rename:
            setSize (200, 128);
            firstLabel->setBounds (24, 8, 150, 24);
            firstLabel->setText ("Unit Name", juce::dontSendNotification);
            // In the 200-pixel dialog the buttons land near the edges, at 100 - 84 = 16 and 100 +
            // 28 = 128.
            okButton->setBounds (getWidth() / 2 - 84, 96, 56, 24);
            cancelButton->setBounds (getWidth() / 2 + 28, 96, 56, 24);
            break;

        case information:
            setSize (400, 650);
            firstLabel->setVisible (false);
            nameEditor->setVisible (false);
            infoBox->setEnabled (true);
            infoBox->setVisible (true);
            infoBox->setBounds (10, 10, 380, 550);
            infoBox->setColour (juce::TextEditor::textColourId, juce::Colours::black);
            infoBox->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
            infoBox->setFont (Fonts::sansSerif (12.0f).withTypefaceStyle ("Regular"));
            infoBox->setMultiLine (true, false);
            infoBox->setReadOnly (true);
            infoBox->setText (text, false);
            // OK sits 35 pixels above the bottom edge: y = 650 - 35 = 615.
            okButton->setBounds (getWidth() / 2 - 28, getHeight() - 35, 56, 24);
            hideCancel();
            break;

        case pictureQuestion:
            setSize (450, 320);
            firstLabel->setBounds (24, 8, 400, 24);
            firstLabel->setText (text, juce::dontSendNotification);
            secondLabel->setBounds (24, 30, 400, 48);
            secondLabel->setText (text2, juce::dontSendNotification);
            nameEditor->setVisible (false);
            okButton->setButtonText ("Yes");
            okButton->setBounds (getWidth() / 2 - 72, 256, 56, 24);
            cancelButton->setButtonText ("No");
            cancelButton->setBounds (getWidth() / 2 + 24, 256, 56, 24);
            // Model codes 1 to 5 get that model's rack picture; any other code gets the generic
            // dialog picture.
            picture = Art::drawable (modelCode >= 1 && modelCode <= 5 ? Art::rackPicture (modelCode)
                                                                      : Art::dialogPicture());
            break;

        default:
            break;
    }
}

void NameDialog::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    // The picture is stretched into the band between the labels (from y 60) and the buttons (at y
    // 256), whatever its own proportions.
    if (mode == pictureQuestion && picture != nullptr)
        picture->drawWithin (g, { 0.0f, 60.0f, 450.0f, 200.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void NameDialog::timerCallback()
{
    // isShowing stays false until the dialog window is on screen, so the timer keeps firing until
    // then; in modes where the editor is hidden it never stops.
    if (nameEditor->isShowing())
    {
        stopTimer();
        nameEditor->grabKeyboardFocus();
    }
}

void NameDialog::buttonClicked (juce::Button* b)
{
    if (b == cancelButton.get())
        endWith (cancelResult);
    else if (b == okButton.get())
        endWith (okResult);
}

void NameDialog::endWith (int result)
{
    // Ends the modal run of the DialogWindow that holds this content; outside such a window, the
    // click does nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
