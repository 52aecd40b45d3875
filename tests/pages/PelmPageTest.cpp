#include "PelmHost.h"
#include "VorlPelmEdit.h"

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
class PelmPageTest : public PageFixture<VorlPelmEdit, CPelm>
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < CPelm::kNumPots; ++i)
            host.store->m_Pots[i] = 100;
        host.store->m_SwLine = 1;
        host.store->m_SwHardKnee = 1;
        host.store->m_SwEQ = host.store->m_SwDynamics = 1;
        host.store->m_ProcOrder[0] = 3;
        openPage ({ "Pelm 1" });
    }

    /** The unit reports the store with a change. */
    void feed (const std::function<void (CPelm&)>& change = {})
    {
        CPelm unit = *host.store;
        if (change)
            change (unit);
        const auto block = pelmBlock (unit);
        host.reader->publish (block.data());
        page->handleUpdate();
    }

    /** Feeds the same report until the live object's smoothing has settled on it. */
    void settle (const std::function<void (CPelm&)>& change = {})
    {
        for (int i = 0; i < 12; ++i)
            feed (change);
    }
};
}

TEST_F (PelmPageTest, StartAndStopSendTheStoredSwitchesInTheirOwnBuffer)
{
    click (page->startButton());
    const auto& sent = host.reader->sent;
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 1 }));
    EXPECT_EQ (sent[0].bytes.size(), 19u);
    EXPECT_EQ (sent[1].bytes.size(), 18u);
    EXPECT_EQ (sent[1].bytes[2], 1);
    EXPECT_EQ (sent[1].bytes[7] & 0x81, 0x81);   // hard knee, dynamics
    EXPECT_EQ (sent[1].bytes[11], 3);
    // The reader's own sequence goes on from command 7.
    EXPECT_EQ (host.reader->m_command[2], sent[0].bytes[2]);
    EXPECT_EQ (host.state, PageHost::recallRunning);
    EXPECT_TRUE (host.refreshRunning);
    EXPECT_EQ (page->startButton().getButtonText(), "Stop");
    EXPECT_FALSE (page->unitCombo().isEnabled());

    host.reader->sent.clear();
    click (page->startButton());
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1 }));
    EXPECT_EQ (uint8_t (sent[0].bytes[2]), uint8_t (host.reader->m_command[2]));
    EXPECT_EQ (sent[1].bytes[2], 1);
    EXPECT_EQ (host.state, PageHost::recallStopped);
    EXPECT_FALSE (host.refreshRunning);
    EXPECT_EQ (page->startButton().getButtonText(), "Start");
}

TEST_F (PelmPageTest, SwitchesChangedUntilTheLastSwitchMatches)
{
    startRecall();
    feed ([] (CPelm& u) { u.m_SwHardKnee = 0; });
    EXPECT_EQ (page->legend().getText(), "SWITCHES CHANGED");
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 0);
    auto* hardKnee = page->findLamp ("LedHardKnee");
    ASSERT_NE (hardKnee, nullptr);
    EXPECT_TRUE (hardKnee->isVisible());
    EXPECT_EQ (hardKnee->lit, 0);
    EXPECT_FALSE (page->findLamp ("LedLine")->isVisible());
    EXPECT_TRUE (page->findLamp ("LedMeter0")->isVisible());
    EXPECT_FALSE (page->statusButton (6).isVisible());
    EXPECT_FALSE (page->statusButton (4).isVisible());
    EXPECT_TRUE (page->powerLamp().isVisible());
    EXPECT_TRUE (host.resetMarks.empty());
    EXPECT_FALSE (page->isTimerRunning (UnitPage::autoStopTimerId));

    feed();
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_FALSE (hardKnee->isVisible());
    EXPECT_EQ (host.resetMarks, (std::vector<int> { 0 }));
    EXPECT_TRUE (page->isTimerRunning (UnitPage::autoStopTimerId));
    feed();
    EXPECT_EQ (host.resetMarks.size(), 1u);
}

