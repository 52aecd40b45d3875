#pragma once

#include "EmulatedUnit.h"

namespace sim
{

/** A Fask fader unit: per channel cut, solo, two direct-output flags and a fader;
    the cut/solo mode and two main-mix faders. Primary or secondary. */
class EmulatedFask : public EmulatedUnit
{
public:
    struct Panel
    {
        std::array<bool, 16> solo {};
        std::array<bool, 16> cut {};
        std::array<bool, 16> pfl {};
        std::array<bool, 16> directOut {};
        bool cutSoloIn = false;
        /** Fader readings of channels 1-16 (words 6 to 21, second byte). */
        std::array<uint8_t, 16> levels {};
        uint8_t mainMixL = 0;
        uint8_t mainMixR = 0;
    };

    EmulatedFask (const std::string& path, const std::string& name, bool primary = true);

    Panel panel() const;
    void setPanel (const Panel& panel);

protected:
    void encodeBlock (uint8_t* block) const override;
    void applySwitches (const uint8_t* command) override;
    void applyUnitCommand (const uint8_t* command) override;

private:
    Panel m_panel;
};

} // namespace sim
