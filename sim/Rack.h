#pragma once

// Everything a test needs to build an emulated rack.
#include "Bus.h"
#include "EmulatedDrel.h"
#include "EmulatedFask.h"
#include "EmulatedKovo.h"
#include "EmulatedPelm.h"
#include "EmulatedTumo.h"
#include "DemoRack.h"
