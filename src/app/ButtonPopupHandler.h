#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Quenlow;

/** Runs the rack menu's chosen action once the menu has closed, then returns
    the main component to the home state. The menu owns and deletes it. */
class ButtonPopupHandler : public juce::ModalComponentManager::Callback
{
public:
    explicit ButtonPopupHandler (Quenlow* owner);
    ~ButtonPopupHandler() override;

    /** result: the chosen item id, 0 when the menu was dismissed. */
    void modalStateFinished (int result) override;

private:
    // The main component may be gone by the time a menu closes (the window shut).
    juce::Component::SafePointer<juce::Component> m_Owner;
};
