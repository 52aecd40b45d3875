/*
 * Emulates one rack unit's side of the HID protocol. handleOutput sends each output report either
 * to the normal-mode command switch or to the firmware loader, depending on m_firmwareMode. In
 * normal mode the unit answers info requests and sends data frames: nextBlock builds a block, and
 * sendFrame splits it into one or two reports, on request or from tick while streaming. In
 * firmware mode it erases and programs m_flash, and restart applies a finished upload and
 * re-enumerates. The public accessors take m_lock, while the protocol handlers take no lock of
 * their own.
 */
#include "EmulatedUnit.h"

#include <algorithm>
#include <cstring>

namespace sim
{

namespace
{
// Command numbers, as the unit sees them in byte 1.
enum : uint8_t
{
    // Values of command byte 1. dataRequest and secondHalfRequest are also the kinds that
    // sendFrame writes into byte 0 of the first-half and second-half reports.
    setSwitches = 1, dataRequest = 3, secondHalfRequest = 4, infoRequest = 5,
    startStreaming = 7, stopStreaming = 8, firmwareRequest = 11, firmwareData = 12,
    firmwareEnd = 14, unitCommand = 15
};
// Sub-command numbers of unitCommand, read from byte 3. Any other value is passed on to
// applyUnitCommand.
enum : uint8_t { modeFlagSub = 1, renameSub = 4, identifySub = 5 };
// Values of byte 3 of firmwareRequest. enterFirmwareMode only acts in normal mode, and eraseFlash
// only acts in firmware mode.
enum : uint8_t { enterFirmwareMode = 0x00, eraseFlash = 0x80 };

// Every firmware-mode reply is this long, with byte 0 echoing the command number.
constexpr int kFirmwareAnswerLength = 5;
// 60 bytes, so each half of the 120-byte block fills one report.
constexpr int kHalf = EmulatedUnit::kBlockSize / 2;

// The serial number is the path, so units on different paths are told apart. The product id starts
// as the model code, and setProductId changes it later.
EmulatedDevice::Identity identityOf (const EmulatedUnit::Model& model, const std::string& path)
{
    EmulatedDevice::Identity id;
    id.path = path;
    id.vendorId = EmulatedUnit::kVendorId;
    id.productId = model.code;
    id.serialNumber = path;
    id.manufacturer = "Quenlow Emulated Rack";
    id.product = model.word;
    return id;
}
}

// Reads exactly eight flags. For example, {1,0,1,0,0,0,0,0} packs to 0x05.
uint8_t packLowFirst (const bool* flags)
{
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
        if (flags[k])
            bits |= (uint8_t) (1u << k);
    return bits;
}

// The same flags {1,0,1,0,0,0,0,0} pack to 0xA0 here.
uint8_t packHighFirst (const bool* flags)
{
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
        if (flags[k])
            bits |= (uint8_t) (0x80u >> k);
    return bits;
}

// Inverse of packLowFirst: bit k goes to flags[k].
void unpackLowFirst (uint8_t bits, bool* flags)
{
    for (int k = 0; k < 8; ++k)
        flags[k] = (bits >> k) & 1;
}

// Inverse of packHighFirst: bit 7-k goes to flags[k].
void unpackHighFirst (uint8_t bits, bool* flags)
{
    for (int k = 0; k < 8; ++k)
        flags[k] = (bits >> (7 - k)) & 1;
}

// The flash starts as all 0xFF, the state erased flash is in.
EmulatedUnit::EmulatedUnit (const Model& model, const std::string& path, const std::string& name)
    : EmulatedDevice (identityOf (model, path)), m_model (model), m_name (name), m_flash (kFlashSize, 0xff)
{
}

// Each accessor below takes m_lock for its single field.
void EmulatedUnit::setName (const std::string& name)        { std::lock_guard<std::mutex> g (m_lock); m_name = name; }
std::string EmulatedUnit::name() const                      { std::lock_guard<std::mutex> g (m_lock); return m_name; }
void EmulatedUnit::setFirmwareVersion (int version)         { std::lock_guard<std::mutex> g (m_lock); m_firmwareVersion = version; }
int EmulatedUnit::firmwareVersion() const                   { std::lock_guard<std::mutex> g (m_lock); return m_firmwareVersion; }
void EmulatedUnit::setPrimary (bool primary)                { std::lock_guard<std::mutex> g (m_lock); m_primary = primary; }
bool EmulatedUnit::isPrimary() const                        { std::lock_guard<std::mutex> g (m_lock); return m_primary; }
bool EmulatedUnit::modeFlag() const                         { std::lock_guard<std::mutex> g (m_lock); return m_modeFlag; }
int EmulatedUnit::identifyCount() const                     { std::lock_guard<std::mutex> g (m_lock); return m_identifyCount; }
bool EmulatedUnit::isStreaming() const                      { std::lock_guard<std::mutex> g (m_lock); return m_streaming; }
uint32_t EmulatedUnit::framesSent() const                   { std::lock_guard<std::mutex> g (m_lock); return m_framesSent; }
bool EmulatedUnit::inFirmwareMode() const                   { std::lock_guard<std::mutex> g (m_lock); return m_firmwareMode; }
std::vector<uint8_t> EmulatedUnit::flash() const            { std::lock_guard<std::mutex> g (m_lock); return m_flash; }
int EmulatedUnit::eraseCount() const                        { std::lock_guard<std::mutex> g (m_lock); return m_eraseCount; }
int EmulatedUnit::packetsProgrammed() const                 { std::lock_guard<std::mutex> g (m_lock); return m_packetsProgrammed; }
int EmulatedUnit::badPackets() const                        { std::lock_guard<std::mutex> g (m_lock); return m_badPackets; }
bool EmulatedUnit::uploadFinished() const                   { std::lock_guard<std::mutex> g (m_lock); return m_uploadFinished; }
void EmulatedUnit::setRebootDelayMs (int ms)                { std::lock_guard<std::mutex> g (m_lock); m_rebootDelayMs = ms; }
void EmulatedUnit::setUploadedFirmwareVersion (int version) { std::lock_guard<std::mutex> g (m_lock); m_uploadedVersion = version; }
void EmulatedUnit::setPowerCycleAfterUpload (int ms)        { std::lock_guard<std::mutex> g (m_lock); m_powerCycleAfterUploadMs = ms; }

// Overwrites bytes directly, without the AND rule that programming follows. Addresses wrap, so two
// bytes at 0xFFFF land at 0xFFFF and 0x0000.
void EmulatedUnit::setFlash (size_t address, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard (m_lock);
    for (size_t i = 0; i < bytes.size(); ++i)
        m_flash[(address + i) % kFlashSize] = bytes[i];
}

// Resetting m_nextFrame to now makes a frame due at once, instead of one old interval later.
void EmulatedUnit::setStreamInterval (std::chrono::microseconds interval)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_interval = interval;
    m_nextFrame = Clock::now();
    kick();
}

