#pragma once

#include "VorlTextButton.h"
#include "VorlTextButtonLNF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Every small modal window of the program: a message, a question, the
    rename entry, an information text or a question under a model picture.
    The modal run ends with 1 for OK/Yes, -1 for Cancel/No and 0 when the
    window is closed. */
class NameDialog : public juce::Component,
                   private juce::Timer,
                   private juce::Button::Listener
{
public:
    enum Mode { message = 0, question = 1, rename = 2, information = 3, pictureQuestion = 4 };

    /** text and text2 are read only here. modelCode picks the picture of the
        picture question. */
    NameDialog (const juce::String& text, const juce::String& text2, int mode, int modelCode);
    ~NameDialog() override;

    /** Receives the name entry when the dialog is destroyed. Shared, because a
        dialog still open at quit is destroyed by the framework after its opener
        has returned: the dialog never writes into storage the opener owns. */
    std::shared_ptr<const juce::String> entry() const { return m_entry; }

    void paint (juce::Graphics&) override;
    void resized() override {}

    int getMode() const { return mode; }
    juce::Label& getFirstLabel()       { return *firstLabel; }
    juce::Label& getSecondLabel()      { return *secondLabel; }
    juce::TextEditor& getNameEditor()  { return *nameEditor; }
    juce::TextEditor& getInfoBox()     { return *infoBox; }
    juce::Button& getOkButton()        { return *okButton; }
    juce::Button& getCancelButton()    { return *cancelButton; }
    bool hasPicture() const            { return picture != nullptr; }
    /** True until the name entry has been given the keyboard focus. */
    bool isWaitingToFocus() const      { return isTimerRunning(); }

    /** Result codes of the modal run. */
    static constexpr int okResult = 1, cancelResult = -1, closedResult = 0;

private:
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    void applyMode (const juce::String& text, const juce::String& text2, int modelCode);
    void endWith (int result);

    std::shared_ptr<juce::String> m_entry = std::make_shared<juce::String>();
    int mode;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<VorlTextButtonLNF> buttonSkin;
    std::unique_ptr<VorlTextButton> cancelButton;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::Label> firstLabel;
    std::unique_ptr<juce::Label> secondLabel;
    std::unique_ptr<VorlTextButton> okButton;
    std::unique_ptr<juce::TextEditor> infoBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameDialog)
};
