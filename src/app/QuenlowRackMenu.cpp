// The rack pop-up menu and its unit actions: identify, rename, the firmware
// version and the model dialogs' entries.

#include "Quenlow.h"

#include "ButtonPopupHandler.h"
#include "CommandDelivery.h"
#include "IdentifySequence.h"
#include "NameDialog.h"
#include "RackMenu.h"
#include "StorePairing.h"
#include "UnitProtocol.h"

namespace
{
enum ModelCode { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

// Kovo, Pelm and Drel get a reader made just for an action and deleted afterwards. Tumo and Fask
// act through their persistent reader.
bool usesTemporaryReader (int productId)
{
    return productId == kovo || productId == pelm || productId == drel;
}

// The commands go out within a few reader passes; these bounds only keep a
// reader that has stopped (its unit gone) from holding the window for good.
constexpr int identifyPollMs = 250, identifyBoundMs = 3000;
// The stop is polled every 25 ms for up to 1 s, and the rename every 50 ms for up to 2 s.
constexpr int stopPollMs = 25, stopBoundMs = 1000;
constexpr int renamePollMs = 50, renameBoundMs = 2000;
}

//==============================================================================
void Quenlow::showRackMenu (VorlButtonWithRack* button)
{
    // The menu opens only when toggleRackExcluded, called with false for the clicked rack, returns
    // true.
    if (button == nullptr || ! toggleRackExcluded (m_ClickedRack, false))
        return;

    *m_State = stateRackMenu;
    // The scan timer stops and any temporary reader goes before the menu is shown.
    stopTimer (scanRequestTimer);
    deleteUnitReader();

    // A menu still open keeps the skin it was shown with until it has gone.
    juce::PopupMenu::dismissAllActiveMenus();
    // m_MenuSkin is a member because the menu is asynchronous and uses the skin after this
    // function has returned. Earlier menus are dismissed first, so none of them still uses the
    // skin being replaced.
    m_MenuSkin = std::make_unique<juce::LookAndFeel_V4>();
    m_MenuSkin->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFFFFFFF));
    m_MenuSkin->setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF000000));

    const auto& entry = m_Units[(size_t) m_CurrentUnit];
    juce::PopupMenu menu;
    // The items depend on the unit's model and firmware version.
    for (const auto& item : RackMenu::itemsFor (entry.productId, entry.firmwareVersion))
        menu.addItem (item.id, item.text, true, false);
    menu.setLookAndFeel (m_MenuSkin.get());

    // The menu is anchored 10 px right of the button's screen position, in a 60 by 40 area.
    const juce::Rectangle<int> target (button->getScreenX() + 10, button->getScreenY(), 60, 40);
    // ButtonPopupHandler receives the chosen item after this function has returned.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (target), new ButtonPopupHandler (this));
}

// Returns the index in m_Units of the first unit on the rack, or -1 when there is none.
int Quenlow::unitAtRack (int rackIndex) const
{
    for (size_t i = 0; i < m_Units.size(); ++i)
        if (m_Units[i].rackIndex == rackIndex)
            return (int) i;
    return -1;
}

// For a temporary model this replaces any earlier m_Reader, which keeps ownership; the caller ends
// it with deleteUnitReader. For a Tumo or Fask the persistent reader may be null.
PacketReader* Quenlow::readerForAction (int unitIndex)
{
    const auto& entry = m_Units[(size_t) unitIndex];
    if (! usesTemporaryReader (entry.productId))
        return persistentReader (entry);
    deleteUnitReader();
    createUnitReader (unitIndex);
    return m_Reader.get();
}

//==============================================================================
void Quenlow::identifyUnit()
{
    // Identify works from the clicked rack, not from m_CurrentUnit.
    const int index = unitAtRack (m_ClickedRack);
    if (index < 0)
        return;
    const int model = m_Units[(size_t) index].productId;
    if (model == fask)
        return;   // not offered for a Fask

    auto* reader = readerForAction (index);
    // The outcome starts as timedOut, so a missing reader reports a failure.
    auto outcome = CommandDelivery::Outcome::timedOut;
    if (reader != nullptr)
    {
        const juce::ScopedValueSetter<bool> busy (m_Identifying, true);
        IdentifySequence sequence (*reader, identifyPollMs, identifyBoundMs);
        outcome = sequence.runOver (*this);
    }
    // The temporary reader is deleted whatever the outcome.
    if (usesTemporaryReader (model))
        deleteUnitReader();

    if (outcome != CommandDelivery::Outcome::sent)
        showMessageDialog ("Warning", RackMenu::identifyFailed, {});
}

