#pragma once

#include "PageHost.h"

#include <CKovo.h>
#include <PacketReader.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

/** Runs the message loop for a while, so timers fire. */
void runMessageLoop (int ms);

/** The main component's side of a page, without the unit objects: it records
    what the page asks of it. The reader stands in for the unit's own reader or
    for the persistent reader of its role (Tumo, Fask), as the page expects. */
class StandInHost : public PageHost
{
public:
    enum class ReaderRole { unit, pair };

    explicit StandInHost (ReaderRole role = ReaderRole::unit);

    int getRecallState() const override    { return state; }
    void setRecallState (int s) override   { state = s; }
    PacketReader* unitReader() override    { return role == ReaderRole::unit ? reader.get() : nullptr; }
    PacketReader* pairReader() override    { return role == ReaderRole::pair ? reader.get() : nullptr; }
    void deleteUnitReader() override       { if (role == ReaderRole::unit) deleteReader(); }
    void deletePairReader() override       { if (role == ReaderRole::pair) deleteReader(); }
    void startPageRefresh() override       { refreshRunning = true; }
    void stopPageRefresh() override        { refreshRunning = false; }
    void selectUnit (int id) override      { selected.push_back (id); }
    void toggleViewSize() override         { ++sizeToggles; }
    void goHome() override                 { ++homeCalls; }
    void exitApplication() override        { ++exitCalls; }
    void markUnitReset (int index) override;
    bool askYesNo (juce::String title, juce::String text, juce::String text2) override;
    int showMessageDialog (juce::String title, juce::String text, juce::String text2) override;

    struct Question { juce::String title, text, text2; };

    /** The texts of the questions asked so far. */
    juce::StringArray questionTexts() const;

    const ReaderRole role;
    int state = recallStopped;
    std::unique_ptr<RecordingReader> reader = std::make_unique<RecordingReader>();
    bool refreshRunning = false;
    bool readerDeleted = false;
    bool readerGoneBeforeDelete = false;
    std::vector<int> deletedReaderCommands;   // what the deleted reader was sent
    bool answer = false;                      // to every Yes/No question
    std::vector<Question> questions;
    std::vector<Question> messages;           // shown with an OK button
    juce::ComboBox* selector = nullptr;       // renamed on a reset mark, as the main component does
    std::vector<int> selected, resetMarks;
    int sizeToggles = 0, homeCalls = 0, exitCalls = 0;

private:
    void deleteReader();
};

/** A stand-in host with one unit of the given model in hand: the store and
    what the unit shows now. */
template <class Unit>
class UnitHost : public StandInHost
{
public:
    using StandInHost::StandInHost;

    Outboard* currentStore() override      { return store.get(); }
    Outboard* currentLive() override       { return live.get(); }

    std::unique_ptr<Unit> store = std::make_unique<Unit>();
    std::shared_ptr<Unit> live = std::make_shared<Unit>();
};

using FakeHost = UnitHost<CKovo>;

/** A page of the given kind opened on a stand-in host, as the main component
    opens it; a fixture sets up the store first, then calls openPage(). */
template <class Page, class Unit>
class PageFixture : public ::testing::Test
{
protected:
    explicit PageFixture (StandInHost::ReaderRole role = StandInHost::ReaderRole::unit) : host (role) {}

    /** Makes the page on the host and shows it at the regular size. */
    void makePage()
    {
        page = std::make_unique<Page>();
        page->m_Owner = &host;
        host.selector = &page->unitCombo();
        page->setVisible (true);
        page->setViewSize (PageHost::regularViewCode);
    }

    /** Makes the page, lists the units in its selector with the first chosen
        and resets it, as opening a unit does. */
    void openPage (std::initializer_list<const char*> unitNames)
    {
        makePage();
        int id = 0;
        for (auto* name : unitNames)
            page->unitCombo().addItem (name, ++id);
        page->unitCombo().setSelectedId (1, juce::dontSendNotification);
        page->resetPage();
    }

    void TearDown() override
    {
        page.reset();
        runMessageLoop (1);
    }

    void click (juce::Button& b)   { page->buttonClicked (&b); }

    /** Start, with what it sent forgotten. */
    void startRecall()
    {
        click (page->startButton());
        host.reader->sent.clear();
    }

    /** How many of the page's first `count` knobs are shown. */
    int visibleKnobs (int count) const
    {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += page->knob (i).isVisible() ? 1 : 0;
        return n;
    }

    UnitHost<Unit> host;
    std::unique_ptr<Page> page;
};

/** A Kovo data block with the given control readings and switch byte. */
std::vector<uint8_t> kovoBlock (const std::array<uint8_t, 8>& readings, uint8_t switches = 0);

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
