#include "DrelHost.h"
#include "VorlDrelEdit.h"

#include <gtest/gtest.h>

#include <map>

using namespace PageTestSupport;

namespace
{
using Readings = std::array<uint8_t, CDrel::kNumPots>;

// Switch indices, used both for the store's m_Switches and for the page's switch indicators.
constexpr int ch1Eq = 0, ch2HiPass = 8, ch2LoPass = 9;
// Bit values in the channel bytes of a data block; the test at Start shows eqBit going out in byte
// 6 and hiPassBit in byte 7.
constexpr uint8_t eqBit = 0x40, hiPassBit = 0x01;

// Every pot stored at its own value, so a copy between channels shows.
Readings storedPots()
{
    // Pot i holds 60 + 5i: pot 0 is 60, pot 3 is 75, pot 7 is 95 and pot 25 is 185, so every value
    // fits a byte and no two pots are equal.
    Readings r {};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t (60 + 5 * i);
    return r;
}

class DrelPageTest : public PageFixture<VorlDrelEdit, CDrel>
{
protected:
    // The store is filled before openPage, so the page binds to these values from its first
    // layout.
    void SetUp() override
    {
        const auto pots = storedPots();
        std::copy (pots.begin(), pots.end(), host.store->m_Pots);
        host.store->m_Switches[ch1Eq] = 1;
        host.store->m_Switches[ch2HiPass] = 1;
        openPage ({ "Drel - MixEQ" });
    }

    // The default bits report channel 1's EQ and channel 2's high pass as on, which are the two
    // switches SetUp stores, so a default feed agrees with the store.
    void feed (const Readings& readings, uint8_t channel1 = eqBit, uint8_t channel2 = hiPassBit)
    {
        const auto block = drelBlock (readings, channel1, channel2);
        // The page reads the reader only in handleUpdate, so publishing alone changes nothing on
        // screen.
        host.reader->publish (block.data());
        page->handleUpdate();
    }

    // Indices of the switch indicators the page currently shows, in ascending order, so a whole
    // vector can be compared.
    std::vector<int> visibleSwitches() const
    {
        std::vector<int> v;
        for (int i = 0; i < CDrel::kNumSwitches; ++i)
            if (page->switchIndicator (i).isVisible())
                v.push_back (i);
        return v;
    }
};

TEST_F (DrelPageTest, StartStreamsAndSetsTheStoredSwitchesAtOnce)
{
    click (page->startButton());

    const auto& sent = host.reader->sent;
    // Start sends command 7, then command 1 carrying the stored switch bits.
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 7, 1 }));
    EXPECT_EQ (sent[1].bytes.size(), 19u);
    EXPECT_EQ (sent[1].bytes[6], eqBit);
    EXPECT_EQ (sent[1].bytes[7], hiPassBit);
    // Byte 2 counts up by one from command to command; the uint8_t cast keeps the check true when
    // it wraps from 255 to 0.
    EXPECT_EQ (uint8_t (sent[0].bytes[2] + 1), sent[1].bytes[2]);   // one sequence across commands

    EXPECT_EQ (host.state, PageHost::recallRunning);
    EXPECT_TRUE (host.refreshRunning);
    EXPECT_FALSE (page->unitCombo().isEnabled());
    EXPECT_FALSE (page->copyCh1ToCh2Button().isEnabled());
    EXPECT_FALSE (page->copyCh2ToCh1Button().isEnabled());
    EXPECT_EQ (page->startButton().getButtonText(), "Stop");
    // During a recall the big knob moves into view at these bounds.
    EXPECT_EQ (page->bigKnob().getBounds(), juce::Rectangle<int> (520, 0, 400, 400));
}

