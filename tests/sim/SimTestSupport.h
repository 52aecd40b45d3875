#pragma once

#include "Rack.h"
#include "TestWaits.h"

#include <hidapi/hidapi.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace simtest
{

/** An open hidapi handle that closes itself. */
struct Opened
{
    explicit Opened (const sim::EmulatedDevice& device) : dev (hid_open_path (device.path().c_str())) {}
    ~Opened() { if (dev != nullptr) hid_close (dev); }

    /** Writes a command as the host does: report id 0, then the bytes given from byte 1. */
    int command (std::initializer_list<int> bytesFromOne) const
    {
        std::vector<unsigned char> report (1, 0);
        for (int b : bytesFromOne)
            report.push_back ((unsigned char) b);
        return hid_write (dev, report.data(), report.size());
    }

    /** One input report, empty on time-out. Without a time-out the report must
        come, however long a loaded machine keeps the unit's thread waiting. */
    std::vector<uint8_t> read (int timeoutMs = TestWaits::mustHappenMs) const
    {
        std::vector<uint8_t> buffer (64, 0);
        const int n = hid_read_timeout (dev, buffer.data(), 62, timeoutMs);
        buffer.resize ((size_t) std::max (n, 0));
        return buffer;
    }

    hid_device* dev;
};

/** Every test starts and ends with an empty bus. */
struct BusTest : ::testing::Test
{
    void TearDown() override { sim::Bus::instance().unplugAll(); }
    sim::Bus& bus = sim::Bus::instance();
};

} // namespace simtest
