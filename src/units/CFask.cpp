/*
 * Decodes a Fask sixteen-channel fader unit's report block into per-channel cut, solo, two
 * direct-output flags and a level, plus the unit's cut/solo mode and two main-mix levels, and
 * encodes the flags back into two commands. The flags table ties each channel flag to its
 * attribute, report byte, command and byte, and old text token. As a result, parseHid,
 * importTxtLine, readXml, toXml and both packet builders walk one list in one order. A store keeps
 * the unit attributes (writeXml) and the channel container (channelsToXml) as separate elements,
 * and readXml takes both from one snapshot.
 */
#include "CFask.h"
#include "TextNumbers.h"

namespace
{
// Window of a level reading. readLevel adds kPotLow to the stored level before checkPot and
// subtracts it after, so a stored level 0 stands for a reading of 22.
constexpr uint8_t kPotLow = 22;
constexpr uint8_t kPotHigh = 236;
constexpr uint8_t kTextLevelOffset = 23;

constexpr int kRoleByte = 2;
constexpr int kCutSoloByte = 7;
constexpr int kFirstLevelByte = 13;        // second byte of word 6
// The main-mix levels follow the last channel level, which is byte 13 + 2 × 15 = 43.
constexpr int kMainMixByte[2] = { 45, 47 };

constexpr int kCommandCutSoloByte = 10;
constexpr uint8_t kFill = 0xcd;

constexpr int kCutSoloToken = 33;
constexpr int kFirstLevelToken = 73;
constexpr int kMainMixToken[2] = { 89, 90 };
// importTxtLine refuses shorter lines; the highest token it reads is 90.
constexpr int kMinTokens = 257;

struct FlagInfo
{
    const char* attribute;
    // Pointer to the FaskChannel byte this flag fills, so one loop serves all four flags.
    uint8_t FaskChannel::* member;
    int blockByte;     // bank of channels 1-8; channels 9-16 in the next byte
    int command;       // 1 set switches, 15 direct outputs
    int commandByte;   // bank of channels 1-8 in that command
    int firstToken;    // token of channel 1 in the old text line
};

// The channel flags in the order of the channel element.
const FlagInfo flags[] = {
    { "Cut",  &FaskChannel::Cut,  5,  1,  8, 17 },
    { "Solo", &FaskChannel::Solo, 3,  1,  6, 1 },
    { "Pfl",  &FaskChannel::Pfl,  8,  15, 4, 41 },
    { "DO",   &FaskChannel::DO,   10, 15, 6, 57 },
};

// A command of this model: bytes 3 to 13 start as the fill byte except where
// the table writes a bank.
void startCommand (uint8_t* buffer, uint8_t command)
{
    // Byte 2 is the sequence byte: the caller's buffer must still hold the previous command's
    // value, and the cast wraps 255 to 0. The buffer must have at least kPacketBytes bytes.
    buffer[1] = command;
    buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
    for (int i = 3; i < CFask::kPacketBytes; ++i)
        buffer[i] = kFill;
}
}

// Attributes are written as Channel, Cut, Solo, Pfl, DO, Level; readXml finds them by name, not by
// position.
std::unique_ptr<juce::XmlElement> FaskChannel::toXml() const
{
    // Stores use "ChannelFask" for both the container and its channel elements.
    auto element = std::make_unique<juce::XmlElement> ("ChannelFask");
    element->setAttribute ("Channel", Channel);
    for (const auto& f : flags)
        element->setAttribute (f.attribute, this->*f.member);
    element->setAttribute ("Level", Level);
    return element;
}

CFask::CFask()
{
    // parseHid never writes Channel, so these numbers stand until readXml loads a store.
    for (int c = 0; c < kNumChannels; ++c)
        m_Channels[static_cast<size_t> (c)].Channel = static_cast<uint8_t> (c + 1);
}

bool CFask::readLevel (uint8_t& level, uint8_t reading) const
{
    // Levels are kept as readings minus 22; smooth in reading terms.
    uint8_t pot = static_cast<uint8_t> (level + kPotLow);
    // checkPot works on the reading-scale value and may change it; its result becomes this level's
    // in-range flag. Example: a stored level 100 goes in as 122 and comes back less 22.
    const bool inRange = checkPot (pot, reading, kPotLow, kPotHigh);
    level = static_cast<uint8_t> (pot - kPotLow);
    return inRange;
}

bool CFask::parseHid (const uint8_t* block)
{
    m_StatusNibble = block[1] >> 4;
    m_Model = "Fask";
    // A role byte of 1 gives m_Master 0; any other value gives 1.
    m_Master = block[kRoleByte] == 1 ? 0 : 1;

    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& channel = m_Channels[static_cast<size_t> (c)];
        // Channel c's flag is bit c % 8 of byte blockByte + c / 8. For example, channel 11 (c =
        // 10) Cut is bit 2 of byte 6.
        for (const auto& f : flags)
            channel.*f.member = bitOf (block[f.blockByte + c / 8], c % 8);
    }
    CutSoloIn = bitOf (block[kCutSoloByte], 0);

    bool allInRange = true;
    // Uses &= rather than && so every level is still read after one is out of range. Channel c's
    // level is byte 13 + 2c, that is, 13 to 43.
    for (int c = 0; c < kNumChannels; ++c)
        allInRange &= readLevel (m_Channels[static_cast<size_t> (c)].Level, block[kFirstLevelByte + 2 * c]);
    allInRange &= readLevel (MainMixL, block[kMainMixByte[0]]);
    allInRange &= readLevel (MainMixR, block[kMainMixByte[1]]);
    return allInRange;
}

