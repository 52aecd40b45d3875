#pragma once

#include "Outboard.h"

#include <array>
#include <memory>

/** One fader channel of a Fask unit. */
struct FaskChannel
{
    uint8_t Cut = 0;
    uint8_t Solo = 0;
    uint8_t Pfl = 0;       // direct output taken after the fader
    uint8_t DO = 0;        // direct output after the cut
    uint8_t Channel = 0;   // 1..16
    uint8_t Level = 0;     // pot reading minus 22: 0..214 across the window

    /** A new "ChannelFask" element with the record's attributes; the caller owns it. */
    std::unique_ptr<juce::XmlElement> toXml() const;
};

/** A Fask sixteen-channel fader unit: per channel cut, solo, two direct-output
    flags and a fader level; the cut/solo mode and the two main-mix faders.
    Bank bytes hold the bank's first channel in bit 0. */
class CFask : public Outboard
{
public:
    static constexpr int kNumChannels = 16;

    /** Bytes 0 to 13 of a command: makeSwitchPacket and makeDirectOutPacket write 1 to 13. */
    static constexpr int kPacketBytes = 14;

    CFask();

    bool readXml (const juce::XmlElement& snapshot) override;
    bool importTxtLine (juce::String line) override;
    void writeXml (juce::XmlElement& element) const override;
    bool parseHid (const uint8_t* block) override;
    bool packetSane (const uint8_t* block) const override;

    /** High byte of the reading minus 23 (not the decode's 22), never below 0. */
    uint8_t potFromTxt (const std::string& token) const override;

    /** Set-switches command (1): increments the sequence byte, writes bytes 1 to 13. */
    void makeSwitchPacket (uint8_t* buffer) const;

    /** Direct-output command (15, sub-command 3): increments the sequence byte, writes bytes 1 to 13. */
    void makeDirectOutPacket (uint8_t* buffer) const;

    /** The "ChannelFask" container with the sixteen channel elements, as a store
        places it after the "VorlFask" element. */
    std::unique_ptr<juce::XmlElement> channelsToXml() const;

    std::array<FaskChannel, kNumChannels> m_Channels;
    uint8_t CutSoloIn = 0;   // 1: solo mode
    uint8_t MainMixL = 0;
    uint8_t MainMixR = 0;

private:
    bool readLevel (uint8_t& level, uint8_t reading) const;
    uint8_t bank (uint8_t FaskChannel::* flag, int firstChannel) const;
};