void Quenlow::showRenameDialog()
{
    juce::String typed;
    if (runNameDialog (RackMenu::renameTitle, typed, {}, NameDialog::rename, -1) > 0)
        renameUnit (RackMenu::filterName (typed));
}

// Persistent readers stop streaming before the rename and start again after it. Temporary readers
// are prepared with command 3 between 200 ms pauses and are deleted afterwards. The name is stored
// only when the delivery reports sent.
bool Quenlow::renameUnit (juce::String name)
{
    if (m_CurrentUnit < 0 || m_CurrentUnit >= (int) m_Units.size())
        return false;
    name = RackMenu::cutName (name);
    const int index = m_CurrentUnit;
    const int model = m_Units[(size_t) index].productId;
    const bool temporary = usesTemporaryReader (model);

    auto* reader = readerForAction (index);
    if (reader == nullptr)
    {
        showMessageDialog ("Warning", RackMenu::renameFailed, RackMenu::renameFailedDetail);
        return false;
    }

    const CommandDelivery delivery (*reader);
    if (temporary)
    {
        juce::Thread::sleep (200);
        reader->requestCommand3();
        juce::Thread::sleep (200);
    }
    else
    {
        protocol::queueStopStreaming (*reader);
        // The outcome of the stop is not checked; the rename is queued either way.
        delivery.await (stopPollMs, stopBoundMs);
    }

    protocol::queueRename (*reader, name);
    const bool sent = delivery.await (renamePollMs, renameBoundMs) == CommandDelivery::Outcome::sent;
    juce::Thread::sleep (50);

    if (sent)
        storeUnitName (index, name);

    if (temporary)
        deleteUnitReader();
    else
        protocol::queueStartStreaming (*reader);

    if (! sent)
    {
        showMessageDialog ("Warning", RackMenu::renameFailed, RackMenu::renameFailedDetail);
        return false;
    }

    // A non-empty warning is kept in m_PendingWarning instead of being shown here.
    const auto warning = RackMenu::renameWarning (m_Units[(size_t) index], m_Units);
    if (warning.isNotEmpty())
        m_PendingWarning = warning;
    return true;
}

// Copies the name to the entry, the live unit, the rack button and the selector items.
void Quenlow::storeUnitName (int unitIndex, const juce::String& name)
{
    auto& entry = m_Units[(size_t) unitIndex];
    entry.name = name.toStdString();
    if (entry.unit != nullptr)
        entry.unit->setName (entry.name);

    if (entry.rackIndex >= 0 && entry.rackIndex < (int) m_RackButtons.size())
    {
        auto& rack = *m_RackButtons[(size_t) entry.rackIndex];
        rack.setUnitName (name);
        rack.repaint();
    }

    // A unit paired with a store keeps its selector item under the new name.
    const int id = unitIndex + 1;
    for (auto& item : m_UnitSelectorItems)
    {
        // Only the item with id unitIndex + 1 is relabelled, and only when the unit exists. An
        // existing "(Reset)" mark is carried over to the new label.
        if (item.first != id || entry.unit == nullptr)
            continue;
        const bool withRole = entry.productId == tumo || entry.productId == fask;
        auto label = StorePairing::unitLabel (entry.unit->m_Model, entry.name, withRole, entry.unit->m_Master != 0);
        if (item.second.contains ("(Reset)"))
            label = RecallEngine::withResetMark (label);
        item.second = label;
        for (auto* selector : m_UnitSelectors)
            selector->changeItemText (id, label);
    }
}

void Quenlow::showUnitFirmware()
{
    if (m_CurrentUnit < 0 || m_CurrentUnit >= (int) m_Units.size())
        return;
    // The text is built from the firmware version recorded for the current unit.
    showMessageDialog (RackMenu::firmwareTitle, RackMenu::firmwareText (m_Units[(size_t) m_CurrentUnit].firmwareVersion), {});
}
