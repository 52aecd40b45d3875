#pragma once

#include "EmulatedUnit.h"

namespace sim
{

/** A Pelm channel strip: 22 pots, three switch bytes, the input selection and
    the order of its processing blocks. */
class EmulatedPelm : public EmulatedUnit
{
public:
    enum Input : uint8_t { line = 0, mic = 1, di = 2, digital = 3 };

    struct Panel
    {
        /** Pot readings by pot index (data words 8 to 29). */
        std::array<uint8_t, 22> pots {};
        /** Switch bytes as the unit reports them (data block bytes 3, 4, 5). */
        std::array<uint8_t, 3> switches {};
        bool inputToMeter = false;
        uint8_t input = line;
        std::array<uint8_t, 3> processingOrder {};
    };

    EmulatedPelm (const std::string& path, const std::string& name);

    Panel panel() const;
    void setPanel (const Panel& panel);

protected:
    void encodeBlock (uint8_t* block) const override;
    void applySwitches (const uint8_t* command) override;

private:
    Panel m_panel;
};

} // namespace sim
