/*
 * Tests the Quenlow main component's home page through QuenlowFixture, which builds it with
 * makeMain, pumps messages and answers every dialog through an answerer that records it. The
 * helpers write units, devices and rack buttons straight into the component's members instead of
 * running a scan. Most tests stop scanRequestTimer first, since construction schedules a scan
 * request whose "No Racks Found" dialog would otherwise join the recorded ones. The settings tests
 * destroy and rebuild the component with main.reset and makeMain, because the settings file is
 * written on destruction and read on construction.
 */
#include "QuenlowTestFixture.h"
#include "TestWaits.h"

#include "Art.h"
#include "RecallMessage.h"

namespace
{
class HomePage : public QuenlowFixture
{
protected:
    // Puts a unit on rack button i as the scan would, its device present.
    void addUnit (Quenlow& q, int productId, const juce::String& path, bool present = true)
    {
        // rackIndex is the number of units already added, so units fill the rack buttons from 0 in
        // the order they are added.
        UnitEntry e;
        e.path = path;
        e.productId = (uint16_t) productId;
        e.vendorId = 0x04D8;
        e.rackIndex = (int) q.m_Units.size();
        q.m_Units.push_back (e);
        auto& rack = *q.m_RackButtons[(size_t) e.rackIndex];
        rack.setModelText ("Pelm");
        rack.setVisible (true);
        // Only a present unit gets a matching device entry; leaving it out stands for a unit
        // unplugged since the last scan.
        if (present)
        {
            hid::DeviceInfo device;
            device.path = path;
            device.vendorId = 0x04D8;
            device.productId = (uint16_t) productId;
            q.m_devices.add (device);
        }
    }

    void clickRack (Quenlow& q, int i, bool popup)
    {
        // popupRequested is set before the click so that buttonClicked can tell a pop-up click (1)
        // from a plain one (0).
        q.m_RackButtons[(size_t) i]->popupRequested = popup ? 1 : 0;
        q.buttonClicked (q.m_RackButtons[(size_t) i].get());
    }
};
}

TEST_F (HomePage, ConstructionState)
{
    auto& q = makeMain();
    EXPECT_EQ (q.getWidth(), 1334);
    EXPECT_EQ (q.getHeight(), 666);
    EXPECT_EQ (*q.m_State, Quenlow::stateHome);
    EXPECT_EQ (q.m_OpenUnit, -1);
    EXPECT_EQ (q.m_CurrentUnit, 0);
    EXPECT_EQ (q.m_RescanButton->state, 3);
    EXPECT_EQ (q.m_VersionLabel->getText(), "v1.16 ");
    EXPECT_EQ (q.m_FirmwareButton->getName(), "FirmwareUpdate");
    EXPECT_EQ (q.m_FirmwareButton->getButtonText(), "Firmware Update");
    for (auto& rack : q.m_RackButtons)
        EXPECT_FALSE (rack->isVisible());
    // The timers are named by raw ids here: four of them run from construction and two are still
    // stopped.
    for (int id : { 10403, 10404, 10405, 10401 })
        EXPECT_TRUE (q.isTimerRunning (id)) << id;
    for (int id : { 10402, 10406 })
        EXPECT_FALSE (q.isTimerRunning (id)) << id;
}

