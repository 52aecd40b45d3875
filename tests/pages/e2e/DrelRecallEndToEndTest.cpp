// A Drel recall through the real main component, its reader thread and its
// timers, against an emulated Drel: loading a store opens the page, Start sets
// the stored switches, two pots are walked, a switch changed on the unit holds
// the recall, the automatic stop sends the switches again; and the copy buttons.

#include "PageEndToEnd.h"
#include "TestWaits.h"

#include <CDrel.h>

namespace
{
using Panel = sim::EmulatedDrel::Panel;

constexpr uint8_t eqBit = 0x40, hiPassBit = 0x01;
constexpr int ch1HiPass = 1, ch2LoPass = 15;

uint8_t storedPot (int i) { return uint8_t (40 + 7 * i); }

/** The unit as the store has it: channel 1's EQ and channel 2's high pass in. */
Panel storedPanel()
{
    Panel p;
    for (int i = 0; i < 26; ++i)
        p.pots[(size_t) i] = storedPot (i);
    p.channel1 = eqBit;
    p.channel2 = hiPassBit;
    return p;
}

CDrel storedUnit()
{
    CDrel store;
    store.setModel ("Drel");
    store.setName ("MixEQ");
    for (int i = 0; i < CDrel::kNumPots; ++i)
        store.m_Pots[i] = storedPot (i);
    store.m_Switches[0] = 1;   // channel 1 EQ
    store.m_Switches[8] = 1;   // channel 2 high pass
    return store;
}

class DrelRecallEndToEnd : public PageEndToEnd
{
protected:
    std::shared_ptr<sim::EmulatedDrel> drel;

    void SetUp() override
    {
        PageEndToEnd::SetUp();
        drel = sim::Bus::instance().plug<sim::EmulatedDrel> ("MixEQ");
        Panel live = storedPanel();
        live.pots[ch1HiPass] = uint8_t (storedPot (ch1HiPass) + 30);
        live.pots[ch2LoPass] = uint8_t (storedPot (ch2LoPass) - 30);
        live.channel2 = 0;   // channel 2's high pass is out
        drel->setPanel (live);
    }

    /** Scans, then loads a store file for the unit: the load pairs them and opens the page. */
    VorlDrelEdit& openPage()
    {
        auto& q = scanned (1);
        loadStore (writeStoreFile ("drel-store.xml", storedUnit(), "VorlDrel"));
        EXPECT_TRUE (q.m_DrelPage->isVisible());
        EXPECT_TRUE (pumpUntil ([&] { return drel->isStreaming(); }, TestWaits::mustHappenMs));
        return *q.m_DrelPage;
    }

    void turn (int pot, uint8_t reading)
    {
        auto p = drel->panel();
        p.pots[(size_t) pot] = reading;
        drel->setPanel (p);
    }

    void setChannel1 (uint8_t bits)
    {
        auto p = drel->panel();
        p.channel1 = bits;
        drel->setPanel (p);
    }

    /** Pumps until the legend reads text, noting each legend shown on the way. */
    bool legendBecomes (VorlDrelEdit& page, const juce::String& text)
    {
        return pumpUntil ([&]
        {
            const auto now = page.legend().getText();
            if (legends.isEmpty() || legends[legends.size() - 1] != now)
                legends.add (now);
            return now == text;
        });
    }

    juce::StringArray legends;
};
}

