#pragma once

#include "Outboard.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** Shared helpers of the unit-model tests. */
namespace UnitTestSupport
{
using Block = std::array<uint8_t, kDataBlockSize>;

/** A block with every byte `fill` except the given ones. */
Block blockWith (std::map<int, uint8_t> bytes, uint8_t fill = 0);

/** A command buffer whose untouched bytes are recognisable. */
std::array<uint8_t, 24> commandBuffer (uint8_t fill = 0xa5);

/** An old text-store line: `count` comma-terminated tokens, token 0 `head`,
    every other token "0" unless given. `tail` follows the last comma. */
juce::String textLine (const std::string& head, int count, std::map<int, std::string> tokens = {},
                       const std::string& tail = {});

/** The attribute names of an element, in order. */
std::vector<std::string> attributeNames (const juce::XmlElement& element);

/** The unit element's tag of the object's model. */
const char* tagOf (const Outboard& unit);

/** A "VorlSnapshot" element the way the store writer builds it: the unit element
    and, for Fask and Tumo, the channel container after it. */
std::unique_ptr<juce::XmlElement> snapshotOf (const Outboard& unit);

/** The unit's side of the set-switches and direct-output commands: applies a
    command the way the unit stores it, so that its next data block reports the
    new switches. Pots and the other bytes stay as they were. */
enum class Model { kovo, pelm, drel, fask, tumo };
void applyCommand (Model model, const uint8_t* command, Block& block);
}