void EmulatedUnit::setFrameSource (FrameSource source)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_frameSource = std::move (source);
}

// Always encodes the panel state: the frame source and the unpowered fault are not applied here.
EmulatedUnit::Block EmulatedUnit::currentBlock() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    Block block {};
    encodeBlock (block.data());
    return block;
}

// Product id 0 marks the loader. m_needsFirmware keeps the unit in the loader across restarts
// until an upload finishes.
void EmulatedUnit::startInFirmwareMode()
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_firmwareMode = true;
    m_needsFirmware = true;
    setProductId (0);
}

void EmulatedUnit::powerCycle()
{
    std::lock_guard<std::mutex> guard (m_lock);
    restart();
}

// The order matters: a finished upload clears m_needsFirmware, and adopts the uploaded version if
// it is 0 or more, before m_firmwareMode is computed. A finished upload therefore comes back in
// normal mode, and an unfinished one comes back in the loader only if m_needsFirmware was set.
// Clearing m_uploadFinished afterwards stops a later restart from applying the upload again.
void EmulatedUnit::restart()
{
    dropHandles (Event::reenumerated);
    m_streaming = false;
    m_modeFlag = false;
    if (m_uploadFinished)
    {
        m_needsFirmware = false;
        if (m_uploadedVersion >= 0)
            m_firmwareVersion = m_uploadedVersion;
    }
    m_firmwareMode = m_needsFirmware;
    m_uploadFinished = false;
    setProductId (m_firmwareMode ? 0 : m_model.code);
}

// By default, unknown sub-commands are ignored.
void EmulatedUnit::applyUnitCommand (const uint8_t*) {}

void EmulatedUnit::handleOutput (const uint8_t* report)
{
    // Byte 0 is the report id: from here on the bytes are numbered as the
    // command buffer the host built.
    if (m_firmwareMode)
        handleFirmware (report);
    else
        handleNormal (report);
}

