// The rack pop-up menu, its unit actions and the cut/solo link, with the real
// main component, reader threads and timers on an emulated rack.

#include "Poller.h"
#include "QuenlowTestFixture.h"
#include "Rack.h"
#include "RecallMessage.h"
#include "TestWaits.h"
#include "UnitProtocol.h"

namespace
{
// The open pop-up menu's window: the modal component that is not a dialog.
juce::Component* openMenu()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (modal == nullptr || dynamic_cast<juce::TopLevelWindow*> (modal) != nullptr)
        return nullptr;
    return modal;
}

juce::AccessibilityHandler* itemHandler (juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    return handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem ? handler : nullptr;
}

std::vector<juce::String> menuItems()
{
    std::vector<juce::String> items;
    if (auto* menu = openMenu())
        for (auto* child : menu->getChildren())
            if (auto* handler = itemHandler (*child))
                items.push_back (handler->getTitle());
    return items;
}

/** Presses the open menu's item, as a click on it would. */
bool chooseItem (const juce::String& text)
{
    if (auto* menu = openMenu())
        for (auto* child : menu->getChildren())
            if (auto* handler = itemHandler (*child))
                if (handler->getTitle() == text)
                    return handler->getActions().invoke (juce::AccessibilityActionType::press);
    return false;
}

/** Closes the unit dialog an item opens once it is up, as its CLOSE button
    does, and remembers that it saw it. */
class DialogCloser : private juce::Timer
{
public:
    explicit DialogCloser (juce::String titleToClose) : title (std::move (titleToClose)) { startTimer (50); }
    ~DialogCloser() override { stopTimer(); }

    bool closed = false;

private:
    void timerCallback() override
    {
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        if (window == nullptr || window->getName() != title)
            return;
        closed = true;
        stopTimer();
        window->exitModalState (1);
    }

    const juce::String title;
};

class RackMenuEndToEnd : public QuenlowFixture
{
protected:
    void TearDown() override
    {
        // A dismissed menu's window goes, and its handler runs, through posted messages.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (runPostedMessages());
        window.reset();
        main.reset();
        bus.unplugAll();
        QuenlowFixture::TearDown();
    }

    /** The main component in a window on the display, after its first scan. */
    Quenlow& startAndScan (size_t units)
    {
        auto& q = makeMain();
        window = std::make_unique<juce::DocumentWindow> ("Quenlow", juce::Colours::grey, 0);
        window->setContentNonOwned (&q, true);
        window->setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return q.m_Units.size() == units && q.scanIdle(); }));
        EXPECT_TRUE (settle());   // the hold-off after the scan included
        return q;
    }

    int rowOf (const Quenlow& q, const std::string& name) const
    {
        for (size_t i = 0; i < q.m_Units.size(); ++i)
            if (q.m_Units[i].name == name)
                return (int) i;
        return -1;
    }

    /** Clicks a rack button as the mouse would, with these modifiers held
        until the click has been handled. A press on a window brings it to the
        front with the keyboard focus; a server without a window manager gives
        the focus back to no one when a dialog closes, and a pop-up menu opened
        by a window without it closes at once. */
    void clickRack (Quenlow& q, int rack, int modifierFlags)
    {
        window->toFront (true);
        struct Seen : juce::Button::Listener
        {
            bool clicked = false;
            void buttonClicked (juce::Button*) override { clicked = true; }
        } seen;
        auto& button = *q.m_RackButtons[(size_t) rack];
        button.addListener (&seen);
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (modifierFlags);
        button.triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return seen.clicked; }, TestWaits::mustHappenMs));
        juce::ModifierKeys::currentModifiers = saved;
        button.removeListener (&seen);
    }

    bool openMenuOn (Quenlow& q, int rack)
    {
        clickRack (q, rack, juce::ModifierKeys::rightButtonModifier);
        return pumpUntil ([] { return openMenu() != nullptr && ! menuItems().empty(); }, TestWaits::mustHappenMs);
    }

    /** Opens the rack's menu, chooses the item and waits until its action is done. */
    void runItem (Quenlow& q, int rack, const juce::String& item, int timeoutMs = 30000)
    {
        ASSERT_TRUE (openMenuOn (q, rack)) << "no menu on rack " << rack;
        ASSERT_TRUE (chooseItem (item)) << item;
        ASSERT_TRUE (pumpUntil ([&] { return openMenu() == nullptr && *q.m_State == Quenlow::stateHome; }, timeoutMs)) << item;
    }

    /** Waits without running the message loop (so no link tick runs) until the reader has new frames. */
    static bool framesArrive (const PacketReader& reader, int frames)
    {
        const int start = reader.frameCount();
        return TestWaits::waitUntil ([&] { return reader.frameCount() >= start + frames; });
    }

    /** The command numbers the device received from log position from on. */
    static std::vector<int> commandsSince (const sim::EmulatedDevice& device, size_t from)
    {
        std::vector<int> out;
        const auto log = device.commands();
        for (size_t i = from; i < log.size(); ++i)
            out.push_back (log[i].command() == protocol::unitCommand ? 1500 + log[i].subCommand() : log[i].command());
        return out;
    }

    sim::Bus& bus = sim::Bus::instance();
    std::unique_ptr<juce::DocumentWindow> window;
};

}