TEST_F (DrelPageTest, OutsideARecallTheKnobsShowTheUnitAgainstTheStore)
{
    // Channel bytes of 0 report every switch off, unlike the store.
    feed (storedPots(), 0, 0);   // a frame arrives; the page shows it at its next binding
    page->resetPage();
    auto live = storedPots();
    // Outside a recall no knob is hidden, whatever differs.
    EXPECT_EQ (visibleKnobs (CDrel::kNumPots), 26);
    EXPECT_EQ (page->knob (3).storedValue, live[3]);
    EXPECT_EQ (page->knob (3).liveValue, live[3]);

    // Pot 3 is stored as 75, so the unit now reads 200 against a stored 75.
    live[3] = 200;
    feed (live, 0, 0);
    page->resetPage();
    EXPECT_EQ (page->knob (3).storedValue, storedPots()[3]);
    EXPECT_EQ (page->knob (3).liveValue, 200);

    // The switch indicators show the store, whatever the unit reports.
    EXPECT_EQ (page->switchIndicator (ch1Eq).colourState, DrelRecall::kEqOn);
    EXPECT_EQ (page->switchIndicator (ch2HiPass).lit, 1);
    EXPECT_EQ (page->switchIndicator (ch2LoPass).lit, 0);
    EXPECT_EQ (visibleSwitches().size(), 14u);
    EXPECT_FALSE (page->legend().isVisible());
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
}

TEST_F (DrelPageTest, NothingIsShownAsLiveBeforeTheUnitsFirstFrame)
{
    // Idle: the unit's object is still all zeros and must not be drawn.
    EXPECT_EQ (page->knob (0).liveValue, storedPots()[0]);

    startRecall();
    // Two updates with nothing published: no comparison runs, so no legend, no reset mark and no
    // auto-stop timer.
    page->handleUpdate();
    page->handleUpdate();
    EXPECT_TRUE (page->legend().getText().isEmpty());
    EXPECT_TRUE (host.resetMarks.empty());
    EXPECT_FALSE (page->isTimerRunning (UnitPage::autoStopTimerId));
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 0);
    EXPECT_EQ (page->switchIndicator (ch1Eq).colourState, DrelRecall::kEqOn);   // the store, not a change
    EXPECT_EQ (page->knob (0).liveValue, storedPots()[0]);

    // The first frame counts as the first update: every switch shown as the unit's.
    feed (storedPots());
    // The first frame is compared as a first update, so every switch is flagged even though the
    // bits match the store.
    EXPECT_EQ (page->legend().getText(), "SWITCHES CHANGED");
    EXPECT_EQ (visibleSwitches().size(), 14u);
    // The same frame again matches pots and switches: the unit counts as reset and no switch is
    // flagged.
    feed (storedPots());
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_TRUE (visibleSwitches().empty());
}

TEST_F (DrelPageTest, ASwitchThatDiffersHoldsTheRecallAndShowsTheUnitsState)
{
    startRecall();
    feed (storedPots());
    feed (storedPots());
    ASSERT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_EQ (host.resetMarks, (std::vector<int> { 0 }));
    // Marking the unit reset appends "(Reset)" to its name in the selector.
    EXPECT_EQ (page->unitCombo().getText(), "Drel - MixEQ(Reset)");
    ASSERT_TRUE (page->isTimerRunning (UnitPage::autoStopTimerId));

    // A switch difference alone stops the auto-stop countdown and flags only that switch, shown in
    // the unit's state.
    feed (storedPots(), 0, hiPassBit);   // channel 1's EQ switched off on the unit
    EXPECT_EQ (page->legend().getText(), "SWITCHES CHANGED");
    EXPECT_FALSE (page->isTimerRunning (UnitPage::autoStopTimerId));
    EXPECT_EQ (visibleSwitches(), (std::vector<int> { ch1Eq }));
    EXPECT_EQ (page->switchIndicator (ch1Eq).colourState, DrelRecall::kEqOff);

    // Back in agreement the countdown starts again, but resetMarks keeps its single entry.
    feed (storedPots());
    EXPECT_EQ (page->legend().getText(), "UNIT RESET");
    EXPECT_TRUE (page->isTimerRunning (UnitPage::autoStopTimerId));
    EXPECT_EQ (host.resetMarks.size(), 1u);   // once per recall
}

