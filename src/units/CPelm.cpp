/*
 * Decodes a Pelm channel strip's report block into switch bytes, a one-hot input selection, the
 * order of three processing blocks and 22 pots, and builds the set-switches command from the same
 * state. One switch table gives each switch its attribute, report byte and bit. The command byte
 * and old text token follow from those by fixed offsets, so parseHid, makeSwitchPacket,
 * importTxtLine, readXml and writeXml all walk that table. The four input members have no bit;
 * they are set only through selectInput from a code, and block byte 0 marks them so every bit loop
 * skips them. Pots are held by pot index, while XML names them through the pots table in another
 * order.
 */
#include "CPelm.h"
#include "TextNumbers.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr uint8_t kPotLow = 22;
constexpr uint8_t kPotHigh = 236;

constexpr int kFirstSwitchByte = 3;     // block bytes 3-6 hold the switch bits
// Block bytes 3-6 become command bytes 6-9.
constexpr int kCommandOffset = 3;       // command byte = block byte + 3
constexpr int kInputByte = 12;
constexpr int kProcOrderByte = 13;
constexpr int kCommandInputByte = 10;
constexpr int kCommandProcOrderByte = 11;

constexpr int kFirstPotToken = 33;
constexpr int kInputToken = 55;
constexpr int kProcOrderTokens[] = { 63, 71 };   // the text form carries no third order byte
// The highest token read is 71.
constexpr int kMinTokens = 72;

struct SwitchInfo
{
    const char* attribute;
    uint8_t CPelm::* member;
    int blockByte;   // 0: an input-select member, which has no bit of its own
    int bit;
};

// Every switch in the order of the XML element. The block byte and bit are the
// unit's report layout; the set-switches command and the text tokens use the
// same bits (command byte = block byte + 3, token = 1 + 8 * (byte - 3) + bit).
const SwitchInfo switches[] = {
    { "Pad-20dB_ON",          &CPelm::m_SwPad,           3, 0 },
    { "v48_Volts_ON",         &CPelm::m_Sw_48V,          3, 1 },
    { "Phase_ON",             &CPelm::m_SwPhase,         3, 3 },
    { "FilterToSideChain_ON", &CPelm::m_Filt2SC,         3, 4 },
    { "LP_Filter_ON",         &CPelm::m_SwLPFilter,      3, 6 },
    { "HP_Filter_ON",         &CPelm::m_SwHLPFilter,     3, 5 },
    { "IP_Line",              &CPelm::m_SwLine,          0, 0 },
    { "IP_Mic",               &CPelm::m_SwMic,           0, 0 },
    { "IP_DI",                &CPelm::m_SwDI,            0, 0 },
    { "HardKnee_ON",          &CPelm::m_SwHardKnee,      4, 0 },
    { "Expander_ON",          &CPelm::m_SwExpander,      3, 7 },
    { "Threshold_Key_ON",     &CPelm::m_SwThreshKey,     4, 1 },
    { "Threshold_Link_ON",    &CPelm::m_SwThreshLink,    4, 2 },
    { "Fast_Range_ON",        &CPelm::m_SwFastRange,     4, 3 },
    { "Fast_Ratio_ON",        &CPelm::m_SwFastRatio,     4, 4 },
    { "LF_GainShelf_ON",      &CPelm::m_SwLfGainShelf,   5, 4 },
    { "HF_GainShelf_ON",      &CPelm::m_SwHfGainShelf,   5, 6 },
    { "Inv_Release_ON",       &CPelm::m_SwInvRelease,    4, 5 },
    { "Auto_Release_ON",      &CPelm::m_SwAutoRelease,   4, 6 },
    { "LF_HIQ_ON",            &CPelm::m_SwLfHiQ,         5, 3 },
    { "HF_HIQ_ON",            &CPelm::m_SwHfHiQ,         5, 5 },
    { "EQ_To_SideChain_ON",   &CPelm::m_SwEqToSideChain, 5, 1 },
    { "Input_to_Meter_ON",    &CPelm::m_SwIpToMeter,     6, 0 },
    { "Dynamics_ON",          &CPelm::m_SwDynamics,      4, 7 },
    { "EQ_ON",                &CPelm::m_SwEQ,            5, 0 },
    { "Insert_ON",            &CPelm::m_SwInsert,        5, 7 },
};

// The input selection by the unit's code: 0 line, 1 microphone, 2 DI, 3 digital.
uint8_t CPelm::* const inputs[] = { &CPelm::m_SwLine, &CPelm::m_SwMic, &CPelm::m_SwDI, &CPelm::m_SwDig };

struct PotInfo
{
    const char* attribute;
    int index;   // pot index: data word 8 + index, text token 33 + index
};

