/*
 * Emulates a Fask fader unit as primary or secondary. encodeBlock packs the panel's per-channel
 * flags and faders into a data block. applySwitches takes solo, cut and the cut/solo mode from a
 * command. applyUnitCommand takes pfl and direct-out flags only from sub-command 3. The panel is
 * copied under m_lock.
 */
#include "EmulatedFask.h"

namespace sim
{

EmulatedFask::EmulatedFask (const std::string& path, const std::string& name, bool primary)
    : EmulatedUnit ({ 3, "Fask", 50, 5, true, false }, path, name)
{
    // Set after the base constructor, which does not take the role.
    m_primary = primary;
}

EmulatedFask::Panel EmulatedFask::panel() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_panel;
}

void EmulatedFask::setPanel (const Panel& panel)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_panel = panel;
}

void EmulatedFask::encodeBlock (uint8_t* block) const
{
    // Fask banks carry the bank's first channel in bit 0.
    block[1] = 0x10;
    // Byte 2 is 0 for a primary unit and 1 for a secondary one.
    block[2] = m_primary ? 0 : 1;
    // Each flag pair takes two bytes, channels 1-8 first, then 9-16.
    block[3] = packLowFirst (&m_panel.solo[0]);
    block[4] = packLowFirst (&m_panel.solo[8]);
    block[5] = packLowFirst (&m_panel.cut[0]);
    block[6] = packLowFirst (&m_panel.cut[8]);
    block[7] = m_panel.cutSoloIn ? 1 : 0;
    block[8] = packLowFirst (&m_panel.pfl[0]);
    block[9] = packLowFirst (&m_panel.pfl[8]);
    block[10] = packLowFirst (&m_panel.directOut[0]);
    block[11] = packLowFirst (&m_panel.directOut[8]);
    for (int c = 0; c < 16; ++c)
        block[13 + 2 * c] = m_panel.levels[(size_t) c];
    block[45] = m_panel.mainMixL;
    block[47] = m_panel.mainMixR;
}

void EmulatedFask::applySwitches (const uint8_t* command)
{
    unpackLowFirst (command[6], &m_panel.solo[0]);
    unpackLowFirst (command[7], &m_panel.solo[8]);
    unpackLowFirst (command[8], &m_panel.cut[0]);
    unpackLowFirst (command[9], &m_panel.cut[8]);
    // Only bit 0 of command byte 10 sets the mode; pfl and directOut are left untouched here.
    m_panel.cutSoloIn = command[10] & 1;
}

void EmulatedFask::applyUnitCommand (const uint8_t* command)
{
    if (command[3] != 3)   // direct outputs
        return;
    unpackLowFirst (command[4], &m_panel.pfl[0]);
    unpackLowFirst (command[5], &m_panel.pfl[8]);
    unpackLowFirst (command[6], &m_panel.directOut[0]);
    unpackLowFirst (command[7], &m_panel.directOut[8]);
}

} // namespace sim
