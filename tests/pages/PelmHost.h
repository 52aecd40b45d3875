#pragma once

#include "PageTestSupport.h"

#include <CPelm.h>

/** The main component's side of the Pelm page and the Audio Router dialog,
    with one Pelm unit in hand and a recording reader. */
class PelmHost : public PageHost
{
public:
    int getRecallState() const override    { return state; }
    void setRecallState (int s) override   { state = s; }
    Outboard* currentStore() override      { return &store; }
    Outboard* currentLive() override       { return live.get(); }
    PacketReader* unitReader() override    { return reader.get(); }
    PacketReader* pairReader() override    { return nullptr; }
    void deleteUnitReader() override       { auto doomed = std::move (reader); }
    void startPageRefresh() override       { refreshRunning = true; }
    void stopPageRefresh() override        { refreshRunning = false; }
    void selectUnit (int id) override      { selected.push_back (id); }
    void toggleViewSize() override         {}
    void goHome() override                 { ++homeCalls; }
    void exitApplication() override        { ++exitCalls; }
    void markUnitReset (int index) override { resetMarks.push_back (index); }

    int state = recallStopped;
    CPelm store;
    std::shared_ptr<CPelm> live = std::make_shared<CPelm>();
    std::unique_ptr<PageTestSupport::RecordingReader> reader = std::make_unique<PageTestSupport::RecordingReader>();
    bool refreshRunning = false;
    std::vector<int> selected, resetMarks;
    int homeCalls = 0, exitCalls = 0;
};

/** A Pelm data block from a unit object: its switches, input, order and pots. */
std::vector<uint8_t> pelmBlock (const CPelm& unit);