TEST_F (HomePage, LayoutInBothViews)
{
    auto& q = makeMain();
    EXPECT_EQ (q.m_RackButtons[15]->getBounds(), juce::Rectangle<int> (916, 480, 234, 140));
    EXPECT_EQ (q.m_RackButtons[0]->getBounds(), juce::Rectangle<int> (190, 30, 234, 140));
    EXPECT_EQ (q.m_ExitButton->getBounds(), juce::Rectangle<int> (0, 400, 120, 100));
    EXPECT_EQ (q.m_SizeButton->getBounds(), juce::Rectangle<int> (0, 300, 120, 100));
    EXPECT_EQ (q.m_ManualButton->getBounds(), juce::Rectangle<int> (500, 623, 120, 30));
    EXPECT_EQ (q.m_VersionLabel->getBounds(), juce::Rectangle<int> (7, 636, 100, 24));
    const auto zoomIn = Art::image (Art::icon (Art::Icon::ViewRegular));
    const auto zoomOut = Art::image (Art::icon (Art::Icon::ViewLarge));
    EXPECT_TRUE (q.m_SizeButton->image == zoomIn);

    // The large view scales the layout by 1.5: rack 15 goes from (916, 480, 234, 140) to (1374,
    // 720, 351, 210), and the width from 1334 to 2001.
    q.buttonClicked (q.m_SizeButton.get());
    EXPECT_TRUE (q.m_LargeView);
    EXPECT_EQ (q.getBounds().getWidth(), 2001);
    EXPECT_EQ (q.m_RackButtons[15]->getBounds(), juce::Rectangle<int> (1374, 720, 351, 210));
    EXPECT_EQ (q.m_RescanButton->getBounds(), juce::Rectangle<int> (0, 0, 180, 150));
    EXPECT_EQ (q.m_ExitButton->getBounds(), juce::Rectangle<int> (0, 600, 180, 150));
    EXPECT_EQ (q.m_FirmwareButton->getBounds(), juce::Rectangle<int> (510, 934, 175, 45));
    // The version label keeps x at 7 while y, width and height scale: 636, 100 and 24 become 954,
    // 150 and 36.
    EXPECT_EQ (q.m_VersionLabel->getBounds(), juce::Rectangle<int> (7, 954, 150, 36));
    EXPECT_FLOAT_EQ (q.m_RackButtons[3]->fontHeight, 30.0f);
    EXPECT_TRUE (q.m_SizeButton->image == zoomOut);

    q.buttonClicked (q.m_SizeButton.get());
    EXPECT_FALSE (q.m_LargeView);
    EXPECT_EQ (q.getHeight(), 666);
    EXPECT_EQ (q.m_RackButtons[15]->getBounds(), juce::Rectangle<int> (916, 480, 234, 140));

    // A size beyond the large view (a maximised window) settles on the large view.
    q.setSize (2400, 1200);
    // A size larger than the large view snaps to 2001 by 999 and marks the large view.
    EXPECT_TRUE (q.m_LargeView);
    EXPECT_EQ (q.getWidth(), 2001);
    EXPECT_EQ (q.getHeight(), 999);
}

TEST_F (HomePage, ScanRequestFollowsConstructionAfter300ms)
{
    // The count is taken before makeMain so that the request awaited is the one construction
    // makes.
    const int before = scanRequestCount;
    const auto constructing = juce::Time::getMillisecondCounterHiRes();
    auto& q = makeMain();
    EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount == before + 1; }, TestWaits::mustHappenMs));
    // A loaded machine may only delay it. The framework's timers may fire early by as
    // much as their thread slept before one was started (here at most the 100 ms of
    // the main component's other timers), so only half the wait is certain.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - constructing, 150.0) << "the request came early";
    // The request timer stops once its request has been sent.
    EXPECT_FALSE (q.isTimerRunning (Quenlow::scanRequestTimer));
    // With no units the scan ends in the "No Racks Found" dialog; the rescan button returns to
    // state 0, and a hold-off timer runs until it stops on its own.
    pumpUntil ([&] { return answerer->sawText ("No Racks Found"); }, TestWaits::mustHappenMs);
    EXPECT_EQ (q.m_RescanButton->state, 0);
    EXPECT_TRUE (q.isTimerRunning (Quenlow::holdOffTimer));
    EXPECT_TRUE (pumpUntil ([&] { return ! q.isTimerRunning (Quenlow::holdOffTimer); }, TestWaits::mustHappenMs));

    // While a scan runs the request waits and keeps its timer running.
    q.m_Scanning = true;
    q.startTimer (Quenlow::scanRequestTimer, 300);
    // 450 ms is longer than the 300 ms timer, so the request is overdue but still not sent.
    pumpMessages (450);   // the timer comes due meanwhile
    EXPECT_EQ (scanRequestCount, before + 1);
    EXPECT_TRUE (q.isTimerRunning (Quenlow::scanRequestTimer));
    // Clearing the flag lets the timer, still running, send the second request.
    q.m_Scanning = false;
    EXPECT_TRUE (pumpUntil ([&] { return scanRequestCount == before + 2; }, TestWaits::mustHappenMs));
}

TEST_F (HomePage, OnlyTheScanMessageScans)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    q.m_RescanButton->state = 3;
    // Neither lower-case "scan" nor a plain Message starts a scan: the text must be exactly
    // "Scan".
    q.handleMessage (RecallMessage ("scan"));
    q.handleMessage (juce::Message());
    EXPECT_EQ (q.m_RescanButton->state, 3);
    q.handleMessage (RecallMessage ("Scan"));
    EXPECT_EQ (q.m_RescanButton->state, 0);

    // Away from home a scan only clears the rack texts.
    q.m_RescanButton->state = 3;
    q.m_RackButtons[2]->setModelText ("Drel");
    *q.m_State = Quenlow::stateRecall;
    q.handleMessage (RecallMessage ("Scan"));
    EXPECT_EQ (q.m_RescanButton->state, 3);
    EXPECT_TRUE (q.m_RackButtons[2]->getModelText().isEmpty());
}

