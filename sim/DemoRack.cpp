/*
 * Plugs five emulated units onto the process-wide bus, one after another, and gives each a front
 * panel of distinct readings. The returned rack holds their shared pointers, so a caller can
 * change a panel later or unplug the units.
 */
#include "DemoRack.h"
#include "Bus.h"

namespace sim
{

namespace
{
// Readings spread across the middle of the pot windows.
uint8_t spread (int i, int count)
{
    // Integer division: spread (0, 16) is 40, spread (8, 16) is 130 and spread (15, 16) is 40 +
    // 2700 / 16 = 208, so readings stay between 40 and 219.
    return (uint8_t) (40 + (180 * i) / count);
}
}

DemoRack DemoRack::plug()
{
    auto& bus = Bus::instance();
    DemoRack rack;

    rack.tumo = bus.plug<EmulatedTumo> ("Mix A", true);
    EmulatedTumo::Panel tumo;
    for (int c = 0; c < 16; ++c)
    {
        // Levels rise with the channel, while every pan sits at the same reading.
        tumo.levels[(size_t) c] = spread (c, 16);
        tumo.pans[(size_t) c] = 131;
    }
    tumo.monitorPots = { 128, 160, 96, 128, 200, 128, 180 };
    tumo.unitSwitches = EmulatedTumo::summing;
    tumo.monitor = EmulatedTumo::mainMix;
    rack.tumo->setPanel (tumo);

    rack.fask = bus.plug<EmulatedFask> ("Faders A", true);
    EmulatedFask::Panel fask;
    for (int c = 0; c < 16; ++c)
        fask.levels[(size_t) c] = spread (15 - c, 16);
    fask.mainMixL = fask.mainMixR = 190;
    rack.fask->setPanel (fask);

    rack.drel = bus.plug<EmulatedDrel> ("Eq 1");
    EmulatedDrel::Panel drel;
    for (int i = 0; i < 26; ++i)
        drel.pots[(size_t) i] = spread (i % 13, 13);
    drel.channel1 = drel.channel2 = 0x40;   // EQ in on both channels
    rack.drel->setPanel (drel);

    rack.pelm = bus.plug<EmulatedPelm> ("Vox 1");
    EmulatedPelm::Panel pelm;
    // One ramp over all 22 pots, from 40 up to spread (21, 22) = 211.
    for (int i = 0; i < 22; ++i)
        pelm.pots[(size_t) i] = spread (i, 22);
    pelm.switches = { 0x00, 0x80, 0x81 };   // dynamics, EQ and insert in
    pelm.input = EmulatedPelm::mic;
    pelm.processingOrder = { 3, 4, 5 };
    rack.pelm->setPanel (pelm);

    rack.kovo = bus.plug<EmulatedKovo> ("Bus Comp");
    EmulatedKovo::Panel kovo;
    kovo.controls = { 159, 85, 120, 121, 54, 47, 85, 128 };   // on detents
    kovo.compressor = true;
    rack.kovo->setPanel (kovo);

    return rack;
}

} // namespace sim
