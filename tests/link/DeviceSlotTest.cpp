/*
 * Tests the hid slots directly against emulated units. A slot opened from an enumeration record
 * connects and hands out a handle to that device. A close drops the device's handle but keeps the
 * record, and a failed or empty open leaves the slot disconnected with its last good record.
 * Opening a slot that already holds a device closes that device first.
 */
#include "LinkTestSupport.h"

using namespace linktest;

using DeviceSlot = RackTest;

TEST_F (DeviceSlot, OpenQueryAndClose)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("T");
    auto& slot = hid::primaryTumoSlot();
    EXPECT_FALSE (slot.isConnected());
    // Before any open, the handle the slot gives back has no device.
    EXPECT_FALSE (slot.query().hasDevice());

    const auto record = recordOf (*tumo);
    slot.open (record);
    EXPECT_TRUE (slot.isConnected());
    const auto handle = slot.query();
    EXPECT_TRUE (handle.hasDevice());
    EXPECT_EQ (handle.info().path, record.path);
    EXPECT_EQ (handle.info().productId, record.productId);
    // The emulated device counts its open handles, so 1 shows the slot opened it exactly once.
    EXPECT_EQ (tumo->openHandleCount(), 1);

    slot.close();
    EXPECT_FALSE (slot.isConnected());
    EXPECT_FALSE (slot.query().hasDevice());
    EXPECT_EQ (slot.query().info().path, record.path) << "the record stays after a close";
    EXPECT_EQ (tumo->openHandleCount(), 0);
}

TEST_F (DeviceSlot, FailedOpenKeepsTheLastGoodRecord)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("K");
    auto& slot = hid::activeUnitSlot();
    const auto record = recordOf (*kovo);
    slot.open (record);
    slot.close();

    // A default record names no device, so this open fails and the kept record is not replaced.
    slot.open (hid::DeviceInfo {});
    EXPECT_FALSE (slot.isConnected());
    EXPECT_EQ (slot.query().info().path, record.path);

    kovo->setFaults ({ .failOpen = true });
    slot.open (record);
    EXPECT_FALSE (slot.isConnected());
    slot.close();
    EXPECT_FALSE (slot.isConnected());
    // setConnected (false) returns false when the slot is already disconnected.
    EXPECT_FALSE (slot.setConnected (false));
}

TEST_F (DeviceSlot, OpeningAnOccupiedSlotClosesTheEarlierDevice)
{
    auto first = bus.plug<sim::EmulatedPelm> ("A");
    auto second = bus.plug<sim::EmulatedPelm> ("B");
    auto& slot = hid::activeUnitSlot();
    slot.open (recordOf (*first));
    slot.open (recordOf (*second));
    EXPECT_EQ (first->openHandleCount(), 0);
    EXPECT_EQ (first->log().back().event, sim::Event::closed);
    EXPECT_EQ (second->openHandleCount(), 1);
    EXPECT_EQ (slot.query().info().path, juce::String (second->path()));
}