void EmulatedUnit::handleNormal (const uint8_t* command)
{
    switch (command[1])
    {
        case setSwitches:       applySwitches (command); break;
        // A one-report model sends its whole frame here, since sendHalf only sends kind 4 for
        // two-half models. A two-half model sends only the first half, and the host must ask for
        // the second with command 4. Each request builds its own block and counts as one frame.
        case dataRequest:       sendFrame (true, ! m_model.twoHalves); break;
        case secondHalfRequest: if (m_model.twoHalves) sendFrame (false, true); break;
        case infoRequest:       sendInfoReply(); break;
        // The first frame is due at the next tick.
        case startStreaming:
            m_streaming = true;
            m_nextFrame = Clock::now();
            break;
        case stopStreaming:     m_streaming = false; break;

        // The sub-command is in byte 3, and its argument starts at byte 4.
        case unitCommand:
            switch (command[3])
            {
                case modeFlagSub: m_modeFlag = command[4] != 0; break;
                case identifySub: ++m_identifyCount; break;
                case renameSub:
                {
                    std::string newName;
                    // Reads at most eight bytes (4 to 11) and stops at the first zero. A zero in
                    // byte 4 gives an empty name.
                    for (int i = 4; i < 12 && command[i] != 0; ++i)
                        newName += (char) command[i];
                    m_name = newName;
                    break;
                }
                default: applyUnitCommand (command); break;
            }
            break;

        // No reply is sent here. This path does not set m_needsFirmware, so a power cycle before
        // an upload finishes brings the unit back in normal mode.
        case firmwareRequest:
            if (command[3] == enterFirmwareMode)
            {
                // The unit reboots into its loader and enumerates again with product id 0.
                after (m_rebootDelayMs, [this]
                {
                    dropHandles (Event::reenumerated);
                    m_streaming = false;
                    m_firmwareMode = true;
                    setProductId (0);
                });
            }
            break;

        default:
            break;
    }
}

void EmulatedUnit::handleFirmware (const uint8_t* command)
{
    // Unanswered commands leave this reply unsent.
    std::vector<uint8_t> reply (kFirmwareAnswerLength, 0);
    reply[0] = command[1];

    switch (command[1])
    {
        case firmwareRequest:
            if (command[3] == eraseFlash)
                erase (command, reply);
            break;

        case firmwareData:
            program (command, reply);
            break;

        // firmwareEnd sends no reply. The lambda checks m_uploadFinished again, so if powerCycle()
        // already ran and cleared it, no second restart happens.
        case firmwareEnd:
            m_uploadFinished = true;
            if (m_powerCycleAfterUploadMs >= 0)
                after (m_powerCycleAfterUploadMs, [this] { if (m_uploadFinished) restart(); });
            break;

        default:
            break;   // a unit waiting for firmware takes nothing else
    }
}

void EmulatedUnit::erase (const uint8_t* command, std::vector<uint8_t>& reply)
{
    // With eraseAnswers = 2, requests 0 and 1 are answered, and the third sees 2 >= 2 and is
    // ignored. The counter only advances while a limit is set.
    if (m_faults.eraseAnswers >= 0 && m_eraseRequestsSeen++ >= m_faults.eraseAnswers)
        return;   // stopped answering: takes nothing more
    // The count is one byte: 0 erases nothing. The address is 16 bits and wraps.
    const size_t start = (size_t) (command[7] | (command[8] << 8));
    // The count is in 64-byte blocks. For example, count 4 at start 0x1000 sets 0x1000 to 0x10FF
    // to 0xFF.
    for (size_t i = 0; i < (size_t) command[5] * 64; ++i)
        m_flash[(start + i) % kFlashSize] = 0xff;
    ++m_eraseCount;
    // Byte 1 of the reply echoes eraseFlash.
    reply[1] = eraseFlash;
    answer (reply);
}

