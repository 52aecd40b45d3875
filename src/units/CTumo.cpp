/*
 * Decodes a Tumo sixteen-channel unit's report block and builds its set-switches command from the
 * same state. The block holds per-channel cue, cut and solo banks, level and pan, plus
 * monitor-section flags, a four-way monitor source and seven monitor pots. Tables tie each value
 * to its XML attribute, report byte and bit, and old text token, so parsing, XML, text import and
 * the command all walk the same lists. parseHid keeps the report's first byte, which
 * makeSwitchPacket echoes back. Channel records go into a separate "Channels" container through
 * channelsToXml, while writeXml covers only the unit element.
 */
#include "CTumo.h"
#include "TextNumbers.h"

#include <iterator>

namespace
{
// Level and pan readings are checked against 25..238, a different window from the Fask and Pelm
// units.
constexpr uint8_t kPotLow = 25;
constexpr uint8_t kPotHigh = 238;

constexpr int kRoleByte = 2;
constexpr int kFirstLevelByte = 17;   // second byte of word 8
constexpr int kFirstPanByte = 49;     // second byte of word 24
constexpr int kSwitchByte = 12;
// Bits 5 and 4 of the same byte carry Ins_Sum_n_Diff_On and SwINS_On, so the source shares a byte
// with two flags.
constexpr int kMonitorByte = 13;      // bits 7-6: the monitor source
constexpr int kSaneBytes = 96;
// packetSane rejects a block with more than 12 bytes of 0xff among its first 96.
constexpr int kMaxFfBytes = 12;

constexpr int kCommandFirstByte = 3;
// Copied unchanged into command bytes 4 to 8.
constexpr uint8_t kCommandHeader[] = { 0x10, 0x01, 0x08, 0x00, 0x30 };   // bytes 4-8
// Cue bytes 6-7 become command 9-10, Solo 8-9 become 11-12, Cut 10-11 become 13-14, and flag bytes
// 12-13 become 15-16.
constexpr int kCommandOffset = 3;     // command byte = block byte + 3 for banks and flags

// Example: token 105 true and 106 false give code 2 (2TR); both true give 3 (iMon).
constexpr int kMonitorTokens[2] = { 105, 106 };   // bits 7 and 6 of the monitor code
constexpr int kFirstLevelToken = 129;
constexpr int kFirstPanToken = 145;
// The highest token read is 167.
constexpr int kMinTokens = 257;

struct BankInfo
{
    const char* attribute;
    uint8_t TumoChannel::* member;
    int blockByte;    // bank of channels 1-8; channels 9-16 in the next byte
    // Channel c uses token firstToken + c: Cue 49-64, Solo 65-80, Cut 81-96.
    int firstToken;   // token of channel 1 in the old text line
};

// The channel switches in the order of the channel element.
const BankInfo banks[] = {
    { "Cue",  &TumoChannel::Cue,  6,  49 },
    { "Cut",  &TumoChannel::Cut,  10, 81 },
    { "Solo", &TumoChannel::Solo, 8,  65 },
};

struct FlagInfo
{
    const char* attribute;
    uint8_t CTumo::* member;
    int blockByte;
    int bit;
    int token;
    // A -1 entry never matches, because getSwitch only compares at index 32 and above.
    int switchIndex;   // getSwitch's index, -1 for none
};

// The monitor-section flags in the order of the XML element.
const FlagInfo flags[] = {
    { "SwAltSpk_On",       &CTumo::SwAltSpk_On,       12, 7, 97,  39 },
    { "Sw2TRtoCUE_On",     &CTumo::Sw2TRtoCUE_On,     12, 1, 103, 32 },
    { "SwCutSolo_On",      &CTumo::SwCutSolo_On,      12, 5, 99,  33 },
    { "SwHPMon_On",        &CTumo::SwHPMon_On,        12, 4, 100, 34 },
    { "Sw2TRMix_On",       &CTumo::Sw2TRMix_On,       12, 6, 98,  35 },
    { "SwINSMix_On",       &CTumo::SwINSMix_On,       12, 3, 101, 36 },
    { "SwINS_On",          &CTumo::SwINS_On,          13, 4, 108, 37 },
    { "SwW_On",            &CTumo::SwW_On,            12, 2, 102, 38 },
    { "Summing_On",        &CTumo::Summing_On,        12, 0, 107, -1 },
    { "Ins_Sum_n_Diff_On", &CTumo::Ins_Sum_n_Diff_On, 13, 5, 104, -1 },
};

struct SourceInfo
{
    const char* attribute;
    uint8_t CTumo::* member;
    int code;   // bits 7-6 of block byte 13 and command byte 16
};

// The monitor-source group in XML order. When a store sets more than one, the
// highest code is sent.
const SourceInfo sources[] = {
    { "Monitor_2TR_On",      &CTumo::Monitor_2TR_On,      2 },
    { "Monitor_12_On",       &CTumo::Monitor_12_On,       1 },
    { "Monitor_iMon_On",     &CTumo::Monitor_iMon_On,     3 },
    { "Monitor_Main_Mix_On", &CTumo::Monitor_Main_Mix_On, 0 },
};

// The monitor pots in XML order; pot k reads block byte 81 + 2k, text token
// 161 + k and is getPot's index 32 + k.
uint8_t CTumo::* const monitorPots[] = {
    &CTumo::PotCue1_14, &CTumo::PotHP, &CTumo::Pot2TR, &CTumo::PotIMR,
    &CTumo::PotMix, &CTumo::PotWidth, &CTumo::PotMon
};
// Paired with monitorPots by position.
const char* const monitorPotAttributes[] = {
    "PotCue1_14", "PotHP", "Pot2TR", "PotIMR", "PotMix", "PotWidth", "PotMon"
};
constexpr int kFirstMonitorPotByte = 81;
constexpr int kFirstMonitorPotToken = 161;
constexpr int kFirstMonitorPotIndex = 32;
constexpr int kNumMonitorPots = static_cast<int> (std::size (monitorPots));
}

