#pragma once

#include "EmulatedDevice.h"

#include <array>

namespace sim
{

/** A unit of the rack, speaking the unit side of the protocol: the info reply,
    data frames on request and while streaming, set-switches, rename, identify,
    the mode flag, and firmware-update mode with an emulated flash image.

    Each model derives from it and encodes its own data block from its panel
    state, written from the unit's data layout. */
class EmulatedUnit : public EmulatedDevice
{
public:
    static constexpr uint16_t kVendorId = 0x04D8;
    static constexpr int kBlockSize = 120;
    static constexpr size_t kFlashSize = 0x10000;

    using Block = std::array<uint8_t, kBlockSize>;
    /** Writes a frame's block in place of the panel state (frame counter from 0). */
    using FrameSource = std::function<void (uint32_t frame, uint8_t* block)>;

    struct Model
    {
        uint16_t code;        // product id in normal mode
        const char* word;     // model word, also the product string
        int reportLength;     // bytes of every input report and of the info reply
        int nameOffset;       // first name byte in the info reply
        bool hasRole;         // primary/secondary (Fask, Tumo)
        bool twoHalves;       // a frame is two reports (Tumo)
    };

    EmulatedUnit (const Model& model, const std::string& path, const std::string& name);

    // Identity and the info reply.
    void setName (const std::string& name);
    std::string name() const;
    void setFirmwareVersion (int version);
    int firmwareVersion() const;
    void setPrimary (bool primary);
    bool isPrimary() const;
    uint16_t modelCode() const { return m_model.code; }

    // What the unit was told.
    bool modeFlag() const;
    int identifyCount() const;
    bool isStreaming() const;

    // Frames.
    void setStreamInterval (std::chrono::microseconds interval);
    void setFrameSource (FrameSource source);
    uint32_t framesSent() const;
    /** The block the unit would send now. */
    Block currentBlock() const;

    // Firmware-update mode. The flash behaves as real flash does: an erase sets
    // its blocks to 0xFF, and programming can only clear bits, so bytes written
    // over flash that was not erased come out as the AND of old and new.
    /** The unit comes up waiting for firmware (product id 0). */
    void startInFirmwareMode();
    bool inFirmwareMode() const;
    /** Off and on again: handles drop, streaming stops; a unit whose upload
        finished (or that never lacked firmware) comes back in normal mode. */
    void powerCycle();
    /** Power cycles the unit by itself so long after a finished upload, as the
        engineer is asked to; -1 (the default) leaves it to powerCycle(). */
    void setPowerCycleAfterUpload (int ms);
    std::vector<uint8_t> flash() const;
    /** Writes the flash directly, as a unit that already holds firmware. */
    void setFlash (size_t address, const std::vector<uint8_t>& bytes);
    int eraseCount() const;
    int packetsProgrammed() const;
    int badPackets() const;
    bool uploadFinished() const;
    /** Delay between the firmware-mode request and the unit re-enumerating. */
    void setRebootDelayMs (int ms);
    /** The version the firmware being uploaded carries: reported once a finished
        upload has been power cycled. -1 keeps the version. */
    void setUploadedFirmwareVersion (int version);

protected:
    /** Writes the model's data block from its panel state. m_lock held. */
    virtual void encodeBlock (uint8_t* block) const = 0;
    /** Applies a set-switches command (command buffer layout). m_lock held. */
    virtual void applySwitches (const uint8_t* command) = 0;
    /** Model-specific sub-commands of command 15. m_lock held. */
    virtual void applyUnitCommand (const uint8_t* command);

    void handleOutput (const uint8_t* report) override;
    void tick (Clock::time_point now) override;
    Clock::time_point nextTick() const override;

    bool m_primary = true;

private:
    void handleNormal (const uint8_t* command);
    void handleFirmware (const uint8_t* command);
    void erase (const uint8_t* command, std::vector<uint8_t>& reply);
    void program (const uint8_t* command, std::vector<uint8_t>& reply);
    void restart();   // m_lock held
    void sendInfoReply();
    void sendHalf (int kind, const Block& block);
    void sendFrame (bool firstHalf, bool secondHalf);
    Block nextBlock();

    const Model m_model;
    std::string m_name;
    int m_firmwareVersion = 7;
    bool m_modeFlag = false;
    int m_identifyCount = 0;

    bool m_streaming = false;
    std::chrono::microseconds m_interval { 20000 };
    Clock::time_point m_nextFrame {};
    FrameSource m_frameSource;
    uint32_t m_framesSent = 0;

    bool m_firmwareMode = false;
    bool m_needsFirmware = false;
    std::vector<uint8_t> m_flash;
    int m_eraseCount = 0;
    int m_packetsProgrammed = 0;
    int m_badPackets = 0;
    bool m_uploadFinished = false;
    int m_rebootDelayMs = 50;
    int m_uploadedVersion = -1;
    int m_dataPacketsSeen = 0;
    int m_eraseRequestsSeen = 0;
    int m_powerCycleAfterUploadMs = -1;
};

/** Bank byte helpers for the emulated panels. */
uint8_t packLowFirst (const bool* flags);    // flag 0 in bit 0
uint8_t packHighFirst (const bool* flags);   // flag 0 in bit 7
void unpackLowFirst (uint8_t bits, bool* flags);
void unpackHighFirst (uint8_t bits, bool* flags);

} // namespace sim