void EmulatedUnit::program (const uint8_t* command, std::vector<uint8_t>& reply)
{
    // This works the same way as the eraseAnswers limit in erase, counted separately.
    if (m_faults.firmwareAnswers >= 0 && m_dataPacketsSeen++ >= m_faults.firmwareAnswers)
        return;   // stopped answering: takes nothing more
    // At most 16 data bytes are taken, from bytes 10 to 25. Byte 26 must equal their 8-bit sum:
    // data 0x10, 0x20, 0xF0 sum to 0x120, which keeps 0x20.
    const int count = std::min<int> (command[5], 16);
    const size_t address = (size_t) (command[7] | (command[8] << 8));
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = (uint8_t) (sum + command[10 + i]);
    const bool ok = sum == command[26];
    if (ok)
    {
        // Programming clears bits only; setting one back takes an erase.
        for (int i = 0; i < count; ++i)
            m_flash[(address + (size_t) i) % kFlashSize] &= command[10 + i];
        ++m_packetsProgrammed;
    }
    else
    {
        ++m_badPackets;
    }
    // The reply echoes bytes 2 and 3 and puts 1 or 0 in byte 3. A bad packet is still answered,
    // but the flash is left untouched.
    reply[1] = command[2];
    reply[2] = command[3];
    reply[3] = ok ? 1 : 0;
    answer (reply);
}

void EmulatedUnit::sendInfoReply()
{
    // A replyLength fault above 0, capped at 64, replaces the model's length.
    const int length = m_faults.replyLength > 0 ? std::min (m_faults.replyLength, 64) : m_model.reportLength;
    // The buffer is at least nameOffset + 8 long, so the name writes stay in range even when the
    // reply is shorter. The resize then cuts them off: with length 10 and nameOffset 16, the reply
    // carries no name.
    std::vector<uint8_t> reply ((size_t) std::max (length, m_model.nameOffset + 8), 0);
    reply[0] = 5;
    reply[2] = (uint8_t) m_firmwareVersion;
    // Byte 4 is 0 for primary and 1 for secondary, and it is written only for models with a role.
    if (m_model.hasRole)
        reply[4] = m_primary ? 0 : 1;
    for (size_t i = 0; i < 8 && i < m_name.size(); ++i)
        reply[(size_t) m_model.nameOffset + i] = (uint8_t) m_name[i];
    reply.resize ((size_t) length);
    answer (reply);
}

// The unpowered fault takes precedence over the frame source. The frame source is passed
// m_framesSent before sendFrame increments it, so it starts at 0.
EmulatedUnit::Block EmulatedUnit::nextBlock()
{
    Block block {};
    if (m_faults.unpowered)
        block.fill (0xff);
    else if (m_frameSource)
        m_frameSource (m_framesSent, block.data());
    else
        encodeBlock (block.data());
    return block;
}

// Byte 0 holds the kind (3 for the first half, 4 for the second), and byte 1 is 0xFF while
// unpowered, otherwise 0. Then up to 60 block bytes follow from byte 2. A report shorter than 62
// bytes truncates the half.
void EmulatedUnit::sendHalf (int kind, const Block& block)
{
    std::vector<uint8_t> report ((size_t) m_model.reportLength, 0);
    report[0] = (uint8_t) kind;
    report[1] = m_faults.unpowered ? 0xff : 0;
    const int offset = kind == 4 ? kHalf : 0;
    std::memcpy (report.data() + 2, block.data() + offset, (size_t) std::min (kHalf, m_model.reportLength - 2));
    answer (std::move (report));
}

void EmulatedUnit::sendFrame (bool firstHalf, bool secondHalf)
{
    const auto block = nextBlock();
    if (firstHalf)
        sendHalf (3, block);
    if (secondHalf && m_model.twoHalves && ! m_faults.noSecondHalf)
        sendHalf (4, block);
    ++m_framesSent;
}

void EmulatedUnit::tick (Clock::time_point now)
{
    if (! m_streaming || m_firmwareMode || now < m_nextFrame)
        return;
    // At most one frame is sent per call.
    sendFrame (true, true);
    // A late wake-up catches up as a hardware timer would, but a long stall
    // (a debugger, a starved machine) does not turn into a flood.
    m_nextFrame += m_interval;
    // With a 20 ms interval and a tick 35 ms after m_nextFrame, the next frame becomes 20 ms after
    // the old one, which is already due. After a 500 ms stall, 20 + 200 < 500, so the schedule
    // restarts from now.
    if (m_nextFrame + 10 * m_interval < now)
        m_nextFrame = now + m_interval;
}

Clock::time_point EmulatedUnit::nextTick() const
{
    // Returns the same gate that tick checks: max means no frame will ever be due.
    return m_streaming && ! m_firmwareMode ? m_nextFrame : Clock::time_point::max();
}

} // namespace sim
