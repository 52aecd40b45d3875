/*
 * Answers the modal windows a test's message loop brings up, by polling from a timer every 5 ms.
 * For each new NameDialog window or AlertWindow it records the title and texts in seen, asks the
 * policy for an answer and then clicks the matching button or ends the modal state. pumpMessages
 * and pumpUntil run the loop so that this timer and the program's own messages get handled.
 */
#include "DialogAnswerer.h"

#include "NameDialog.h"

DialogAnswerer::DialogAnswerer()
{
    startTimer (5);
}

DialogAnswerer::~DialogAnswerer()
{
    stopTimer();
}

bool DialogAnswerer::sawText (const juce::String& text) const
{
    return count (text) > 0;
}

int DialogAnswerer::count (const juce::String& text) const
{
    int n = 0;
    for (const auto& s : seen)
        if (s.text == text)
            ++n;
    return n;
}

void DialogAnswerer::record (juce::Component* window, const Seen& s)
{
    // lastSeen stops a window that stays open over several ticks, for example under leaveOpen,
    // from being recorded more than once.
    if (window != lastSeen.getComponent())
        seen.push_back (s);
    lastSeen = window;
}

void DialogAnswerer::timerCallback()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    // Skips a window that was answered but is still modal until its click is handled; a window not
    // yet showing is left for a later tick.
    if (modal == nullptr || modal == lastAnswered || ! modal->isShowing())
        return;

    Seen s;
    s.title = modal->getName();
    auto answer = Answer::ok;

    if (auto* window = dynamic_cast<juce::DialogWindow*> (modal))
    {
        auto* dialog = dynamic_cast<NameDialog*> (window->getContentComponent());
        // A dialog window whose content is not a NameDialog is neither recorded nor answered.
        if (dialog == nullptr)
            return;
        s.mode = dialog->getMode();
        s.text = s.mode == NameDialog::information ? dialog->getInfoBox().getText()
                                                   : dialog->getFirstLabel().getText();
        if (dialog->getSecondLabel().isVisible())
            s.text2 = dialog->getSecondLabel().getText();
        record (modal, s);
        answer = policy ? policy (s) : Answer::ok;
        // leaveOpen returns before lastAnswered is set, so the policy is asked again on every tick
        // while the window stays up.
        if (answer == Answer::leaveOpen)
            return;
        lastAnswered = modal;
        // The name is typed only into rename dialogs, and before the click, so OK accepts it.
        if (nameToType.isNotEmpty() && s.mode == NameDialog::rename)
            dialog->getNameEditor().setText (nameToType);
        if (answer == Answer::ok)
            dialog->getOkButton().triggerClick();
        else if (answer == Answer::cancel)
            dialog->getCancelButton().triggerClick();
        else
            window->closeButtonPressed();
    }
    else if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal))
    {
        // Drops the title and ". " from the start of the description; if that prefix is missing,
        // fromFirstOccurrenceOf returns an empty string.
        s.text = alert->getDescription().fromFirstOccurrenceOf (alert->getName() + ". ", false, false);
        record (modal, s);
        answer = policy ? policy (s) : Answer::ok;
        if (answer == Answer::leaveOpen)
            return;
        lastAnswered = modal;
        // Every answer other than ok, close included, ends the alert with 0.
        alert->exitModalState (answer == Answer::ok ? 1 : 0);
    }
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        // The condition is tested before each 5 ms pump, so one that already holds returns at once
        // without running the loop.
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages (5);
    }
    return true;
}
