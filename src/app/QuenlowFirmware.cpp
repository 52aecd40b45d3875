// The firmware update: questions, the unit's firmware-update mode, the erase
// requests, the upload in a progress window and the state the update leaves.

#include "Quenlow.h"

#include "DeviceSlot.h"
#include "FirmwareFileName.h"
#include "FirmwareLink.h"
#include "FirmwarePackets.h"
#include "FirmwareStartFolder.h"
#include "HidLayer.h"
#include "UnitProtocol.h"

namespace
{
const juce::String title ("Firmware Update");
const juce::String cancelled ("Update Cancelled");
const juce::String notResponding ("Device not responding - Power cycle and re-try");
const juce::String notInFirmwareMode ("Device Not In DFU Mode - Power Cycle And Retry");

constexpr int kOpenTries = 99;
constexpr int kOpenIntervalMs = 100;

hid::DeviceSlot& firmwareSlot() { return hid::activeUnitSlot(); }
}

// Runs the update as a chain of steps. Each step shows its own message and returns false to end
// the chain, so the steps after it never run. The upload and the finishing step run only when the
// flash was erased.
void Quenlow::updateFirmware()
{
    // Both timers stop before the first question, so a "No" answer returns with them still
    // stopped.
    stopTimer (pageRefreshTimer);
    stopTimer (scanRequestTimer);

    if (! askYesNo (title, "Are you sure you want to update rack firmware?",
                    "Only connect one Vorl outboard rack to your computer and click OK to select the firmware .hex file, "
                    "the file name will start with 'down' and include the rack name eg 'down_Tumo_7.hex' for the Tumo rack."))
        return;

    // m_UpdatingFirmware stays true until this function returns, on every path below.
    const juce::ScopedValueSetter<bool> busy (m_UpdatingFirmware, true);
    stopAndDeleteReaders();
    // Without readers the table is stale until the next scan.
    m_RescanButton->state = 3;
    m_RescanButton->repaint();

    // The unit found may already report protocol::firmwareUpdateMode. In that case the request to
    // enter that mode is skipped, and the chain goes straight to the erase.
    uint16_t productId = 0;
    juce::File file;
    const bool erased = findSingleFirmwareTarget (productId)
                        && chooseFirmwareFile (file)
                        && readFirmwareFile (file)
                        && (productId == protocol::firmwareUpdateMode || putUnitIntoFirmwareMode())
                        && eraseUnitFlash();
    if (erased)
    {
        uploadFirmware();
        finishFirmwareUpdate();
    }

    // Whether the chain stopped early or finished, the firmware slot is left closed.
    if (firmwareSlot().isConnected())
        firmwareSlot().close();

    // Ended early, the table still lists units whose connections this update
    // closed: a scan, as Rescan starts it, opens them again (and reports a unit
    // left waiting for firmware). After an upload the unit must first be
    // powered off and on, as the last message says. A quit needs no scan.
    if (! erased && ! quitAsked())
        rescan();
}

// Repeats the device count until exactly one unit is found. For zero or several units it asks the
// user again, and a "No" returns false. The open then accepts a unit in any mode.
bool Quenlow::findSingleFirmwareTarget (uint16_t& productId)
{
    for (;;)
    {
        int count = 0;
        countFirmwareTargets (count, productId);
        if (count == 1)
            break;
        const bool none = count == 0;
        if (! askYesNo (title, none ? "No racks founds" : "Multiple racks found",
                        none ? "Connect a rack for firmware update" : "Only connect one unit for firmware update"))
            return false;
    }

    const auto opened = openFirmwareDevice (false);
    showFirmwareOpenFailure (opened);
    return opened == FirmwareOpen::opened;
}