TEST_F (DrelRecallEndToEnd, AFullRecallInBothViewsToTheAutomaticStop)
{
    auto& page = openPage();
    auto& q = *main;
    EXPECT_EQ (q.m_CurrentModel, 5);
    EXPECT_EQ (page.getName(), "EditDrel");
    EXPECT_FALSE (page.legend().isVisible());
    saveSnapshot (page, "drel-store-regular-e2e.png");

    const auto from = drel->commands().size();
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (pumpUntil ([&] { return commandsFrom (*drel, from).size() >= 2; }, TestWaits::mustHappenMs));
    const auto log = drel->commands();
    EXPECT_EQ (commandsFrom (*drel, from), (std::vector<int> { 7, 1 }));
    EXPECT_EQ (log[from + 1].report[6], eqBit);
    EXPECT_EQ (log[from + 1].report[7], hiPassBit);
    EXPECT_TRUE (pumpUntil ([&] { return drel->panel().channel2 == hiPassBit; }, TestWaits::mustHappenMs));

    ASSERT_TRUE (legendBecomes (page, "CH1 HI PASS"));
    EXPECT_EQ (page.bigKnob().knobType.load(), 2);
    saveSnapshot (page, "drel-recall-regular-e2e.png");
    turn (ch1HiPass, storedPot (ch1HiPass));
    ASSERT_TRUE (legendBecomes (page, "CH2 LO PASS"));

    // The large view keeps the recall going.
    page.buttonClicked (&page.sizeButton());
    EXPECT_TRUE (q.m_LargeView);
    EXPECT_EQ (page.getWidth(), 2001);
    EXPECT_EQ (page.bigKnob().getBounds(), juce::Rectangle<int> (780, 0, 600, 600));
    EXPECT_EQ (page.knob (ch2LoPass).getWidth(), 88);
    saveSnapshot (page, "drel-recall-large-e2e.png");

    turn (ch2LoPass, storedPot (ch2LoPass));
    ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
    EXPECT_EQ (legends, juce::StringArray ({ "CH1 HI PASS", "CH2 LO PASS", "UNIT RESET" }));
    EXPECT_TRUE (page.unitCombo().getText().endsWith ("(Reset)"));

    // A switch changed on the unit holds the recall until it is set back.
    setChannel1 (0);
    ASSERT_TRUE (legendBecomes (page, "SWITCHES CHANGED"));
    EXPECT_TRUE (page.switchIndicator (0).isVisible());
    EXPECT_FALSE (page.switchIndicator (8).isVisible());
    setChannel1 (eqBit);
    ASSERT_TRUE (legendBecomes (page, "UNIT RESET"));
    const auto matchedAt = juce::Time::getMillisecondCounterHiRes();
    const auto beforeStop = drel->commands().size();

    ASSERT_TRUE (pumpUntil ([&] { return q.getRecallState() == Quenlow::stateStopped; }, TestWaits::mustHappenMs));
    const auto after = juce::Time::getMillisecondCounterHiRes() - matchedAt;
    EXPECT_GT (after, 1900.0);
    EXPECT_LT (after, 3000.0);
    const auto text = page.unitCombo().getText();
    EXPECT_EQ (text.indexOf ("(Reset)"), text.lastIndexOf ("(Reset)"));
    EXPECT_TRUE (q.m_KovoPage->unitCombo().getItemText (0).endsWith ("(Reset)"));
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    EXPECT_TRUE (page.copyCh1ToCh2Button().isEnabled());

    // The automatic stop ends streaming and sends the stored switches once more.
    ASSERT_TRUE (pumpUntil ([&] { return commandsFrom (*drel, beforeStop).size() >= 2; }, TestWaits::mustHappenMs));
    EXPECT_EQ (commandsFrom (*drel, beforeStop), (std::vector<int> { 8, 1 }));
    EXPECT_EQ (drel->commands()[beforeStop + 1].report[6], eqBit);
    EXPECT_TRUE (pumpUntil ([&] { return ! drel->isStreaming(); }, TestWaits::mustHappenMs));

    page.buttonClicked (&page.sizeButton());
    EXPECT_EQ (page.getWidth(), 1334);
}

TEST_F (DrelRecallEndToEnd, TheCopyButtonsAskThroughTheMainWindow)
{
    auto& page = openPage();
    auto& q = *main;
    auto* store = dynamic_cast<CDrel*> (q.m_Units[0].store);
    ASSERT_NE (store, nullptr);
    const auto from = drel->commands().size();

    answerer->policy = [] (const DialogAnswerer::Seen&) { return DialogAnswerer::Answer::cancel; };
    page.buttonClicked (&page.copyCh2ToCh1Button());
    EXPECT_TRUE (answerer->sawText ("This will copy the settings in the store from Ch2 to Ch1 as well"));
    EXPECT_EQ (store->getPot (ch1HiPass), storedPot (ch1HiPass));

    answerer->policy = nullptr;   // OK
    page.buttonClicked (&page.copyCh1ToCh2Button());
    ASSERT_FALSE (answerer->seen.empty());
    EXPECT_EQ (answerer->seen.back().title, "Quenlow Info");
    EXPECT_EQ (answerer->seen.back().text, "This will copy the settings in the store from Ch1 to Ch2 as well");
    EXPECT_EQ (store->getPot (14), storedPot (ch1HiPass));   // channel 2's high pass from channel 1's
    EXPECT_EQ (store->getPot (15), storedPot (2));           // channel 2's low pass from channel 1's
    EXPECT_EQ (store->getSwitch (7), 1);                     // channel 2's EQ from channel 1's
    EXPECT_EQ (store->getSwitch (8), 0);
    EXPECT_EQ (page.knob (14).storedValue, storedPot (ch1HiPass));

    // Only the store changed: the unit was sent nothing.
    for (int c : commandsFrom (*drel, from))
        EXPECT_NE (c, 1);
}

TEST_F (DrelRecallEndToEnd, HomeDuringARecallStopsTheUnitAndLetsGoOfItsReader)
{
    auto& page = openPage();
    auto& q = *main;
    page.buttonClicked (&page.startButton());
    ASSERT_TRUE (legendBecomes (page, "CH1 HI PASS"));
    ASSERT_TRUE (pumpUntil ([&] { return drel->commandCount (1) > 0; }, TestWaits::mustHappenMs));
    const auto from = drel->commands().size();

    page.buttonClicked (&page.homeButton());
    EXPECT_FALSE (page.isVisible());
    EXPECT_EQ (q.m_Reader, nullptr);
    EXPECT_EQ (q.getRecallState(), Quenlow::stateHome);
    EXPECT_TRUE (q.m_RackButtons[0]->isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return commandsFrom (*drel, from).size() >= 3; }, TestWaits::mustHappenMs));
    EXPECT_EQ (commandsFrom (*drel, from), (std::vector<int> { 8, 1, 8 }));
    EXPECT_TRUE (pumpUntil ([&] { return ! drel->isStreaming(); }, TestWaits::mustHappenMs));
}
