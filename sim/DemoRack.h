#pragma once

#include "EmulatedDrel.h"
#include "EmulatedFask.h"
#include "EmulatedKovo.h"
#include "EmulatedPelm.h"
#include "EmulatedTumo.h"

#include <memory>

namespace sim
{

/** One unit of every model with a plausible panel, for trying the program
    without hardware and for tests that need a whole rack. */
struct DemoRack
{
    std::shared_ptr<EmulatedTumo> tumo;
    std::shared_ptr<EmulatedFask> fask;
    std::shared_ptr<EmulatedDrel> drel;
    std::shared_ptr<EmulatedPelm> pelm;
    std::shared_ptr<EmulatedKovo> kovo;

    /** Plugs the five units into the bus (both Tumo and Fask primary). */
    static DemoRack plug();
};

} // namespace sim