bool CFask::packetSane (const uint8_t*) const
{
    // Every block is accepted.
    return true;
}

uint8_t CFask::potFromTxt (const std::string& token) const
{
    // A fader fully down in an old store is level 0, not a wrap to the top.
    const uint8_t high = Outboard::potFromTxt (token);
    // Example: a high byte of 100 gives level 77, and 23 or less gives 0 instead of wrapping round
    // to a high level.
    return high > kTextLevelOffset ? static_cast<uint8_t> (high - kTextLevelOffset) : 0;
}

uint8_t CFask::bank (uint8_t FaskChannel::* flag, int firstChannel) const
{
    // Bit k holds channel firstChannel + k, so channel 1 (or 9) lands in bit 0.
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= flagBit (m_Channels[static_cast<size_t> (firstChannel + k)].*flag, k);
    return bits;
}

void CFask::makeSwitchPacket (uint8_t* buffer) const
{
    // Command 1 gets Solo in bytes 6-7, Cut in 8-9 and the cut/solo mode in 10; bytes 4, 5 and 11
    // to 13 keep the fill byte.
    startCommand (buffer, 1);
    buffer[3] = 0;
    for (const auto& f : flags)
    {
        if (f.command == 1)
        {
            buffer[f.commandByte] = bank (f.member, 0);
            buffer[f.commandByte + 1] = bank (f.member, 8);
        }
    }
    buffer[kCommandCutSoloByte] = CutSoloIn != 0 ? 1 : 0;
}

// Command 15 gets Pfl in bytes 4-5 and DO in 6-7; bytes 8 to 13 keep the fill byte. Each builder
// increments the sequence byte, so building both advances it by two.
void CFask::makeDirectOutPacket (uint8_t* buffer) const
{
    startCommand (buffer, 15);
    buffer[3] = 3;
    for (const auto& f : flags)
    {
        if (f.command == 15)
        {
            buffer[f.commandByte] = bank (f.member, 0);
            buffer[f.commandByte + 1] = bank (f.member, 8);
        }
    }
}

void CFask::writeXml (juce::XmlElement& element) const
{
    // The Fask element carries no name.
    setTextAttribute (element, "Model", m_Model);
    element.setAttribute ("Master", static_cast<int> (m_Master));
    element.setAttribute ("CutSoloIn", CutSoloIn);
    element.setAttribute ("MainMixL", MainMixL);
    element.setAttribute ("MainMixR", MainMixR);
}

std::unique_ptr<juce::XmlElement> CFask::channelsToXml() const
{
    auto container = std::make_unique<juce::XmlElement> ("ChannelFask");
    for (const auto& channel : m_Channels)
        container->addChildElement (channel.toXml().release());
    return container;
}

bool CFask::readXml (const juce::XmlElement& snapshot)
{
    // With several containers in a snapshot, each one rewrites the channels from channel 1, so the
    // last one wins for the channels it lists. Returns true even when neither element is present.
    for (const auto* child : snapshot.getChildIterator())
    {
        if (hasTag (*child, "ChannelFask"))
        {
            // Every container starts again at channel 1; records beyond sixteen are ignored.
            size_t next = 0;
            for (const auto* element : child->getChildIterator())
            {
                if (next == m_Channels.size())
                    break;
                if (! hasTag (*element, "ChannelFask"))
                    continue;

                auto& channel = m_Channels[next++];
                // Unlike the report path, the channel number is taken from the store.
                channel.Channel = TextNumbers::byteAttribute (*element, "Channel");
                channel.Level = TextNumbers::byteAttribute (*element, "Level");
                for (const auto& f : flags)
                    channel.*f.member = element->getBoolAttribute (f.attribute) ? 1 : 0;
            }
        }
        else if (hasTag (*child, "VorlFask"))
        {
            m_Model = textAttribute (*child, "Model");
            m_Master = masterAttribute (*child);
            CutSoloIn = child->getBoolAttribute ("CutSoloIn") ? 1 : 0;
            MainMixL = TextNumbers::byteAttribute (*child, "MainMixL");
            MainMixR = TextNumbers::byteAttribute (*child, "MainMixR");
        }
    }
    return true;
}

bool CFask::importTxtLine (juce::String line)
{
    const auto tokens = splitTokens (line, false, kMinTokens);
    // Line layout: Solo 1-16, Cut 17-32, cut/solo mode 33, Pfl 41-56, DO 57-72, levels 73-88, main
    // mix 89-90.
    if (tokens.size() < static_cast<size_t> (kMinTokens))
        return false;

    // Token 0 is the model word, then "M" for the primary unit; the name is not carried.
    const std::string& head = tokens[0];
    if (head.size() < 4 || head.compare (0, 4, "Fask") != 0)
        return false;
    m_Model = "Fask";
    // A head of "FaskM…" marks the primary unit (m_Master 1); plain "Fask" gives 0.
    m_Master = head.size() > 4 && head[4] == 'M' ? 1 : 0;

    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& channel = m_Channels[static_cast<size_t> (c)];
        // Channel c's flag is token firstToken + c. For example, Pfl of channel 3 is token 43.
        for (const auto& f : flags)
            channel.*f.member = boolFromTxt (tokens[static_cast<size_t> (f.firstToken + c)]) ? 1 : 0;
        channel.Level = potFromTxt (tokens[static_cast<size_t> (kFirstLevelToken + c)]);
    }
    CutSoloIn = boolFromTxt (tokens[kCutSoloToken]) ? 1 : 0;
    MainMixL = potFromTxt (tokens[kMainMixToken[0]]);
    MainMixR = potFromTxt (tokens[kMainMixToken[1]]);
    return true;
}