// Pots in member order, which is also their XML order.
const PotInfo pots[CPelm::kNumPots] = {
    { "IpGain", 0 },         { "HPF", 1 },          { "LPF", 2 },         { "GainMakeUp", 3 },
    { "CompThreshold", 8 },  { "Ratio", 5 },        { "CompRelease", 10 }, { "Hyst", 7 },
    { "GateThreshold", 4 },  { "Range", 9 },        { "GateRelease", 6 },  { "LFHz", 11 },
    { "LFGain", 12 },        { "LMFHz", 13 },       { "LMGain", 14 },      { "LMQ", 15 },
    { "HMFHz", 16 },         { "HMFGain", 17 },     { "HMQ", 18 },         { "HFHz", 19 },
    { "HFGain", 20 },        { "Level", 21 },
};

// Order byte i is stored under attribute i, both ways.
const char* const procOrderAttributes[] = { "Proc_Ord_1", "Proc_Ord_2", "Proc_Ord_3" };

// getSwitch's indices; index 6 has no switch.
uint8_t CPelm::* const switchesByIndex[] = {
    &CPelm::m_SwPad, &CPelm::m_Sw_48V, &CPelm::m_SwPhase, &CPelm::m_Filt2SC,
    &CPelm::m_SwDynamics, &CPelm::m_SwInsert, nullptr, &CPelm::m_SwEQ, &CPelm::m_SwEqToSideChain
};

// The member's position in inputs, which is its unit code. A member not in that list yields 4, and
// selectInput then clears all four inputs.
int inputCode (uint8_t CPelm::* member)
{
    return static_cast<int> (std::find (std::begin (inputs), std::end (inputs), member) - std::begin (inputs));
}

// Pot index 0 reads byte 17 and index 21 reads byte 59.
int potBlockByte (int index) { return 17 + 2 * index; }

// Examples: phase (byte 3, bit 3) is token 4, hard knee (byte 4, bit 0) is token 9, input to meter
// (byte 6, bit 0) is token 25.
int switchToken (const SwitchInfo& s) { return 1 + 8 * (s.blockByte - kFirstSwitchByte) + s.bit; }

// The blocks are coded 3, 4 and 5; two distinct ones leave exactly one for last.
bool missingProcCode (uint8_t first, uint8_t second, uint8_t& third)
{
    const auto valid = [] (uint8_t c) { return c >= 3 && c <= 5; };
    if (! valid (first) || ! valid (second) || first == second)
        return false;
    // Example: with 4 and 3 already placed, the third is 12 - 4 - 3 = 5. On a false return, third
    // is left as it was.
    third = static_cast<uint8_t> (3 + 4 + 5 - first - second);
    return true;
}
}

CPelm::CPelm()
{
    // Each pot starts at 22 plus its place in XML order, so the defaults differ. For example,
    // CompThreshold, fifth in the table, puts 26 into pot index 8.
    for (int k = 0; k < kNumPots; ++k)
        m_Pots[pots[k].index] = static_cast<uint8_t> (kPotLow + k);
}

void CPelm::selectInput (int code)
{
    // Codes 0..3 set exactly one member; any other code clears all four.
    for (int i = 0; i < 4; ++i)
        this->*inputs[i] = i == code ? 1 : 0;
}

bool CPelm::parseHid (const uint8_t* block)
{
    for (const auto& s : switches)
        if (s.blockByte != 0)
            this->*s.member = bitOf (block[s.blockByte], s.bit);

    // Only the low two bits are used, so one input is always selected after a report.
    selectInput (block[kInputByte] & 0x03);

    // Bytes 13-15 are copied without checking the codes.
    for (int i = 0; i < 3; ++i)
        m_ProcOrder[i] = block[kProcOrderByte + i];

    bool allInRange = true;
    // &= keeps reading the remaining pots after one is out of range; pot i reads byte 17 + 2i.
    for (int i = 0; i < kNumPots; ++i)
        allInRange &= checkPot (m_Pots[i], block[potBlockByte (i)], kPotLow, kPotHigh);
    return allInRange;
}

bool CPelm::packetSane (const uint8_t* block) const
{
    // Counts 0xff among the 33 bytes at odd offsets 17 to 81; more than eight rejects the block.
    int count = 0;
    for (int i = 17; i <= 81; i += 2)
        count += block[i] == 0xff ? 1 : 0;
    return count <= 8;
}

void CPelm::makeSwitchPacket (uint8_t* buffer) const
{
    // The clear is needed because switch bits are OR-ed into their bytes below, not assigned.
    std::fill (buffer, buffer + kSwitchPacketBytes, uint8_t (0));
    buffer[1] = 1;
    buffer[2] = 1;
    // Bytes 3-5 take the 0xcd byte. Switch bits go into bytes 6-9, the input code into 10 and the
    // order into 11-13, while 14-18 stay 0. If both mic and DI are set, mic (1) is sent.
    buffer[3] = buffer[4] = buffer[5] = 0xcd;

    for (const auto& s : switches)
        if (s.blockByte != 0)
            buffer[s.blockByte + kCommandOffset] |= flagBit (this->*s.member, s.bit);

    // Line and digital input both go out as 0.
    buffer[kCommandInputByte] = m_SwMic != 0 ? 1 : (m_SwDI != 0 ? 2 : 0);

    for (int i = 0; i < 3; ++i)
        buffer[kCommandProcOrderByte + i] = m_ProcOrder[i];
}