std::unique_ptr<juce::XmlElement> TumoChannel::toXml() const
{
    // readXml ignores the Channel attribute when loading; it uses the element's position instead.
    auto element = std::make_unique<juce::XmlElement> ("Channel");
    element->setAttribute ("Channel", Channel);
    for (const auto& b : banks)
        element->setAttribute (b.attribute, this->*b.member);
    element->setAttribute ("Level", Level);
    element->setAttribute ("Pan", Pan);
    return element;
}

CTumo::CTumo()
{
    for (int c = 0; c < kNumChannels; ++c)
        m_Channels[static_cast<size_t> (c)].Channel = static_cast<uint8_t> (c + 1);
}

void CTumo::setMonitorSource (int code)
{
    // Sets only the member whose code matches; a code outside 0..3 clears all four.
    for (const auto& s : sources)
        this->*s.member = s.code == code ? 1 : 0;
}

int CTumo::monitorSource() const
{
    // Takes the highest code among the members that are set. For example, 2TR (2) and iMon (3)
    // both set give 3, and none set gives 0, the Main Mix code.
    int code = 0;
    for (const auto& s : sources)
        if (this->*s.member != 0 && s.code > code)
            code = s.code;
    return code;
}

bool CTumo::parseHid (const uint8_t* block)
{
    bool allInRange = true;
    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& channel = m_Channels[static_cast<size_t> (c)];
        channel.Channel = static_cast<uint8_t> (c + 1);
        // Channel c is bit 7 - c % 8 of byte blockByte + c / 8. Channel 1 is bit 7 of its bank,
        // and channel 10 (c = 9) Cut is bit 6 of byte 11.
        for (const auto& b : banks)
            channel.*b.member = bitOf (block[b.blockByte + c / 8], 7 - c % 8);
        // &= checks both readings of every channel even after one fails. Level is byte 17 + 2c
        // (17-47) and pan is 49 + 2c (49-79).
        allInRange &= checkPot (channel.Level, block[kFirstLevelByte + 2 * c], kPotLow, kPotHigh);
        allInRange &= checkPot (channel.Pan, block[kFirstPanByte + 2 * c], kPotLow, kPotHigh);
    }

    for (const auto& f : flags)
        this->*f.member = bitOf (block[f.blockByte], f.bit);
    // The shift leaves 0..3, so exactly one source member is set after a report.
    setMonitorSource (block[kMonitorByte] >> 6);

    // The monitor pots go unclamped and unsmoothed.
    for (int k = 0; k < kNumMonitorPots; ++k)
        this->*monitorPots[k] = block[kFirstMonitorPotByte + 2 * k];

    // makeSwitchPacket sends this back as command byte 3, so a command built before any report
    // carries whatever this member held.
    m_FirstDataByte = block[0];
    m_StatusNibble = block[1] >> 4;
    // Role and model change only for status nibble 1; other reports leave them as they were. A
    // role byte of 0 gives m_Master 1.
    if (m_StatusNibble == 1)
    {
        m_Master = block[kRoleByte] == 0 ? 1 : 0;
        m_Model = "Tumo";
    }
    return allInRange;
}

