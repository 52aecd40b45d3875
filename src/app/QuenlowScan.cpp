// Unit discovery: enumeration, the handshake of each unit through a temporary
// reader, the unit table in rack order, rack labels and the persistent readers.

#include "Quenlow.h"

#include "Art.h"
#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "DeviceSlot.h"
#include "DiscoveryRules.h"
#include "HidLayer.h"
#include "Readers.h"

namespace
{
    // Model codes, matching the HID product ids. scanForUnits warns about and skips product id 0
    // and ids above 5, so only these five codes reach the handshake.
    enum ModelCode { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

    // Puts the command in byte 1 of the reader's own command buffer and adds one to byte 2 each
    // time, wrapping from 255 to 0 through the uint8_t cast. It then queues 19 bytes of that
    // buffer, so any other bytes keep whatever an earlier send left there.
    void queue (PacketReader& reader, uint8_t command)
    {
        reader.m_command[1] = command;
        reader.m_command[2] = (uint8_t) (reader.m_command[2] + 1);
        reader.queueCommand (19, reader.m_command);
    }

    // Gives no reader for a code outside 1 to 5. handshake dereferences the result without a
    // check, so it relies on scanForUnits having skipped product id 0 and ids above 5.
    std::unique_ptr<PacketReader> makeHandshakeReader (int productId, const juce::String& path,
                                                       const juce::Array<hid::DeviceInfo>& devices)
    {
        const auto name = DiscoveryRules::handshakeThreadName (productId);
        switch (productId)
        {
            case tumo: return std::make_unique<ReaderTumoD> (path, devices, name);
            case kovo: return std::make_unique<ReaderKovo> (path, devices, name);
            case fask: return std::make_unique<ReaderFaskD> (path, devices, name);
            case pelm: return std::make_unique<ReaderPelm> (path, devices, name);
            case drel: return std::make_unique<ReaderDrel> (path, devices, name);
            default:   return {};
        }
    }

    // Gives no unit for a code outside 1 to 5; handshake calls through the result, so only
    // filtered ids may be passed.
    std::shared_ptr<Outboard> makeUnit (int productId)
    {
        switch (productId)
        {
            case tumo: return std::make_shared<CTumo>();
            case kovo: return std::make_shared<CKovo>();
            case fask: return std::make_shared<CFask>();
            case pelm: return std::make_shared<CPelm>();
            case drel: return std::make_shared<CDrel>();
            default:   return {};
        }
    }

