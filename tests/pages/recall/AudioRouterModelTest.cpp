/*
 * Tests AudioRouterModel, which reads a unit's routing into a row for each block and an order for
 * EQ, DYN and INS. It takes drops of blocks at pixel positions, lays the blocks and their
 * connectors out in a small or a large geometry, and gives back through routing() what would be
 * sent to the unit. Every test builds a model with modelOf, which reads a routing, then drops
 * blocks with dropIn and checks rows, order, routing and layout. As the tables show, row 0 is the
 * channel path, row 1 the side chain and row 2 bypassed.
 */
#include "AudioRouterModel.h"

#include <CPelm.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using M = AudioRouterModel;
using Routing = M::UnitRouting;

/** Everything in use: filters, EQ, dynamics and insert in the channel path,
    the key feeding the side chain; the unit's order EQ, DYN, INS. */
Routing allInPath()
{
    // Every flag is 1, so every block starts in the channel path and KEY feeds the side chain.
    Routing r;
    r.eq = r.hpf = r.lpf = r.dynamics = r.insert = r.key = 1;
    // Unit codes: EQ is 4, DYN 3 and INS 5, which the other tests' comments and sent orders also
    // bear out.
    r.order = { 4, 3, 5 };
    return r;
}

// Same block order as the ReadCase and DropCase tables, so whole rows compare in one EXPECT_EQ.
std::array<int, 6> rows (const M& m)
{
    return { m.row (M::Lpf), m.row (M::Hpf), m.row (M::Eq), m.row (M::Dyn), m.row (M::Ins), m.row (M::Key) };
}

// The model is built and read here and returned by value, so each test changes its own model only.
// large picks the bigger dialog geometry.
M modelOf (const Routing& r, bool large = false)
{
    M m (large);
    m.read (r);
    return m;
}

/** Drops a block at a column's x in the given row of the model's geometry. */
void dropIn (M& m, M::Block b, int row, int x = -1)
{
    // A negative x keeps the block's current column, so by default only the row changes. The row's
    // top y lands in that row by the top-edge rule tested below.
    const auto& g = m.geometry();
    m.drop (b, x < 0 ? m.placement (b).x : x, g.rowY[(size_t) row]);
}

// Renders the dialog order for failure messages only. Codes other than the three known ones show
// as "?". The returned pointer lives in out, so out must outlive it.
const char* names (const std::array<int, 3>& order, std::string& out)
{
    out.clear();
    for (int code : order)
        out += code == M::codeEq ? "EQ " : code == M::codeDyn ? "DYN " : code == M::codeIns ? "INS " : "? ";
    return out.c_str();
}
}

//==============================================================================
// Unit routing -> rows and order.
struct ReadCase
{
    const char* what;
    Routing routing;
    std::array<int, 6> rows;    // LPF, HPF, EQ, DYN, INS, KEY
    std::array<int, 3> order;   // dialog codes
};

TEST (AudioRouterModel, ReadsRowsAndOrderFromTheUnitsRouting)
{
    // Each variant copies base and changes one thing, so a failing case names its single
    // difference.
    auto base = allInPath();
    auto eqToSc = base; eqToSc.eqToSideChain = 1; eqToSc.order = { 3, 5, 4 };
    auto filtersToSc = base; filtersToSc.filtersToSideChain = 1;
    auto lpfOff = filtersToSc; lpfOff.lpf = 0;
    auto allOff = Routing {};
    auto unitOrder = base; unitOrder.order = { 3, 4, 5 };
    auto zeros = base; zeros.order = { 0, 0, 0 };
    auto lowCodes = base; lowCodes.order = { 0, 1, 2 };
    auto repeated = base; repeated.order = { 5, 5, 3 };
    auto tooHigh = base; tooHigh.order = { 9, 3, 200 };

    const ReadCase cases[] = {
        { "everything in the path", base, { 0, 0, 0, 0, 0, 1 }, { 3, 4, 5 } },
        { "EQ feeding the side chain goes first", eqToSc, { 0, 0, 1, 0, 0, 1 }, { 3, 4, 5 } },
        { "filters to the side chain", filtersToSc, { 1, 1, 0, 0, 0, 1 }, { 3, 4, 5 } },
        { "a bypassed filter stays bypassed", lpfOff, { 2, 1, 0, 0, 0, 1 }, { 3, 4, 5 } },
        { "all off", allOff, { 2, 2, 2, 2, 2, 2 }, { 3, 5, 4 } },
        { "unit codes 3, 4, 5 are DYN, EQ, INS", unitOrder, { 0, 0, 0, 0, 0, 1 }, { 4, 3, 5 } },
        { "no order yet", zeros, { 0, 0, 0, 0, 0, 1 }, { 3, 5, 4 } },
        { "codes 0-2 show EQ first", lowCodes, { 0, 0, 0, 0, 0, 1 }, { 3, 5, 4 } },
        { "a repeated code counts once", repeated, { 0, 0, 0, 0, 0, 1 }, { 5, 3, 4 } },
        { "codes above 5 index nothing", tooHigh, { 0, 0, 0, 0, 0, 1 }, { 3, 4, 5 } },
    };

    // Reused across cases so the pointer from names stays valid while the message is built.
    std::string shown;
    for (const auto& c : cases)
    {
        const auto m = modelOf (c.routing);
        EXPECT_EQ (rows (m), c.rows) << c.what;
        EXPECT_EQ (m.order(), c.order) << c.what << ": " << names (m.order(), shown);
        // Whatever the unit sent, including zeros, repeats or codes out of range, the dialog order
        // holds each of its three codes once.
        auto sorted = m.order();
        std::sort (sorted.begin(), sorted.end());
        EXPECT_EQ (sorted, (std::array<int, 3> { 3, 4, 5 })) << c.what;
        // What is sent is always a permutation of the unit's three codes.
        auto sent = m.routing().order;
        std::sort (sent.begin(), sent.end());
        EXPECT_EQ (sent, (std::array<uint8_t, 3> { 3, 4, 5 })) << c.what;
    }
}