bool CTumo::packetSane (const uint8_t* block) const
{
    int count = 0;
    for (int i = 0; i < kSaneBytes; ++i)
        count += block[i] == 0xff ? 1 : 0;
    return count <= kMaxFfBytes;
}

uint8_t CTumo::bank (uint8_t TumoChannel::* flag, int firstChannel) const
{
    uint8_t bits = 0;
    // Bit 7 - k holds channel firstChannel + k, the reverse of the Fask's order, so channel 1 (or
    // 9) is bit 7.
    for (int k = 0; k < 8; ++k)
        bits |= flagBit (m_Channels[static_cast<size_t> (firstChannel + k)].*flag, 7 - k);
    return bits;
}

// These return the bank bytes exactly as makeSwitchPacket sends them.
uint8_t CTumo::cueBits1to8() const   { return bank (&TumoChannel::Cue, 0); }
uint8_t CTumo::cueBits9to16() const  { return bank (&TumoChannel::Cue, 8); }
uint8_t CTumo::soloBits1to8() const  { return bank (&TumoChannel::Solo, 0); }
uint8_t CTumo::soloBits9to16() const { return bank (&TumoChannel::Solo, 8); }
uint8_t CTumo::cutBits1to8() const   { return bank (&TumoChannel::Cut, 0); }
uint8_t CTumo::cutBits9to16() const  { return bank (&TumoChannel::Cut, 8); }

void CTumo::makeSwitchPacket (uint8_t* buffer) const
{
    buffer[1] = 1;
    // The sequence byte wraps from 255 to 0. The buffer must keep the previous command's byte 2
    // and hold at least 17 bytes.
    buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
    // The unit expects the first byte of its last report back.
    buffer[kCommandFirstByte] = static_cast<uint8_t> (m_FirstDataByte & 0xff);
    for (size_t i = 0; i < std::size (kCommandHeader); ++i)
        buffer[4 + i] = kCommandHeader[i];

    for (const auto& b : banks)
    {
        buffer[b.blockByte + kCommandOffset] = bank (b.member, 0);
        buffer[b.blockByte + kCommandOffset + 1] = bank (b.member, 8);
    }

    // Byte 15 must be zeroed, and byte 16 set to the source code, before the flag loop ORs bits
    // into them. Reversing that order would wipe the flags in byte 16.
    buffer[kSwitchByte + kCommandOffset] = 0;
    buffer[kMonitorByte + kCommandOffset] = static_cast<uint8_t> (monitorSource() << 6);
    for (const auto& f : flags)
        buffer[f.blockByte + kCommandOffset] |= flagBit (this->*f.member, f.bit);
}

uint8_t CTumo::getSwitch (int index) const
{
    // Index layout: 0-15 cue, then 16-31 by mode, then 32-39 from the flags table.
    if (index >= 0 && index < kNumChannels)
        return m_Channels[static_cast<size_t> (index)].Cue;
    if (index >= kNumChannels && index < 2 * kNumChannels)
    {
        const auto& channel = m_Channels[static_cast<size_t> (index - kNumChannels)];
        // Returns solo when SwCutSolo_On is 1, otherwise cut.
        return SwCutSolo_On == 1 ? channel.Solo : channel.Cut;
    }
    // 32 is 2TR to cue, 33 cut/solo, 34 HP monitor, 35 2TR mix, 36 INS mix, 37 INS, 38 W and 39
    // alt speaker. The index check stops getSwitch(-1) from matching a -1 entry. Any other index
    // returns 42.
    for (const auto& f : flags)
        if (index >= 2 * kNumChannels && f.switchIndex == index)
            return this->*f.member;
    return 42;
}

uint8_t CTumo::getPot (int index) const
{
    // 0-15 give pan, 16-31 level and 32-38 the monitor pots in monitorPots order; any other index
    // returns 141.
    if (index >= 0 && index < kNumChannels)
        return m_Channels[static_cast<size_t> (index)].Pan;
    if (index >= kNumChannels && index < 2 * kNumChannels)
        return m_Channels[static_cast<size_t> (index - kNumChannels)].Level;
    if (index >= kFirstMonitorPotIndex && index < kFirstMonitorPotIndex + kNumMonitorPots)
        return this->*monitorPots[index - kFirstMonitorPotIndex];
    return 141;
}

