/*
 * Shared support for the link tests: a millisecond timer on the steady clock, a lookup of an
 * emulated device's enumeration record by its path, and the RackTest fixture. RackTest's TearDown
 * closes all five slots and empties the bus singleton, so no test leaves a device open or plugged
 * for the next one.
 */
#pragma once

#include "TestWaits.h"

#include "DeviceSlot.h"
#include "HidLayer.h"
#include "Rack.h"
#include "Readers.h"
#include "UnitProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace linktest
{

using Clock = std::chrono::steady_clock;

inline int64_t msSince (Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
}

using TestWaits::waitUntil;

// Returns a default record when no enumerated device has that path, for example after an unplug.
inline hid::DeviceInfo recordOf (const sim::EmulatedDevice& device)
{
    for (const auto& info : hid::getDevices())
        if (info.path == juce::String (device.path()))
            return info;
    return {};
}

/** Empty bus and closed slots before and after every test. */
struct RackTest : ::testing::Test
{
    void TearDown() override
    {
        for (auto* slot : { &hid::secondaryFaskSlot(), &hid::primaryFaskSlot(), &hid::secondaryTumoSlot(),
                            &hid::primaryTumoSlot(), &hid::activeUnitSlot() })
            slot->close();
        bus.unplugAll();
    }

    template <class Reader>
    std::unique_ptr<Reader> startReader (const sim::EmulatedDevice& unit)
    {
        // The reader gets the device list as enumerated at this moment, so the unit must already
        // be plugged.
        auto reader = std::make_unique<Reader> (juce::String (unit.path()), hid::getDevices());
        reader->startThread();
        return reader;
    }

    sim::Bus& bus = sim::Bus::instance();
};

} // namespace linktest
