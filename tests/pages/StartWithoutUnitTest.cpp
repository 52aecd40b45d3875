// Start on every page, without the unit's reader or without a store of the
// page's model: the page stays as it was, its own choices too, and only a
// missing connection is reported (the program may have closed it itself).

#include "PageTestSupport.h"
#include "VorlDrelEdit.h"
#include "VorlFaskEdit.h"
#include "VorlKovoEdit.h"
#include "VorlPelmEdit.h"
#include "VorlTumoEdit.h"

#include <CDrel.h>
#include <CFask.h>
#include <CPelm.h>
#include <CTumo.h>

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
using Role = StandInHost::ReaderRole;

/** A page's own choices: set away from how the page opens, then read back. */
struct Choices
{
    std::function<void (UnitPage&)> choose;
    std::function<juce::String (UnitPage&)> describe;
};

struct Model
{
    const char* word;
    Role role;
    std::function<std::unique_ptr<UnitPage>()> makePage;
    std::function<std::shared_ptr<Outboard>()> makeUnit;
    Choices choices;
};

void PrintTo (const Model& m, std::ostream* os) { *os << m.word; }

template <class Page, class Unit>
Model model (const char* word, Role role, Choices choices = {})
{
    return { word, role, [] { return std::make_unique<Page>(); }, [] { return std::make_shared<Unit>(); }, choices };
}

/** The Fask page's source: "From Store" chosen. */
const Choices faskSource {
    [] (UnitPage& page)
    {
        auto& fask = dynamic_cast<VorlFaskEdit&> (page);
        fask.buttonClicked (&fask.fromStoreToggle());
        EXPECT_TRUE (fask.showsStore());
    },
    [] (UnitPage& page)
    {
        auto& fask = dynamic_cast<VorlFaskEdit&> (page);
        return juce::String ("store shown ") + (fask.showsStore() ? "yes" : "no")
             + ", From Store " + (fask.fromStoreToggle().getToggleState() ? "on" : "off")
             + ", From Unit " + (fask.fromUnitToggle().getToggleState() ? "on" : "off");
    }
};

/** A stand-in host with one unit of any model in hand. */
class AnyUnitHost : public StandInHost
{
public:
    using StandInHost::StandInHost;

    Outboard* currentStore() override   { return store.get(); }
    Outboard* currentLive() override    { return live.get(); }

    std::shared_ptr<Outboard> store, live;
};

class StartWithoutUnit : public ::testing::TestWithParam<Model>
{
protected:
    StartWithoutUnit() : host (GetParam().role)
    {
        host.store = GetParam().makeUnit();
        host.live = GetParam().makeUnit();
    }

    void TearDown() override
    {
        page.reset();
        runMessageLoop (1);
    }

    /** Opens the page on the host as the main component does. */
    void openPage()
    {
        page = GetParam().makePage();
        page->m_Owner = &host;
        page->setVisible (true);
        page->setViewSize (PageHost::regularViewCode);
        page->unitCombo().addItem ("Unit 1", 1);
        page->unitCombo().setSelectedId (1, juce::dontSendNotification);
        page->resetPage();
        if (GetParam().choices.choose)
            GetParam().choices.choose (*page);
    }

    /** Clicks Start and checks that nothing of a recall began. */
    void expectStartRefused (const char* what)
    {
        const int stateBefore = host.state;
        const bool refreshBefore = host.refreshRunning;   // the Fask page's runs all the time
        const auto bigKnobBefore = page->bigKnob().getBounds();
        const auto& choices = GetParam().choices;
        const auto choicesBefore = choices.describe ? choices.describe (*page) : juce::String();
        page->buttonClicked (&page->startButton());
        page->handleUpdate();

        EXPECT_EQ (host.state, stateBefore) << what;
        EXPECT_EQ (host.refreshRunning, refreshBefore) << what;
        EXPECT_FALSE (page->isRecalling()) << what;
        EXPECT_EQ (page->startButton().getButtonText(), "Start") << what;
        EXPECT_FALSE (page->legend().isVisible()) << what;
        EXPECT_TRUE (page->unitCombo().isEnabled()) << what;
        EXPECT_EQ (page->bigKnob().getBounds(), bigKnobBefore) << what;
        if (choices.describe)
        {
            EXPECT_EQ (choices.describe (*page), choicesBefore) << what;
        }
        if (host.reader != nullptr)
        {
            EXPECT_TRUE (host.reader->sent.empty()) << what;
        }
    }

    AnyUnitHost host;
    std::unique_ptr<UnitPage> page;
};
}

TEST_P (StartWithoutUnit, NoReaderLeavesThePageAndSaysHowToReconnect)
{
    host.reader.reset();
    openPage();

    expectStartRefused ("first Start");
    expectStartRefused ("second Start");

    ASSERT_EQ (host.messages.size(), 2u) << "one message for each refused Start";
    EXPECT_EQ (host.messages[0].title, "Warning");
    EXPECT_EQ (host.messages[0].text, juce::String (GetParam().word) + " not connected!");
    EXPECT_EQ (host.messages[0].text2, "Go Home and click Rescan to find it again.");
}

TEST_P (StartWithoutUnit, NoStoreOfTheModelLeavesThePageWithoutAWord)
{
    host.store.reset();
    openPage();

    expectStartRefused ("no store");
    EXPECT_TRUE (host.messages.empty()) << "the unit is connected";
}

INSTANTIATE_TEST_SUITE_P (Pages, StartWithoutUnit, ::testing::Values (
    model<VorlKovoEdit, CKovo> ("Kovo", Role::unit),
    model<VorlPelmEdit, CPelm> ("Pelm", Role::unit),
    model<VorlDrelEdit, CDrel> ("Drel", Role::unit),
    model<VorlFaskEdit, CFask> ("Fask", Role::pair, faskSource),
    model<VorlTumoEdit, CTumo> ("Tumo", Role::pair)),
    [] (const ::testing::TestParamInfo<Model>& info) { return std::string (info.param.word); });
