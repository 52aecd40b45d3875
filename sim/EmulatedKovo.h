#pragma once

#include "EmulatedUnit.h"

namespace sim
{

/** A Kovo compressor/limiter: eight control readings and five switches. */
class EmulatedKovo : public EmulatedUnit
{
public:
    struct Panel
    {
        /** Readings of limit level, limit recovery, fast attack, ratio, threshold,
            make-up, compression recovery and the meter selector. */
        std::array<uint8_t, 8> controls {};
        bool fastAttack = false;
        bool limiter = false;
        bool compressor = false;
        bool meterIn = false;
        bool meterLink = false;
    };

    EmulatedKovo (const std::string& path, const std::string& name);

    Panel panel() const;
    void setPanel (const Panel& panel);

protected:
    void encodeBlock (uint8_t* block) const override;
    void applySwitches (const uint8_t* command) override;

private:
    Panel m_panel;
};

} // namespace sim
