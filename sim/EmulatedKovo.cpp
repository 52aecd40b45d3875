#include "EmulatedKovo.h"

namespace sim
{

EmulatedKovo::EmulatedKovo (const std::string& path, const std::string& name)
    : EmulatedUnit ({ 2, "Kovo", 23, 6, false, false }, path, name)
{
}

EmulatedKovo::Panel EmulatedKovo::panel() const
{
    std::lock_guard<std::mutex> guard (m_lock);
    return m_panel;
}

void EmulatedKovo::setPanel (const Panel& panel)
{
    std::lock_guard<std::mutex> guard (m_lock);
    m_panel = panel;
}

void EmulatedKovo::encodeBlock (uint8_t* block) const
{
    block[4] = (uint8_t) ((m_panel.fastAttack ? 0x01 : 0) | (m_panel.limiter ? 0x02 : 0)
                          | (m_panel.compressor ? 0x04 : 0) | (m_panel.meterIn ? 0x08 : 0)
                          | (m_panel.meterLink ? 0x80 : 0));
    // Each reading is the first byte of its word, words 3 to 10.
    for (int i = 0; i < 8; ++i)
        block[6 + 2 * i] = m_panel.controls[(size_t) i];
}

void EmulatedKovo::applySwitches (const uint8_t* command)
{
    // The command carries the two meter switches the other way round.
    const uint8_t bits = command[7];
    m_panel.fastAttack = bits & 0x01;
    m_panel.limiter = bits & 0x02;
    m_panel.compressor = bits & 0x04;
    m_panel.meterLink = bits & 0x08;
    m_panel.meterIn = bits & 0x80;
}

} // namespace sim