TEST_F (DrelPageTest, TheBigKnobTakesThePotsColourAndIgnoresOneStep)
{
    startRecall();
    auto live = storedPots();
    // Stored 95, live 99.
    live[7] += 4;    // CH1 LO MID Q, grey
    // Stored 145, live 149.
    live[17] += 4;   // CH2 LF GAIN, red
    feed (live);
    // Of the two differing pots the lower index, 7, goes to the big knob; only those two knobs
    // stay visible.
    EXPECT_EQ (page->legend().getText(), "CH1 LO MID Q");
    EXPECT_EQ (page->bigKnob().knobType.load(), DrelRecall::kGreyKnob);
    EXPECT_EQ (page->bigKnob().minValue.load(), 23);
    EXPECT_EQ (page->bigKnob().maxValue.load(), 238);
    EXPECT_EQ (page->bigKnob().drawEnabled.load(), 1);
    EXPECT_EQ (page->bigKnob().liveValue.load(), live[7]);
    EXPECT_EQ (visibleKnobs (CDrel::kNumPots), 2);
    EXPECT_EQ (page->knob (7).isCurrentPot, 1);

    // The unit moves one more step, from 99 to 100, and the big knob keeps showing 99.
    live[7] += 1;
    feed (live);
    EXPECT_EQ (page->bigKnob().liveValue.load(), live[7] - 1);   // a step is no redraw

    // 96 against a stored 95 counts as matched, so pot 7 is hidden and pot 17, the next differing
    // pot, takes the big knob.
    live[7] = storedPots()[7] + 1;   // within a step: matched
    feed (live);
    EXPECT_EQ (page->legend().getText(), "CH2 LF GAIN");
    EXPECT_EQ (page->bigKnob().knobType.load(), DrelRecall::kRedKnob);
    EXPECT_FALSE (page->knob (7).isVisible());
}

TEST_F (DrelPageTest, TheLevelLedsStayDark)
{
    startRecall();
    feed (storedPots());
    for (int i = 0; i < VorlDrelEdit::numLevelLeds; ++i)
    {
        // Every level LED is visible but unlit, whatever the frame carries.
        EXPECT_EQ (page->levelLed (i).lit, 0) << i;
        EXPECT_TRUE (page->levelLed (i).isVisible()) << i;
    }
    EXPECT_EQ (page->powerLamp().colourState, DrelRecall::kPower);
}

TEST_F (DrelPageTest, StopSendsTheStoredSwitchesAgain)
{
    startRecall();
    feed (storedPots());
    click (page->startButton());
    // Stop sends command 8 and then command 1 again, carrying the stored switch bits in byte 6.
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1 }));
    EXPECT_EQ (host.reader->sent[1].bytes[6], eqBit);
    EXPECT_EQ (host.state, PageHost::recallStopped);
    EXPECT_FALSE (host.refreshRunning);
    EXPECT_TRUE (page->unitCombo().isEnabled());
    EXPECT_TRUE (page->copyCh1ToCh2Button().isEnabled());
    EXPECT_FALSE (page->legend().isVisible());
    EXPECT_EQ (visibleSwitches().size(), 14u);
}

TEST_F (DrelPageTest, HomeAndExitDuringARecallStopThenStopAgainAndDropTheReader)
{
    for (bool home : { true, false })
    {
        // Each pass needs a fresh reader, because the pass before dropped it.
        host.reader = std::make_unique<RecordingReader>();
        startRecall();
        click (home ? page->homeButton() : page->exitButton());
        EXPECT_EQ (host.reader, nullptr);
        // Stop's 8 and 1 during the recall, then the button's own 8, all recorded on the reader
        // before it was deleted.
        EXPECT_EQ (host.deletedReaderCommands, (std::vector<int> { 8, 1, 8 })) << home;
        EXPECT_EQ (host.state, PageHost::recallHome);
        EXPECT_FALSE (host.refreshRunning);
    }
    // Each pass took a different button, so each host call was made exactly once.
    EXPECT_EQ (host.homeCalls, 1);
    EXPECT_EQ (host.exitCalls, 1);
}

TEST_F (DrelPageTest, TheSelectorStopsTheUnitBeforeChoosing)
{
    page->unitCombo().addItem ("Drel - Other", 2);
    // The selection is set without notification so that the single comboBoxChanged call below is
    // the only change the page sees.
    page->unitCombo().setSelectedId (2, juce::dontSendNotification);
    page->comboBoxChanged (&page->unitCombo());
    EXPECT_EQ (host.state, PageHost::recallSelecting);
    // Outside a recall the selector sends only command 8 before the host changes unit.
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8 }));
    EXPECT_EQ (host.selected, (std::vector<int> { 2 }));
}

//==============================================================================
juce::String attribute (const CDrel& unit, const char* name)
{
    // Serialises the whole unit to XML and reads one attribute back, so channels can be compared
    // by attribute name rather than by field position.
    juce::XmlElement e ("VorlDrel");
    unit.writeXml (e);
    return e.getStringAttribute (name);
}

