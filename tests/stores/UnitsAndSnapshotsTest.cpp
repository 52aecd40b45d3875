/*
 * Tests the dialog that pairs the units of a rack with recall stores: its fixed layout, the labels
 * and Match buttons that fill creates, the arrows that reorder rows, and what runDialog hands
 * back. A global environment brings up the GUI framework once for all tests. Each DialogTest owns
 * a rack, the stores, the dialog and the two output maps. Widgets are found by component name, and
 * clicks travel through the message queue, so every click is followed by running posted messages
 * before anything is checked.
 */
#include "PostedMessages.h"
#include "StoreTestDisplay.h"
#include "StoreTestSupport.h"
#include "UnitsAndSnapshots.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace
{
// Brings up the GUI framework once for the whole run, before any dialog is built, and shuts it
// down after the last test.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        internWindowManagerAtoms();
        init = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { init.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> init;
};

// Registering in a namespace-scope initialiser hands the environment to gtest before main runs, so
// its SetUp comes before the first test.
auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment());

// Names for the model numbers that the tests pass to rack.add and makeStore.
enum { tumo = 1, kovo = 2, fask = 3, pelm = 4, drel = 5 };

// The opaque green that marks matched row labels.
const juce::Colour green (0xff008000);

class DialogTest : public ::testing::Test
{
protected:
    Rack rack;
    Stores stores;
    UnitsAndSnapshots dialog;
    std::vector<MappingEntry> unitMap, storeMap;

    // Hands the rack, the stores and both output maps to the dialog; tests call it after adding
    // units and stores, so the rows show what is present at that moment.
    void fill() { dialog.fill (rack.units, stores.view, unitMap, storeMap); }

    // Finds a direct child of the dialog by type and name; when none matches, the test records a
    // failure and gets a shared default widget back, so the remaining checks run on it without
    // crashing.
    template <typename T = juce::Component>
    T& widget (const juce::String& name)
    {
        for (auto* child : dialog.getChildren())
        {
            auto* typed = dynamic_cast<T*> (child);
            if (typed != nullptr && child->getName() == name)
                return *typed;
        }
        ADD_FAILURE() << "no widget " << name;
        static T none;
        return none;
    }

    juce::Label& label (const juce::String& name) { return widget<juce::Label> (name); }
    juce::TextButton& button (const juce::String& name) { return widget<juce::TextButton> (name); }

    /** A real click: the button's own handling first (Match toggles), then the listener. */
    void click (const juce::String& name)
    {
        // The click arrives as a posted message.
        button (name).triggerClick();
        ASSERT_TRUE (runPostedMessages());
    }

    /** Runs the dialog modally and lets act() answer it from inside the modal loop. */
    int runWith (std::function<void()> act)
    {
        // act is queued before the modal loop starts and runs inside it, where it can press the
        // button that ends the loop; without it, runDialog would wait for input that never comes.
        juce::MessageManager::callAsync (std::move (act));
        return UnitsAndSnapshots::runDialog (dialog, nullptr);
    }
};
}

