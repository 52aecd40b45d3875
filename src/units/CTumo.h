#pragma once

#include "Outboard.h"

#include <array>
#include <memory>

/** One input channel of a Tumo unit. */
struct TumoChannel
{
    uint8_t Cue = 0;
    uint8_t Cut = 0;
    uint8_t Solo = 0;
    uint8_t Channel = 0;   // 1..16
    uint8_t Pan = 25;      // pot bytes; the bottom of the window until read
    uint8_t Level = 25;

    /** A new "Channel" element with the record's attributes; the caller owns it. */
    std::unique_ptr<juce::XmlElement> toXml() const;
};

/** A Tumo sixteen-channel summing mixer: per channel cue, cut, solo, pan and
    level; a monitor section of seven pots and fourteen switch and indicator
    flags. Bank bytes hold the bank's first channel in bit 7. */
class CTumo : public Outboard
{
public:
    static constexpr int kNumChannels = 16;

    /** Bytes 0 to 16 of the set-switches command: makeSwitchPacket writes 1 to 16. */
    static constexpr int kSwitchPacketBytes = 17;

    CTumo();

    bool readXml (const juce::XmlElement& snapshot) override;
    bool importTxtLine (juce::String line) override;
    void writeXml (juce::XmlElement& element) const override;
    bool parseHid (const uint8_t* block) override;

    /** False when 13 or more of block bytes 0 to 95 are 0xFF (an unpowered unit). */
    bool packetSane (const uint8_t* block) const override;

    /** Set-switches command: increments the sequence byte, writes bytes 1 to 16. */
    void makeSwitchPacket (uint8_t* buffer) const;

    /** The "Channels" container with the sixteen channel elements, as a store
        places it after the "VorlTumo" element. */
    std::unique_ptr<juce::XmlElement> channelsToXml() const;

    uint8_t cueBits1to8() const;
    uint8_t cueBits9to16() const;
    uint8_t soloBits1to8() const;
    uint8_t soloBits9to16() const;
    uint8_t cutBits1to8() const;
    uint8_t cutBits9to16() const;

    /** 0-15 cue, 16-31 solo (in solo mode) or cut, 32-39 the monitor switches; 42 otherwise. */
    uint8_t getSwitch (int index) const;

    /** 0-15 pan, 16-31 level, 32-38 the monitor pots; 141 otherwise. */
    uint8_t getPot (int index) const;

    std::array<TumoChannel, kNumChannels> m_Channels;

    uint8_t PotCue1_14 = 25;
    uint8_t PotHP = 25;
    uint8_t Pot2TR = 25;
    uint8_t PotIMR = 25;
    uint8_t PotMix = 25;
    uint8_t PotWidth = 25;
    uint8_t PotMon = 25;

    uint8_t SwAltSpk_On = 0;
    uint8_t Sw2TRtoCUE_On = 0;
    uint8_t SwCutSolo_On = 0;   // 1: switch queries 16-31 report solo, else cut
    uint8_t SwHPMon_On = 0;
    uint8_t Sw2TRMix_On = 0;
    uint8_t SwINSMix_On = 0;
    uint8_t SwINS_On = 0;
    uint8_t SwW_On = 0;
    uint8_t Summing_On = 0;
    uint8_t Ins_Sum_n_Diff_On = 0;

    // The monitor source: exactly one is set after a decode or a text import.
    uint8_t Monitor_2TR_On = 0;
    uint8_t Monitor_12_On = 0;
    uint8_t Monitor_iMon_On = 0;
    uint8_t Monitor_Main_Mix_On = 0;

private:
    uint8_t bank (uint8_t TumoChannel::* flag, int firstChannel) const;
    void setMonitorSource (int code);
    int monitorSource() const;
};
