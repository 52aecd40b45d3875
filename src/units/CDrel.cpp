/*
 * Converts a Drel unit's two channels between four forms: a HID status block, an outgoing switch
 * packet, XML attributes and one line of a text export. The switches and pots tables hold each
 * channel's layout once. Every path uses them: bit positions for block and packet, suffixes for
 * attribute names, pot indices for words and tokens. m_Switches and m_Pots are stored channel by
 * channel: channel 1's entries follow all of channel 0's.
 */
#include "CDrel.h"
#include "TextNumbers.h"

#include <algorithm>

namespace
{
constexpr uint8_t kPotLow = 22;
constexpr uint8_t kPotHigh = 236;

constexpr int kBlockSwitchByte[2] = { 3, 4 };
constexpr int kCommandSwitchByte[2] = { 6, 7 };
// In a text line, channel 0's switches are tokens 1 to 8 and channel 1's are tokens 9 to 16, with
// bit 7 read first.
constexpr int kTokensPerChannelSwitches = 8;   // tokens 1-8 and 9-16: bits 7 to 0
constexpr int kFirstPotToken = 17;
// Lines with fewer tokens are refused before any token is indexed. The highest index used is
// kFirstPotToken plus the pot count.
constexpr int kMinTokens = 257;

const char* const channelPrefix[2] = { "CH1_", "CH2_" };

struct SwitchInfo
{
    const char* suffix;
    int bit;   // block bytes 3/4 and command bytes 6/7 alike
};

// One channel's switches in member order, which is also getSwitch's and the XML order.
const SwitchInfo switches[CDrel::kSwitchesPerChannel] = {
    { "EQ_On",       6 },
    { "Hi_Pass_On",  0 },
    { "Lo_Pass_On",  1 },
    { "Lf_Q_On",     2 },
    { "LF_Shelf_On", 3 },
    { "Hf_Q_On",     4 },
    { "Hf_Shelf_On", 5 },
};

struct PotInfo
{
    const char* suffix;
    // index gives the pot's offset within its channel in m_Pots, so the XML order of the table can
    // differ from storage order.
    int index;   // within the channel: data word 3 + index, text token 17 + index
};

// One channel's pots in XML order: the store lists the low pass before the high pass.
const PotInfo pots[CDrel::kPotsPerChannel] = {
    { "InputTrim", 0 },  { "LoPass", 2 },   { "Hi_Pass", 1 },      { "LF_Hz", 3 },
    { "LF_Gain", 4 },    { "LMF_Hz", 5 },   { "LMF_Gain", 6 },     { "LMF_Q", 7 },
    { "HMF_kHz_Q", 8 },  { "HMF_kHz", 9 },  { "HMF_kHz_Gain", 10 }, { "HF_KHZ", 11 },
    { "HF_Gain", 12 },
};

juce::String attributeName (int channel, const char* suffix)
{
    return juce::String (channelPrefix[channel]) + suffix;
}

// Example: channel 1, bit 6 gives 1 + 8 + 1 = token 10; channel 0, bit 0 gives token 8.
int switchToken (int channel, int bit) { return 1 + kTokensPerChannelSwitches * channel + (7 - bit); }
}

bool CDrel::parseHid (const uint8_t* block)
{
    m_StatusNibble = block[1] >> 4;
    m_Model = "Drel";
    m_Master = 2;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSwitchesPerChannel; ++i)
            m_Switches[ch * kSwitchesPerChannel + i] = bitOf (block[kBlockSwitchByte[ch]], switches[i].bit);

    // The Drel carries its pot position in the first byte of each word.
    bool allInRange = true;
    // Pots are read in flat order from every second byte. Pot 0 comes from byte 6 and pot 1 from
    // byte 8. Every check's result is and-ed, so the loop never stops early and one out-of-range
    // pot makes the whole result false.
    for (int i = 0; i < kNumPots; ++i)
        allInRange &= checkPot (m_Pots[i], block[6 + 2 * i], kPotLow, kPotHigh);
    return allInRange;
}

bool CDrel::packetSane (const uint8_t*) const
{
    return true;
}

