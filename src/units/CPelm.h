#pragma once

#include "Outboard.h"

/** A Pelm channel strip: 27 switch bytes (four of them the one-hot input
    selection), the order of its processing blocks and 22 pots. */
class CPelm : public Outboard
{
public:
    static constexpr int kNumPots = 22;

    /** Bytes of the set-switches command that makeSwitchPacket clears and writes. */
    static constexpr int kSwitchPacketBytes = 19;

    CPelm();

    bool readXml (const juce::XmlElement& snapshot) override;
    bool importTxtLine (juce::String line) override;
    void writeXml (juce::XmlElement& element) const override;
    bool parseHid (const uint8_t* block) override;
    bool packetSane (const uint8_t* block) const override;

    /** Clears kSwitchPacketBytes bytes and writes the set-switches command. Its
        sequence byte is always 1, whatever the reader sent before. */
    void makeSwitchPacket (uint8_t* buffer) const;

    /** Pot by pot index (the order of the data words); 255 outside 0..21. */
    uint8_t getPot (int index) const;

    /** 0 pad, 1 48V, 2 phase, 3 filters to side chain, 4 dynamics, 5 insert,
        7 EQ, 8 EQ to side chain; 0 for any other index. */
    uint8_t getSwitch (int index) const;

    /** Order of the equaliser, dynamics and insert blocks, first to last, in the
        unit's codes 3 dynamics, 4 equaliser, 5 insert. */
    uint8_t m_ProcOrder[3] = {};

    uint8_t m_SwPad = 0;
    uint8_t m_Sw_48V = 0;
    uint8_t m_SwPhase = 0;
    uint8_t m_Filt2SC = 0;
    uint8_t m_SwLPFilter = 0;
    uint8_t m_SwHLPFilter = 0;
    uint8_t m_SwLine = 0;
    uint8_t m_SwMic = 0;
    uint8_t m_SwDI = 0;
    uint8_t m_SwDig = 0;
    uint8_t m_SwExpander = 0;
    uint8_t m_SwHardKnee = 0;
    uint8_t m_SwThreshKey = 0;
    uint8_t m_SwThreshLink = 0;
    uint8_t m_SwFastRange = 0;
    uint8_t m_SwFastRatio = 0;
    uint8_t m_SwInvRelease = 0;
    uint8_t m_SwAutoRelease = 0;
    uint8_t m_SwLfGainShelf = 0;
    uint8_t m_SwHfGainShelf = 0;
    uint8_t m_SwLfHiQ = 0;
    uint8_t m_SwHfHiQ = 0;
    uint8_t m_SwDynamics = 0;
    uint8_t m_SwEQ = 0;
    uint8_t m_SwInsert = 0;
    uint8_t m_SwEqToSideChain = 0;
    uint8_t m_SwIpToMeter = 0;

    /** Pot bytes by pot index (see getPot). */
    uint8_t m_Pots[kNumPots] = {};

private:
    void selectInput (int code);
};