// An empty juce::File means the chooser was dismissed. Each refusal shows its own message; a name
// without "down" shows two messages in turn.
bool Quenlow::chooseFirmwareFile (juce::File& file)
{
    file = m_FileChoosers->chooseFileToOpen ("Select The .hex Firmware File For Your Unit",
                                             FirmwareStartFolder::here (fileDialogFolder()), "*.hex");
    if (file == juce::File())
    {
        showMessageDialog (title, cancelled, {});
        return false;
    }

    const auto name = FirmwareFileName::of (file);
    if (! name.hexExtension)
    {
        showMessageDialog (title, "Not A Firmware File", {});
        return false;
    }
    if (! name.hasDown)
    {
        showMessageDialog (title, "Unexpected Filename", "The Filename Should Be In The Format down_xxxx_x.hex");
        showMessageDialog (title, cancelled, {});
        return false;
    }
    if (name.modelCode == 0)
    {
        showMessageDialog (title, "Rack Type Not Part Of File Name, Firmware Cancelled", {});
        return false;
    }
    // There are two confirmations, and the first shows the image for the model code. A "No" to
    // either one cancels.
    if (! askYesNoWithImage (title, name.indicationText(), name.attachedRackQuestion(), name.modelCode)
        || ! askYesNo (title, "INSTALLING THE WRONG FIRMWARE CAN BRICK YOUR HARDWARE",
                       "ARE YOU ABSOLUTELY SURE YOU HAVE SELECTED THE CORRECT FIRMWARE AND WANT TO REFLASH THE ATTACHED RACK?"))
    {
        showMessageDialog (title, cancelled, {});
        return false;
    }
    return true;
}

// m_HexFile is kept even when the file is refused. The erase step's makeStartPacket and the
// progress window read it.
bool Quenlow::readFirmwareFile (const juce::File& file)
{
    // The whole file is checked here, before the unit hears anything.
    m_HexFile = std::make_unique<HexFile> (file);
    if (m_HexFile->isUsable())
        return true;
    showMessageDialog (title, "Firmware File Not Valid, Update Cancelled", m_HexFile->refusal());
    return false;
}

// The slot is closed once the request is written, because the unit restarts. The wait-only
// progress window covers the restart. The reopen then accepts only a unit that reports
// firmware-update mode.
bool Quenlow::putUnitIntoFirmwareMode()
{
    FirmwarePackets::makeFirmwareModeRequest (m_dfuPacket.data());
    if (! sendDfuPacket (m_dfuPacket.data()))
    {
        showMessageDialog ("Warning", "Unit Didn't Respond To DFU Request, Power Cycle And Retry", {});
        return false;
    }

    firmwareSlot().close();
    runProgressWindow ("Putting Unit Into DFU Mode", true);
    // The unit restarts into firmware-update mode by itself; the next start offers the update.
    if (quitAsked())
        return false;

    const auto opened = openFirmwareDevice (true);
    showFirmwareOpenFailure (opened);
    return opened == FirmwareOpen::opened;
}

// makeStartPacket fills m_dfuPacket for erase request index and returns false when no request is
// left. For example, a file that needs three requests sends indices 0, 1 and 2, and the loop stops
// at 3.
bool Quenlow::eraseUnitFlash()
{
    // A span wider than one request counts is erased request by request, each
    // answered before the next; nothing is uploaded unless every one was.
    for (size_t index = 0; m_HexFile->makeStartPacket (m_dfuPacket.data(), index); ++index)
        if (! eraseFlashPart (index))
            return false;
    return true;
}

// A failed write gets exactly one retry. The slot is closed and reopened in firmware-update mode,
// and the packet is built again for the same index before the second write.
bool Quenlow::eraseFlashPart (size_t index)
{
    if (! sendDfuPacket (m_dfuPacket.data()))
    {
        firmwareSlot().close();
        showFirmwareOpenFailure (openFirmwareDevice (true));
        m_HexFile->makeStartPacket (m_dfuPacket.data(), index);
        if (! sendDfuPacket (m_dfuPacket.data()))
        {
            showMessageDialog ("Warning", "Unit Didn't Respond To Erase Requests, Power Cycle And Retry", {});
            return false;
        }
    }

    runProgressWindow ("Erasing Flash", true);
    // The unit finishes its erase by itself and waits in firmware-update mode.
    if (quitAsked())
        return false;

    // A read of zero bytes counts as no answer. The answer lands in m_dfuPacket, which the next
    // makeStartPacket overwrites.
    if (readDfuPacket (m_dfuPacket.data()) == 0)
    {
        showMessageDialog ("Warning", "Unit Didn't Respond After Erase, Power Cycle And Retry", {});
        return false;
    }
    return true;
}

// m_uploadOk is set true before the window runs, then replaced by whether the result was
// completed. A stopped upload and any other failure get different messages.
void Quenlow::uploadFirmware()
{
    waitMilliseconds (100);
    m_uploadOk = true;
    const auto result = runProgressWindow ("Updating Firmware", false);
    m_uploadOk = result == FirmwareUpload::Result::completed;
    // Stopped between packets, the unit waits in firmware-update mode for a new upload.
    if (quitAsked())
        return;

    if (result == FirmwareUpload::Result::stopped)
        showMessageDialog ("ERROR", "Firmware Upload Stopped, Power Cycle And Retry", {});
    else if (! m_uploadOk)
        showMessageDialog ("ERROR", "Unit Not Responding, Power Cycle And Retry", {});
}

