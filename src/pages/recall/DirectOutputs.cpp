/*
 * Keeps per-channel POST and cut flags for the direct outputs, merges the unit's values in without
 * overwriting edits, and packs both sets into one command. Every edit method sets the changed flag
 * and marks the touched channels as edited, and load() skips those. cell() and writeCommand() read
 * only the stored flags.
 */
#include "DirectOutputs.h"

#include <algorithm>

namespace
{
constexpr uint8_t commandDirectOutputs = 15;
constexpr uint8_t subCommandDirectOutputs = 3;
constexpr uint8_t fill = 0xCD;
}

size_t DirectOutputs::index (int channel) noexcept
{
    // Out-of-range channels clamp to the ends: -1 reads channel 0.
    return static_cast<size_t> (std::clamp (channel, 0, kNumChannels - 1));
}

void DirectOutputs::load (const CFask& unit) noexcept
{
    for (size_t c = 0; c < static_cast<size_t> (kNumChannels); ++c)
    {
        if (! m_PostEdited[c])
            m_FaderPost[c] = unit.m_Channels[c].Pfl != 0 ? 1 : 0;
        if (! m_CutEdited[c])
            m_CutPost[c] = unit.m_Channels[c].DO != 0 ? 1 : 0;
    }
    m_Loaded = true;
}

void DirectOutputs::setPost (int channel, bool post) noexcept
{
    m_FaderPost[index (channel)] = post ? 1 : 0;
    m_PostEdited[index (channel)] = true;
    m_Changed = true;
}

void DirectOutputs::toggleCut (int channel) noexcept
{
    // Flips between 0 and 1, since the flags only ever hold those values.
    m_CutPost[index (channel)] ^= 1;
    m_CutEdited[index (channel)] = true;
    m_Changed = true;
}

void DirectOutputs::setAllPost (bool post) noexcept
{
    for (int c = 0; c < kNumChannels; ++c)
        setPost (c, post);
}

void DirectOutputs::setAllCut (bool cut) noexcept
{
    m_CutPost.fill (cut ? 1 : 0);
    m_CutEdited.fill (true);
    m_Changed = true;
}

FaskRecall::MatrixCell DirectOutputs::cell (int channel, FaskRecall::Row row) const noexcept
{
    FaskChannel c;
    c.Pfl = m_FaderPost[index (channel)];
    c.DO = m_CutPost[index (channel)];
    return FaskRecall::matrixCell (c, row);   // a pre-fader channel keeps its cut flag, its button hidden
}

uint8_t DirectOutputs::bank (const std::array<uint8_t, kNumChannels>& flags, int first) noexcept
{
    uint8_t bits = 0;
    // Bit k holds channel first + k. Example: channels 0 and 3 set, with first 0, give 0x09.
    for (int k = 0; k < 8; ++k)
        if (flags[static_cast<size_t> (first + k)] != 0)
            bits = static_cast<uint8_t> (bits | (1u << k));
    return bits;
}

void DirectOutputs::writeCommand (uint8_t* buffer) const noexcept
{
    buffer[1] = commandDirectOutputs;
    // The sequence byte is incremented in place, wrapping from 255 to 0.
    buffer[2] = static_cast<uint8_t> (buffer[2] + 1);
    buffer[3] = subCommandDirectOutputs;
    buffer[4] = bank (m_FaderPost, 0);
    buffer[5] = bank (m_FaderPost, 8);
    buffer[6] = bank (m_CutPost, 0);
    buffer[7] = bank (m_CutPost, 8);
    for (int i = 8; i <= 13; ++i)
        buffer[i] = fill;
}
