// The Fask page and the Direct Output Controls dialog against a stand-in host
// whose persistent reader can be missing or stuck: nothing is claimed sent that
// was not, and Exit does not hang on a reader that no longer drains.

#include "PageTestSupport.h"
#include "PrePostFask.h"
#include "VorlFaskEdit.h"

#include <CFask.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace PageTestSupport;

namespace
{
/** A Fask page whose pair reader is missing until a test gives it one; each
    test resets the page once the reader is as it wants. */
class FaskPageTest : public PageFixture<VorlFaskEdit, CFask>
{
protected:
    FaskPageTest() : PageFixture (StandInHost::ReaderRole::pair) {}

    void SetUp() override
    {
        host.state = PageHost::recallHome;
        host.reader.reset();
        host.store->m_Channels[0].Level = 100;
        makePage();
    }
};

TEST_F (FaskPageTest, WithoutItsReaderStartIsRefusedAndKeepsTheTogglesOn)
{
    page->resetPage();
    EXPECT_TRUE (host.refreshRunning);
    page->buttonClicked (&page->startButton());
    page->handleUpdate();
    page->handleUpdate();
    EXPECT_NE (host.state, PageHost::recallRunning) << "no recall without the unit";
    EXPECT_FALSE (page->isRecalling());
    EXPECT_EQ (host.messages.size(), 1u);
    EXPECT_TRUE (page->recallsCutSolo()) << "nothing was sent, so the toggle says so";
    EXPECT_TRUE (page->cutSoloToggle().getToggleState());
    EXPECT_TRUE (page->recallsDirectOutputs());
    EXPECT_FALSE (page->legend().isVisible()) << "no data from the unit: nothing claims it is reset";

    // The reader comes back (a Rescan): Start sends both and the toggles go off.
    host.reader = std::make_unique<RecordingReader>();
    page->buttonClicked (&page->startButton());
    page->handleUpdate();
    const auto sent = host.reader->commandNumbers();
    EXPECT_EQ (std::count (sent.begin(), sent.end(), 1), 1) << "the cut/solo switches";
    EXPECT_EQ (std::count (sent.begin(), sent.end(), 15), 1) << "the direct outputs";
    EXPECT_FALSE (page->recallsCutSolo());
    EXPECT_FALSE (page->directOutToggle().getToggleState());
}

TEST_F (FaskPageTest, ExitGivesUpOnAReaderThatNoLongerDrains)
{
    host.reader = std::make_unique<RecordingReader> (false);   // keeps every command queued
    page->resetPage();
    page->buttonClicked (&page->startButton());
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    page->buttonClicked (&page->exitButton());
    const auto tookMs = juce::Time::getMillisecondCounterHiRes() - t0;
    EXPECT_LT (tookMs, 2000.0);   // two bounded waits of at most 275 ms, with room for a slow machine
    EXPECT_EQ (host.reader, nullptr);
    EXPECT_EQ (host.exitCalls, 1);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_FALSE (host.refreshRunning);
}

TEST_F (FaskPageTest, ChoosingAnotherUnitSwitchesWithoutACommand)
{
    host.reader = std::make_unique<RecordingReader>();
    page->resetPage();
    page->unitCombo().addItem ("Fask [A] (Primary)", 1);
    page->unitCombo().addItem ("Fask [B] (Secondary)", 2);
    page->unitCombo().setSelectedId (2, juce::dontSendNotification);
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.selected, (std::vector<int> { 2 }));
    EXPECT_EQ (host.state, PageHost::recallSelecting);
    EXPECT_TRUE (host.reader->sent.empty());
}

TEST_F (FaskPageTest, TheDialogWithoutAReaderKeepsItsChangesAndAsksBeforeClosing)
{
    host.live->m_Channels[2].Pfl = 1;
    PrePostFask dialog (&host, false);
    EXPECT_EQ (dialog.getWidth(), 1034);
    EXPECT_EQ (dialog.textButton ("SET").getBounds(), juce::Rectangle<int> (364, 208, 120, 24));
    EXPECT_EQ (dialog.channelButton (FaskRecall::postRow, 4).getBounds(), juce::Rectangle<int> (88 + 203, 90, 40, 40));

    dialog.buttonClicked (&dialog.channelButton (FaskRecall::postRow, 4));
    dialog.buttonClicked (&dialog.textButton ("SET"));   // no reader: nothing goes out
    EXPECT_TRUE (dialog.settings().hasChanges());
    dialog.buttonClicked (&dialog.textButton ("CLOSE"));
    EXPECT_EQ (host.questionTexts(), juce::StringArray { PrePostFask::closeQuestionText() });

    // With the reader, a SET before the 200 ms load takes the unit's settings
    // first, so channel 3 stays post fader.
    host.reader = std::make_unique<RecordingReader>();
    dialog.buttonClicked (&dialog.textButton ("SET"));
    ASSERT_EQ (host.reader->sent.size(), 1u);
    const auto& bytes = host.reader->sent[0].bytes;
    ASSERT_EQ (bytes.size(), 18u);
    EXPECT_EQ (bytes[1], 15);
    EXPECT_EQ (bytes[3], 3);
    EXPECT_EQ (bytes[4], 0x14);
    EXPECT_FALSE (dialog.settings().hasChanges());
    dialog.buttonClicked (&dialog.textButton ("CLOSE"));
    EXPECT_EQ (host.questions.size(), 1u) << "nothing unsent: no question";
}

TEST (PrePostFaskLayout, TheLargeViewUsesTheLargePlacement)
{
    UnitHost<CFask> host (StandInHost::ReaderRole::pair);
    PrePostFask dialog (&host, true);
    EXPECT_EQ (dialog.getWidth(), 1551);
    EXPECT_EQ (dialog.getHeight(), 372);
    EXPECT_EQ (dialog.textButton ("CLOSE").getBounds(), juce::Rectangle<int> (901, 312, 180, 36));
    EXPECT_EQ (dialog.channelButton (FaskRecall::cutRow, 15).getBounds(), juce::Rectangle<int> (104 + 1135, 190, 55, 55));
}
}
