#include "CKovo.h"
#include "TextNumbers.h"

#include <iterator>

namespace
{
// How a stepped control's reading maps to detent positions: readings near an
// inner detent (within the tolerance) select it, the ends take everything at or
// beyond their edge, and readings between detents keep the last position, so a
// knob turning between two clicks does not flicker.
struct Detents
{
    const uint8_t* nominal;   // reading of each position, position 0 first
    int count;
    bool falling;             // higher positions read lower
    uint8_t firstEdge;        // position 0 at or beyond this reading
    uint8_t lastEdge;         // last position at or beyond this reading
    uint8_t tolerance;
};

template <size_t n>
constexpr Detents detents (const uint8_t (&nominal)[n], bool falling, uint8_t firstEdge, uint8_t lastEdge, uint8_t tolerance)
{
    return { nominal, static_cast<int> (n), falling, firstEdge, lastEdge, tolerance };
}

constexpr uint8_t limitLevelReadings[] = { 230, 204, 180, 159, 139, 121, 108, 95, 85, 76, 67, 60, 53, 46, 41, 36, 31 };
constexpr uint8_t recoveryReadings[]   = { 0, 85, 170, 255 };
constexpr uint8_t ratioReadings[]      = { 16, 121, 196, 232, 248 };
constexpr uint8_t thresholdReadings[]  = { 18, 21, 27, 33, 46, 54, 63, 82, 103, 122, 140, 164, 186, 211, 232, 255 };
constexpr uint8_t makeupReadings[]     = { 0, 5, 12, 21, 31, 47, 64, 87, 118, 155, 201 };
// The meter selector has three positions with a wide middle window (120..136).
constexpr uint8_t meterReadings[]      = { 0, 128, 255 };

constexpr Detents limitLevel     = detents (limitLevelReadings, true, 228, 32, 2);
constexpr Detents limitRecovery  = detents (recoveryReadings, false, 4, 251, 2);
constexpr Detents compRatio      = detents (ratioReadings, false, 20, 244, 3);
constexpr Detents compThreshold  = detents (thresholdReadings, false, 19, 248, 2);
constexpr Detents gainMakeup     = detents (makeupReadings, false, 1, 194, 2);
constexpr Detents compRecovery   = detents (recoveryReadings, false, 7, 248, 2);
constexpr Detents meterSelector  = detents (meterReadings, false, 16, 240, 8);

struct ControlInfo
{
    const char* attribute;
    const Detents* steps;   // nullptr for the continuous fast attack
};

// Controls in member order, which is also their XML order; control i reads the
// first byte of data word 3 + i.
const ControlInfo controls[CKovo::numControls] = {
    { "Limit_Level",    &limitLevel },
    { "Limit_Recovery", &limitRecovery },
    { "Fast_Attack",    nullptr },
    { "Comp_Ratio",     &compRatio },
    { "Comp_Threshold", &compThreshold },
    { "Gain_Makeup",    &gainMakeup },
    { "Comp_Recovery",  &compRecovery },
    { "Meter",          &meterSelector },
};

int controlByte (int control) { return 6 + 2 * control; }

struct SwitchInfo
{
    const char* attribute;
    uint8_t CKovo::* member;
    int blockBit;     // in block byte 4
    int commandBit;   // in command byte 7: the unit takes the meter pair the other way round
};

// Switches in XML order.
const SwitchInfo switches[] = {
    { "Compressor_In",      &CKovo::SwCompress,   2, 2 },
    { "Limitor_In",         &CKovo::SwLimit,      1, 1 },
    { "Lim_Fast_Attack_In", &CKovo::SwFastAttack, 0, 0 },
    { "Meter_In_In",        &CKovo::SwIn,         3, 7 },
    { "Meter_Link_In",      &CKovo::SwLink,       7, 3 },
};

// Switches in member order, for getSwitch.
uint8_t CKovo::* const switchesByIndex[] = {
    &CKovo::SwFastAttack, &CKovo::SwLimit, &CKovo::SwCompress, &CKovo::SwIn, &CKovo::SwLink
};

constexpr int kBlockSwitchByte = 4;
constexpr int kCommandSwitchByte = 7;
constexpr uint8_t kCommandSwitchBase = 0x70;   // bits 4-6 are always set

uint8_t potToPosition (uint8_t x, const Detents& d, uint8_t previous)
{
    const int last = d.count - 1;

    if (d.falling ? x >= d.firstEdge : x <= d.firstEdge)
        return 0;
    if (d.falling ? x <= d.lastEdge : x >= d.lastEdge)
        return static_cast<uint8_t> (last);

    for (int k = 1; k < last; ++k)
        if (x + d.tolerance >= d.nominal[k] && x <= d.nominal[k] + d.tolerance)
            return static_cast<uint8_t> (k);

    return previous;
}
}

bool CKovo::parseHid (const uint8_t* block)
{
    for (int i = 0; i < numControls; ++i)
    {
        const uint8_t reading = block[controlByte (i)];
        if (controls[i].steps != nullptr)
            m_Pots[i] = potToPosition (reading, *controls[i].steps, m_Pots[i]);
        else
            m_Pots[i] = static_cast<uint8_t> (m_Smoothing ? (2 * m_Pots[i] + 3 * reading) / 5 : reading);
    }

    for (const auto& s : switches)
        this->*s.member = bitOf (block[kBlockSwitchByte], s.blockBit);

    return true;
}

bool CKovo::packetSane (const uint8_t*) const
{
    return true;
}

void CKovo::makeSwitchPacket (uint8_t* buffer) const
{
    buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
    buffer[1] = 1;
    for (int i = 3; i < kSwitchPacketBytes; ++i)
        buffer[i] = 0;

    uint8_t bits = kCommandSwitchBase;
    for (const auto& s : switches)
        bits |= flagBit (this->*s.member, s.commandBit);
    buffer[kCommandSwitchByte] = bits;
}

uint8_t CKovo::getPot (int index) const
{
    return index >= 0 && index < numControls ? m_Pots[index] : 0;
}

uint8_t CKovo::getSwitch (int index) const
{
    return index >= 0 && index < static_cast<int> (std::size (switchesByIndex)) ? this->*switchesByIndex[index] : 0;
}

void CKovo::writeXml (juce::XmlElement& element) const
{
    setTextAttribute (element, "Name", m_Name);
    setTextAttribute (element, "Model", m_Model);
    for (const auto& s : switches)
        element.setAttribute (s.attribute, this->*s.member);
    for (int i = 0; i < numControls; ++i)
        element.setAttribute (controls[i].attribute, m_Pots[i]);
}

bool CKovo::readXml (const juce::XmlElement& snapshot)
{
    for (const auto* child : snapshot.getChildIterator())
    {
        if (! hasTag (*child, "VorlKovo"))
            continue;

        m_Name = textAttribute (*child, "Name");
        m_Model = textAttribute (*child, "Model");
        for (const auto& s : switches)
            this->*s.member = child->getBoolAttribute (s.attribute) ? 1 : 0;
        // Positions are kept as stored, even outside a control's range.
        for (int i = 0; i < numControls; ++i)
            m_Pots[i] = TextNumbers::byteAttribute (*child, controls[i].attribute);
    }
    return true;
}

bool CKovo::importTxtLine (juce::String)
{
    return false;   // the Kovo has no line in the old text store
}