//==============================================================================
TEST_F (RackMenuEndToEnd, RightAndCtrlClickOpenTheMenuAPlainClickTogglesExclusion)
{
    bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan (1);
    auto& rack = *q.m_RackButtons[0];

    clickRack (q, 0, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (openMenu(), nullptr);
    EXPECT_TRUE (q.m_Units[0].excluded);
    EXPECT_TRUE (rack.getToggleState());

    const int menuClicks[] = { juce::ModifierKeys::rightButtonModifier,
                               juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier };
    for (int flags : menuClicks)
    {
        // A reader left over and a scan request still waiting both go when the menu opens.
        q.createUnitReader (0);
        q.startTimer (Quenlow::scanRequestTimer, 60000);
        clickRack (q, 0, flags);
        ASSERT_TRUE (pumpUntil ([] { return openMenu() != nullptr; }, TestWaits::mustHappenMs)) << flags;
        EXPECT_EQ (*q.m_State, Quenlow::stateRackMenu);
        EXPECT_TRUE (q.m_Units[0].excluded) << "the menu does not toggle";
        EXPECT_EQ (menuItems().size(), 5u);
        EXPECT_EQ (q.m_Reader, nullptr);
        EXPECT_FALSE (q.isTimerRunning (Quenlow::scanRequestTimer));

        // Dismissed: home again, nothing else changed.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([&] { return openMenu() == nullptr && *q.m_State == Quenlow::stateHome; }, TestWaits::mustHappenMs));
        EXPECT_TRUE (q.m_Units[0].excluded);
    }

    clickRack (q, 0, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (q.m_Units[0].excluded);
    EXPECT_FALSE (rack.getToggleState());
    EXPECT_TRUE (answerer->seen.empty());
}

TEST_F (RackMenuEndToEnd, ItemsPerModelAndFirmwareVersion)
{
    auto tumoOld = bus.plug<sim::EmulatedTumo> ("Old", true);
    tumoOld->setFirmwareVersion (6);
    bus.plug<sim::EmulatedTumo> ("New", false);                    // version 7
    auto fask = bus.plug<sim::EmulatedFask> ("Faders", true);
    fask->setFirmwareVersion (3);
    auto kovo = bus.plug<sim::EmulatedKovo> ("Bus");
    kovo->setFirmwareVersion (3);
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    pelm->setFirmwareVersion (12);
    bus.plug<sim::EmulatedDrel> ("Eq");
    auto& q = startAndScan (6);

    // Rack order: Tumo primary and secondary, Fask, Drel, Pelm, Kovo.
    using V = std::vector<juce::String>;
    const std::pair<const char*, V> expected[] = {
        { "Tumo 6", { "Identify Unit", "Unit Firmware Version", "Back..." } },
        { "Tumo 7", { "Identify Unit", "Rename Unit", "Unit Firmware Version", "Back..." } },
        { "Fask 3", { "Rename Unit", "Direct Out Ctrls", "Unit Firmware Version", "Back..." } },
        { "Drel 7", { "Identify Unit", "Rename Unit", "Unit Firmware Version", "Back..." } },
        { "Pelm 12", { "Identify Unit", "Rename Unit", "Audio Router", "Unit Firmware Version", "Back..." } },
        { "Kovo 3", { "Identify Unit", "Unit Firmware Version", "Back..." } },
    };
    for (int rack = 0; rack < 6; ++rack)
    {
        const auto& [what, items] = expected[rack];
        EXPECT_EQ (juce::String (what), q.m_RackButtons[(size_t) rack]->getModelText().upToFirstOccurrenceOf ("/", false, false)
                                            + " " + juce::String (q.m_Units[(size_t) rack].firmwareVersion));
        ASSERT_TRUE (openMenuOn (q, rack)) << what;
        EXPECT_EQ (menuItems(), items) << what;
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([&] { return *q.m_State == Quenlow::stateHome; }, TestWaits::mustHappenMs));
    }

    // The firmware version the unit reported, in its own window.
    runItem (q, 4, "Unit Firmware Version");
    ASSERT_EQ (answerer->seen.size(), 1u);
    EXPECT_EQ (answerer->seen[0].title, "Quenlow Unit Firmware");
    EXPECT_EQ (answerer->seen[0].text, "Firmware version is 12");

    // The model dialogs' items open their dialogs and come back home once they close.
    {
        DialogCloser closer ("Audio Router");
        runItem (q, 4, "Audio Router");
        EXPECT_TRUE (closer.closed);
    }
    {
        DialogCloser closer ("Direct Output Controls");
        runItem (q, 2, "Direct Out Ctrls");
        EXPECT_TRUE (closer.closed);
    }
}

TEST_F (RackMenuEndToEnd, IdentifyReachesTheUnit)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan (2);

    for (auto unit : { std::static_pointer_cast<sim::EmulatedUnit> (pelm), std::static_pointer_cast<sim::EmulatedUnit> (tumo) })
    {
        const size_t from = unit->commands().size();
        runItem (q, q.m_Units[(size_t) rowOf (q, unit->name())].rackIndex, "Identify Unit");
        // Delivered is not yet taken: the unit's thread handles it a little later.
        EXPECT_TRUE (TestWaits::waitUntil ([&] { return unit->identifyCount() == 1; })) << unit->name();
        const auto sent = commandsSince (*unit, from);
        const auto data = std::find (sent.begin(), sent.end(), (int) protocol::dataRequest);
        EXPECT_NE (data, sent.end());
        EXPECT_NE (std::find (data, sent.end(), 1505), sent.end()) << "identify after the data request";
    }
    EXPECT_EQ (q.m_Reader, nullptr) << "the temporary reader is gone";
    EXPECT_NE (q.m_TumoReader, nullptr) << "the persistent reader stays";
    EXPECT_TRUE (answerer->seen.empty());
}