// Routings that already keep the model's rules (EQ first when it feeds the side chain, filters
// together) are read and rebuilt unchanged, so opening the dialog sends nothing new.
TEST (AudioRouterModel, AConsistentRoutingIsSentBackAsRead)
{
    auto base = allInPath();
    auto eqToSc = base; eqToSc.eqToSideChain = 1; eqToSc.order = { 4, 5, 3 };
    auto filtersToSc = base; filtersToSc.filtersToSideChain = 1; filtersToSc.order = { 5, 3, 4 };
    auto bypassed = Routing {}; bypassed.order = { 3, 5, 4 };
    for (const auto& r : { base, eqToSc, filtersToSc, bypassed })
        EXPECT_TRUE (modelOf (r).routing() == r);
}

TEST (AudioRouterModel, RoutingGoesIntoTheUnitModelAndBack)
{
    CPelm unit;
    // Set before writeTo so the check below shows that only routing fields are written.
    unit.m_SwPad = 1;
    auto r = allInPath();
    r.filtersToSideChain = 1;
    r.order = { 5, 4, 3 };
    r.writeTo (unit);
    EXPECT_TRUE (Routing::of (unit) == r);
    EXPECT_EQ (unit.m_SwPad, 1);   // the other switches are left alone

    uint8_t packet[CPelm::kSwitchPacketBytes] {};
    unit.makeSwitchPacket (packet);
    EXPECT_EQ (packet[6] & 0x70, 0x70);   // filters to side chain, HPF, LPF
    // Bytes 11 to 13 carry the order as unit codes, in order.
    EXPECT_EQ (packet[11], 5);
    EXPECT_EQ (packet[12], 4);
    EXPECT_EQ (packet[13], 3);
}

//==============================================================================
// Drops: each movable block to each row, in both dialog sizes.
struct DropCase
{
    M::Block block;
    int row;
    std::array<int, 6> rows;   // LPF, HPF, EQ, DYN, INS, KEY after the drop
};

