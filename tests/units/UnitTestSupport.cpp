/*
 * Builds the inputs the unit-model tests feed to each model: data blocks with chosen bytes,
 * recognisable command buffers and old text-store lines. It also reads XML attribute names and
 * builds a snapshot element in the store writer's layout, with the unit element and then, for Fask
 * and Tumo, the channel container. applyCommand plays the unit's side of a command by copying the
 * command's switch bytes into a data block, so a test can send a command and then parse the block
 * the unit would report next.
 */
#include "UnitTestSupport.h"

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"

namespace UnitTestSupport
{
// Each index must lie inside the block; the bytes not given keep fill.
Block blockWith (std::map<int, uint8_t> bytes, uint8_t fill)
{
    Block block;
    block.fill (fill);
    for (const auto& [index, value] : bytes)
        block[static_cast<size_t> (index)] = value;
    return block;
}

std::array<uint8_t, 24> commandBuffer (uint8_t fill)
{
    std::array<uint8_t, 24> buffer;
    buffer.fill (fill);
    return buffer;
}

// Each of the count tokens ends with a comma, and token 0 is always head. For example, ("Tumo", 3,
// {{2, "x"}}) gives "Tumo,0,x,". Keys 0 and count or above are never used.
juce::String textLine (const std::string& head, int count, std::map<int, std::string> tokens, const std::string& tail)
{
    std::string line;
    for (int i = 0; i < count; ++i)
    {
        const auto found = tokens.find (i);
        line += i == 0 ? head : (found != tokens.end() ? found->second : "0");
        line += ',';
    }
    return juce::String::fromUTF8 ((line + tail).c_str());
}

std::vector<std::string> attributeNames (const juce::XmlElement& element)
{
    std::vector<std::string> names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i).toStdString());
    return names;
}

// Checks each model in turn, and any other unit gets "VorlTumo".
const char* tagOf (const Outboard& unit)
{
    if (dynamic_cast<const CKovo*> (&unit) != nullptr) return "VorlKovo";
    if (dynamic_cast<const CPelm*> (&unit) != nullptr) return "VorlPelm";
    if (dynamic_cast<const CDrel*> (&unit) != nullptr) return "VorlDrel";
    if (dynamic_cast<const CFask*> (&unit) != nullptr) return "VorlFask";
    return "VorlTumo";
}

std::unique_ptr<juce::XmlElement> snapshotOf (const Outboard& unit)
{
    auto snapshot = std::make_unique<juce::XmlElement> ("VorlSnapshot");
    // The unit element comes first, so tests find it at child 0.
    snapshot->setAttribute ("VorlSnapshotIndex", 0);

    auto* element = snapshot->createNewChildElement (tagOf (unit));
    unit.writeXml (*element);

    if (auto* fask = dynamic_cast<const CFask*> (&unit))
        snapshot->addChildElement (fask->channelsToXml().release());
    if (auto* tumo = dynamic_cast<const CTumo*> (&unit))
        snapshot->addChildElement (tumo->channelsToXml().release());
    return snapshot;
}

namespace
{
// Takes the mask bits from from and keeps the rest of to: to 0xf0, from 0x0f and mask 0x3c give
// 0xcc.
void copyBits (uint8_t& to, uint8_t from, uint8_t mask)
{
    to = static_cast<uint8_t> ((to & ~mask) | (from & mask));
}

void applyKovo (const uint8_t* c, Block& b)
{
    // The unit's command carries meter in at bit 7 and meter link at bit 3;
    // it reports them the other way round.
    uint8_t s = c[7] & 0x07;
    if (c[7] & 0x08) s |= 0x80;
    if (c[7] & 0x80) s |= 0x08;
    // Mask 0x8f leaves bits 4-6 of block byte 4 as they were. For example, command 0x81 stores
    // 0x09 in the masked bits.
    copyBits (b[4], s, 0x8f);
}

void applyPelm (const uint8_t* c, Block& b)
{
    // Command bytes 6-13 map to block bytes 3-6 and 12-15; the masks keep the block bits the
    // command does not carry.
    copyBits (b[3], c[6], 0xfb);
    copyBits (b[4], c[7], 0xff);
    copyBits (b[5], c[8], 0xfb);
    copyBits (b[6], c[9], 0x01);
    copyBits (b[12], c[10], 0x03);
    b[13] = c[11];
    b[14] = c[12];
    b[15] = c[13];
}

void applyDrel (const uint8_t* c, Block& b)
{
    copyBits (b[3], c[6], 0x7f);
    copyBits (b[4], c[7], 0x7f);
}

void applyFask (const uint8_t* c, Block& b)
{
    // A command with byte 1 at 15 and byte 3 at 3 carries the direct outputs, and only block bytes
    // 8-11 change; anything else is the switch command.
    if (c[1] == 15 && c[3] == 3)
    {
        b[8] = c[4];    // pfl
        b[9] = c[5];
        b[10] = c[6];   // direct out
        b[11] = c[7];
        return;
    }
    b[3] = c[6];   // solo
    b[4] = c[7];
    b[5] = c[8];   // cut
    b[6] = c[9];
    copyBits (b[7], c[10], 0x01);
}

// Block byte n takes command byte n + 3: the banks 9-14 go to 6-11, and 15 goes to 12. Only the
// high nibble of 16 goes to 13, and its low nibble stays.
void applyTumo (const uint8_t* c, Block& b)
{
    for (int i = 0; i < 6; ++i)
        b[static_cast<size_t> (6 + i)] = c[9 + i];   // cue, solo and cut banks
    b[12] = c[15];
    copyBits (b[13], c[16], 0xf0);
}
}

void applyCommand (Model model, const uint8_t* command, Block& block)
{
    // Commands whose byte 1 is neither 1 nor 15 leave the block unchanged.
    if (command[1] != 1 && command[1] != 15)
        return;

    switch (model)
    {
        case Model::kovo: applyKovo (command, block); break;
        case Model::pelm: applyPelm (command, block); break;
        case Model::drel: applyDrel (command, block); break;
        case Model::fask: applyFask (command, block); break;
        case Model::tumo: applyTumo (command, block); break;
    }
}
}
