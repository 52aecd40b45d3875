/*
 * Emulates a Tumo unit as primary or secondary. encodeBlock writes cue, solo and cut bits, unit
 * and monitor switches, levels, pans and monitor pots into a data block. applySwitches takes the
 * switch state back from command bytes 9 to 16, and the panel is copied under m_lock.
 */
#include "EmulatedTumo.h"

namespace sim
{

EmulatedTumo::EmulatedTumo (const std::string& path, const std::string& name, bool primary)
    : EmulatedUnit ({ 1, "Tumo", 62, 5, true, true }, path, name)
{
    m_primary = primary;
}

EmulatedTumo::Panel EmulatedTumo::panel() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_panel;
}

void EmulatedTumo::setPanel (const Panel& panel)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_panel = panel;
}

void EmulatedTumo::encodeBlock (uint8_t* block) const
{
    // Tumo banks carry the bank's first channel in bit 7.
    block[0] = m_panel.firstDataByte;
    block[1] = 0x10;   // status nibble 1: role and model word are valid
    // Byte 2 is 0 for a primary unit and 1 for a secondary one.
    block[2] = m_primary ? 0 : 1;
    block[6] = packHighFirst (&m_panel.cue[0]);
    block[7] = packHighFirst (&m_panel.cue[8]);
    block[8] = packHighFirst (&m_panel.solo[0]);
    block[9] = packHighFirst (&m_panel.solo[8]);
    block[10] = packHighFirst (&m_panel.cut[0]);
    block[11] = packHighFirst (&m_panel.cut[8]);
    block[12] = m_panel.unitSwitches;
    // Only the monitor's high nibble is reported.
    block[13] = (uint8_t) (m_panel.monitor & 0xf0);
    for (int c = 0; c < 16; ++c)
    {
        // Levels use bytes 17 to 47 and pans 49 to 79, with monitor pots at 81 to 93, so the block
        // must hold at least 94 bytes.
        block[17 + 2 * c] = m_panel.levels[(size_t) c];
        block[49 + 2 * c] = m_panel.pans[(size_t) c];
    }
    for (int k = 0; k < 7; ++k)
        block[81 + 2 * k] = m_panel.monitorPots[(size_t) k];
}

void EmulatedTumo::applySwitches (const uint8_t* command)
{
    // Bytes 9-14 use the same high-first packing as the block. The monitor byte is masked as in
    // encodeBlock, so the next block reports what was set.
    unpackHighFirst (command[9], &m_panel.cue[0]);
    unpackHighFirst (command[10], &m_panel.cue[8]);
    unpackHighFirst (command[11], &m_panel.solo[0]);
    unpackHighFirst (command[12], &m_panel.solo[8]);
    unpackHighFirst (command[13], &m_panel.cut[0]);
    unpackHighFirst (command[14], &m_panel.cut[8]);
    m_panel.unitSwitches = command[15];
    m_panel.monitor = (uint8_t) (command[16] & 0xf0);
}

} // namespace sim