namespace
{
/** A left click through the window's peer, as the display delivers one. */
void clickThroughPeer (juce::Component& window, juce::Component& target)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    using Source = juce::MouseInputSource;
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                            Source::defaultPressure, Source::defaultOrientation, now);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys(),
                            Source::defaultPressure, Source::defaultOrientation, now + 50);
}
}

TEST_F (RackMenuEndToEnd, IdentifyKeepsTheWindowAliveAndDropsInputMadeMeanwhile)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan (1);
    const int width = q.getWidth();
    const int scansBefore = scanRequestCount;

    // During the wait that follows the identify command: the message loop runs,
    // and a click on Size is taken by nothing.
    int ticksInWait = 0;
    bool clicked = false, readerLost = false;
    Poller duringWait ([&]
    {
        if (pelm->identifyCount() == 0 || *q.m_State != Quenlow::stateRackMenu)
            return;
        ++ticksInWait;
        readerLost = readerLost || q.m_Reader == nullptr;
        if (! clicked)
        {
            clicked = true;
            clickThroughPeer (*window, *q.m_SizeButton);
            q.postMessage (new RecallMessage ("Scan"));   // asked for before, say: it waits
        }
    });
    const size_t logFrom = pelm->log().size();
    const auto chosen = sim::Clock::now();
    runItem (q, q.m_Units[0].rackIndex, "Identify Unit");
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return pelm->identifyCount() == 1; }));

    // The waits as they were: 300 ms, the data request, 300 ms, the identify, then
    // 5 s before the temporary reader closes. The unit logs a command when the reader
    // delivers it, later than the program queued it on a loaded machine, so the gaps
    // between logged commands only tell a wait from none; the whole sequence, timed
    // from the menu choice, must take every wait (less the timer's grain).
    const auto log = pelm->log();
    const sim::LogEntry *request = nullptr, *identify = nullptr, *closed = nullptr;
    for (size_t i = logFrom; i < log.size(); ++i)
    {
        const auto& e = log[i];
        if (e.event == sim::Event::command && e.command() == protocol::dataRequest && request == nullptr)
            request = &e;
        else if (e.event == sim::Event::command && e.command() == protocol::unitCommand && e.subCommand() == 5)
            identify = &e;
        else if (e.event == sim::Event::closed && identify != nullptr && closed == nullptr)
            closed = &e;
    }
    ASSERT_TRUE (request != nullptr && identify != nullptr && closed != nullptr);
    using Ms = std::chrono::milliseconds;
    EXPECT_GE (std::chrono::duration_cast<Ms> (identify->time - request->time), Ms (150));
    EXPECT_GE (std::chrono::duration_cast<Ms> (closed->time - identify->time), Ms (4500));
    EXPECT_GE (std::chrono::duration_cast<Ms> (closed->time - chosen), Ms (5580));
    EXPECT_GT (ticksInWait, 20) << "the window went on while the unit identified itself";
    EXPECT_TRUE (clicked);
    EXPECT_FALSE (readerLost) << "the identify's reader stays to its end";
    EXPECT_TRUE (answerer->seen.empty());
    EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount > scansBefore && q.scanIdle() && q.m_Units.size() == 1; },
                            TestWaits::mustHappenMs)) << "the scan ran afterwards";

    // Nothing clicked during the wait lands later, at the next mouse move either.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 5.0f, 5.0f }, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    pumpMessages (300);   // a late click would have resized it by now
    EXPECT_EQ (q.getWidth(), width);
    EXPECT_EQ (q.m_LargeView, false);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // The same click once the identify is over resizes the window.
    clickThroughPeer (*window, *q.m_SizeButton);
    EXPECT_TRUE (pumpUntil ([&] { return q.m_LargeView; }, TestWaits::mustHappenMs));
}