void CDrel::makeSwitchPacket (uint8_t* buffer) const
{
    // Byte 2 is advanced by one and wraps from 255 to 0. Bytes 3 onward are cleared because the
    // loop below only ORs bits in, and stale bits would otherwise survive.
    buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
    buffer[1] = 1;
    for (int i = 3; i < kSwitchPacketBytes; ++i)
        buffer[i] = 0;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSwitchesPerChannel; ++i)
            buffer[kCommandSwitchByte[ch]] |= flagBit (m_Switches[ch * kSwitchesPerChannel + i], switches[i].bit);
}

uint8_t CDrel::getPot (int index) const
{
    // An index outside the array yields 0 rather than reading past it.
    return index >= 0 && index < kNumPots ? m_Pots[index] : 0;
}

uint8_t CDrel::getSwitch (int index) const
{
    return index >= 0 && index < kNumSwitches ? m_Switches[index] : 0;
}

void CDrel::copyChannel (int from, int to)
{
    // The whole block of one channel, switches and pots, overwrites the other channel's block.
    std::copy_n (m_Switches + from * kSwitchesPerChannel, kSwitchesPerChannel, m_Switches + to * kSwitchesPerChannel);
    std::copy_n (m_Pots + from * kPotsPerChannel, kPotsPerChannel, m_Pots + to * kPotsPerChannel);
}

void CDrel::copyCh2ToCh1() { copyChannel (1, 0); }
void CDrel::copyCh1ToCh2() { copyChannel (0, 1); }

void CDrel::writeXml (juce::XmlElement& element) const
{
    setTextAttribute (element, "Model", m_Model);
    setTextAttribute (element, "Name", m_Name);
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < kSwitchesPerChannel; ++i)
            element.setAttribute (attributeName (ch, switches[i].suffix), m_Switches[ch * kSwitchesPerChannel + i]);
        for (const auto& p : pots)
            element.setAttribute (attributeName (ch, p.suffix), m_Pots[ch * kPotsPerChannel + p.index]);
    }
}

bool CDrel::readXml (const juce::XmlElement& snapshot)
{
    // Only VorlDrel children are read, and a later one overwrites an earlier one. With none, the
    // members stay as they were and true is still returned.
    for (const auto* child : snapshot.getChildIterator())
    {
        if (! hasTag (*child, "VorlDrel"))
            continue;

        m_Model = textAttribute (*child, "Model");
        m_Name = textAttribute (*child, "Name");
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < kSwitchesPerChannel; ++i)
                m_Switches[ch * kSwitchesPerChannel + i] = child->getBoolAttribute (attributeName (ch, switches[i].suffix)) ? 1 : 0;
            for (const auto& p : pots)
                m_Pots[ch * kPotsPerChannel + p.index]
                    = TextNumbers::byteAttribute (*child, attributeName (ch, p.suffix).toRawUTF8());
        }
    }
    return true;
}

bool CDrel::importTxtLine (juce::String line)
{
    const auto tokens = splitTokens (line, false, kMinTokens);
    if (tokens.size() < static_cast<size_t> (kMinTokens))
        return false;

    const std::string& head = tokens[0];
    // The head must start with "Drel" and whatever follows is the name. For example, "DrelVox"
    // sets the name to "Vox", while a bare "Drel" keeps the current name.
    if (head.size() < 4 || head.compare (0, 4, "Drel") != 0)
        return false;
    m_Model = "Drel";
    if (head.size() > 4)
        m_Name = head.substr (4);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSwitchesPerChannel; ++i)
            m_Switches[ch * kSwitchesPerChannel + i]
                = boolFromTxt (tokens[static_cast<size_t> (switchToken (ch, switches[i].bit))]) ? 1 : 0;

    // Pots come from tokens 17 onward in the same flat order as m_Pots, so m_Pots[0] is token 17.
    for (int i = 0; i < kNumPots; ++i)
        m_Pots[i] = potFromTxt (tokens[static_cast<size_t> (kFirstPotToken + i)]);
    return true;
}