TEST_F (DialogTest, LayoutOfAnEmptyDialog)
{
    EXPECT_EQ (dialog.getWidth(), 600);
    EXPECT_EQ (dialog.getHeight(), 600);
    EXPECT_EQ (label ("UnitsLabel").getText(), "Units");
    EXPECT_EQ (label ("SnapsLabel").getText(), "Recall Stores");

    // Rows are 32 pixels apart from y 56, so row 2 sits at 88, row 3 at 120 and row 16 at 536; the
    // units take the left column, Match the middle and the stores start at x 348.
    const struct { const char* name; juce::Rectangle<int> bounds; } cases[] = {
        { "UU1", { 4, 56, 24, 24 } }, { "UnitLab3", { 32, 120, 192, 24 } }, { "UD16", { 230, 536, 24, 24 } },
        { "Match2", { 268, 88, 64, 24 } }, { "SU1", { 348, 56, 24, 24 } }, { "SnapLab1", { 376, 56, 192, 24 } },
        { "SD1", { 572, 56, 24, 24 } }, { "OK", { 50, 568, 64, 24 } }, { "Cancel", { 486, 568, 64, 24 } } };
    for (const auto& c : cases)
        EXPECT_EQ (widget (c.name).getBounds(), c.bounds) << c.name;

    EXPECT_EQ (button ("Match1").getButtonText(), "~Match");
    EXPECT_EQ (label ("UnitLab1").getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ (label ("SnapLab1").getJustificationType(), juce::Justification::centredLeft);
}

// The column titles are plain text whole in their boxes; only the row labels are boxed.
TEST_F (DialogTest, TitlesArePlainTextThatFits)
{
    for (auto* name : { "UnitsLabel", "SnapsLabel" })
    {
        auto& title = label (name);
        EXPECT_TRUE (title.findColour (juce::Label::outlineColourId).isTransparent()) << name;
        const auto room = title.getBorderSize().subtractedFrom (title.getLocalBounds()).getWidth();
        EXPECT_LE (title.getFont().getStringWidthFloat (title.getText()), (float) room) << name;
    }
    EXPECT_FALSE (label ("UnitLab1").findColour (juce::Label::outlineColourId).isTransparent());
    EXPECT_FALSE (label ("SnapLab1").findColour (juce::Label::outlineColourId).isTransparent());
}

// Two unnamed units of one model and a single store: no row starts matched, so the labels show the
// bare model word and Match1 is off.
TEST_F (DialogTest, UnnamedTwinsAndOneStore)
{
    rack.add (pelm).add (pelm);
    stores.add (makeStore (pelm, "Pelm"));
    fill();

    EXPECT_EQ (label ("UnitLab1").getText(), "Pelm");
    EXPECT_EQ (label ("UnitLab2").getText(), "Pelm");
    EXPECT_EQ (label ("SnapLab1").getText(), "Pelm");
    EXPECT_TRUE (label ("UnitLab2").isVisible());
    EXPECT_FALSE (label ("SnapLab2").isVisible());
    EXPECT_FALSE (label ("UnitLab3").isVisible());
    EXPECT_TRUE (button ("Match1").isVisible());
    // Match2 is hidden because there is no second store row to pair with.
    EXPECT_FALSE (button ("Match2").isVisible());
    EXPECT_FALSE (button ("Match1").getToggleState());
    EXPECT_EQ (button ("Match1").getButtonText(), "~Match");
    EXPECT_NE (label ("UnitLab1").findColour (juce::Label::backgroundColourId), green);
    // Both unit rows unmatched: they can swap.
    EXPECT_TRUE (button ("UD1").isVisible());
    EXPECT_TRUE (button ("UU2").isVisible());
    // The first row has no up arrow, and the single store row has nothing to swap with.
    EXPECT_FALSE (button ("UU1").isVisible());
    EXPECT_FALSE (button ("SU1").isVisible());
}

// The primary Tumo and the Pelm named VOX1 each find a store of the same model and name, so their
// rows start matched; the store named X stays unmatched in row 3.
TEST_F (DialogTest, MatchedRowsStartGreen)
{
    rack.add (tumo, {}, true).add (pelm, "VOX1");
    // A last makeStore argument of 1 shows as Primary here, and 0 shows as Secondary in a later
    // test.
    stores.add (makeStore (pelm, "Pelm", "VOX1")).add (makeStore (tumo, "Tumo", {}, 1)).add (makeStore (pelm, "Pelm", "X"));
    fill();

    EXPECT_EQ (label ("UnitLab1").getText(), "Tumo[Primary]");
    EXPECT_EQ (label ("SnapLab1").getText(), "Tumo[Primary]");
    EXPECT_EQ (label ("UnitLab2").getText(), "Pelm[VOX1]");
    EXPECT_EQ (label ("SnapLab2").getText(), "Pelm[VOX1]");
    for (const char* name : { "Match1", "Match2" })
    {
        EXPECT_TRUE (button (name).getToggleState()) << name;
        EXPECT_EQ (button (name).getButtonText(), "Match") << name;
    }
    // Matched labels in both columns turn green with white text.
    for (const char* name : { "UnitLab1", "SnapLab2" })
    {
        EXPECT_EQ (label (name).findColour (juce::Label::backgroundColourId), green) << name;
        EXPECT_EQ (label (name).findColour (juce::Label::textColourId), juce::Colour (0xffffffff)) << name;
    }
    EXPECT_FALSE (label ("SnapLab3").findColour (juce::Label::backgroundColourId) == green);
}

TEST_F (DialogTest, ButtonsSitOneLineBelowTheLastLine)
{
    // The button row lies one row below the last store: 3 stores end at 56 + 3 × 32 = 152, so the
    // buttons sit at 184. Sixteen stores give 600, and 25 stores give the same 600. The dialog is
    // 30 pixels taller than that.
    const struct { int stores; int y; } cases[] = { { 3, 184 }, { 16, 600 }, { 25, 600 } };
    for (const auto& c : cases)
    {
        Stores many;
        for (int i = 0; i < c.stores; ++i)
            many.add (makeStore (drel, "Drel", std::to_string (i)));
        // A fresh dialog for each case, so the height reflects only that case's stores.
        UnitsAndSnapshots fresh;
        fresh.fill (rack.units, many.view, unitMap, storeMap);
        EXPECT_EQ (fresh.getHeight(), c.y + 30) << c.stores;
        EXPECT_EQ (fresh.getWidth(), 600);
        for (auto* child : fresh.getChildren())
        {
            const bool isButton = child->getName() == "OK" || child->getName() == "Cancel";
            EXPECT_TRUE (! isButton || child->getY() == c.y) << child->getName() << " " << c.stores;
        }
    }
}

TEST_F (DialogTest, MatchClicksAllowedAndRefused)
{
    rack.add (fask, {}, true).add (pelm, "A");
    stores.add (makeStore (fask, "Fask", {}, 0)).add (makeStore (pelm, "Pelm", "B")).add (makeStore (drel, "Drel"));
    fill();
    // The Fask store is of the other role: it is not proposed beside the Fask unit.
    ASSERT_EQ (label ("UnitLab1").getText(), "Pelm[A]");
    ASSERT_EQ (label ("SnapLab1").getText(), "Pelm[B]");
    ASSERT_EQ (label ("UnitLab2").getText(), "Fask[Primary]");
    ASSERT_EQ (label ("SnapLab2").getText(), "Fask[Secondary]");

    // The pair of different roles is refused: the button toggles itself, then the handler turns it
    // back off.
    click ("Match2");
    EXPECT_FALSE (button ("Match2").getToggleState());
    EXPECT_EQ (button ("Match2").getButtonText(), "~Match");

    click ("Match1");
    EXPECT_TRUE (button ("Match1").getToggleState());
    EXPECT_EQ (button ("Match1").getButtonText(), "Match");
    EXPECT_EQ (label ("SnapLab1").findColour (juce::Label::backgroundColourId), green);
    // A matched store row loses its down arrow, so it cannot be moved away from its unit.
    EXPECT_FALSE (button ("SD1").isVisible());
    EXPECT_EQ (dialog.rows().unitRows()[0].matchedRow, 0);

    // A second click unmatches: the text turns black, matchedRow returns to -1 and the arrow comes
    // back.
    click ("Match1");
    EXPECT_EQ (button ("Match1").getButtonText(), "~Match");
    EXPECT_EQ (label ("SnapLab1").findColour (juce::Label::textColourId), juce::Colour (0xff000000));
    EXPECT_EQ (dialog.rows().storeRows()[0].matchedRow, -1);
    EXPECT_TRUE (button ("SD1").isVisible());
}

TEST_F (DialogTest, ArrowsMoveRowsAndTheirLabels)
{
    rack.add (tumo, {}, true).add (pelm);
    stores.add (makeStore (tumo, "Tumo", {}, 1)).add (makeStore (pelm, "Pelm", "P")).add (makeStore (drel, "Drel", "D"));
    fill();
    ASSERT_EQ (label ("SnapLab2").getText(), "Pelm[P]");
    EXPECT_FALSE (button ("SU2").isVisible());
    ASSERT_TRUE (button ("SD2").isVisible());

    // SD2 swaps store rows 2 and 3 with their labels and leaves row 1 alone; SU3 then swaps them
    // back.
    click ("SD2");
    EXPECT_EQ (label ("SnapLab2").getText(), "Drel[D]");
    EXPECT_EQ (label ("SnapLab3").getText(), "Pelm[P]");
    EXPECT_EQ (label ("SnapLab1").getText(), "Tumo[Primary]");
    // storeRows follows display order, so index 2 now holds the store named P.
    EXPECT_EQ (dialog.rows().storeRows()[2].name, "P");

    click ("SU3");
    EXPECT_EQ (label ("SnapLab2").getText(), "Pelm[P]");
}

TEST_F (DialogTest, OkHandsBothListsBack)
{
    rack.add (pelm, "A").add (pelm, "B");
    stores.add (makeStore (pelm, "Pelm", "C"));
    fill();

    // Inside the modal loop, Match1 is set directly and its handler called by hand, so no posted
    // message is needed; OK then ends the loop.
    const int result = runWith ([this]
    {
        button ("Match1").setToggleState (true, juce::dontSendNotification);
        dialog.matchClicked (0);
        button ("OK").triggerClick();
    });
    EXPECT_EQ (result, UnitsAndSnapshots::okResult);
    ASSERT_EQ (unitMap.size(), 2u);
    ASSERT_EQ (storeMap.size(), 1u);
    // The first unit row carries the index of the store row it was matched with, here 0.
    EXPECT_EQ (unitMap[0].matchedRow, 0);
    EXPECT_EQ (storeMap[0].name, "C");
}

TEST_F (DialogTest, CancelAndEscapeLeaveTheListsAlone)
{
    rack.add (pelm, "A").add (pelm, "B");
    stores.add (makeStore (pelm, "Pelm", "A"));
    fill();
    // Five entries are set beforehand, so a cancelled dialog that wrote to the map would change
    // its size.
    unitMap.resize (5);

    EXPECT_EQ (runWith ([this] { button ("Cancel").triggerClick(); }), UnitsAndSnapshots::cancelResult);
    EXPECT_EQ (runWith ([this]
    {
        // Escape goes to the DialogWindow that runDialog opened, the component a real key press
        // would reach.
        if (auto* window = dialog.findParentComponentOfClass<juce::DialogWindow>())
            static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }), UnitsAndSnapshots::cancelResult);
    EXPECT_EQ (unitMap.size(), 5u);
    EXPECT_TRUE (storeMap.empty());
}