// The unit list is emptied and every rack button hidden, because the unit must be power-cycled
// before a scan finds it again.
void Quenlow::finishFirmwareUpdate()
{
    firmwareSlot().close();
    waitMilliseconds (500);
    m_Units.clear();
    for (auto& rack : m_RackButtons)
        rack->setVisible (false);
    showMessageDialog (title, "Power Off and Disconnect/ Reconnect The Unit", {});
}

// The opened outcome shows nothing; only the two failures get a message.
void Quenlow::showFirmwareOpenFailure (FirmwareOpen outcome)
{
    if (outcome == FirmwareOpen::noUnit)
        showMessageDialog ("Warning", notResponding, {});
    else if (outcome == FirmwareOpen::notInFirmwareMode)
        showMessageDialog ("ERROR", notInFirmwareMode, {});
}

//==============================================================================
int Quenlow::countFirmwareTargets (int& count, uint16_t& productId)
{
    m_devices = hid::getDevices();
    count = 0;
    int index = -1;
    for (int i = 0; i < m_devices.size(); ++i)
    {
        const auto& device = m_devices.getReference (i);
        if (! hid::isUnitDevice (device))
            continue;
        ++count;
        productId = device.productId;
        index = i;
    }
    return index;
}

// A slot that is already connected counts as opened, without checking its mode. Otherwise outcome
// keeps the reason the latest try failed, and that reason is what is reported once all 99 tries
// are spent.
Quenlow::FirmwareOpen Quenlow::openFirmwareDevice (bool firmwareModeOnly)
{
    auto& slot = firmwareSlot();
    if (slot.isConnected())
        return FirmwareOpen::opened;

    // A unit that restarts enumerates anew, perhaps late: each try looks again.
    auto outcome = FirmwareOpen::noUnit;
    for (int attempt = 0; attempt < kOpenTries; ++attempt)
    {
        waitMilliseconds (kOpenIntervalMs);
        int count = 0;
        uint16_t productId = 0xFFFF;
        const int index = countFirmwareTargets (count, productId);
        if (count != 1)
        {
            outcome = FirmwareOpen::noUnit;
            continue;
        }
        if (firmwareModeOnly && productId != protocol::firmwareUpdateMode)
        {
            outcome = FirmwareOpen::notInFirmwareMode;
            continue;
        }
        // An open that leaves the slot unconnected counts as noUnit, and the next try starts from
        // a fresh device list.
        slot.open (m_devices.getReference (index));
        if (slot.isConnected())
            return FirmwareOpen::opened;
        outcome = FirmwareOpen::noUnit;
    }
    return outcome;
}

// A failed write leaves its error in m_lastHidError.
bool Quenlow::sendDfuPacket (const uint8_t* packet)
{
    return hid::FirmwareLink::writePacket (firmwareSlot(), packet, m_lastHidError);
}

// Returns the number of bytes read, with zero meaning no answer. The stop callback lets the caller
// end the wait early.
int Quenlow::readDfuPacket (uint8_t* buffer, const std::function<bool()>& stop)
{
    return hid::FirmwareLink::readAnswer (firmwareSlot(), buffer, m_lastHidError, stop);
}

void Quenlow::waitMilliseconds (int milliseconds)
{
    FirmwareUpload::waitMilliseconds (milliseconds);
}

// The bar is given its owner, the hex file and the waitOnly flag before runModal. Its result is
// read before the bar is destroyed. waitOnly is true for the restart and erase waits and false for
// the upload.
FirmwareUpload::Result Quenlow::runProgressWindow (const juce::String& windowTitle, bool waitOnly)
{
    m_ProgressBar = std::make_unique<VorlProgressBar> (windowTitle, this);
    m_ProgressBar->m_Owner = this;
    m_ProgressBar->m_File = m_HexFile.get();
    m_ProgressBar->m_WaitOnly = waitOnly;
    m_ProgressBar->runModal();
    const auto result = m_ProgressBar->m_Result;
    m_ProgressBar.reset();
    return result;
}
