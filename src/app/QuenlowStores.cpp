// The main component's recall stores: saving, loading and pairing stores with units.
#include "Quenlow.h"

#include "ReaderFetchPort.h"
#include "Readers.h"
#include "StoreLoader.h"
#include "StorePairing.h"
#include "StoreSave.h"
#include "StoreWriter.h"
#include "UnitsAndSnapshots.h"

namespace
{
constexpr const char* noMatchText = "No unit matches that recall store";
constexpr const char* tooManyStoresText =
    "The recall store holds more units than the dialog can show.\nOnly the first 16 are offered.";
}

//==============================================================================
std::vector<PairingUnit> Quenlow::pairingUnits() const
{
    // One pairing unit per table row, in the same order, so pairing indices are m_Units indices.
    // The unit pointer stays owned by the row.
    std::vector<PairingUnit> units;
    for (const auto& entry : m_Units)
        units.push_back ({ entry.productId, entry.model, entry.name, entry.primary, entry.excluded, entry.unit.get() });
    return units;
}

void Quenlow::setWindowTitle (const juce::String& title)
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (title);
}

void Quenlow::rememberFolder (const juce::File& file)
{
    // The folder goes both to the member and to the stored settings, so later dialogs and later
    // sessions start there.
    m_LastFolder = file.getParentDirectory().getFullPathName();
    m_Settings.setPath (m_LastFolder);
}

juce::File Quenlow::fileDialogFolder() const
{
    return FileChoosers::startFolder (m_LastFolder);
}

//==============================================================================
bool Quenlow::chooseSaveFile()
{
    const auto chosen = m_FileChoosers->chooseFileToSave ("Save - select a name and location for the file",
                                                          fileDialogFolder(), "*.xml");
    // A cancelled dialog leaves m_SaveFile as it was.
    if (chosen == juce::File())
        return false;

    const auto target = StoreWriter::withStoreExtension (chosen);
    m_SaveFile = target.getFullPathName();
    rememberFolder (target);
    return true;
}

// Precondition: row is a valid table index; it is not checked. Tumo and Fask use their persistent
// reader for their role, with m_Master other than 0 taken as primary. Kovo, Pelm and Drel get a
// fresh temporary reader in m_Reader. Any other code gets no reader.
PacketReader* Quenlow::readerForSave (int row)
{
    const auto& entry = m_Units[static_cast<size_t> (row)];
    const bool primary = entry.unit != nullptr && entry.unit->m_Master != 0;
    switch (entry.productId)
    {
        case 1: return primary ? m_TumoReader.get() : m_TumoReaderS.get();
        case 3: return primary ? m_FaskReader.get() : m_FaskReaderS.get();
        default: break;
    }

    // A temporary reader for the unit; the one there before goes without a stop command.
    m_Reader.reset();
    switch (entry.productId)
    {
        case 2: m_Reader = std::make_unique<ReaderKovo> (entry.path, m_devices, "ReaderKovo"); break;
        case 4: m_Reader = std::make_unique<ReaderPelm> (entry.path, m_devices, "ReaderPelm"); break;
        case 5: m_Reader = std::make_unique<ReaderDrel> (entry.path, m_devices, "ReaderDrel"); break;
        default: return nullptr;
    }
    m_Reader->startThread();
    return m_Reader.get();
}

void Quenlow::saveRecallFile()
{
    // With no save target chosen yet, the last loaded file is saved over; with neither, nothing is
    // saved.
    if (m_SaveFile.isEmpty())
        m_SaveFile = m_LoadFile;
    if (m_SaveFile.isEmpty())
        return;

    std::vector<StoreSave::Unit> units;
    for (const auto& entry : m_Units)
        units.push_back ({ entry.unit.get(), entry.excluded });

    // Each acquire replaces the port made by the previous one, so at most one port exists at a
    // time.
    std::unique_ptr<ReaderFetchPort> port;
    const auto acquire = [this, &port] (int i) -> FetchPort*
    {
        auto* reader = readerForSave (i);
        port = reader != nullptr ? std::make_unique<ReaderFetchPort> (*reader) : nullptr;
        return port.get();
    };
    // Deletes only the temporary readers of Kovo, Pelm and Drel; the persistent Tumo and Fask
    // readers keep running.
    const auto release = [this] (int i)
    {
        const auto code = m_Units[static_cast<size_t> (i)].productId;
        if (code == 2 || code == 4 || code == 5)
            m_Reader.reset();
    };

    const auto outcome = StoreSave::run (units, acquire, release, UnitFetch::sleepOnThisThread);
    // A warning stops the save before anything is written.
    if (outcome.warning.isNotEmpty())
    {
        showWarning (outcome.warning);
        return;
    }
    if (outcome.document == nullptr)
        return;

    const auto written = StoreWriter::writeFile (*outcome.document, juce::File (m_SaveFile));
    // On a failed write, the file name and window title keep their old values.
    if (written.failed())
    {
        showWarning (written.getErrorMessage());
        return;
    }
    m_FileName = StoreWriter::fileNamePart (m_SaveFile);
    setWindowTitle ("Quenlow - " + m_FileName);
}

//==============================================================================
juce::File Quenlow::chooseLoadFile()
{
    const auto chosen = m_FileChoosers->chooseFileToOpen ("Load - browse to load a file (.xml or old .txt format)",
                                                          fileDialogFolder(), "*.xml;*.txt");
    // The folder is remembered only when a file is chosen.
    if (chosen != juce::File())
        rememberFolder (chosen);
    return chosen;
}