    // What a model is sent before its first data frame.
    void requestFirstFrame (PacketReader& reader, int productId)
    {
        // Command 3 goes to every model, command 15 to all models except Kovo, and command 4 to
        // Tumo alone.
        if (productId != kovo)
            reader.requestCommand15();
        reader.requestCommand3();
        if (productId == tumo)
            reader.requestCommand4();
    }
}

// Runs one discovery pass: a handshake with each unit in turn, then the unit table, rack labels
// and persistent readers are built from the accepted rows.
void Quenlow::scanForUnits()
{
    // The list and labels are cleared before the state check, so a scan refused outside the home
    // state still leaves every rack blank.
    m_ScanList.clear();
    for (auto& rack : m_RackButtons)
        rack->setModelText ({});
    // Restarted for 300 ms only when the scan finishes normally; a scan that ends on a role
    // conflict leaves this timer stopped.
    stopTimer (holdOffTimer);

    if (m_State == nullptr || *m_State != stateHome)
        return;

    m_Scanning = true;
    const auto scanStart = juce::Time::getMillisecondCounterHiRes();
    m_LastScanTiming = {};
    // The device list is kept in m_devices: readers are built from it, and isDevicePresent checks
    // it until the next scan.
    m_devices = hid::getDevices();
    m_ScanInfo.clear();
    for (int i = 0; i < m_devices.size(); ++i)
    {
        const auto& d = m_devices.getReference (i);
        m_ScanInfo << DiscoveryRules::scanInfoLine (i, d.vendorId, d.productId, d.manufacturer, d.product) << "\n";
    }

    // Lets the "no racks found" dialog be skipped when the only units seen are in firmware mode.
    bool firmwareModeSeen = false;
    for (const auto& device : m_devices)
    {
        if (! hid::isUnitDevice (device))
            continue;

        if (device.productId == 0)
        {
            showWarning (DiscoveryRules::firmwareModeWarning);
            firmwareModeSeen = true;
            continue;
        }
        if (device.productId > 5)
        {
            showWarning (DiscoveryRules::invalidProductWarning);
            continue;
        }

        // A device whose path already has a row is not asked a second time.
        const auto sameDevice = [&] (const UnitEntry& e) { return e.path == device.path; };
        if (std::any_of (m_ScanList.begin(), m_ScanList.end(), sameDevice))
            continue;

        const auto outcome = handshake (device);
        // endScanOnRoleConflict has already cleared the list and the labels, so none of the table,
        // rack or timer steps below run.
        if (outcome == HandshakeOutcome::endScan)
            return;
    }

    // Must come before labelling, which reads m_Units rather than m_ScanList.
    buildUnitTable();
    labelRacksAndStartReaders();

    // A handshake that passes a unit over returns with its reader still alive. The next handshake
    // deletes it, and this line deletes the last one.
    m_Reader.reset();

    // Racks beyond the number of units keep the empty text set at the start and are hidden.
    for (auto& rack : m_RackButtons)
        rack->setVisible (rack->getModelText().isNotEmpty());
    m_RescanButton->state = 0;
    m_RescanButton->repaint();

    m_Scanning = false;
    m_LastScanTiming.totalMs = juce::Time::getMillisecondCounterHiRes() - scanStart;

    if (m_Units.empty() && ! firmwareModeSeen)
        showMessageDialog ("Warning", DiscoveryRules::noRacksFound, {});

    startTimer (holdOffTimer, 300);
}

Quenlow::HandshakeOutcome Quenlow::handshake (const hid::DeviceInfo& device)
{
    const int productId = device.productId;

    // The previous reader goes before the new one is made, because a reader holds its device slot
    // for as long as it exists.
    m_Reader.reset();
    UnitEntry row;
    row.path = device.path;
    row.vendorId = device.vendorId;
    row.productId = device.productId;
    row.manufacturer = device.manufacturer;
    row.product = device.product;

    m_Reader = makeHandshakeReader (productId, device.path, m_devices);
    m_Reader->startThread();
    auto& reader = *m_Reader;

    // Info request, asked once more after 300 ms of silence.
    pause (10);
    // Sends command 8 and then command 5. Polling is every 10 ms for up to 101 checks, and the
    // pair is sent again at check 30. This comes to at most about 1060 ms of requested sleep.
    queue (reader, 8);
    pause (20);
    queue (reader, 5);
    bool replied = false;
    for (int check = 1; check <= 101 && ! replied; ++check)
    {
        pause (10);
        replied = reader.replyLength() > 0;
        if (! replied && check == 30)
        {
            queue (reader, 8);
            pause (20);
            queue (reader, 5);
        }
    }
    // No warning is shown here; the text is only left in m_PendingWarning, and the reader is left
    // for the next reset.
    if (! replied)
    {
        m_PendingWarning = DiscoveryRules::noReplyWarning (productId);
        return HandshakeOutcome::passedOver;
    }

    const auto reply = reader.latestReply();
    // A reply that is not an info reply is passed over without any warning.
    if (! DiscoveryRules::isInfoReply (reply.data(), reader.replyLength()))
        return HandshakeOutcome::passedOver;

    row.firmwareVersion = DiscoveryRules::firmwareVersion (reply.data());
    row.unit = makeUnit (productId);
    // Only Tumo and Fask take a role from the reply: m_Master is 1 for primary and 0 for
    // secondary. Every other model gets 2, which roleText and readerForSave read as a value apart
    // from those two.
    if (productId == tumo || productId == fask)
    {
        row.primary = DiscoveryRules::isPrimary (reply.data());
        row.unit->m_Master = row.primary ? 1 : 0;
    }
    else
    {
        row.primary = false;
        row.unit->m_Master = 2;
    }
    row.model = DiscoveryRules::modelWord (productId);
    row.unit->setModel (row.model);
    // Otherwise the row keeps its default name, and the unit is still given that name.
    if (DiscoveryRules::replyCarriesName (productId, row.firmwareVersion))
        row.name = DiscoveryRules::decodeName (productId, reply.data());
    row.unit->setName (row.name);

    // First data frame, asked once more half way.
    requestFirstFrame (reader, productId);
    bool answered = reader.frameCount() != 0;
    // The check is skipped on the 100th pass. The wait therefore ends after 100 pauses of 25 ms
    // (2.5 s), with the request sent again after the 50th pause (1.25 s). A frame that arrives
    // only during the last pause does not count.
    for (int wait = 1; wait <= 100 && ! answered; ++wait)
    {
        pause (25);
        if (wait == 50)
            requestFirstFrame (reader, productId);
        answered = wait <= 99 && reader.frameCount() != 0;
    }
    if (! answered)
    {
        m_PendingWarning = DiscoveryRules::noFrameWarning (productId);
        return HandshakeOutcome::passedOver;
    }

    // Tumo gets a further 250 ms before its latest block is parsed. A block that fails packetSane
    // is treated as an unpowered unit, and the unit is passed over.
    if (productId == tumo)
    {
        pause (250);
        const auto block = reader.latestData();
        row.unit->parseHid (block.data());
        if (! row.unit->packetSane (block.data()))
        {
            m_PendingWarning = DiscoveryRules::unpoweredTumoWarning;
            return HandshakeOutcome::passedOver;
        }
    }
    else
    {
        const auto block = reader.latestData();
        row.unit->parseHid (block.data());
    }

    // On every accepted path the reader is deleted here, before the twin checks and before any
    // early end.
    m_Reader.reset();

    if (productId == tumo || productId == fask)
    {
        // For Tumo and Fask, two units with the same role end the whole scan. For the other
        // models, a same-name or unnamed twin only leaves a warning, and the row is still
        // accepted.
        if (DiscoveryRules::hasSameRoleTwin (row, m_ScanList))
        {
            endScanOnRoleConflict (productId == fask);
            return HandshakeOutcome::endScan;
        }
    }
    else if (DiscoveryRules::hasSameNameTwin (row, m_ScanList))
    {
        m_PendingWarning = DiscoveryRules::sameNameWarning (productId);
    }
    else if (DiscoveryRules::hasUnnamedTwin (row, m_ScanList))
    {
        m_PendingWarning = DiscoveryRules::noNameWarning (productId);
    }

    m_CurrentModel = productId;
    // Set from the list size before the push. When the list already holds maxUnits rows, the row
    // is dropped, but the outcome is still accepted.
    m_OpenUnit = (int) m_ScanList.size();
    if (m_ScanList.size() < (size_t) DiscoveryRules::maxUnits)
    {
        row.rackIndex = (int) m_ScanList.size();
        row.excluded = false;
        m_ScanList.push_back (row);
        // Index of the last row of m_Units, which buildUnitTable rebuilds only after the loop over
        // devices.
        m_CurrentUnit = (int) m_Units.size() - 1;
    }
    return HandshakeOutcome::accepted;
}

// Adds the measured time, not the requested time, so any oversleeping shows in waitedMs.
void Quenlow::pause (int milliseconds)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (milliseconds);
    m_LastScanTiming.waitedMs += juce::Time::getMillisecondCounterHiRes() - start;
}

