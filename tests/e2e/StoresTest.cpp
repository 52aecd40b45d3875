// Saving, loading and pairing recall stores with the real main component,
// reader threads and timers on an emulated rack.

#include "QuenlowTestFixture.h"
#include "TestWaits.h"
#include "EmulatedRack.h"
#include "Rack.h"
#include "StoreLoader.h"
#include "StoreWriter.h"

#include <algorithm>

namespace
{
/** Answers the file dialogs with prepared files. */
class PreparedChoosers : public FileChoosers
{
public:
    // What the next Save or Load dialog returns; an empty juce::File stands for a cancelled
    // dialog, as the cancel cases below use it.
    juce::File saveAnswer, openAnswer;
    // Every dialog call appends its title and its start folder, so a test can check the order of
    // dialogs by index, as the remembered-folder test does with four entries.
    juce::StringArray titles;
    juce::Array<juce::File> startFolders;

    // Records the call and hands back saveAnswer; the filter argument is not used.
    juce::File chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String&) override
    {
        titles.add (title);
        startFolders.add (initial);
        return saveAnswer;
    }

    juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String&) override
    {
        titles.add (title);
        startFolders.add (initial);
        return openAnswer;
    }
};

/** Acts on the "Units And Recall Stores" dialog once it is modal. */
class MappingDialogAnswerer : private juce::Timer
{
public:
    // Polls every 20 ms on the message thread. The answerer must stay alive until its dialog has
    // shown, and destroying it stops the timer.
    explicit MappingDialogAnswerer (std::function<void (UnitsAndSnapshots&)> act) : action (std::move (act))
    {
        startTimer (20);
    }

    // Set when the first mapping dialog is seen and read by tests inside pumpUntil; title keeps
    // that dialog window's name.
    bool shown = false;
    juce::String title;

private:
    void timerCallback() override
    {
        // Only a modal DialogWindow whose content is a UnitsAndSnapshots counts; any other modal
        // window, such as a message box, is passed over and polled again on the next tick.
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        auto* content = window != nullptr ? dynamic_cast<UnitsAndSnapshots*> (window->getContentComponent()) : nullptr;
        // The shown flag makes the action run at most once; later ticks return here while the
        // timer keeps running.
        if (content == nullptr || shown)
            return;
        shown = true;
        title = window->getName();
        action (*content);
    }

    std::function<void (UnitsAndSnapshots&)> action;
};

// Searches only the direct children of parent by component name; gives nullptr when no child has
// the name or the named child is not a Button.
juce::Button* childButton (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<juce::Button*> (child);
    return nullptr;
}

class RecallStores : public QuenlowFixture
{
protected:
    void TearDown() override
    {
        // The window shows the main component without owning it, so it goes first; destroying the
        // main component first would leave the window holding a dead content component. The
        // emulated units are unplugged only after both are gone.
        window.reset();
        main.reset();
        bus.unplugAll();
        QuenlowFixture::TearDown();
    }

    /** The main component in its window (for the title), after its first scan. */
    Quenlow& startAndScan (size_t units)
    {
        auto& q = makeMain();
        // From here on the main component owns the choosers. The raw pointer lets tests set
        // answers and read the recorded calls, and it is valid only while the main component
        // lives.
        auto prepared = std::make_unique<PreparedChoosers>();
        choosers = prepared.get();
        q.m_FileChoosers = std::move (prepared);
        // The window exists so tests can read the title the main component puts on its top-level
        // window, such as "Quenlow - studio.xml".
        window = std::make_unique<juce::DocumentWindow> ("Quenlow", juce::Colours::grey, 0);
        window->setContentNonOwned (&q, true);

        // Waits until the scan has found exactly the plugged number of units and gone idle before
        // anything is saved or loaded.
        EXPECT_TRUE (pumpUntil ([&] { return q.m_Units.size() == units && q.scanIdle(); }));
        EXPECT_TRUE (settle());
        // Store files go in a stores folder under the fixture's configHome, created on each start.
        folder = configHome.getChildFile ("stores");
        folder.createDirectory();
        return q;
    }

    /** The main component on the studio rack of the emulated program. */
    Quenlow& startOnStudioRack()
    {
        juce::StringArray errors;
        // Parse errors are joined into the failure message, but the units are plugged as parsed
        // either way.
        const auto units = EmulatedRack::parse (juce::File (QUENLOW_STUDIO_RACK).loadFileAsString(), errors);
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("; ");
        EmulatedRack::plug (units);
        return startAndScan (units.size());
    }

