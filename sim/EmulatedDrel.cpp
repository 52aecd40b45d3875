/*
 * Emulates a Drel unit. Its overrides write the panel into a data block and read switch bytes from
 * a command back into the panel, and panel and setPanel copy the panel under m_lock.
 */
#include "EmulatedDrel.h"

namespace sim
{

EmulatedDrel::EmulatedDrel (const std::string& path, const std::string& name)
    : EmulatedUnit ({ 5, "Drel", 59, 9, false, false }, path, name)
{
}

EmulatedDrel::Panel EmulatedDrel::panel() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_panel;
}

void EmulatedDrel::setPanel (const Panel& panel)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_panel = panel;
}

void EmulatedDrel::encodeBlock (uint8_t* block) const
{
    block[1] = 0x10;   // status nibble 1
    // Masking keeps bit 7 clear: a channel1 of 0xFF is reported as 0x7F.
    block[3] = (uint8_t) (m_panel.channel1 & 0x7f);
    block[4] = (uint8_t) (m_panel.channel2 & 0x7f);
    // Pot i is word 3 + i; the reading is its first byte.
    for (int i = 0; i < 26; ++i)
        block[6 + 2 * i] = m_panel.pots[(size_t) i];
}

void EmulatedDrel::applySwitches (const uint8_t* command)
{
    // Switch bytes 6 and 7 of the command are masked the same way, so the next block reports
    // exactly what was set.
    m_panel.channel1 = (uint8_t) (command[6] & 0x7f);
    m_panel.channel2 = (uint8_t) (command[7] & 0x7f);
}

} // namespace sim
