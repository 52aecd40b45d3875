#pragma once

#include "Outboard.h"

/** A Drel two-channel equaliser: seven switches and thirteen pots per channel. */
class CDrel : public Outboard
{
public:
    static constexpr int kSwitchesPerChannel = 7;
    static constexpr int kPotsPerChannel = 13;
    static constexpr int kNumSwitches = 2 * kSwitchesPerChannel;
    static constexpr int kNumPots = 2 * kPotsPerChannel;

    /** Bytes of the set-switches command that makeSwitchPacket writes (0 to 13). */
    static constexpr int kSwitchPacketBytes = 14;

    CDrel() = default;

    bool readXml (const juce::XmlElement& snapshot) override;
    bool importTxtLine (juce::String line) override;
    void writeXml (juce::XmlElement& element) const override;
    bool parseHid (const uint8_t* block) override;
    bool packetSane (const uint8_t* block) const override;

    /** Set-switches command: increments the sequence byte, writes bytes 1 to 13. */
    void makeSwitchPacket (uint8_t* buffer) const;

    /** Pot by pot index: 0-12 channel 1 (input trim, high pass, low pass, LF Hz,
        LF gain, LMF Hz, LMF gain, LMF Q, HMF Q, HMF kHz, HMF gain, HF kHz, HF gain),
        13-25 channel 2 likewise; 0 for any other index. */
    uint8_t getPot (int index) const;

    /** Switch by index: 0-6 channel 1 (EQ, high pass, low pass, LF Q, LF shelf,
        HF Q, HF shelf), 7-13 channel 2 likewise; 0 for any other index. */
    uint8_t getSwitch (int index) const;

    /** Copy one channel's switches and pots onto the other's. */
    void copyCh2ToCh1();
    void copyCh1ToCh2();

    /** Switch bytes in getSwitch order. */
    uint8_t m_Switches[kNumSwitches] = {};

    /** Pot bytes in getPot order. */
    uint8_t m_Pots[kNumPots] = {};

private:
    void copyChannel (int from, int to);
};