TEST_F (HomePage, PendingWarningShowsOnlyTheLatest)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    // Both texts are set before the pending-warning timer fires, so the second overwrites the
    // first: one dialog shows only the latest text, and the pending text is then empty.
    q.m_PendingWarning = "Tumo Unresponsive";
    q.m_PendingWarning = "Fask Unresponsive";
    EXPECT_TRUE (pumpUntil ([&] { return ! answerer->seen.empty(); }, TestWaits::mustHappenMs));
    pumpMessages (300);   // and no second warning follows
    ASSERT_EQ (answerer->seen.size(), 1u);
    EXPECT_EQ (answerer->seen[0].title, "Warning");
    EXPECT_EQ (answerer->seen[0].text, "Fask Unresponsive");
    EXPECT_TRUE (q.m_PendingWarning.isEmpty());
}

TEST_F (HomePage, ShowWarningEmptiesThePendingTextFirst)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    // Both timers are stopped so only the direct showWarning call opens a dialog.
    q.stopTimer (Quenlow::pendingWarningTimer);
    q.m_PendingWarning = "Kovo Unresponsive";
    juce::String pendingWhileOpen = "unset";
    // The policy runs while the warning is open; finding the pending text empty there shows it was
    // emptied before the dialog opened, not after it closed.
    answerer->policy = [&] (const DialogAnswerer::Seen&)
    {
        pendingWhileOpen = q.m_PendingWarning;
        return DialogAnswerer::Answer::ok;
    };
    q.showWarning ("Now");
    EXPECT_EQ (pendingWhileOpen, "");
    EXPECT_EQ (answerer->seen.back().text, "Now");
}

TEST_F (HomePage, SaveAndLoadRefuseWithoutIncludedUnits)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    // With no units, Save and Load both refuse with the same "No Racks Found" dialog.
    for (auto* b : { q.m_SaveButton.get(), q.m_LoadButton.get() })
        q.buttonClicked (b);
    ASSERT_EQ (answerer->seen.size(), 2u);
    EXPECT_EQ (answerer->count ("No Racks Found"), 2);
    EXPECT_TRUE (q.m_Units.empty());

    addUnit (q, 4, "/dev/hidraw1");
    addUnit (q, 5, "/dev/hidraw2");
    q.m_Units[0].excluded = true;
    q.buttonClicked (q.m_SaveButton.get());   // one included unit: goes on to the file chooser
    EXPECT_EQ (answerer->seen.size(), 2u);
    // Once every unit is excluded, Save and Load each give the "All Racks Excluded From Recall"
    // warning.
    q.m_Units[1].excluded = true;
    q.buttonClicked (q.m_SaveButton.get());
    q.buttonClicked (q.m_LoadButton.get());
    EXPECT_EQ (answerer->count ("All Racks Excluded From Recall"), 2);
    EXPECT_EQ (answerer->seen.back().title, "Warning");
}

TEST_F (HomePage, RackClicksToggleExclusionOfPresentUnits)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    addUnit (q, 4, "/dev/hidraw1");
    addUnit (q, 4, "/dev/hidraw2", false);   // unplugged since the last scan

    // A plain click on the rack of a present unit toggles its exclusion and the button's toggle
    // state, and records the rack in m_ClickedRack.
    clickRack (q, 0, false);
    EXPECT_TRUE (q.m_Units[0].excluded);
    EXPECT_TRUE (q.m_RackButtons[0]->getToggleState());
    EXPECT_EQ (q.m_ClickedRack, 0);

    clickRack (q, 0, true);                    // the pop-up click leaves exclusion alone
    EXPECT_TRUE (q.m_Units[0].excluded);
    clickRack (q, 0, false);
    EXPECT_FALSE (q.m_Units[0].excluded);
    EXPECT_FALSE (q.m_RackButtons[0]->getToggleState());

    // Rack 1's unit has no device, so a plain click leaves it included.
    clickRack (q, 1, false);
    EXPECT_FALSE (q.m_Units[1].excluded);
    EXPECT_EQ (q.m_CurrentUnit, 1);            // it still becomes the current unit
}

