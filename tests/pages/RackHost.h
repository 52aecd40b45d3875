#pragma once

#include "PageHost.h"

#include <CKovo.h>
#include <Rack.h>
#include <Readers.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class UnitPage;

/** The main component's side of a Kovo page over the emulated rack: a real
    reader on an emulated Kovo and the 20 ms page refresh. */
class RackHost : public PageHost, private juce::Timer
{
public:
    explicit RackHost (std::shared_ptr<sim::EmulatedKovo> unit);
    ~RackHost() override;

    int getRecallState() const override     { return state; }
    void setRecallState (int s) override    { state = s; }
    Outboard* currentStore() override       { return &store; }
    Outboard* currentLive() override        { return &live; }
    PacketReader* unitReader() override     { return reader.get(); }
    PacketReader* pairReader() override     { return nullptr; }
    void deleteUnitReader() override;
    void startPageRefresh() override        { startTimer (20); }
    void stopPageRefresh() override         { stopTimer(); }
    void selectUnit (int) override          {}
    void toggleViewSize() override;
    void goHome() override                  { ++homeCalls; }
    void exitApplication() override         { ++exitCalls; }
    void markUnitReset (int index) override { ++resetMarks; lastResetIndex = index; }
    bool askYesNo (juce::String, juce::String, juce::String) override { return false; }

    /** Opens the unit as the main component does: a new reader, commands 3 and 7. */
    void openUnit();

    bool isRefreshing() const               { return isTimerRunning(); }

    UnitPage* page = nullptr;
    std::shared_ptr<sim::EmulatedKovo> kovo;
    int state = recallHome;
    CKovo store, live;
    std::unique_ptr<ReaderKovo> reader;
    bool largeView = false;
    int homeCalls = 0, exitCalls = 0, resetMarks = 0, lastResetIndex = -1;

private:
    void timerCallback() override;
};

/** Turns a panel's eight readings into the detent positions and raw fast
    attack a store holds, through the unit model's own decode. */
CKovo storeOf (const sim::EmulatedKovo::Panel& panel);
