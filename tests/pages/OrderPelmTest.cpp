/*
 * Tests an OrderPelm routing dialog against a PelmHost whose reader records what is sent. report()
 * publishes a CPelm snapshot to the reader, and the dialog lays its blocks and connectors out from
 * that routing. A drag or a background click marks a pending change, and syncWithUnit() sends it
 * as commands 8, 1 and 7, which the tests read back from reader->sent. Until a first report
 * arrives, no block is shown and nothing is sent. Closing the dialog, or losing the reader, ends
 * the modal window.
 */
#include "OrderPelm.h"
#include "PelmHost.h"
#include "RouterDrag.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

using namespace PageTestSupport;

namespace
{
using M = AudioRouterModel;

class OrderPelmTest : public ::testing::Test
{
protected:
    PelmHost host;

    /** The unit's report: everything in the channel path, order EQ, DYN, INS. */
    CPelm unitReport()
    {
        // Every pot sits at 120 and every switch set here is on, so the tests can see which switch
        // bits a sent routing keeps.
        CPelm u;
        for (int i = 0; i < CPelm::kNumPots; ++i)
            u.m_Pots[i] = 120;
        u.m_SwEQ = u.m_SwDynamics = u.m_SwInsert = u.m_SwHLPFilter = u.m_SwLPFilter = u.m_SwThreshKey = 1;
        u.m_SwPad = u.m_SwHardKnee = 1;
        u.m_ProcOrder[0] = 4;
        u.m_ProcOrder[1] = 3;
        u.m_ProcOrder[2] = 5;
        return u;
    }

    void report (const CPelm& u)
    {
        // Packs the snapshot into the unit's block format and publishes it as if the unit had
        // reported it.
        const auto block = pelmBlock (u);
        host.reader->publish (block.data());
    }

    void TearDown() override
    {
        // Runs the message loop once so messages posted by a dialog are handled before the next
        // test.
        runMessageLoop (1);
    }
};
}

TEST_F (OrderPelmTest, ADropIsSentAtTheNextTick)
{
    report (unitReport());
    OrderPelm dialog (host, false);
    // With false the dialog is 834 wide; with true, as in the next test, it is 1251, which is 1.5
    // times larger.
    EXPECT_EQ (dialog.getWidth(), 834);
    EXPECT_EQ (dialog.block (M::Dyn).getPosition(), juce::Point<int> (530, 50));
    EXPECT_TRUE (dialog.block (M::Sc).isVisible());
    EXPECT_TRUE (host.reader->sent.empty());

    dragBlock (dialog, M::Dyn, { 560, 160 });   // onto the Side Chain row: bypassed
    EXPECT_TRUE (dialog.hasPendingChange());
    // The dropped block lands on the row at y 250, the side-chain block hides, and the key block
    // turns to the idle colour.
    EXPECT_EQ (dialog.block (M::Dyn).getY(), 250);
    EXPECT_FALSE (dialog.block (M::Sc).isVisible());
    EXPECT_EQ (dialog.block (M::Key).fill, juce::Colour (M::idleColour));

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    dialog.syncWithUnit();
    // syncWithUnit() must return within a second, including the pause it keeps between sends.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - t0, 1000.0);
    EXPECT_FALSE (dialog.hasPendingChange());

    const auto& sent = host.reader->sent;
    // A sync sends three commands: 8 and 7 are 19 bytes long, and 1 is 18 bytes.
    ASSERT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1, 7 }));
    EXPECT_EQ (sent[0].bytes.size(), 19u);
    EXPECT_EQ (sent[1].bytes.size(), 18u);
    EXPECT_EQ (sent[1].bytes[2], 1);
    EXPECT_EQ (sent[1].bytes[6], 0x01 | 0x20 | 0x40);   // pad, both filters: the unit's other switches stay
    EXPECT_EQ (sent[1].bytes[7], 0x01 | 0x02);          // hard knee, key; dynamics off
    EXPECT_EQ (sent[2].bytes[2], 2);
    EXPECT_EQ (sent[2].bytes.size(), 19u);
    // At least 24 ms must pass between command 1 and command 7.
    EXPECT_GE (sent[2].timeMs - sent[1].timeMs, 24.0);
    // The host's live copy already shows dynamics off, and the dialog's static last-seen routing
    // equals the routing of that copy.
    EXPECT_EQ (host.live->m_SwDynamics, 0);
    EXPECT_TRUE (OrderPelm::lastSeenRouting() == M::UnitRouting::of (*host.live));
}

TEST_F (OrderPelmTest, AMereClickStillSendsTheRouting)
{
    report (unitReport());
    OrderPelm dialog (host, true);
    EXPECT_EQ (dialog.getWidth(), 1251);
    // A background click alone makes a change pending; bytes 11 to 13 carry the reported
    // processing order 4, 3, 5 back unchanged.
    clickBackground (dialog);
    dialog.syncWithUnit();
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1, 7 }));
    EXPECT_EQ (host.reader->sent[1].bytes[11], 4);
    EXPECT_EQ (host.reader->sent[1].bytes[12], 3);
    EXPECT_EQ (host.reader->sent[1].bytes[13], 5);
}

