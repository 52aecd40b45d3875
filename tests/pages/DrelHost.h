#pragma once

#include "PageTestSupport.h"

#include <CDrel.h>

/** The main component's side of a Drel page with one Drel unit in hand; the
    copy question is answered as a test sets it. */
class DrelHost : public PageHost
{
public:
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
    void toggleViewSize() override         {}
    void goHome() override                 { ++homeCalls; }
    void exitApplication() override        { ++exitCalls; }
    void markUnitReset (int index) override { resetMarks.push_back (index); }
    bool askYesNo (juce::String title, juce::String text, juce::String text2) override;

    struct Question { juce::String title, text, text2; };

    int state = recallStopped;
    std::unique_ptr<CDrel> store = std::make_unique<CDrel>();
    std::shared_ptr<CDrel> live = std::make_shared<CDrel>();
    std::unique_ptr<PageTestSupport::RecordingReader> reader = std::make_unique<PageTestSupport::RecordingReader>();
    bool answer = false;
    std::vector<Question> questions;
    bool refreshRunning = false;
    std::vector<int> deletedReaderCommands;   // what the deleted reader was sent
    std::vector<int> selected, resetMarks;
    int homeCalls = 0, exitCalls = 0;
};

/** A Drel data block: pot readings by pot index and each channel's switch bits. */
std::vector<uint8_t> drelBlock (const std::array<uint8_t, CDrel::kNumPots>& readings,
                                uint8_t channel1 = 0, uint8_t channel2 = 0);