TEST_F (HomePage, RescanClearsTableAndExclusions)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    addUnit (q, 4, "/dev/hidraw1");
    clickRack (q, 0, false);
    q.m_Scanning = true;
    q.buttonClicked (q.m_RescanButton.get());
    EXPECT_EQ (q.m_RescanButton->state, 3);
    EXPECT_EQ (q.m_Units.size(), 1u);          // a running scan only turns the button red
    q.m_Scanning = false;

    // With no scan running, rescan empties the units, hides and untoggles their racks, keeps the
    // model texts and restarts the scan request timer.
    q.buttonClicked (q.m_RescanButton.get());
    EXPECT_TRUE (q.m_Units.empty());
    EXPECT_FALSE (q.m_RackButtons[0]->isVisible());
    EXPECT_FALSE (q.m_RackButtons[0]->getToggleState());
    EXPECT_EQ (q.m_RackButtons[0]->getModelText(), "Pelm");   // texts wait for the next scan
    EXPECT_TRUE (q.isTimerRunning (Quenlow::scanRequestTimer));
}

TEST_F (HomePage, CloseButtonFlagRunsTheExitSequence)
{
    auto& q = makeMain();
    // closeFlag is set from outside the component; while messages are pumped the component notices
    // it, clears it and requests quit, after which timers 10401, 10402, 10404 and 10406 are all
    // stopped.
    closeFlag = true;
    EXPECT_FALSE (q.m_QuitRequested);
    EXPECT_TRUE (pumpUntil ([&] { return q.m_QuitRequested; }, TestWaits::mustHappenMs));
    EXPECT_FALSE (closeFlag);
    for (int id : { 10401, 10402, 10404, 10406 })
        EXPECT_FALSE (q.isTimerRunning (id)) << id;
}

TEST_F (HomePage, ScanInfoAndMissingManual)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    q.m_ScanInfo = "[ 0]  1240 (4) Pelm  M P\n";
    // Scan info shows m_ScanInfo unchanged in a mode 3 dialog, the mode laid out with the info
    // box.
    q.buttonClicked (q.m_ScanInfoButton.get());
    ASSERT_FALSE (answerer->seen.empty());
    EXPECT_EQ (answerer->seen.back().title, "USB HID Scan Info");
    EXPECT_EQ (answerer->seen.back().mode, 3);
    EXPECT_EQ (answerer->seen.back().text, q.m_ScanInfo);

    // The manual button gives a warning when its document does not exist, as here.
    q.buttonClicked (q.m_ManualButton.get());
    EXPECT_EQ (answerer->seen.back().title, "Warning");
    EXPECT_EQ (answerer->seen.back().text, "User Manual Document does not exist!");
}

TEST_F (HomePage, SettingsDefaultsAndPersistence)
{
    // Any name a folder may have, markup and references among them.
    const juce::String folder ("/srv/R&B <?x?> &<a> &#x41 <!DOCTYPE s>");
    {
        auto& q = makeMain();
        // Without a settings file, the last folder is the user's documents folder and both the
        // scale and the v2 fader preferences default to on.
        EXPECT_EQ (q.m_LastFolder, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName());
        EXPECT_TRUE (q.m_PrefScale);
        EXPECT_TRUE (q.m_FaskPage->getV2Fader());
        q.m_FaskPage->buttonClicked (&q.m_FaskPage->v2Toggle());   // the page's choice is what is kept
        // rememberFolder is given a file and keeps its parent folder, which the next construction
        // reads back as m_LastFolder.
        q.rememberFolder (juce::File (folder).getChildFile ("session.xml"));
        // Destroying the main component writes the settings file checked below.
        main.reset();
    }
    ASSERT_TRUE (settingsFile().existsAsFile());

    auto& q = makeMain();
    EXPECT_EQ (q.m_LastFolder, folder);
    // m_PrefScale also reads back false, though only the page's v2 toggle was clicked.
    EXPECT_FALSE (q.m_PrefScale);
    EXPECT_FALSE (q.m_FaskPage->getV2Fader());
}