    /** What a load left for the pages: each unit's stored settings and the selector items. */
    static juce::String pairedStores (const Quenlow& q)
    {
        // Writes each unit that holds a store under its row index, then appends one line per
        // selector item, so the results of two loads compare as one string. Units without a store
        // are left out.
        auto root = StoreWriter::createRoot();
        for (size_t i = 0; i < q.m_Units.size(); ++i)
            if (q.m_Units[i].store != nullptr)
                StoreWriter::addSnapshot (*root, static_cast<int> (i), *q.m_Units[i].store);
        auto text = StoreWriter::toText (*root);
        for (const auto& item : q.m_UnitSelectorItems)
            text << "\n" << item.first << " " << item.second;
        return text;
    }

    /** Home on the page a load opened, as the user goes back to the rack. */
    void goHomeFromThePage (Quenlow& q)
    {
        // Clicks the home button of each visible unit page, then waits for the home state and a
        // visible Load button, so the next load starts from the rack view.
        for (auto* page : q.unitPages())
            if (page->isVisible())
                page->homeButton().triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return *q.m_State == Quenlow::stateHome && q.m_LoadButton->isVisible(); },
                                TestWaits::mustHappenMs));
    }

    // Gives the first row whose unit name equals name, or -1 when none does.
    int rowOf (const Quenlow& q, const std::string& name) const
    {
        for (size_t i = 0; i < q.m_Units.size(); ++i)
            if (q.m_Units[i].name == name)
                return static_cast<int> (i);
        return -1;
    }

    void save (Quenlow& q, const juce::File& answer)
    {
        choosers->saveAnswer = answer;
        // The click is handled at once; running the posted messages then lets the write and the
        // title change posted from it finish.
        q.buttonClicked (q.m_SaveButton.get());
        EXPECT_TRUE (runPostedMessages());
    }

    void load (Quenlow& q, const juce::File& answer)
    {
        choosers->openAnswer = answer;
        q.buttonClicked (q.m_LoadButton.get());
        // The page a load opens hears of its selection through a posted message
        // and opens its unit once more.
        EXPECT_TRUE (settle());
    }

    // The emulated bus is shared by the whole process; TearDown unplugs every unit on it so the
    // next test starts empty.
    sim::Bus& bus = sim::Bus::instance();
    PreparedChoosers* choosers = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
    juce::File folder;
};
}

TEST_F (RecallStores, SaveWithAUnitExcludedThenLoadPairsEveryIncludedUnit)
{
    bus.plug<sim::EmulatedTumo> ("Main", true);
    bus.plug<sim::EmulatedFask> ("Faders", true);
    bus.plug<sim::EmulatedDrel> ("Eq");
    bus.plug<sim::EmulatedPelm> ("Vox");
    bus.plug<sim::EmulatedKovo> ("Comp");
    auto& q = startAndScan (5);

    // Marking a row excluded before Save keeps its unit out of the file.
    const int drel = rowOf (q, "Eq");
    q.m_Units[static_cast<size_t> (drel)].excluded = true;

    // A name without extension gets ".xml", so Load accepts what Save wrote.
    save (q, folder.getChildFile ("studio"));
    // "studio" was answered, so the file on disk is "studio.xml".
    const auto file = folder.getChildFile ("studio.xml");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (choosers->titles[0], "Save - select a name and location for the file");
    EXPECT_EQ (window->getName(), "Quenlow - studio.xml");
    // No reader is left behind once the save has finished.
    EXPECT_EQ (q.m_Reader, nullptr);

    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    juce::StringArray indices;
    // Each top-level child is one snapshot carrying its row index. With five units and the Eq row
    // excluded, the indices skip that row and read 0, 1, 3 and 4.
    for (const auto* snapshot : document->getChildIterator())
        indices.add (snapshot->getStringAttribute ("VorlSnapshotIndex"));
    EXPECT_EQ (indices, juce::StringArray ({ "0", "1", "3", "4" }));

    load (q, file);
    EXPECT_EQ (window->getName(), "Quenlow - studio.xml");
    ASSERT_EQ (q.m_Stores.size(), 4u);
    // Automatic pairing shows no message at all.
    EXPECT_TRUE (answerer->seen.empty());

    // Automatic pairing: the Tumo comes first in the table and opens first.
    EXPECT_EQ (q.m_CurrentUnit, 0);
    EXPECT_EQ (q.selectedUnitId(), 1);
    // Every included row gets a store of the same dynamic type as its unit, and the excluded row
    // gets none.
    for (size_t i = 0; i < q.m_Units.size(); ++i)
    {
        const auto& entry = q.m_Units[i];
        if (static_cast<int> (i) == drel)
        {
            EXPECT_EQ (entry.store, nullptr);
            continue;
        }
        ASSERT_NE (entry.store, nullptr) << entry.model;
        EXPECT_EQ (typeid (*entry.store), typeid (*entry.unit)) << entry.model;
    }
    // Only paired units are listed, in row order; the units plugged with true carry "(Primary)".
    std::vector<juce::String> items;
    for (const auto& item : q.m_UnitSelectorItems)
        items.push_back (item.second);
    EXPECT_EQ (items, (std::vector<juce::String> { "Tumo [Main] (Primary)", "Fask [Faders] (Primary)",
                                                   "Pelm [Vox]", "Kovo/R [Comp]" }));
}