TEST_F (DrelPageTest, TheCopyButtonsAskFirstAndCopyTheStoreByName)
{
    struct Case { bool ch1ToCh2; bool yes; };
    // Each direction with each answer to the question.
    const Case cases[] = { { true, true }, { true, false }, { false, true }, { false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ch1ToCh2 ? "Ch1 to Ch2" : "Ch2 to Ch1") + (c.yes ? ", yes" : ", no"));
        *host.store = CDrel();
        const auto pots = storedPots();
        std::copy (pots.begin(), pots.end(), host.store->m_Pots);
        host.store->m_Switches[ch1Eq] = 1;
        host.store->m_Switches[ch2HiPass] = 1;
        const CDrel before = *host.store;
        const CDrel liveBefore = *host.live;
        host.questions.clear();
        host.reader->sent.clear();
        host.answer = c.yes;
        // The page is rebound to the freshly reset store before its copy button is clicked.
        page->resetPage();

        click (c.ch1ToCh2 ? page->copyCh1ToCh2Button() : page->copyCh2ToCh1Button());

        ASSERT_EQ (host.questions.size(), 1u);
        EXPECT_EQ (host.questions[0].title, "Quenlow Info");
        EXPECT_EQ (host.questions[0].text, c.ch1ToCh2 ? "This will copy the settings in the store from Ch1 to Ch2 as well"
                                                      : "This will copy the settings in the store from Ch2 to Ch1 as well");
        EXPECT_TRUE (host.questions[0].text2.isEmpty());
        // Asking sends nothing and leaves the unit's object as it was, whatever the answer.
        EXPECT_TRUE (host.reader->sent.empty());
        EXPECT_EQ (std::memcmp (host.live->m_Pots, liveBefore.m_Pots, sizeof (liveBefore.m_Pots)), 0);

        if (! c.yes)
        {
            // Answered no: the store's pots and switches are byte for byte as before.
            EXPECT_EQ (std::memcmp (host.store->m_Pots, before.m_Pots, sizeof (before.m_Pots)), 0);
            EXPECT_EQ (std::memcmp (host.store->m_Switches, before.m_Switches, sizeof (before.m_Switches)), 0);
            continue;
        }

        const char* from = c.ch1ToCh2 ? "CH1_" : "CH2_";
        const char* to = c.ch1ToCh2 ? "CH2_" : "CH1_";
        // Answered yes: each listed setting of the target channel takes the source's earlier
        // value, and the source keeps its own.
        for (const char* suffix : { "Hi_Pass", "LoPass", "InputTrim", "HF_Gain", "EQ_On", "Hi_Pass_On" })
        {
            EXPECT_EQ (attribute (*host.store, (juce::String (to) + suffix).toRawUTF8()),
                       attribute (before, (juce::String (from) + suffix).toRawUTF8())) << suffix;
            EXPECT_EQ (attribute (*host.store, (juce::String (from) + suffix).toRawUTF8()),
                       attribute (before, (juce::String (from) + suffix).toRawUTF8())) << suffix;
        }
        // The page shows the store as it now is.
        const int target = c.ch1ToCh2 ? 14 : 1;   // the other channel's high pass
        EXPECT_EQ (page->knob (target).storedValue, host.store->getPot (target));
    }
}

TEST_F (DrelPageTest, TheCopyButtonsDoNothingDuringARecall)
{
    host.answer = true;
    startRecall();
    click (page->copyCh1ToCh2Button());
    EXPECT_TRUE (host.questions.empty());
    // Pot 14 is stored as 130 and stays so, since no question was asked and nothing was copied.
    EXPECT_EQ (host.store->getPot (14), storedPots()[14]);
}
}

