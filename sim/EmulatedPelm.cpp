/*
 * Emulates a Pelm channel strip. encodeBlock writes switch bytes, meter and input selection,
 * processing order and pots into a data block. applySwitches reads the same items back from
 * command bytes 6 to 13, and the panel is copied under m_lock.
 */
#include "EmulatedPelm.h"

namespace sim
{

EmulatedPelm::EmulatedPelm (const std::string& path, const std::string& name)
    : EmulatedUnit ({ 4, "Pelm", 62, 5, false, false }, path, name)
{
}

EmulatedPelm::Panel EmulatedPelm::panel() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_panel;
}

void EmulatedPelm::setPanel (const Panel& panel)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_panel = panel;
}

void EmulatedPelm::encodeBlock (uint8_t* block) const
{
    for (int i = 0; i < 3; ++i)
        block[3 + i] = m_panel.switches[(size_t) i];
    block[6] = m_panel.inputToMeter ? 1 : 0;
    // The two-bit mask keeps input in the line-to-digital range 0-3.
    block[12] = (uint8_t) (m_panel.input & 0x03);
    for (int i = 0; i < 3; ++i)
        block[13 + i] = m_panel.processingOrder[(size_t) i];
    // Pot i is word 8 + i; the reading is its second byte.
    for (int i = 0; i < 22; ++i)
        block[17 + 2 * i] = m_panel.pots[(size_t) i];
}

void EmulatedPelm::applySwitches (const uint8_t* command)
{
    for (int i = 0; i < 3; ++i)
        m_panel.switches[(size_t) i] = command[6 + i];
    m_panel.inputToMeter = command[9] != 0;
    // Any value other than 1 or 2 becomes line, so a command carrying 3 reads back as line.
    m_panel.input = command[10] == 1 ? mic : command[10] == 2 ? di : line;
    for (int i = 0; i < 3; ++i)
        m_panel.processingOrder[(size_t) i] = command[11 + i];
}

} // namespace sim