TEST_F (RackMenuEndToEnd, RenameReachesTheUnitTheRackTheSelectorsAndARescan)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Bus");
    auto fask = bus.plug<sim::EmulatedFask> ("Faders", true);
    auto& q = startAndScan (2);

    // Save and load once, so the Kovo is paired and listed in the page selectors.
    const auto store = configHome.getChildFile ("rack.xml");
    fileChoosers->answers = { store, store };
    q.buttonClicked (q.m_SaveButton.get());
    ASSERT_TRUE (store.existsAsFile());
    q.buttonClicked (q.m_LoadButton.get());
    const int kovoId = rowOf (q, "Bus") + 1;
    auto& selector = q.m_KovoPage->unitCombo();
    ASSERT_TRUE (pumpUntil ([&] { return selector.indexOfItemId (kovoId) >= 0; }, TestWaits::mustHappenMs));
    EXPECT_EQ (selector.getItemText (selector.indexOfItemId (kovoId)), "Kovo/R [Bus]");
    q.goHome();
    EXPECT_TRUE (settle());

    // Typed with characters a name cannot hold, and longer than eight.
    answerer->nameToType = "Vox-1_2 abcd";
    runItem (q, q.m_Units[(size_t) rowOf (q, "Bus")].rackIndex, "Rename Unit");
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return kovo->name() == "Vox12 ab"; })) << kovo->name();
    const int kovoRow = rowOf (q, "Vox12 ab");
    ASSERT_GE (kovoRow, 0);
    EXPECT_EQ (q.m_Units[(size_t) kovoRow].unit->m_Name, "Vox12 ab");
    EXPECT_EQ (q.m_RackButtons[(size_t) q.m_Units[(size_t) kovoRow].rackIndex]->unitName, "Vox12 ab");
    EXPECT_EQ (selector.getItemText (selector.indexOfItemId (kovoId)), "Kovo/R [Vox12 ab]");
    EXPECT_EQ (q.m_Reader, nullptr);

    // A Fask is stopped, renamed and started again on its persistent reader.
    const size_t from = fask->commands().size();
    answerer->seen.clear();
    answerer->nameToType = "Mix";
    runItem (q, q.m_Units[(size_t) rowOf (q, "Faders")].rackIndex, "Rename Unit");
    EXPECT_TRUE (TestWaits::waitUntil ([&] { return fask->name() == "Mix"; })) << fask->name();
    const auto stopRenameStart = [&]
    {
        const auto sent = commandsSince (*fask, from);
        const auto stop = std::find (sent.begin(), sent.end(), (int) protocol::stopStreaming);
        const auto rename = std::find (stop, sent.end(), 1504);
        return rename != sent.end() && std::find (rename, sent.end(), (int) protocol::startStreaming) != sent.end();
    };
    EXPECT_TRUE (pumpUntil (stopRenameStart, TestWaits::mustHappenMs));
    EXPECT_TRUE (answerer->seen.size() == 1u && answerer->seen[0].mode == 2) << "only the rename entry";

    // A Rescan reads the names back from the units.
    const int before = scanRequestCount;
    q.buttonClicked (q.m_RescanButton.get());
    ASSERT_TRUE (pumpUntil ([&] { return scanRequestCount > before && ! q.m_Scanning && q.m_Units.size() == 2; }, TestWaits::mustHappenMs));
    std::vector<juce::String> names;
    for (int i = 0; i < 2; ++i)
        names.push_back (q.m_RackButtons[(size_t) i]->unitName);
    EXPECT_EQ (names, (std::vector<juce::String> { "Mix", "Vox12 ab" }));
}