// One table over both views, every widget found by its name or role, so that two
// LEDs or knobs swapped in the page's lists show.
TEST_F (DrelPageTest, BothViewsPlaceEveryWidgetByTheLayoutTable)
{
    // One row per view size: knob and LED placement along x, row heights, and the fixed widgets'
    // bounds.
    struct View
    {
        int code, knobSize, knobUpper, knobLower;
        int knobX[CDrel::kNumPots];
        int ledSize, ledUpper, ledLower, sigY;
        int ledX[2][7];   // Clip, LoPass, HiPass, LFShelf, LFHiQ, HFShelf, HFHiQ
        juce::Rectangle<int> eq[2], power, copy1, copy2, legend;
    };
    const View views[] = {
        { PageHost::regularViewCode, 58, 542, 580,
          { 224, 263, 293, 339, 370, 401, 431, 462, 493, 523, 554, 584, 615,
            714, 753, 783, 829, 860, 891, 921, 952, 983, 1013, 1043, 1074, 1105 },
          14, 554, 612, 569,
          { { 206, 284, 315, 361, 392, 606, 637 }, { 696, 774, 805, 851, 882, 1096, 1127 } },
          { { 195, 592, 33, 33 }, { 686, 592, 33, 33 } }, { 1186, 545, 33, 33 },
          { 160, 500, 140, 30 }, { 340, 500, 140, 30 }, { 532, 487, 360, 40 } },
        { PageHost::largeViewCode, 88, 814, 870,
          { 336, 393, 440, 509, 554, 601, 647, 693, 739, 785, 831, 877, 923,
            1070, 1128, 1173, 1243, 1289, 1335, 1381, 1427, 1473, 1519, 1566, 1611, 1657 },
          20, 832, 916, 854,
          { { 309, 428, 474, 542, 588, 909, 956 }, { 1043, 1161, 1208, 1275, 1323, 1644, 1691 } },
          { { 291, 886, 50, 50 }, { 1027, 886, 50, 50 } }, { 1779, 848, 50, 50 },
          { 240, 750, 210, 45 }, { 480, 750, 210, 45 }, { 825, 731, 480, 60 } },
    };

    // The LEDs by name: their column in View::ledX and whether they sit in the upper row.
    struct Led { const char* name; int column; bool upper; };
    // Each LED by name with its column in ledX and its row; CH1_ or CH2_ is put in front below.
    const Led leds[] = { { "ClipLED", 0, true }, { "LoPassLED", 1, true }, { "HiPassLED", 2, false },
                         { "LFShelfLED", 3, true }, { "LFHiQLED", 4, false }, { "HFShelfLED", 5, true },
                         { "HFHiQLED", 6, false } };

    // A component missing from this map comes back from operator[] as a null entry, which the
    // ASSERT_NE checks below catch.
    std::map<juce::String, juce::Component*> byName;
    for (auto* child : page->getChildren())
        if (child->getName().isNotEmpty())
            byName[child->getName()] = child;

    for (const auto& v : views)
    {
        page->setViewSize (v.code);
        SCOPED_TRACE (v.code == PageHost::largeViewCode ? "large view" : "regular view");

        for (int i = 0; i < CDrel::kNumPots; ++i)
        {
            // The pot's position within its channel decides its row: even positions such as 0 and
            // 2 sit in the upper row, odd ones such as 1 in the lower.
            const int k = i % CDrel::kPotsPerChannel;
            EXPECT_EQ (page->knob (i).getBounds(),
                       juce::Rectangle<int> (v.knobX[i], k % 2 == 0 ? v.knobUpper : v.knobLower, v.knobSize, v.knobSize))
                << page->knob (i).getName();
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const juce::String prefix = ch == 0 ? "CH1_" : "CH2_";
            for (const auto& led : leds)
            {
                auto* widget = byName[prefix + led.name];
                ASSERT_NE (widget, nullptr) << prefix << led.name;
                EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (v.ledX[ch][led.column], led.upper ? v.ledUpper : v.ledLower,
                                                                      v.ledSize, v.ledSize))
                    << prefix << led.name;
            }
            // The SigLED shares the Clip LED's column, at its own sigY row.
            auto* sig = byName[prefix + "SigLED"];
            ASSERT_NE (sig, nullptr);
            EXPECT_EQ (sig->getBounds(), juce::Rectangle<int> (v.ledX[ch][0], v.sigY, v.ledSize, v.ledSize)) << prefix << "SigLED";
            // The EQ indicator is the first switch of its channel, index ch * kSwitchesPerChannel.
            EXPECT_EQ (page->switchIndicator (ch * CDrel::kSwitchesPerChannel).getBounds(), v.eq[ch]) << prefix << "EQ";
        }

        EXPECT_EQ (page->powerLamp().getBounds(), v.power);
        EXPECT_EQ (page->copyCh1ToCh2Button().getBounds(), v.copy1);
        EXPECT_EQ (page->copyCh2ToCh1Button().getBounds(), v.copy2);
        EXPECT_EQ (page->legend().getBounds(), v.legend);
    }
}
