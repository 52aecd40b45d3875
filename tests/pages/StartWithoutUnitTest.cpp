// Start on every page, without the unit's reader or without a store of the
// page's model: the page stays as it was, and only a missing connection is
// reported (the program may have closed it itself).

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
template <class PageType, class UnitType, StandInHost::ReaderRole readerRole, const char* modelWord>
struct Model
{
    using Page = PageType;
    using Unit = UnitType;
    static constexpr auto role = readerRole;
    static juce::String word() { return modelWord; }
};

constexpr char kovo[] = "Kovo", pelm[] = "Pelm", drel[] = "Drel", fask[] = "Fask", tumo[] = "Tumo";
using Role = StandInHost::ReaderRole;
using Models = ::testing::Types<Model<VorlKovoEdit, CKovo, Role::unit, kovo>,
                                Model<VorlPelmEdit, CPelm, Role::unit, pelm>,
                                Model<VorlDrelEdit, CDrel, Role::unit, drel>,
                                Model<VorlFaskEdit, CFask, Role::pair, fask>,
                                Model<VorlTumoEdit, CTumo, Role::pair, tumo>>;

template <class M>
class StartWithoutUnit : public PageFixture<typename M::Page, typename M::Unit>
{
protected:
    StartWithoutUnit() : PageFixture<typename M::Page, typename M::Unit> (M::role) {}

    /** Clicks Start and checks that nothing of a recall began. */
    void expectStartRefused (const char* what)
    {
        auto& host = this->host;
        auto& page = *this->page;
        const int stateBefore = host.state;
        const bool refreshBefore = host.refreshRunning;   // the Fask page's runs all the time
        const auto bigKnobBefore = page.bigKnob().getBounds();
        this->click (page.startButton());
        page.handleUpdate();

        EXPECT_EQ (host.state, stateBefore) << what;
        EXPECT_EQ (host.refreshRunning, refreshBefore) << what;
        EXPECT_FALSE (page.isRecalling()) << what;
        EXPECT_EQ (page.startButton().getButtonText(), "Start") << what;
        EXPECT_FALSE (page.legend().isVisible()) << what;
        EXPECT_TRUE (page.unitCombo().isEnabled()) << what;
        EXPECT_EQ (page.bigKnob().getBounds(), bigKnobBefore) << what;
        if (host.reader != nullptr)
        {
            EXPECT_TRUE (host.reader->sent.empty()) << what;
        }
    }
};
}

struct ModelName
{
    template <class M>
    static std::string GetName (int) { return M::word().toStdString(); }
};
TYPED_TEST_SUITE (StartWithoutUnit, Models, ModelName);

TYPED_TEST (StartWithoutUnit, NoReaderLeavesThePageAndSaysHowToReconnect)
{
    this->host.reader.reset();
    this->openPage ({ "Unit 1", "Unit 2" });

    this->expectStartRefused ("first Start");
    this->expectStartRefused ("second Start");

    auto& messages = this->host.messages;
    ASSERT_EQ (messages.size(), 2u) << "one message for each refused Start";
    EXPECT_EQ (messages[0].title, "Warning");
    EXPECT_EQ (messages[0].text, TypeParam::word() + " not connected!");
    EXPECT_EQ (messages[0].text2, "Go Home and click Rescan to find it again.");
}

TYPED_TEST (StartWithoutUnit, NoStoreOfTheModelLeavesThePageWithoutAWord)
{
    this->host.store.reset();
    this->openPage ({ "Unit 1" });

    this->expectStartRefused ("no store");
    EXPECT_TRUE (this->host.messages.empty()) << "the unit is connected";
}
