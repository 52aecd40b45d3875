/*
 * Hosts a Kovo page on an emulated unit with a real ReaderKovo thread. A 20 ms timer runs the
 * page's update only while a recall runs. storeOf turns panel readings into a CKovo through its
 * own parseHid, then copies the panel's switches across.
 */
#include "RackHost.h"

#include "UnitPage.h"

#include <HidLayer.h>

RackHost::RackHost (std::shared_ptr<sim::EmulatedKovo> unit)
    : kovo (std::move (unit))
{
}

RackHost::~RackHost()
{
    // The timer stops before the reader goes, so no update runs while the host is being destroyed.
    stopTimer();
    deleteUnitReader();
}

void RackHost::openUnit()
{
    // Any earlier reader is dropped first, so only one thread reads the device.
    deleteUnitReader();
    reader = std::make_unique<ReaderKovo> (juce::String (kovo->path()), hid::getDevices(), "ReaderKovo");
    reader->startThread();
    reader->requestCommand3();
    // Command 7 with the next sequence number in byte 2, queued as 19 bytes.
    reader->m_command[1] = 7;
    ++reader->m_command[2];
    reader->queueCommand (19, reader->m_command);
}

void RackHost::deleteUnitReader()
{
    // Moved out first, so `reader` is already null while the old reader shuts down.
    auto doomed = std::move (reader);
    doomed.reset();
}

void RackHost::toggleViewSize()
{
    largeView = ! largeView;
    page->setViewSize (largeView ? largeViewCode : regularViewCode);
}

void RackHost::timerCallback()
{
    if (state == recallRunning && page != nullptr)
        page->handleUpdate();
}

CKovo storeOf (const sim::EmulatedKovo::Panel& panel)
{
    std::array<uint8_t, kDataBlockSize> block {};
    for (size_t i = 0; i < panel.controls.size(); ++i)
        block[6 + 2 * i] = panel.controls[i];
    CKovo unit;
    unit.parseHid (block.data());
    unit.SwFastAttack = panel.fastAttack;
    unit.SwLimit = panel.limiter;
    unit.SwCompress = panel.compressor;
    unit.SwIn = panel.meterIn;
    unit.SwLink = panel.meterLink;
    return unit;
}