TEST (AudioRouterModel, EachMovableBlockToEachRow)
{
    // Filters dropped in row 1 move as a pair. DYN and INS have no side-chain place, so row 1
    // bypasses them. KEY in row 0 is bypassed and stays in row 1.
    const DropCase cases[] = {
        { M::Lpf, 0, { 0, 0, 0, 0, 0, 1 } }, { M::Lpf, 1, { 1, 1, 0, 0, 0, 1 } }, { M::Lpf, 2, { 2, 0, 0, 0, 0, 1 } },
        { M::Hpf, 0, { 0, 0, 0, 0, 0, 1 } }, { M::Hpf, 1, { 1, 1, 0, 0, 0, 1 } }, { M::Hpf, 2, { 0, 2, 0, 0, 0, 1 } },
        { M::Eq,  0, { 0, 0, 0, 0, 0, 1 } }, { M::Eq,  1, { 0, 0, 1, 0, 0, 1 } }, { M::Eq,  2, { 0, 0, 2, 0, 0, 1 } },
        { M::Dyn, 0, { 0, 0, 0, 0, 0, 1 } }, { M::Dyn, 1, { 0, 0, 0, 2, 0, 1 } }, { M::Dyn, 2, { 0, 0, 0, 2, 0, 1 } },
        { M::Ins, 0, { 0, 0, 0, 0, 0, 1 } }, { M::Ins, 1, { 0, 0, 0, 0, 2, 1 } }, { M::Ins, 2, { 0, 0, 0, 0, 2, 1 } },
        { M::Key, 0, { 0, 0, 0, 0, 0, 2 } }, { M::Key, 1, { 0, 0, 0, 0, 0, 1 } }, { M::Key, 2, { 0, 0, 0, 0, 0, 2 } },
    };
    // Both geometries must give the same rows, since only pixel sizes differ.
    for (bool large : { false, true })
        for (const auto& c : cases)
        {
            auto m = modelOf (allInPath(), large);
            dropIn (m, c.block, c.row);
            EXPECT_EQ (rows (m), c.rows) << M::name (c.block) << " to row " << c.row << (large ? " (large)" : "");
        }
}

TEST (AudioRouterModel, TheRowIsChosenByTheTopEdge)
{
    struct Edge { bool large; int y; int row; };
    // The small dialog has 100-pixel rows and the large one 150. For example, y 99 stays in row 0
    // and y 100 is row 1.
    const Edge edges[] = { { false, 99, 0 }, { false, 100, 1 }, { false, 199, 1 }, { false, 200, 2 },
                           { true, 149, 0 }, { true, 150, 1 }, { true, 299, 1 }, { true, 300, 2 } };
    for (const auto& e : edges)
    {
        auto m = modelOf (allInPath(), e.large);
        m.drop (M::Eq, m.placement (M::Eq).x, e.y);
        EXPECT_EQ (m.row (M::Eq), e.row) << "y " << e.y << (e.large ? " (large)" : "");
    }
}

TEST (AudioRouterModel, FiltersMoveTogetherUnlessOneIsBypassed)
{
    // Both filters are in the path, so dropping HPF alone carries LPF into the side chain too.
    auto m = modelOf (allInPath());
    dropIn (m, M::Hpf, M::sideChain);
    EXPECT_EQ (m.row (M::Lpf), M::sideChain);
    EXPECT_EQ (m.routing().filtersToSideChain, 1);

    auto r = allInPath();
    r.lpf = 0;
    // With LPF bypassed, only HPF moves, and LPF keeps its bypass through routing().
    auto alone = modelOf (r);
    dropIn (alone, M::Hpf, M::sideChain);
    EXPECT_EQ (alone.row (M::Hpf), M::sideChain);
    EXPECT_EQ (alone.row (M::Lpf), M::bypassed);
    EXPECT_EQ (alone.routing().filtersToSideChain, 1);
    EXPECT_EQ (alone.routing().lpf, 0);

    // In either row HPF comes before LPF.
    EXPECT_LT (m.placement (M::Hpf).x, m.placement (M::Lpf).x);
    EXPECT_EQ (m.placement (M::Hpf).y, m.geometry().rowY[1]);
}

TEST (AudioRouterModel, FixedBlocksDoNotMove)
{
    auto m = modelOf (allInPath());
    for (auto b : { M::In, M::Out, M::Sc })
    {
        // Any point would do: IN, OUT and SC ignore drops, so the routing stays as read.
        m.drop (b, 700, 260);
        EXPECT_TRUE (m.routing() == allInPath()) << M::name (b);
    }
}

//==============================================================================
// Order by position.
TEST (AudioRouterModel, OrderFollowsWhereAProcessorIsDropped)
{
    // EQ, DYN and INS in the path at columns 3, 4, 5.
    auto m = modelOf (allInPath());
    const auto& g = m.geometry();
    ASSERT_EQ (m.placement (M::Eq).x, g.x0 + 3 * g.step);
    ASSERT_EQ (m.placement (M::Dyn).x, g.x0 + 4 * g.step);
    ASSERT_EQ (m.placement (M::Ins).x, g.x0 + 5 * g.step);

    // Ten pixels left of EQ puts INS before EQ, and INS takes the first processor column, 3.
    dropIn (m, M::Ins, M::channelPath, m.placement (M::Eq).x - 10);
    EXPECT_EQ (m.order(), (std::array<int, 3> { M::codeIns, M::codeEq, M::codeDyn }));
    EXPECT_EQ (m.routing().order, (std::array<uint8_t, 3> { 5, 4, 3 }));
    EXPECT_EQ (m.placement (M::Ins).x, g.x0 + 3 * g.step);

    // DYN dropped past INS goes last; EQ dropped on the same edge as INS goes before it.
    dropIn (m, M::Dyn, M::channelPath, g.x0 + 6 * g.step);
    EXPECT_EQ (m.order(), (std::array<int, 3> { M::codeIns, M::codeEq, M::codeDyn }));
    // Dropping EQ at INS's own x ties with INS, and the dropped block goes first.
    dropIn (m, M::Eq, M::channelPath, m.placement (M::Ins).x);
    EXPECT_EQ (m.order(), (std::array<int, 3> { M::codeEq, M::codeIns, M::codeDyn }));
}

