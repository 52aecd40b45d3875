#pragma once

#include "PageHost.h"

#include <CKovo.h>
#include <PacketReader.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <vector>

/** Stand-ins for the main component and a unit's reader, so a page can be
    driven without hardware or the application shell. */
namespace PageTestSupport
{
/** A reader whose thread never runs: it records what the page queues and
    publishes whatever frame a test hands it. */
class RecordingReader : public PacketReader
{
public:
    struct Sent
    {
        std::vector<uint8_t> bytes;   // the first `length` bytes queued
        double timeMs;
    };

    /** drains: false keeps every command queued, as a reader whose unit is gone. */
    explicit RecordingReader (bool drains = true);

    void queueCommand (int length, const uint8_t* bytes) override;
    void publish (const uint8_t* block)   { publishFrame (block); }

    std::vector<int> commandNumbers() const;

    std::vector<Sent> sent;

private:
    void run() override {}
    const bool m_Drains;
};

/** The main component's side of a page, with one Kovo unit in hand. */
class FakeHost : public PageHost
{
public:
    FakeHost();

    int getRecallState() const override    { return state; }
    void setRecallState (int s) override   { state = s; }
    Outboard* currentStore() override      { return store.get(); }
    Outboard* currentLive() override       { return live.get(); }
    PacketReader* unitReader() override    { return reader.get(); }
    PacketReader* pairReader() override    { return nullptr; }
    void deleteUnitReader() override;
    void startPageRefresh() override       { refreshRunning = true; }
    void stopPageRefresh() override        { refreshRunning = false; }
    void selectUnit (int id) override      { selected.push_back (id); }
    void toggleViewSize() override         { ++sizeToggles; }
    void goHome() override                 { ++homeCalls; }
    void exitApplication() override        { ++exitCalls; }
    void markUnitReset (int index) override;
    bool askYesNo (juce::String, juce::String, juce::String) override { return false; }

    int state = recallStopped;
    std::unique_ptr<CKovo> store;
    std::shared_ptr<CKovo> live;
    std::unique_ptr<RecordingReader> reader;
    bool refreshRunning = false;
    bool readerGoneBeforeDelete = false;
    std::vector<int> deletedReaderCommands;   // what the deleted reader was sent
    juce::ComboBox* selector = nullptr;       // renamed on a reset mark, as the main component does
    std::vector<int> selected, resetMarks;
    int sizeToggles = 0, homeCalls = 0, exitCalls = 0;
};

/** A Kovo data block with the given control readings and switch byte. */
std::vector<uint8_t> kovoBlock (const std::array<uint8_t, 8>& readings, uint8_t switches = 0);

/** Runs the message loop for a while, so timers fire. */
void runMessageLoop (int ms);

/** Runs the message loop until done() holds or the time is up; returns done(). */
bool runUntil (const std::function<bool()>& done, int timeoutMs);

/** The framework set up as the program runs it, and the HID layer started. */
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
}