TEST_F (OrderPelmTest, TheBlocksShowOnlyOnceTheUnitHasReported)
{
    OrderPelm dialog (host, false);
    dialog.addToDesktop (0);
    dialog.setVisible (true);
    for (int b = 0; b < M::numBlocks; ++b)
        EXPECT_FALSE (dialog.block ((M::Block) b).isVisible()) << M::name ((M::Block) b);
    for (int i = 0; i < M::maxConnectors; ++i)
        EXPECT_FALSE (dialog.connector (i).isVisible()) << i;

    // Before the first frame, neither a click nor a tick has anything to send.
    clickThroughWindow (dialog, { 560, 160 });
    clickBackground (dialog);
    EXPECT_FALSE (dialog.hasPendingChange());
    dialog.syncWithUnit();
    EXPECT_TRUE (host.reader->sent.empty());

    // The first frame lays out the unit's routing, and still nothing goes out.
    report (unitReport());
    // The first report's routing is laid out on this sync, but it is not echoed back to the unit.
    dialog.syncWithUnit();
    EXPECT_TRUE (dialog.block (M::Dyn).isVisible());
    EXPECT_EQ (dialog.block (M::Dyn).getPosition(), juce::Point<int> (530, 50));
    EXPECT_TRUE (dialog.connector (0).isVisible());
    EXPECT_TRUE (host.reader->sent.empty());
    EXPECT_FALSE (dialog.hasPendingChange());
}

TEST_F (OrderPelmTest, ConnectorsTakeNoClicks)
{
    report (unitReport());
    OrderPelm dialog (host, false);
    dialog.addToDesktop (0);
    dialog.setVisible (true);

    for (int i = 0; i < M::maxConnectors; ++i)
    {
        auto& c = dialog.connector (i);
        if (! c.isVisible())
            continue;
        // A connector's centre is clicked through the window; a click there must not make a change
        // pending.
        clickThroughWindow (dialog, c.getBounds().getCentre());
        EXPECT_FALSE (dialog.hasPendingChange()) << "connector " << i;
    }
    dialog.syncWithUnit();
    EXPECT_TRUE (host.reader->sent.empty());

    // The band's empty space still takes a click, which sends the routing as it stands.
    clickThroughWindow (dialog, { 780, 300 });
    EXPECT_TRUE (dialog.hasPendingChange());
    dialog.syncWithUnit();
    EXPECT_EQ (host.reader->commandNumbers(), (std::vector<int> { 8, 1, 7 }));
}

TEST_F (OrderPelmTest, FollowsTheUnitAndLaysOutOnlyOnAChange)
{
    auto u = unitReport();
    report (u);
    OrderPelm dialog (host, false);
    EXPECT_EQ (dialog.model().row (M::Eq), M::channelPath);

    u.m_SwEqToSideChain = 1;
    // The unit now reports EQ sent to the side chain in a new order; the dialog must move EQ to
    // the side-chain row at y 150 and send nothing.
    u.m_ProcOrder[0] = 3; u.m_ProcOrder[1] = 4; u.m_ProcOrder[2] = 5;
    report (u);
    dialog.syncWithUnit();
    EXPECT_EQ (dialog.model().row (M::Eq), M::sideChain);
    EXPECT_EQ (dialog.block (M::Eq).getY(), 150);
    EXPECT_EQ (dialog.block (M::Eq).fill, juce::Colour (M::sideChainColour));
    EXPECT_TRUE (host.reader->sent.empty());

    // A block moved by hand but not dropped stays where it is while nothing changes.
    dialog.block (M::Ins).setTopLeftPosition (10, 10);
    dialog.syncWithUnit();
    EXPECT_EQ (dialog.block (M::Ins).getPosition(), juce::Point<int> (10, 10));
}

TEST_F (OrderPelmTest, OpeningAgainLaysOutAtOnce)
{
    report (unitReport());
    {
        OrderPelm first (host, false);
    }
    // The second dialog shows the routing on construction, with no syncWithUnit() call: connector
    // 0 is visible and connector 11 is not.
    OrderPelm second (host, false);
    EXPECT_EQ (second.block (M::Ins).getPosition(), juce::Point<int> (630, 50));
    EXPECT_TRUE (second.block (M::Sc).isVisible());
    EXPECT_TRUE (second.connector (0).isVisible());
    EXPECT_FALSE (second.connector (11).isVisible());
}

TEST_F (OrderPelmTest, CloseAndAGoneReaderEndTheDialog)
{
    report (unitReport());
    for (bool readerGone : { false, true })
    {
        if (host.reader == nullptr)
            host.reader = std::make_unique<RecordingReader>();
        report (unitReport());
        auto* dialog = new OrderPelm (host, false);
        juce::DialogWindow window ("Audio Router", juce::Colour (0xFFF3F3F3), true, true);
        // The window owns the dialog and deletes it, so the raw new needs no matching delete.
        window.setContentOwned (dialog, true);
        window.setVisible (true);
        // The window goes modal without blocking, so the test goes on while it is modal.
        window.enterModalState (false);
        ASSERT_TRUE (window.isCurrentlyModal());

        if (readerGone)
        {
            host.reader.reset();
            // With the reader gone, one direct sync tick ends the modal state before it returns.
            dialog->timerCallback (OrderPelm::syncTimerId);
            EXPECT_FALSE (window.isCurrentlyModal()) << "reader gone";
        }
        else
        {
            // The close click is delivered as a message, so the test waits for the modal state to
            // end rather than checking at once.
            dialog->closeButton().triggerClick();   // the click comes as a message
            EXPECT_TRUE (runUntil ([&] { return ! window.isCurrentlyModal(); }, TestWaits::mustHappenMs)) << "CLOSE";
        }
    }
}