TEST_F (RackMenuEndToEnd, RenameToATwinNameLeavesTheWarning)
{
    bus.plug<sim::EmulatedPelm> ("Vox");
    bus.plug<sim::EmulatedPelm> ("Bass");
    auto& q = startAndScan (2);

    answerer->nameToType = "Vox";
    runItem (q, q.m_Units[(size_t) rowOf (q, "Bass")].rackIndex, "Rename Unit");
    EXPECT_TRUE (pumpUntil ([&] { return answerer->sawText ("Multiple Pelm racks with the same name, advise rename"); }, TestWaits::mustHappenMs));
    EXPECT_EQ (rowOf (q, "Bass"), -1);
}

TEST_F (RackMenuEndToEnd, AUnitUnpluggedWhileItsMenuIsOpenGivesAMessage)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto tumo = bus.plug<sim::EmulatedTumo> ("Main", true);
    auto& q = startAndScan (2);

    // Rename: nothing stored, and the user is told.
    const int pelmRack = q.m_Units[(size_t) rowOf (q, "Vox")].rackIndex;
    ASSERT_TRUE (openMenuOn (q, pelmRack));
    bus.unplug (pelm);
    answerer->nameToType = "Gone";
    ASSERT_TRUE (chooseItem ("Rename Unit"));
    ASSERT_TRUE (pumpUntil ([&] { return openMenu() == nullptr && *q.m_State == Quenlow::stateHome; }, TestWaits::mustHappenMs));
    EXPECT_TRUE (answerer->sawText ("Unit not renamed"));
    EXPECT_EQ (rowOf (q, "Gone"), -1);
    EXPECT_EQ (q.m_RackButtons[(size_t) pelmRack]->unitName, "Vox");
    EXPECT_EQ (q.m_Reader, nullptr);

    // Identify on a persistent reader whose unit has gone.
    answerer->seen.clear();
    const int tumoRack = q.m_Units[(size_t) rowOf (q, "Main")].rackIndex;
    ASSERT_TRUE (openMenuOn (q, tumoRack));
    bus.unplug (tumo);
    ASSERT_TRUE (chooseItem ("Identify Unit"));
    ASSERT_TRUE (pumpUntil ([&] { return *q.m_State == Quenlow::stateHome && answerer->sawText ("Identify Unit failed: the unit could not be reached"); }, TestWaits::mustHappenMs));
}