TEST_F (HomePage, ASettingsFileThatCannotBeReadGivesTheDefaults)
{
    const auto repeated = [] (const std::string& piece, int times)
    {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    // 100000 opening tags and no closing ones make a document nested that deep.
    const auto nested = repeated ("<a>", 100000);

    // Each case is raw file content; strings given an explicit length keep embedded NULs, as with
    // 12 + 1 + 13 = 26 bytes in the nul case, and the reference case puts 8173 x after the
    // 15-character opening so that "&#x12;" spans byte offset 8192.
    const struct { const char* what; std::string content; } cases[] = {
        { "instruction before text", "<PROPERTIES><?x?>a</PROPERTIES>" },
        { "cut-off character reference", "<PROPERTIES><VALUE name=\"Path\" val=\"/srv\"/>&#x" },
        { "value that hangs the parser when saved",
          "<PROPERTIES><VALUE name=\"Path\" val=\"&lt;a&gt;&lt;?x?&gt;b\"/></PROPERTIES>" },
        { "deep nesting", "<PROPERTIES>" + nested },
        { "cut utf-8", "<PROPERTIES><VALUE name=\"Path\" val=\"/srv\"/></PROPERTIES>\n\xE9" },
        { "nul", std::string ("<PROPERTIES>\0</PROPERTIES>", 26) },
        { "binary", std::string ("PROP\xff\xff\xff\x7f", 8) },
        { "not xml", "Path=/srv" },
        { "value held as xml with text before an element",
          "<PROPERTIES><VALUE name=\"Path\"><a>t<b><c/></b></a></VALUE></PROPERTIES>" },
        { "reference cut by the first look", "<PROPERTIES a=\"" + std::string (8192 - 19, 'x') + "&#x12;\"/>" },
        { "nesting through a cut-off reference", "<PROPERTIES>" + repeated ("<b>&#x</b>", 100000) },
        { "nesting after a stray quote", "<PROPERTIES><a'>" + repeated ("<b>", 100000) },
        { "nesting through a comment in a tag", "<PROPERTIES>" + repeated ("<a <!--/>-->>", 100000) },
        // Nesting escaped inside a value, re-parsed by the framework when it saved.
        { "nested value", "<PROPERTIES><VALUE name=\"Path\" val=\"" + repeated ("&lt;b&gt;&amp;#x&lt;/b&gt;", 40000) + "\"/></PROPERTIES>" },
        { "nested value through comments", "<PROPERTIES><VALUE name=\"Path\" val=\""
                                           + repeated ("&lt;a &lt;!--/&gt;--&gt;&gt;", 35000) + "\"/></PROPERTIES>" },
        { "ampersands", "<PROPERTIES>" + repeated ("&", 200000) },
        // A zlib stream of one value: a processing instruction followed by text.
        { "compressed binary form", std::string ("CPRP\x78\x9c\x63\x64\x60\x60\x08\x48\x2c\xc9\x60\xb0\x49\xb4\xb3\xb1\xaf\xb0"
                                                 "\xb7\x4b\xb2\xd1\x4f\xb4\x63\x00\x00\x39\x00\x05\x46", 35) },
    };
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName();
    for (const auto& c : cases)
    {
        // The folder is created before each write so that replaceWithData has somewhere to put the
        // file.
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (c.content.data(), c.content.size()));
        auto& q = makeMain();
        // Content that cannot be read must give the defaults: the documents folder and scaling on.
        EXPECT_EQ (q.m_LastFolder, documents) << c.what;
        EXPECT_TRUE (q.m_PrefScale) << c.what;
        main.reset();   // saves the settings: the framework parses every value once more

        // What was written in its place reads back.
        auto& again = makeMain();
        EXPECT_EQ (again.m_LastFolder, documents) << c.what;
        EXPECT_TRUE (again.m_PrefScale) << c.what;
        main.reset();
    }
}

TEST_F (HomePage, PagesHideAndGoHomeShowsTheHomeControls)
{
    auto& q = makeMain();
    q.stopTimer (Quenlow::scanRequestTimer);
    addUnit (q, 4, "/dev/hidraw1");
    // Rack 5 has no unit and an empty model text, so goHome must leave it hidden.
    q.m_RackButtons[5]->setModelText ({});

    // hideHomeControls marks a page as shown and hides the scan info, size, rescan and exit
    // buttons and the racks, while Load and Save stay visible.
    q.hideHomeControls();
    EXPECT_TRUE (q.m_PageShown);
    for (auto* c : { (juce::Component*) q.m_ScanInfoButton.get(), (juce::Component*) q.m_SizeButton.get(),
                     (juce::Component*) q.m_RescanButton.get(), (juce::Component*) q.m_ExitButton.get(),
                     (juce::Component*) q.m_RackButtons[0].get() })
        EXPECT_FALSE (c->isVisible()) << c->getName();
    EXPECT_TRUE (q.m_LoadButton->isVisible());
    EXPECT_TRUE (q.m_SaveButton->isVisible());

    *q.m_State = Quenlow::stateRecall;
    // stateRecall and a running page refresh timer give goHome both things to undo: it returns to
    // stateHome, stops the timer and shows the exit button and the racks that have model text.
    q.startTimer (Quenlow::pageRefreshTimer, 20);
    q.goHome();
    EXPECT_FALSE (q.m_PageShown);
    EXPECT_EQ (*q.m_State, Quenlow::stateHome);
    EXPECT_FALSE (q.isTimerRunning (Quenlow::pageRefreshTimer));
    EXPECT_TRUE (q.m_ExitButton->isVisible());
    EXPECT_TRUE (q.m_RackButtons[0]->isVisible());
    EXPECT_FALSE (q.m_RackButtons[5]->isVisible());   // no model text: stays hidden
}