TEST (AudioRouterModel, TiesAmongBypassedProcessors)
{
    // Bypassed processors count at x 0, so a drop's position is compared with 0 for them.
    auto r = allInPath();
    r.eq = r.insert = 0;   // both bypassed: they count at 0
    auto right = modelOf (r);
    dropIn (right, M::Dyn, M::channelPath, 400);
    EXPECT_EQ (right.order(), (std::array<int, 3> { M::codeIns, M::codeEq, M::codeDyn }));

    auto left = modelOf (r);
    // Dropping DYN at x 0 ties with both bypassed blocks, and the dropped block goes first, as
    // with EQ above.
    dropIn (left, M::Dyn, M::channelPath, 0);
    EXPECT_EQ (left.order(), (std::array<int, 3> { M::codeDyn, M::codeEq, M::codeIns }));

    auto r2 = allInPath();
    r2.dynamics = r2.insert = 0;
    auto eq = modelOf (r2);
    dropIn (eq, M::Eq, M::channelPath, 300);
    EXPECT_EQ (eq.order(), (std::array<int, 3> { M::codeIns, M::codeDyn, M::codeEq }));
}

TEST (AudioRouterModel, EqToTheSideChainGoesFirstKeepingTheOthersOrder)
{
    // Unit order INS, DYN, EQ. After EQ moves to the side chain, the sent order becomes EQ, INS,
    // DYN: EQ comes first and INS still comes before DYN. EQ stays enabled.
    auto r = allInPath();
    r.order = { 5, 3, 4 };   // INS, DYN, EQ
    auto m = modelOf (r);
    dropIn (m, M::Eq, M::sideChain);
    const auto sent = m.routing();
    EXPECT_EQ (sent.order, (std::array<uint8_t, 3> { 4, 5, 3 }));
    EXPECT_EQ (sent.eqToSideChain, 1);
    EXPECT_EQ (sent.eq, 1);
}

//==============================================================================
// Layout: positions, colours, connectors.
TEST (AudioRouterModel, LaysOutEveryBlockOnItsRowAndColumn)
{
    for (bool large : { false, true })
    {
        const auto m = modelOf (allInPath(), large);
        const auto& g = m.geometry();
        // Checks that a block is shown at the given row and column, with x at x0 plus column times
        // step.
        const auto at = [&] (M::Block b, int row, int column)
        {
            const auto& p = m.placement (b);
            EXPECT_TRUE (p.visible) << M::name (b);
            EXPECT_EQ (p.x, g.x0 + column * g.step) << M::name (b);
            EXPECT_EQ (p.y, g.rowY[(size_t) row]) << M::name (b);
        };
        at (M::In, 0, 0); at (M::Hpf, 0, 1); at (M::Lpf, 0, 2); at (M::Eq, 0, 3);
        at (M::Dyn, 0, 4); at (M::Ins, 0, 5); at (M::Out, 0, 6);
        at (M::Key, 1, 0); at (M::Sc, 1, 4);   // SC sits under DYN

        EXPECT_EQ (m.placement (M::In).colour, M::pathColour);
        EXPECT_EQ (m.placement (M::Key).colour, M::sideChainColour);
        EXPECT_TRUE (m.placement (M::In).keepColour);
        EXPECT_TRUE (m.placement (M::Sc).keepColour);
        EXPECT_FALSE (m.placement (M::Eq).keepColour);

        // Six arrows along the path, KEY to SC, and SC up to DYN.
        const auto& c = m.connectors();
        // Seven path blocks give six arrows, plus KEY to SC and SC up to DYN.
        ASSERT_EQ (c.size(), 8u);
        // The first arrow starts at IN's right edge and spans the gap to HPF.
        EXPECT_EQ (c[0].x, g.x0 + g.blockSize);
        EXPECT_EQ (c[0].width, g.step - g.blockSize);
        EXPECT_FALSE (c[0].vertical);
        const auto& up = c.back();
        EXPECT_TRUE (up.vertical);
        EXPECT_TRUE (up.arrow);
        // The up arrow runs from the bottom of row 0 to the top of row 1, centred on SC.
        EXPECT_EQ (up.y, g.rowY[0] + g.blockSize);
        EXPECT_EQ (up.y + up.height, g.rowY[1]);
        EXPECT_EQ (up.x + up.width / 2, m.placement (M::Sc).x + g.blockSize / 2);
    }
}