//==============================================================================
namespace
{
class CutSoloLinkEndToEnd : public RackMenuEndToEnd
{
protected:
    void SetUp() override
    {
        RackMenuEndToEnd::SetUp();
        tumoP = bus.plug<sim::EmulatedTumo> ("Main", true);
        tumoS = bus.plug<sim::EmulatedTumo> ("Sub", false);
        faskP = bus.plug<sim::EmulatedFask> ("FadersA", true);
        faskS = bus.plug<sim::EmulatedFask> ("FadersB", false);
    }

    std::shared_ptr<sim::EmulatedTumo> tumoP, tumoS;
    std::shared_ptr<sim::EmulatedFask> faskP, faskS;
};
}

TEST_F (CutSoloLinkEndToEnd, FaskCutReachesTheTumoOfItsRoleOnly)
{
    startAndScan (4);
    ASSERT_TRUE (pumpUntil ([&] { return faskP->isStreaming() && tumoP->isStreaming()
                                         && faskS->isStreaming() && tumoS->isStreaming(); }));

    auto panel = faskP->panel();
    panel.cut[2] = true;
    faskP->setPanel (panel);
    EXPECT_TRUE (pumpUntil ([&] { return tumoP->panel().cut[2]; }, TestWaits::mustHappenMs));
    pumpMessages (500);   // and nothing more is handed on
    EXPECT_TRUE (faskP->panel().cut[2]) << "the Fask keeps its change";
    EXPECT_FALSE (tumoS->panel().cut[2]) << "the other role is left alone";
    EXPECT_FALSE (faskS->panel().cut[2]);
    EXPECT_GE (tumoP->commandCount (protocol::setSwitches), 1);
    EXPECT_EQ (tumoS->commandCount (protocol::setSwitches), 0);
    EXPECT_EQ (faskS->commandCount (protocol::setSwitches), 0);

    // The secondary pair on its own, the other way round.
    auto sub = tumoS->panel();
    sub.solo[15] = true;
    tumoS->setPanel (sub);
    EXPECT_TRUE (pumpUntil ([&] { return faskS->panel().solo[15]; }, TestWaits::mustHappenMs));
    EXPECT_FALSE (faskP->panel().solo[15]);
}

TEST_F (CutSoloLinkEndToEnd, AChangeOnBothUnitsInOneTickIsWonByTheTumo)
{
    auto& q = startAndScan (4);
    ASSERT_TRUE (pumpUntil ([&] { return faskP->isStreaming() && tumoP->isStreaming(); }, TestWaits::mustHappenMs));
    ASSERT_TRUE (settle());

    // Both change while no tick runs; the next tick sees both.
    auto t = tumoP->panel();
    t.cut[1] = true;
    tumoP->setPanel (t);
    auto f = faskP->panel();
    f.cut[5] = true;
    f.solo[7] = true;
    faskP->setPanel (f);
    ASSERT_TRUE (framesArrive (*q.m_TumoReader, 3));
    ASSERT_TRUE (framesArrive (*q.m_FaskReader, 3));

    EXPECT_TRUE (pumpUntil ([&] { return faskP->panel().cut[1] && ! faskP->panel().cut[5]; }, TestWaits::mustHappenMs));
    pumpMessages (500);   // and nothing more is handed on
    EXPECT_TRUE (tumoP->panel().cut[1]);
    EXPECT_FALSE (tumoP->panel().cut[5]);
    EXPECT_FALSE (faskP->panel().solo[7]);
    EXPECT_EQ (tumoP->commandCount (protocol::setSwitches), 0) << "the Tumo was not overwritten";
}