// Blanks every rack and empties the scan list, but leaves m_Units and rack visibility as they
// were. Only a Fask conflict also stops the scan request timer.
void Quenlow::endScanOnRoleConflict (bool faskConflict)
{
    m_PendingWarning = DiscoveryRules::multipleRolesWarning;
    for (auto& rack : m_RackButtons)
    {
        rack->setModelText ({});
        rack->setUnitName ({});
        rack->setRoleText ({});
        rack->repaint();
    }
    m_ScanList.clear();
    m_Reader.reset();
    if (faskConflict)
        stopTimer (scanRequestTimer);
    m_Scanning = false;
}

// The rack index comes from the running count, so the first row appended gets 0. taken is indexed
// by scan-list position, not by rack.
void Quenlow::appendToUnitTable (int i, int& count, std::array<bool, 16>& taken)
{
    auto& row = m_ScanList[(size_t) i];
    row.rackIndex = count++;
    taken[(size_t) i] = true;
    m_Units.push_back (row);
}

void Quenlow::buildUnitTable()
{
    // The table is empty whenever a scan is asked for; starting clean keeps
    // each row's rack index equal to its position in every case.
    m_Units.clear();
    std::array<bool, 16> taken {};
    int count = 0;
    // rackOrder yields scan-list indices in rack order. For example, {2, 0, 1} makes scan row 2
    // rack 0, row 0 rack 1 and row 1 rack 2.
    for (int i : DiscoveryRules::rackOrder (m_ScanList))
        appendToUnitTable (i, count, taken);
}

