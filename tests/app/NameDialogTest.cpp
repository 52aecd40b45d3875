/*
 * Exercises NameDialog directly and through Quenlow::runNameDialog, on a TestDisplay with the GUI
 * initialised. Tables per mode fix the dialog size and button bounds, and say which of the cancel
 * button, name editor and info box show; hidden ones must also be disabled. Other tests check
 * label and button texts, the shared entry string the dialog fills only when destroyed, and the
 * modal result for each DialogAnswerer answer. The rename test drives the modal dialog from inside
 * the answerer's policy.
 */
#include "DialogAnswerer.h"
#include "NameDialog.h"
#include "Quenlow.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace
{
class NameDialogTest : public ::testing::Test
{
protected:
    TestDisplay display;
    // Members are built in declaration order and destroyed in reverse, so the display exists
    // before the GUI initialiser and outlives it.
    juce::ScopedJuceInitialiser_GUI juce;
};
}

TEST_F (NameDialogTest, GeometryPerMode)
{
    struct Case { int mode; int w, h; juce::Rectangle<int> ok, cancel; bool cancelShown, editorShown, infoShown; };
    const Case cases[] = {
        { 0, 350, 180, { 147, 144, 56, 24 }, {},                    false, false, false },
        { 1, 450, 180, { 153, 144, 56, 24 }, { 249, 144, 56, 24 },  true,  false, false },
        { 2, 200, 128, { 16, 96, 56, 24 },   { 128, 96, 56, 24 },   true,  true,  false },
        { 3, 400, 650, { 172, 615, 56, 24 }, {},                    false, false, true },
        { 4, 450, 320, { 153, 256, 56, 24 }, { 249, 256, 56, 24 },  true,  false, false },
    };
    // With no cancel button OK is centred: in mode 0, x 147 plus half its width of 56 gives 175,
    // half of 350; in mode 3, 172 plus 28 gives 200, half of 400.
    for (const auto& c : cases)
    {
        juce::String text ("first"), text2 ("second");
        NameDialog d (text, text2, c.mode, 2);
        SCOPED_TRACE (c.mode);
        EXPECT_EQ (d.getWidth(), c.w);
        EXPECT_EQ (d.getHeight(), c.h);
        EXPECT_EQ (d.getOkButton().getBounds(), c.ok);
        EXPECT_EQ (d.getCancelButton().isVisible(), c.cancelShown);
        EXPECT_EQ (d.getCancelButton().isEnabled(), c.cancelShown);
        // Cancel bounds are compared only where the button shows, since hidden cases give no
        // expected rectangle.
        if (c.cancelShown)
        {
            EXPECT_EQ (d.getCancelButton().getBounds(), c.cancel);
        }
        EXPECT_EQ (d.getNameEditor().isVisible(), c.editorShown);
        EXPECT_EQ (d.getInfoBox().isVisible(), c.infoShown);
        EXPECT_EQ (d.getInfoBox().isEnabled(), c.infoShown);
    }
}

TEST_F (NameDialogTest, TextsAndLabels)
{
    juce::String text ("No Racks Found"), empty;
    {
        NameDialog d (text, empty, NameDialog::message, -1);
        EXPECT_EQ (d.getFirstLabel().getText(), "No Racks Found");
        EXPECT_FALSE (d.getSecondLabel().isVisible());   // empty second text: one label
    }
    juce::String title ("Proceed?"), detail ("Both lines");
    NameDialog q (title, detail, NameDialog::pictureQuestion, 9);
    EXPECT_EQ (q.getOkButton().getButtonText(), "Yes");
    EXPECT_EQ (q.getCancelButton().getButtonText(), "No");
    EXPECT_EQ (q.getSecondLabel().getText(), "Both lines");
    EXPECT_EQ (q.getSecondLabel().getBounds(), juce::Rectangle<int> (24, 30, 400, 48));

    juce::String info ("[ 0]  1240 (1) Tumo  M P\n");
    // Information mode puts its text into the read-only info box and hides the first label.
    NameDialog i (info, empty, NameDialog::information, -1);
    EXPECT_EQ (i.getInfoBox().getText(), info);
    EXPECT_TRUE (i.getInfoBox().isReadOnly());
    EXPECT_FALSE (i.getFirstLabel().isVisible());
}