uint8_t CPelm::getPot (int index) const
{
    // Out-of-range indices give 255 here, not 0 as getSwitch does.
    return index >= 0 && index < kNumPots ? m_Pots[index] : 255;
}

uint8_t CPelm::getSwitch (int index) const
{
    // Index 6 and anything outside 0..8 give 0.
    if (index < 0 || index >= static_cast<int> (std::size (switchesByIndex)) || switchesByIndex[index] == nullptr)
        return 0;
    return this->*switchesByIndex[index];
}

void CPelm::writeXml (juce::XmlElement& element) const
{
    setTextAttribute (element, "Model", m_Model);
    setTextAttribute (element, "Name", m_Name);
    for (const auto& s : switches)
        element.setAttribute (s.attribute, this->*s.member);
    for (const auto& p : pots)
        element.setAttribute (p.attribute, m_Pots[p.index]);
    for (int i = 0; i < 3; ++i)
        element.setAttribute (procOrderAttributes[i], m_ProcOrder[i]);
}

bool CPelm::readXml (const juce::XmlElement& snapshot)
{
    // Returns false when the snapshot has no VorlPelm element. If there are several, each
    // overwrites the state and the last wins.
    bool found = false;
    for (const auto* child : snapshot.getChildIterator())
    {
        if (! hasTag (*child, "VorlPelm"))
            continue;

        found = true;
        m_Name = textAttribute (*child, "Name");
        m_Model = textAttribute (*child, "Model");
        // Input members are skipped here and settled by the search below.
        for (const auto& s : switches)
            if (s.blockByte != 0)
                this->*s.member = child->getBoolAttribute (s.attribute) ? 1 : 0;

        // The digital input has no attribute: it is what is left when none of the others is set.
        // Line wins over microphone, microphone over DI.
        int input = inputCode (&CPelm::m_SwDig);
        // The first input attribute set in table order wins (line, then mic, then DI). If none is
        // set, code 3 (digital) stays.
        for (const auto& s : switches)
        {
            if (s.blockByte == 0 && child->getBoolAttribute (s.attribute))
            {
                input = inputCode (s.member);
                break;
            }
        }
        selectInput (input);

        for (int i = 0; i < 3; ++i)
            m_ProcOrder[i] = TextNumbers::byteAttribute (*child, procOrderAttributes[i]);
        // Each pot is stored at its pot index, not at its table position.
        for (const auto& p : pots)
            m_Pots[p.index] = TextNumbers::byteAttribute (*child, p.attribute);
    }
    return found;
}

bool CPelm::importTxtLine (juce::String line)
{
    const auto tokens = splitTokens (line, true, kMinTokens);
    // A short line is refused rather than read past its end.
    if (tokens.size() < static_cast<size_t> (kMinTokens))
        return false;

    // Token 0 is "Pelm" followed directly by the unit name. For example, "PelmVox" gives model
    // "Pelm" and name "Vox".
    const std::string& head = tokens[0];
    if (head.size() < 4 || head.compare (0, 4, "Pelm") != 0)
        return false;
    m_Model = head.substr (0, 4);
    m_Name = head.substr (4);

    // Switch bits are tokens 1-32, placed by switchToken; any nonzero number sets the switch.
    for (const auto& s : switches)
        if (s.blockByte != 0)
            this->*s.member = TextNumbers::parseLong (tokens[static_cast<size_t> (switchToken (s))]) != 0 ? 1 : 0;

    // Tokens 33 to 54 fill pot indices 0 to 21.
    for (int i = 0; i < kNumPots; ++i)
        m_Pots[i] = potFromTxt (tokens[static_cast<size_t> (kFirstPotToken + i)]);

    const auto input = TextNumbers::parseLong (tokens[kInputToken]);
    // A code outside 0..3 leaves the previous input selection in place.
    if (input >= 0 && input <= 3)
        selectInput (static_cast<int> (input));

    for (int i = 0; i < 2; ++i)
        m_ProcOrder[i] = TextNumbers::lowByte (tokens[static_cast<size_t> (kProcOrderTokens[i])]);
    // The return value is ignored. If tokens 63 and 71 are not two distinct codes in 3..5,
    // m_ProcOrder[2] keeps its previous value; 5 and 3, for example, give 4.
    missingProcCode (m_ProcOrder[0], m_ProcOrder[1], m_ProcOrder[2]);
    return true;
}
