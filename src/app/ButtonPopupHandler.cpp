/*
 * Dispatches the rack menu's chosen item to the owning Quenlow component, then repaints it and
 * returns it to the home state, unless the component has been destroyed.
 */
#include "ButtonPopupHandler.h"

#include "Quenlow.h"
#include "RackMenu.h"

ButtonPopupHandler::ButtonPopupHandler (Quenlow* owner) : m_Owner (owner) {}

ButtonPopupHandler::~ButtonPopupHandler() = default;

void ButtonPopupHandler::modalStateFinished (int result)
{
    // The SafePointer yields null once the component is deleted, so a menu that closes after the
    // window has shut does nothing.
    auto* owner = dynamic_cast<Quenlow*> (m_Owner.getComponent());
    if (owner == nullptr)
        return;

    switch (result)
    {
        case RackMenu::identifyItem:      owner->identifyUnit(); break;
        case RackMenu::renameItem:        owner->showRenameDialog(); break;
        case RackMenu::firmwareItem:      owner->showUnitFirmware(); break;
        case RackMenu::directOutputsItem: owner->showDirectOutputs(); break;
        case RackMenu::audioRouterItem:   owner->showAudioRouter(); break;
        default:                          break;   // "Back..." or dismissed
    }

    // An action's modal windows may have outlived the main component.
    if (m_Owner == nullptr)
        return;
    owner->repaint();
    // Runs for every result, including a dismissed menu.
    owner->setRecallState (Quenlow::stateHome);
}