void CTumo::writeXml (juce::XmlElement& element) const
{
    setTextAttribute (element, "Name", m_Name);
    setTextAttribute (element, "Model", m_Model);
    element.setAttribute ("Master", static_cast<int> (m_Master));
    for (const auto& f : flags)
        element.setAttribute (f.attribute, this->*f.member);
    for (const auto& s : sources)
        element.setAttribute (s.attribute, this->*s.member);
    for (int k = 0; k < kNumMonitorPots; ++k)
        element.setAttribute (monitorPotAttributes[k], this->*monitorPots[k]);
}

std::unique_ptr<juce::XmlElement> CTumo::channelsToXml() const
{
    auto container = std::make_unique<juce::XmlElement> ("Channels");
    for (const auto& channel : m_Channels)
        container->addChildElement (channel.toXml().release());
    return container;
}

bool CTumo::readXml (const juce::XmlElement& snapshot)
{
    // Always returns true. Each "Channels" container rewrites from channel 1, so the last one wins
    // for the channels it lists.
    for (const auto* child : snapshot.getChildIterator())
    {
        if (hasTag (*child, "Channels"))
        {
            // Every container starts again at channel 1; records beyond sixteen are
            // ignored. The channel number is not read back: it is the position.
            size_t next = 0;
            for (const auto* element : child->getChildIterator())
            {
                if (next == m_Channels.size())
                    break;
                if (! hasTag (*element, "Channel"))
                    continue;

                auto& channel = m_Channels[next++];
                channel.Level = TextNumbers::byteAttribute (*element, "Level");
                channel.Pan = TextNumbers::byteAttribute (*element, "Pan");
                for (const auto& b : banks)
                    channel.*b.member = element->getBoolAttribute (b.attribute) ? 1 : 0;
            }
        }
        else if (hasTag (*child, "VorlTumo"))
        {
            m_Name = textAttribute (*child, "Name");
            m_Model = textAttribute (*child, "Model");
            m_Master = masterAttribute (*child);
            for (int k = 0; k < kNumMonitorPots; ++k)
                this->*monitorPots[k] = TextNumbers::byteAttribute (*child, monitorPotAttributes[k]);
            for (const auto& f : flags)
                this->*f.member = child->getBoolAttribute (f.attribute) ? 1 : 0;
            // Taken as stored: a hand-edited store may set several.
            for (const auto& s : sources)
                this->*s.member = child->getBoolAttribute (s.attribute) ? 1 : 0;
        }
    }
    return true;
}

bool CTumo::importTxtLine (juce::String line)
{
    const auto tokens = splitTokens (line, false, kMinTokens);
    if (tokens.size() < static_cast<size_t> (kMinTokens))
        return false;

    // Token 0 is the model word, then "M" for the primary unit; the name is not carried.
    const std::string& head = tokens[0];
    if (head.size() < 4 || head.compare (0, 4, "Tumo") != 0)
        return false;
    m_Model = "Tumo";
    // A head of "TumoM…" marks the primary unit (m_Master 1).
    m_Master = head.size() > 4 && head[4] == 'M' ? 1 : 0;

    // Indexes tokens by int without a cast at each use.
    const auto token = [&tokens] (int i) -> const std::string& { return tokens[static_cast<size_t> (i)]; };

    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& channel = m_Channels[static_cast<size_t> (c)];
        for (const auto& b : banks)
            channel.*b.member = boolFromTxt (token (b.firstToken + c)) ? 1 : 0;
        // Levels are tokens 129-144 and pans are 145-160.
        channel.Level = potFromTxt (token (kFirstLevelToken + c));
        channel.Pan = potFromTxt (token (kFirstPanToken + c));
    }

    // Flag tokens are 97-104, 107 and 108.
    for (const auto& f : flags)
        this->*f.member = boolFromTxt (token (f.token)) ? 1 : 0;
    setMonitorSource ((boolFromTxt (token (kMonitorTokens[0])) ? 2 : 0) + (boolFromTxt (token (kMonitorTokens[1])) ? 1 : 0));

    // Tokens 161-167; unlike parseHid, these pass through potFromTxt.
    for (int k = 0; k < kNumMonitorPots; ++k)
        this->*monitorPots[k] = potFromTxt (token (kFirstMonitorPotToken + k));
    return true;
}