void Quenlow::labelRacksAndStartReaders()
{
    // Rack i shows table row i. With more units than racks, the extra units get neither a label
    // nor a persistent reader.
    for (size_t i = 0; i < m_Units.size() && i < m_RackButtons.size(); ++i)
    {
        const auto& row = m_Units[i];
        auto& rack = *m_RackButtons[i];
        const auto picture = Art::rackPicture (row.productId);
        // A model with no valid picture gets an empty image.
        rack.setImage (picture.isValid() ? Art::image (picture) : juce::Image());
        rack.setModelText (row.model);
        rack.setUnitName (row.name);
        // A row without a unit object passes -1 to roleText.
        rack.setRoleText (DiscoveryRules::roleText (row.unit != nullptr ? row.unit->m_Master : -1));

        startPersistentReader ((int) i);
        rack.repaint();
    }
}

// Only Tumo and Fask get a reader that runs for the whole session. Each takes one of four slots,
// chosen by model and by primary role, so a second unit with the same model and role replaces the
// first one's reader.
void Quenlow::startPersistentReader (int row)
{
    if (row < 0 || (size_t) row >= m_Units.size())
        return;
    const auto& entry = m_Units[(size_t) row];
    if (entry.productId != tumo && entry.productId != fask)
        return;

    auto& slot = entry.productId == tumo ? (entry.primary ? m_TumoReader : m_TumoReaderS)
                                         : (entry.primary ? m_FaskReader : m_FaskReaderS);
    // A reader opens its device slot when it is made and closes it when deleted:
    // the one there before must be gone first, or it would close the new one's.
    auto doomed = std::move (slot);
    doomed.reset();

    std::unique_ptr<PacketReader> reader;
    if (entry.productId == tumo)
        reader = entry.primary ? std::unique_ptr<PacketReader> (new ReaderTumo (entry.path, m_devices, "ReaderTumo"))
                               : std::unique_ptr<PacketReader> (new ReaderTumoS (entry.path, m_devices, "ReaderTumoS"));
    else
        reader = entry.primary ? std::unique_ptr<PacketReader> (new ReaderFask (entry.path, m_devices, "ReaderFask"))
                               : std::unique_ptr<PacketReader> (new ReaderFaskS (entry.path, m_devices, "ReaderFaskS"));
    // Tells the reader which table row it feeds.
    reader->m_unitIndex = row;
    slot = std::move (reader);
    slot->startThread();
}

// Kovo, Pelm and Drel share the single m_Reader, so only one of these units has an open reader at
// a time.
void Quenlow::createUnitReader (int row)
{
    if (row < 0 || (size_t) row >= m_Units.size())
        return;
    const auto& entry = m_Units[(size_t) row];
    const int model = entry.productId;
    if (model != kovo && model != pelm && model != drel)
        return;   // Tumo and Fask units keep their persistent readers

    // The new reader opens the slot the current one holds: stop and delete that first.
    deleteUnitReader();
    switch (model)
    {
        case kovo: m_Reader = std::make_unique<ReaderKovo> (entry.path, m_devices, "ReaderKovo"); break;
        case pelm: m_Reader = std::make_unique<ReaderPelm> (entry.path, m_devices, "ReaderPelm"); break;
        // Only Drel can reach the default case, since the check above lets just three models
        // through.
        default:   m_Reader = std::make_unique<ReaderDrel> (entry.path, m_devices, "ReaderDrel"); break;
    }
    m_Reader->startThread();
}

//==============================================================================
void Quenlow::stopAndDeleteReaders()
{
    for (auto* reader : { &m_Reader, &m_TumoReader, &m_TumoReaderS, &m_FaskReader, &m_FaskReaderS })
    {
        if (*reader == nullptr)
            continue;
        queue (**reader, 8);
        juce::Thread::sleep (50);
        // A reader takes a queued command only between reads of up to 100 ms;
        // give it that long so the unit really hears the stop.
        for (int extra = 0; extra < 8 && (*reader)->queueLength() > 0; ++extra)
            juce::Thread::sleep (25);
        reader->reset();
    }
}

// Deletes the same five readers as stopAndDeleteReaders, but sends no stop command and does not
// wait.
void Quenlow::deleteReadersWithoutCommand()
{
    for (auto* reader : { &m_Reader, &m_TumoReader, &m_TumoReaderS, &m_FaskReader, &m_FaskReaderS })
        reader->reset();
}

void Quenlow::startHidLibrary()
{
    hid::initHid();
}

// The active slot is closed before the library is shut down.
void Quenlow::stopHidLibrary()
{
    if (hid::activeUnitSlot().isConnected())
        hid::activeUnitSlot().close();
    hid::exitHid();
}

// Checks the list from the last scan only, not a fresh enumeration.
bool Quenlow::isDevicePresent (const juce::String& path) const
{
    for (const auto& d : m_devices)
        if (d.path == path)
            return true;
    return false;
}