bool Quenlow::loadRecallFile()
{
    // A cancelled dialog or a file refused as a whole leaves the stores, the
    // title and the fallback save target as they were.
    const auto chosen = chooseLoadFile();
    if (chosen == juce::File())
        return false;

    auto result = StoreLoader::loadFile (chosen);
    // Only an accepted file replaces the stores and becomes the fallback save target.
    if (! result.rejected)
    {
        m_LoadFile = chosen.getFullPathName();
        m_StoreList.clearCurrent();
        m_StoreList.adopt (std::move (result.stores));
        m_Stores = m_StoreList.current();
    }

    // Warnings are shown even for a refused file, before the refusal is returned.
    for (const auto& warning : result.warnings)
        showWarning (warning);
    if (result.rejected)
        return false;

    m_FileName = StoreWriter::fileNamePart (m_LoadFile);
    setWindowTitle ("Quenlow - " + m_FileName);
    // An accepted file can still give false here when the result reports nothing loaded.
    return result.loaded;
}

//==============================================================================
void Quenlow::showStoreMappingAndSelect()
{
    if (! mapStoresToUnits())
        return;

    // m_CurrentUnit stays -1 when no step gave a unit a labelled store.
    if (m_CurrentUnit >= 0)
        selectUnit (selectedUnitId());
    else
        showWarning (noMatchText);
}

bool Quenlow::mapStoresToUnits()
{
    // The selectors are emptied first, so they stay empty when the mapping is abandoned below.
    clearUnitSelectors();

    const auto units = pairingUnits();
    const std::vector<const Outboard*> stores (m_Stores.begin(), m_Stores.end());
    // With every unit excluded there is nothing to pair, and the mapping stops before any dialog.
    if (StorePairing::includedCount (units) == 0)
        return false;

    std::vector<StorePairing::Step> steps;
    if (StorePairing::needsDialog (units, stores))
    {
        m_MappingContent = std::make_unique<UnitsAndSnapshots>();
        m_MappingContent->fill (units, stores, m_UnitMap, m_StoreMap);
        if (m_MappingContent->rows().droppedStoreRows() > 0)
            showWarning (tooManyStoresText);
        // A cancelled dialog leaves the selectors empty and the stores of the rows untouched.
        if (UnitsAndSnapshots::runDialog (*m_MappingContent, this) != UnitsAndSnapshots::okResult)
            return false;
        steps = StorePairing::fromRows (units, stores, m_UnitMap, m_StoreMap);
    }
    else
    {
        // Only the automatic path clears every row's store first. After the dialog, a row keeps
        // its old store unless a labelled step replaces it.
        for (auto& entry : m_Units)
            entry.store = nullptr;
        steps = StorePairing::automatic (units, stores);
    }

    m_CurrentUnit = -1;
    int firstSelectionId = 0;
    // firstSelectionId starts at 0, so the first labelled step selects its unit and sets
    // m_CurrentUnit.
    for (const auto& step : steps)
        assignStoreToUnit (step.unit, step.store, firstSelectionId);
    return true;
}

bool Quenlow::assignStoreToUnit (int unitIndex, int storeIndex, int& firstSelectionId)
{
    const std::vector<const Outboard*> stores (m_Stores.begin(), m_Stores.end());
    // The pairing units are rebuilt on each call, so this step sees any model word set by earlier
    // steps.
    const auto step = StorePairing::assign (pairingUnits(), unitIndex, stores, storeIndex);
    if (step.outcome == StorePairing::Outcome::refused)
        return false;

    auto& entry = m_Units[static_cast<size_t> (unitIndex)];
    if (step.adoptModelWord)
        entry.unit->setModel (entry.model);
    // Such a step counts as done, but it records no store and adds no selector item.
    if (step.outcome == StorePairing::Outcome::unrecorded || step.label.isEmpty())
        return true;

    entry.store = m_Stores[static_cast<size_t> (storeIndex)];
    // Uses index plus one, because a ComboBox item id must be non-zero and 0 stands for no
    // selection.
    const int id = unitIndex + 1;
    addUnitSelectorItem (step.label, id);
    if (firstSelectionId == 0)
    {
        selectInUnitSelectors (id);
        firstSelectionId = id;
        m_CurrentUnit = unitIndex;
    }
    return true;
}

//==============================================================================
// The unit selectors of the five pages hold the same items and selection; the
// pages register theirs, and the list is kept here for pages made later.
void Quenlow::registerUnitSelector (juce::ComboBox& selector)
{
    m_UnitSelectors.push_back (&selector);
    // A selector made later is given the current items and selection without notification, so
    // registering it starts no selection handling.
    selector.clear (juce::dontSendNotification);
    for (const auto& item : m_UnitSelectorItems)
        selector.addItem (item.second, item.first);
    selector.setSelectedId (m_SelectedUnitId, juce::dontSendNotification);
}

void Quenlow::clearUnitSelectors()
{
    m_UnitSelectorItems.clear();
    m_SelectedUnitId = 0;
    for (auto* selector : m_UnitSelectors)
        selector->clear (juce::sendNotificationAsync);
}

void Quenlow::addUnitSelectorItem (const juce::String& label, int id)
{
    // Id 0 is refused because a ComboBox cannot hold it.
    if (label.isEmpty() || id == 0)
        return;
    m_UnitSelectorItems.emplace_back (id, label);
    for (auto* selector : m_UnitSelectors)
        selector->addItem (label, id);
}

void Quenlow::selectInUnitSelectors (int id)
{
    m_SelectedUnitId = id;
    for (auto* selector : m_UnitSelectors)
        selector->setSelectedId (id, juce::sendNotificationAsync);
}