namespace
{
struct Stall
{
    const char* name;
    bool tumoStalls;        // else the primary Fask
    bool tumoConnected;     // the primary Tumo is there at all
    std::vector<int> reRequest;
};

void PrintTo (const Stall& s, std::ostream* os) { *os << s.name; }

const int streamMode = 1500 + protocol::modeFlag;

class StalledReader : public CutSoloLinkEndToEnd, public ::testing::WithParamInterface<Stall> {};
}

// A reader whose frames stand still is asked to stream again, each model in its
// own order, and a Fask without a Tumo of its role just as well.
TEST_P (StalledReader, IsAskedToStreamAgain)
{
    const auto& c = GetParam();
    if (! c.tumoConnected)
        bus.unplug (tumoP);
    auto& q = startAndScan (c.tumoConnected ? 4 : 3);
    sim::EmulatedUnit& unit = c.tumoStalls ? static_cast<sim::EmulatedUnit&> (*tumoP) : *faskP;
    auto* reader = c.tumoStalls ? q.m_TumoReader.get() : q.m_FaskReader.get();
    ASSERT_NE (reader, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return unit.isStreaming(); }, TestWaits::mustHappenMs));

    // A page's Stop, say: the unit stops streaming and no tick runs meanwhile.
    protocol::queueStopStreaming (*reader);
    ASSERT_TRUE (TestWaits::waitUntil ([&] { return ! unit.isStreaming(); }));
    const size_t from = unit.commands().size();

    // The Tumo streams from the first of its three commands on: wait for all of them.
    ASSERT_TRUE (pumpUntil ([&] { return unit.isStreaming() && commandsSince (unit, from).size() >= c.reRequest.size(); },
                            TestWaits::mustHappenMs))
        << commandsSince (unit, from).size() << " commands";
    const auto sent = commandsSince (unit, from);
    EXPECT_EQ (std::vector<int> (sent.begin(), sent.begin() + (long) c.reRequest.size()), c.reRequest);
}

INSTANTIATE_TEST_SUITE_P (CutSoloLink, StalledReader, ::testing::Values (
    Stall { "FaskBesideItsTumo", false, true, { streamMode, protocol::dataRequest, protocol::startStreaming } },
    Stall { "LoneFask", false, false, { streamMode, protocol::dataRequest, protocol::startStreaming } },
    Stall { "TumoBesideItsFask", true, true, { protocol::startStreaming, streamMode, protocol::dataRequest } }),
    [] (const ::testing::TestParamInfo<Stall>& info) { return std::string (info.param.name); });

TEST_F (CutSoloLinkEndToEnd, TheLinkRunsWhileAPageIsOpen)
{
    bus.plug<sim::EmulatedKovo> ("Bus");
    auto& q = startAndScan (5);

    // Pair the units with a store of themselves, then open the Kovo's page.
    const auto store = configHome.getChildFile ("rack.xml");
    fileChoosers->answers = { store, store };
    q.buttonClicked (q.m_SaveButton.get());
    q.buttonClicked (q.m_LoadButton.get());
    const int kovoId = rowOf (q, "Bus") + 1;
    ASSERT_TRUE (pumpUntil ([&] { return q.m_KovoPage->unitCombo().indexOfItemId (kovoId) >= 0; }, TestWaits::mustHappenMs));
    q.selectUnit (kovoId);
    ASSERT_TRUE (pumpUntil ([&] { return q.m_KovoPage->isVisible(); }, TestWaits::mustHappenMs));

    auto panel = faskS->panel();
    panel.solo[0] = true;
    panel.cutSoloIn = true;
    faskS->setPanel (panel);
    EXPECT_TRUE (pumpUntil ([&] { return tumoS->panel().solo[0] && (tumoS->panel().unitSwitches & sim::EmulatedTumo::cutSolo) != 0; }, TestWaits::mustHappenMs));
    EXPECT_FALSE (tumoP->panel().solo[0]);
    EXPECT_TRUE (q.m_KovoPage->isVisible());
}