TEST (AudioRouterModel, DynamicsBypassedHidesTheSideChain)
{
    auto m = modelOf (allInPath());
    // DYN has no side-chain place, so this drop bypasses it. The side chain is then hidden and KEY
    // goes idle.
    dropIn (m, M::Dyn, M::sideChain);
    EXPECT_EQ (m.row (M::Dyn), M::bypassed);
    EXPECT_FALSE (m.placement (M::Sc).visible);
    EXPECT_EQ (m.placement (M::Key).colour, M::idleColour);
    EXPECT_EQ (m.placement (M::Dyn).y, m.geometry().rowY[2]);
    EXPECT_EQ (m.routing().dynamics, 0);
    // Six path blocks remain, so five arrows link them and none go to or from the side chain.
    EXPECT_EQ (m.connectors().size(), 5u);   // IN HPF LPF EQ INS OUT in the path only
}

TEST (AudioRouterModel, KeyBypassedTapsTheChannelPath)
{
    auto m = modelOf (allInPath());
    // Dropping KEY into the channel path bypasses it, and the side chain then takes its signal
    // from the path.
    dropIn (m, M::Key, M::channelPath);
    EXPECT_EQ (m.routing().key, 0);
    EXPECT_EQ (m.placement (M::Key).y, m.geometry().rowY[2]);

    const auto& g = m.geometry();
    const auto& sc = m.placement (M::Sc);
    // The tap is the only vertical connector without an arrow. It runs from mid-height of row 0 to
    // mid-height of row 1, half a block left of SC.
    const auto tap = std::find_if (m.connectors().begin(), m.connectors().end(),
                                   [] (const M::Connector& c) { return c.vertical && ! c.arrow; });
    ASSERT_NE (tap, m.connectors().end());
    EXPECT_EQ (tap->x + tap->width / 2, sc.x - g.blockSize / 2);
    EXPECT_EQ (tap->y, g.rowY[0] + g.blockSize / 2);
    EXPECT_EQ (tap->y + tap->height, g.rowY[1] + g.blockSize / 2);
    // The feed runs right from the tap to SC's left edge along row 1's top.
    const auto feed = std::find_if (m.connectors().begin(), m.connectors().end(), [&] (const M::Connector& c)
                                    { return ! c.vertical && c.x == sc.x - g.blockSize / 2 && c.y == g.rowY[1]; });
    ASSERT_NE (feed, m.connectors().end());
    EXPECT_EQ (feed->x + feed->width, sc.x);
}

TEST (AudioRouterModel, SideChainBlocksLineUpAfterThePathBeforeDynamics)
{
    // HPF, LPF and EQ are all sent to the side chain, leaving INS as the only path processor
    // before DYN.
    auto r = allInPath();
    r.filtersToSideChain = 1;
    r.eqToSideChain = 1;
    r.order = { 4, 5, 3 };   // EQ, INS, DYN
    const auto m = modelOf (r);
    const auto& g = m.geometry();
    // Turns a block's x back into a column number by undoing x0 and step.
    const auto column = [&] (M::Block b) { return (m.placement (b).x - g.x0) / g.step; };
    // Only INS is in the path before DYN: the side chain starts at column 2.
    EXPECT_EQ (column (M::Hpf), 2);
    EXPECT_EQ (column (M::Lpf), 3);
    EXPECT_EQ (column (M::Eq), 4);
    EXPECT_EQ (column (M::Dyn), 5);
    EXPECT_EQ (column (M::Sc), 5);
    EXPECT_EQ (column (M::Out), 6);
    for (auto b : { M::Hpf, M::Lpf, M::Eq, M::Sc, M::Key })
        EXPECT_EQ (m.placement (b).colour, M::sideChainColour) << M::name (b);
    // Even with this many side-chain blocks, the connector count stays within the model's maximum.
    EXPECT_LE ((int) m.connectors().size(), M::maxConnectors);
}
