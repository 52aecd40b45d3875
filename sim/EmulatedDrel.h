#pragma once

#include "EmulatedUnit.h"

namespace sim
{

/** A Drel two-channel equaliser: seven switches and thirteen pots per channel. */
class EmulatedDrel : public EmulatedUnit
{
public:
    struct Panel
    {
        /** Pot readings by pot index: channel 1 is 0-12, channel 2 is 13-25 (words 3 to 28). */
        std::array<uint8_t, 26> pots {};
        /** Switch bits of each channel as the unit reports them (bits 0-6). */
        uint8_t channel1 = 0;
        uint8_t channel2 = 0;
    };

    EmulatedDrel (const std::string& path, const std::string& name);

    Panel panel() const;
    void setPanel (const Panel& panel);

protected:
    void encodeBlock (uint8_t* block) const override;
    void applySwitches (const uint8_t* command) override;

private:
    Panel m_panel;
};

} // namespace sim
