#pragma once

#include "Outboard.h"

/** A Kovo compressor/limiter: seven stepped controls kept as detent positions,
    the continuous fast-attack pot and five switches. It has no old text form. */
class CKovo : public Outboard
{
public:
    /** Control indices, in member order; the Kovo page walks them in this order. */
    enum Control
    {
        LimitLevel, LimitRecovery, FastAttack, CompRatio,
        CompThreshold, GainMakeup, CompRecovery, Meter,
        numControls
    };

    /** Bytes of the set-switches command that makeSwitchPacket writes (0 to 13). */
    static constexpr int kSwitchPacketBytes = 14;

    CKovo() = default;

    bool readXml (const juce::XmlElement& snapshot) override;
    bool importTxtLine (juce::String line) override;
    void writeXml (juce::XmlElement& element) const override;
    bool parseHid (const uint8_t* block) override;
    bool packetSane (const uint8_t* block) const override;

    /** Set-switches command: increments the sequence byte, writes bytes 1 to 13. */
    void makeSwitchPacket (uint8_t* buffer) const;

    /** Detent position (the fast attack: its pot byte) of a control; 0 outside 0..7. */
    uint8_t getPot (int index) const;

    /** Switch by member order (fast attack, limit, compress, meter in, meter link); 0 outside 0..4. */
    uint8_t getSwitch (int index) const;

    uint8_t m_Pots[numControls] = {};
    uint8_t SwFastAttack = 0;
    uint8_t SwLimit = 0;
    uint8_t SwCompress = 0;
    uint8_t SwIn = 0;
    uint8_t SwLink = 0;
};