TEST_F (RecallStores, SilentUnitLeavesThePreviousFileByteIdentical)
{
    bus.plug<sim::EmulatedTumo> ("Main", true);
    // The handle is kept so the Pelm can be made silent before the second save.
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    auto& q = startAndScan (2);

    const auto file = folder.getChildFile ("studio.xml");
    save (q, file);
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    // Resetting the title makes a second successful save visible, since a successful one would put
    // the file name back.
    window->setName ("Quenlow");

    // With the Pelm silent, the second save cannot collect its settings, and the expected message
    // names that unit.
    auto faults = pelm->faults();
    faults.silent = true;
    pelm->setFaults (faults);
    save (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return answerer->sawText ("Pelm not responding to file save!"); }, TestWaits::mustHappenMs));

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // Byte-for-byte equality shows the failed save neither rewrote nor truncated the earlier file.
    EXPECT_EQ (after, before);
    EXPECT_EQ (window->getName(), "Quenlow");
}

TEST_F (RecallStores, TwoPelmsAndOneStoreGoThroughTheDialog)
{
    bus.plug<sim::EmulatedPelm> ("A");
    bus.plug<sim::EmulatedPelm> ("B");
    auto& q = startAndScan (2);

    // Excluding B only for the save writes the store of A alone. B is then included again, so the
    // load sees two Pelms and one store and must ask through the dialog.
    q.m_Units[1].excluded = true;
    const auto file = folder.getChildFile ("one.xml");
    save (q, file);
    q.m_Units[1].excluded = false;

    // The store of A stands beside A, matched by name: OK pairs them.
    MappingDialogAnswerer answer ([] (UnitsAndSnapshots& dialog)
    {
        childButton (dialog, "OK")->triggerClick();
    });
    // The answerer was made before this call because load pumps messages while the dialog may
    // already be up.
    load (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return answer.shown; }, TestWaits::mustHappenMs));

    EXPECT_EQ (answer.title, "Units And Recall Stores");
    EXPECT_EQ (q.m_Units[0].store, q.m_Stores[0]);
    EXPECT_EQ (q.m_Units[1].store, nullptr);
    EXPECT_EQ (q.m_CurrentUnit, 0);
    // The map holds one entry per unit; the first entry matched saved row 0.
    ASSERT_EQ (q.m_UnitMap.size(), 2u);
    EXPECT_EQ (q.m_UnitMap[0].matchedRow, 0);
}

TEST_F (RecallStores, CancelledDialogPairsNothingAndLeavesSelectorsEmpty)
{
    bus.plug<sim::EmulatedPelm> ("A");
    bus.plug<sim::EmulatedPelm> ("B");
    auto& q = startAndScan (2);
    const auto file = folder.getChildFile ("both.xml");
    save (q, file);

    MappingDialogAnswerer answer ([] (UnitsAndSnapshots& dialog)
    {
        childButton (dialog, "Cancel")->triggerClick();
    });
    load (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return answer.shown; }, TestWaits::mustHappenMs));
    // Further pumping gives a late warning the chance to show before the check that none did.
    pumpMessages (100);   // and no warning follows

    EXPECT_TRUE (q.m_UnitSelectorItems.empty());
    EXPECT_EQ (q.m_Units[0].store, nullptr);
    EXPECT_FALSE (answerer->sawText ("No unit matches that recall store"));
}