TEST_F (NameDialogTest, DestructionLeavesTheEntryInTheSharedString)
{
    std::shared_ptr<const juce::String> entry;
    {
        NameDialog d ("old", {}, NameDialog::rename, -1);
        // entry() hands out a shared pointer to a string the dialog fills with the editor's text
        // when it is destroyed, so it stays empty while the dialog lives and keeps the value
        // afterwards.
        entry = d.entry();
        d.getNameEditor().setText ("Vox 1");
        EXPECT_EQ (*entry, "");   // written when the dialog goes
    }
    EXPECT_EQ (*entry, "Vox 1") << "the entry outlives its dialog";
    {
        NameDialog d ("text", {}, NameDialog::message, -1);
        entry = d.entry();
    }
    EXPECT_EQ (*entry, "");   // every mode leaves its (empty) entry
}

TEST_F (NameDialogTest, ModalResultsByAnswer)
{
    DialogAnswerer answerer;
    struct Case { DialogAnswerer::Answer answer; int mode; int result; };
    const Case cases[] = {
        { DialogAnswerer::Answer::ok, NameDialog::question, 1 },
        { DialogAnswerer::Answer::cancel, NameDialog::question, -1 },
        { DialogAnswerer::Answer::close, NameDialog::question, 0 },
        { DialogAnswerer::Answer::ok, NameDialog::pictureQuestion, 1 },
        { DialogAnswerer::Answer::cancel, NameDialog::pictureQuestion, -1 },
        { DialogAnswerer::Answer::close, NameDialog::message, 0 },
    };
    for (const auto& c : cases)
    {
        // The policy captures c by reference and is replaced for each case, so each dialog gets
        // that case's answer; the answerer records the title and both texts of every dialog it
        // sees.
        answerer.policy = [&] (const DialogAnswerer::Seen&) { return c.answer; };
        juce::String text ("Question");
        EXPECT_EQ (Quenlow::runNameDialog ("Title", text, "detail", c.mode, 1), c.result);
        EXPECT_EQ (answerer.seen.back().title, "Title");
        EXPECT_EQ (answerer.seen.back().text, "Question");
        EXPECT_EQ (answerer.seen.back().text2, "detail");
    }
}

TEST_F (NameDialogTest, RenameEntryTakesFocusAndIgnoresReturnAndEscape)
{
    DialogAnswerer answerer;
    bool focused = false;
    int ticks = 0;
    const auto giveUp = juce::Time::getMillisecondCounter() + 5000;
    answerer.policy = [&] (const DialogAnswerer::Seen&)
    {
        // The policy can be called before the dialog is modal; until a NameDialog is the content
        // of the current modal DialogWindow it leaves things open and is asked again.
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        auto* dialog = window != nullptr ? dynamic_cast<NameDialog*> (window->getContentComponent()) : nullptr;
        if (dialog == nullptr)
            return DialogAnswerer::Answer::leaveOpen;
        // Without a window manager the server may not hand the window the
        // focus; the dialog has done its part once it asked for it.
        const bool asked = ! dialog->isWaitingToFocus();
        // If the dialog never asks for focus before the five-second deadline, it is cancelled,
        // which gives -1 and fails the check below.
        if (! asked)
            return juce::Time::getMillisecondCounter() < giveUp ? DialogAnswerer::Answer::leaveOpen
                                                                : DialogAnswerer::Answer::cancel;
        focused = true;
        // On the first look Return and Escape go to the editor; the dialog must still be open for
        // a second look, which is why ticks ends at 2.
        if (++ticks == 1)
        {
            dialog->getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            dialog->getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            return DialogAnswerer::Answer::leaveOpen;   // still open: answer on the next look
        }
        // Setting the text before OK makes runNameDialog copy "Bass" back into text and return 1.
        dialog->getNameEditor().setText ("Bass");
        return DialogAnswerer::Answer::ok;
    };
    juce::String text;
    EXPECT_EQ (Quenlow::runNameDialog ("Rename", text, {}, NameDialog::rename, -1), 1);
    EXPECT_TRUE (focused);
    EXPECT_EQ (ticks, 2);
    EXPECT_EQ (text, "Bass");
}
