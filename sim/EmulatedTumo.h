#pragma once

#include "EmulatedUnit.h"

namespace sim
{

/** A Tumo summing mixer: per channel cue, cut, solo, level and pan; the monitor
    section's switches and pots. Primary or secondary; a frame is two reports. */
class EmulatedTumo : public EmulatedUnit
{
public:
    /** Bits of the unit-switch byte (data block byte 12). */
    enum UnitSwitch : uint8_t
    {
        summing = 0x01, twoTrackToCue = 0x02, w = 0x04, insertMix = 0x08,
        headphoneMonitor = 0x10, cutSolo = 0x20, twoTrackMix = 0x40, altSpeakers = 0x80
    };
    /** Bits of the monitor byte (data block byte 13): source in bits 7-6. */
    enum Monitor : uint8_t
    {
        mainMix = 0x00, source12 = 0x40, twoTrack = 0x80, iMon = 0xc0,
        insert = 0x10, insertSumDiff = 0x20
    };

    struct Panel
    {
        std::array<bool, 16> cue {};
        std::array<bool, 16> solo {};
        std::array<bool, 16> cut {};
        uint8_t unitSwitches = 0;
        uint8_t monitor = 0;
        /** Readings: levels words 8-23, pans words 24-39 (second bytes). */
        std::array<uint8_t, 16> levels {};
        std::array<uint8_t, 16> pans {};
        /** Cue, headphone, 2TR, IMR, mix, width, monitor (words 40-46). */
        std::array<uint8_t, 7> monitorPots {};
        /** Byte 0 of the block; set-switches commands send it back. */
        uint8_t firstDataByte = 0x21;
    };

    EmulatedTumo (const std::string& path, const std::string& name, bool primary = true);

    Panel panel() const;
    void setPanel (const Panel& panel);

protected:
    void encodeBlock (uint8_t* block) const override;
    void applySwitches (const uint8_t* command) override;

private:
    Panel m_panel;
};

} // namespace sim