TEST_F (RecallStores, StoreOfAnotherRoleMatchesNoUnit)
{
    bus.plug<sim::EmulatedTumo> ("Main", true);
    auto& q = startAndScan (1);

    const auto file = folder.getChildFile ("secondary.xml");
    // The only unit was plugged with the flag the selector shows as "(Primary)", while this store
    // has Master 0, and the test expects no unit to match it.
    file.replaceWithText ("<QuenlowData><VorlSnapshot><VorlTumo Model=\"Tumo\" Master=\"0\"/></VorlSnapshot></QuenlowData>");
    load (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return answerer->sawText ("No unit matches that recall store"); }, TestWaits::mustHappenMs));
    // No unit page was opened, and nothing entered the selector.
    EXPECT_EQ (q.m_CurrentUnit, -1);
    EXPECT_TRUE (q.m_UnitSelectorItems.empty());
}

TEST_F (RecallStores, LatinOneAndCapitalisedStoresLoadLikeTheirUtf8Twins)
{
    auto& q = startOnStudioRack();
    q.m_Units[static_cast<size_t> (rowOf (q, "Bass"))].excluded = true;   // one Pelm: no mapping dialog
    save (q, folder.getChildFile ("studio.xml"));
    const auto saved = folder.getChildFile ("studio.xml").loadFileAsString();
    ASSERT_TRUE (saved.contains ("Name=\"Vox\"")) << saved;
    // The Latin-1 twin is made by rewriting this declaration, so it must be there as written.
    ASSERT_TRUE (saved.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // The Pelm's store renamed "V\u00f6x": in UTF-8, and as a Windows tool writes it in Latin-1.
    const auto utf8 = saved.replace ("Name=\"Vox\"", juce::String::fromUTF8 ("Name=\"V\xc3\xb6x\""));
    const auto utf8File = folder.getChildFile ("utf8.xml");
    utf8File.replaceWithText (utf8);
    // The UTF-8 text becomes raw bytes; below, V and the two UTF-8 bytes are replaced by V and the
    // single Latin-1 byte 0xF6, under an ISO-8859-1 declaration.
    auto latin1 = utf8.replace ("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"").toStdString();
    const auto at = latin1.find ("V\xc3\xb6x");
    ASSERT_NE (at, std::string::npos);
    latin1.replace (at, 3, "V\xf6");
    const auto latin1File = folder.getChildFile ("latin1.xml");
    latin1File.replaceWithData (latin1.data(), latin1.size());
    // Same bytes as the UTF-8 file under an upper-case name and extension, so the load must accept
    // ".XML".
    const auto capitals = folder.getChildFile ("SESSION.XML");
    ASSERT_TRUE (utf8File.copyFileTo (capitals));

    load (q, utf8File);
    ASSERT_TRUE (pumpUntil ([&] { return q.m_CurrentUnit >= 0; }, TestWaits::mustHappenMs));
    // The pairing after the UTF-8 load is the reference both twins must match.
    const auto expected = pairedStores (q);
    const auto readAsSaved = [&q]
    {
        // Seven stores, one named with the UTF-8 bytes of the umlaut, mean the name was read back
        // as saved whatever encoding the file used.
        return q.m_Stores.size() == 7u && std::any_of (q.m_Stores.begin(), q.m_Stores.end(),
                                                       [] (const Outboard* s) { return s->m_Name == "V\xc3\xb6x"; });
    };
    EXPECT_TRUE (readAsSaved());

    for (const auto& twin : { latin1File, capitals })
    {
        SCOPED_TRACE (twin.getFileName());
        // Each twin is loaded from the home view, as a user would after the previous load opened a
        // page.
        goHomeFromThePage (q);
        load (q, twin);
        ASSERT_TRUE (pumpUntil ([&] { return q.m_CurrentUnit >= 0; }, TestWaits::mustHappenMs));
        EXPECT_EQ (pairedStores (q), expected);
        EXPECT_EQ (window->getName(), "Quenlow - " + twin.getFileName());
        EXPECT_TRUE (readAsSaved());
    }
    // The streamed text is built only when the expectation fails, when seen holds an entry, so
    // seen[0] is in range there.
    EXPECT_TRUE (answerer->seen.empty()) << answerer->seen[0].text;
}

TEST_F (RecallStores, AFileThatIsNoStoreOrACancelChangesNothing)
{
    auto& q = startOnStudioRack();
    q.m_Units[static_cast<size_t> (rowOf (q, "Bass"))].excluded = true;
    const auto good = folder.getChildFile ("good.xml");
    save (q, good);
    load (q, good);
    ASSERT_TRUE (pumpUntil ([&] { return q.m_CurrentUnit >= 0; }, TestWaits::mustHappenMs));
    goHomeFromThePage (q);
    // With the save file cleared, the loaded file is what a later Save falls back to, which each
    // case checks through m_LoadFile.
    q.m_SaveFile.clear();
    // Pointers and the paired text are kept so each case can show that nothing changed.
    const auto stores = q.m_Stores;
    const auto paired = pairedStores (q);

    const auto other = folder.getChildFile ("other.xml");
    other.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Presets><Preset name=\"Vox\"/></Presets>");
    const auto picture = folder.getChildFile ("picture.png");
    // Valid store content under a .png name; the case expects the same warning as for another
    // program's XML.
    ASSERT_TRUE (good.copyFileTo (picture));
    // warned says whether the case must show exactly one "Bad file format!" message; the cancel,
    // an empty juce::File, must show none.
    const struct { const char* what; juce::File answer; bool warned; } cases[] = {
        { "another program's XML", other, true },
        { "a cancelled dialog", juce::File(), false },
        { "a file that is not a store", picture, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Messages are cleared per case so the count below covers this case alone.
        answerer->seen.clear();
        load (q, c.answer);
        if (c.warned)
        {
            ASSERT_TRUE (pumpUntil ([&] { return answerer->sawText ("Bad file format!"); }, TestWaits::mustHappenMs));
        }
        pumpMessages (200);   // and nothing more shows
        EXPECT_EQ (answerer->seen.size(), c.warned ? 1u : 0u);
        EXPECT_EQ (window->getName(), "Quenlow - good.xml");
        EXPECT_EQ (q.m_FileName, "good.xml");
        EXPECT_EQ (q.m_LoadFile, good.getFullPathName());   // a later Save's fallback target
        // Stores are compared by pointer, so even an identical reload would fail this check.
        EXPECT_EQ (q.m_Stores, stores);
        EXPECT_EQ (pairedStores (q), paired);
    }
}

TEST_F (RecallStores, StoreDialogsStartAtHomeWhenTheRememberedFolderIsGone)
{
    bus.plug<sim::EmulatedPelm> ("A");
    auto& q = startAndScan (1);
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_FALSE (juce::File (q.m_LastFolder).isDirectory());   // no Documents folder in the test's home

    // An empty answer is a cancelled dialog, so these calls only record where each dialog started.
    save (q, juce::File());
    load (q, juce::File());
    q.m_LastFolder = folder.getFullPathName();
    save (q, juce::File());
    load (q, juce::File());
    // Home twice, then the stores folder twice: the remembered folder is used only once it exists.
    EXPECT_EQ (choosers->startFolders, juce::Array<juce::File> ({ home, home, folder, folder }));
}

TEST_F (RecallStores, FailedWriteIsReportedAndKeepsTheTitle)
{
    bus.plug<sim::EmulatedPelm> ("A");
    auto& q = startAndScan (1);
    window->setName ("Quenlow");

    // The missing subfolder is never created, so the write must fail.
    save (q, folder.getChildFile ("missing").getChildFile ("studio.xml"));
    ASSERT_TRUE (pumpUntil ([&] { return ! answerer->seen.empty(); }, TestWaits::mustHappenMs));
    EXPECT_TRUE (answerer->seen[0].text.startsWith ("The recall store could not be written"));
    EXPECT_EQ (window->getName(), "Quenlow");
    // A failed write sets no file name.
    EXPECT_TRUE (q.m_FileName.isEmpty());
}

TEST_F (RecallStores, AnEarlierLoadsStoreStaysAliveForItsUnit)
{
    bus.plug<sim::EmulatedPelm> ("A");
    bus.plug<sim::EmulatedPelm> ("B");
    auto& q = startAndScan (2);
    const auto file = folder.getChildFile ("both.xml");
    save (q, file);

    {
        // Each answerer lives only in its block, so its timer stops before the next load and the
        // second dialog is answered by the Cancel answerer.
        MappingDialogAnswerer ok ([] (UnitsAndSnapshots& dialog) { childButton (dialog, "OK")->triggerClick(); });
        load (q, file);
        ASSERT_TRUE (pumpUntil ([&] { return ok.shown; }, TestWaits::mustHappenMs));
    }
    // The store object made by the first load, checked again after the second load replaced the
    // list.
    const Outboard* first = q.m_Units[0].store;
    ASSERT_NE (first, nullptr);

    {
        MappingDialogAnswerer cancel ([] (UnitsAndSnapshots& dialog) { childButton (dialog, "Cancel")->triggerClick(); });
        load (q, file);
        ASSERT_TRUE (pumpUntil ([&] { return cancel.shown; }, TestWaits::mustHappenMs));
    }
    // The new list holds only the second load's objects; the unit keeps the old one.
    ASSERT_EQ (q.m_Stores.size(), 2u);
    // The first load's object is no longer in m_Stores, yet the unit still holds it and its name
    // still reads, so it outlived the second load.
    EXPECT_TRUE (std::find (q.m_Stores.begin(), q.m_Stores.end(), first) == q.m_Stores.end());
    EXPECT_EQ (q.m_Units[0].store, first);
    EXPECT_EQ (first->m_Name, "A");
}

TEST_F (RecallStores, AStoreThatIsNotWellFormedKeepsTheTitleAndFileName)
{
    bus.plug<sim::EmulatedPelm> ("A");
    auto& q = startAndScan (1);
    const auto good = folder.getChildFile ("good.xml");
    save (q, good);
    ASSERT_EQ (window->getName(), "Quenlow - good.xml");

    const auto cut = folder.getChildFile ("cut.xml");
    // The first 120 characters of a good store are not a well-formed document.
    cut.replaceWithText (good.loadFileAsString().substring (0, 120));
    load (q, cut);
    ASSERT_TRUE (pumpUntil ([&] { return answerer->sawText ("Bad file format!"); }, TestWaits::mustHappenMs));
    EXPECT_EQ (window->getName(), "Quenlow - good.xml");
    EXPECT_EQ (q.m_FileName, "good.xml");
    EXPECT_TRUE (q.m_UnitSelectorItems.empty());
}

TEST_F (RecallStores, AnOldTextStoreEndingInABlankLinePairsItsUnit)
{
    bus.plug<sim::EmulatedPelm> ("A");
    auto& q = startAndScan (1);
    // One line of the older text format: the Quenlow Data header, then PelmA followed by 71 zero
    // fields, 72 comma-ended fields in all, with CRLF line ends and a closing blank line.
    juce::String line ("PelmA,");
    for (int i = 1; i < 72; ++i)
        line << "0,";
    const auto file = folder.getChildFile ("old.txt");
    file.replaceWithText ("Quenlow Data\r\n" + line + "\r\n\r\n");

    load (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return q.m_Units[0].store != nullptr; }, TestWaits::mustHappenMs));
    EXPECT_EQ (q.m_Units[0].store->m_Name, "A");
    EXPECT_EQ (window->getName(), "Quenlow - old.txt");
    pumpMessages (200);   // no warning shows meanwhile
    EXPECT_TRUE (answerer->seen.empty());
}

TEST_F (RecallStores, OutOfRangeNumbersAreReportedAsRead)
{
    bus.plug<sim::EmulatedPelm> ("A");
    auto& q = startAndScan (1);
    const auto file = folder.getChildFile ("wide.xml");
    // Level 300 is out of range; the test expects the message to name the value as read and what
    // it became, and not to speak of a nearest valid value.
    file.replaceWithText ("<QuenlowData><VorlSnapshot><VorlPelm Model=\"Pelm\" Name=\"A\" Level=\"300\"/></VorlSnapshot></QuenlowData>");

    load (q, file);
    ASSERT_TRUE (pumpUntil ([&] { return ! answerer->seen.empty(); }, TestWaits::mustHappenMs));
    EXPECT_EQ (answerer->seen[0].title, "Warning");
    EXPECT_TRUE (answerer->seen[0].text.contains ("Pelm \"A\": Level 300 read as 44")) << answerer->seen[0].text;
    EXPECT_FALSE (answerer->seen[0].text.contains ("nearest valid value"));
    // The store is still paired after the warning.
    ASSERT_TRUE (pumpUntil ([&] { return q.m_Units[0].store != nullptr; }, TestWaits::mustHappenMs));
}