TEST_F (PelmPageTest, TheBigKnobTakesTheLookOfThePot)
{
    startRecall();
    feed ([] (CPelm& u) { u.m_Pots[6] = 140; u.m_Pots[9] = 10; });
    EXPECT_EQ (page->legend().getText(), "RELEASE");
    EXPECT_EQ (page->bigKnob().knobType.load(), 4);
    EXPECT_EQ (page->bigKnob().liveValue.load(), 140);
    EXPECT_EQ (page->bigKnob().storedValue.load(), 100);
    EXPECT_EQ (page->bigKnob().minValue.load(), 23);
    EXPECT_EQ (page->bigKnob().endAngle.load(), 340);
    EXPECT_EQ (page->knob (6).isCurrentPot, 1);
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 2);

    settle ([] (CPelm& u) { u.m_Pots[9] = 10; });
    EXPECT_EQ (page->legend().getText(), "RANGE");
    EXPECT_EQ (page->bigKnob().knobType.load(), 2);
    EXPECT_FALSE (page->knob (6).isVisible());

    settle ([] (CPelm& u) { u.m_Pots[9] = 101; });   // within one step
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_EQ (page->bigKnob().knobType.load(), 4);
}

TEST_F (PelmPageTest, OutsideARecallTheStoreIsShown)
{
    feed ([] (CPelm& u) { u.m_Pots[0] = 200; u.m_SwHardKnee = 0; u.m_SwLine = 0; u.m_SwMic = 1; });
    EXPECT_EQ (visibleKnobs (CPelm::kNumPots), 22);
    EXPECT_EQ (page->knob (0).liveValue, 100);
    EXPECT_EQ (page->findLamp ("LedHardKnee")->lit, 1);
    EXPECT_EQ (page->findLamp ("LedLine")->lit, 1);
    EXPECT_EQ (page->findLamp ("LedMic")->lit, 0);
    EXPECT_EQ (page->statusButton (4).colourState, 3);
    EXPECT_EQ (page->statusButton (0).colourState, 0);
    EXPECT_TRUE (page->statusButton (9).isVisible());
    EXPECT_EQ (page->powerLamp().colourState, 6);
    EXPECT_FALSE (page->legend().isVisible());
}

TEST_F (PelmPageTest, HomeStopsTheUnitAndDropsItsReader)
{
    startRecall();
    click (page->homeButton());
    EXPECT_EQ (host.reader, nullptr);
    EXPECT_EQ (host.state, PageHost::recallHome);
    EXPECT_EQ (host.homeCalls, 1);
    EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
}

TEST_F (PelmPageTest, TheSelectorStopsTheUnitBeforeSwitching)
{
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.selected, (std::vector<int> { 1 }));
    EXPECT_EQ (host.state, PageHost::recallSelecting);
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8 }));
}

TEST_F (PelmPageTest, BothViewsPlaceTheWidgetsOverThePanel)
{
    struct Expect { int code; juce::Rectangle<int> knob0, knob21, meter24, dig441, button9, power, legend; };
    const Expect views[] = {
        { PageHost::regularViewCode, { 296, 581, 58, 58 }, { 1162, 578, 58, 58 }, { 1214, 630, 14, 14 },
          { 1128, 576, 14, 14 }, { 1136, 540, 33, 33 }, { 1196, 540, 33, 33 }, { 532, 487, 360, 40 } },
        { PageHost::largeViewCode, { 444, 871, 88, 88 }, { 1742, 867, 88, 88 }, { 1823, 946, 20, 20 },
          { 1692, 865, 20, 20 }, { 1704, 811, 50, 50 }, { 1794, 811, 50, 50 }, { 835, 731, 480, 60 } },
    };
    for (const auto& v : views)
    {
        page->setViewSize (v.code);
        SCOPED_TRACE (v.code);
        EXPECT_EQ (page->knob (0).getBounds(), v.knob0);
        EXPECT_EQ (page->knob (21).getBounds(), v.knob21);
        EXPECT_EQ (page->findLamp ("LedMeter24")->getBounds(), v.meter24);
        EXPECT_EQ (page->findLamp ("LedDig441")->getBounds(), v.dig441);
        EXPECT_EQ (page->statusButton (9).getBounds(), v.button9);
        EXPECT_EQ (page->powerLamp().getBounds(), v.power);
        EXPECT_EQ (page->legend().getBounds(), v.legend);
        EXPECT_EQ (page->bigKnob().getBounds(), UnitPage::bigKnobParkedBounds());
    }
}
