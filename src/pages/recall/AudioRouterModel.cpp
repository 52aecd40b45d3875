/*
 * Turns the Pelm's routing switches and order bytes into rows and a processor order, applies the
 * drag-and-drop rules to them, and lays out blocks and connectors for the dialog. read() and
 * drop() change the rows or the order, and both end in layout(), which rebuilds every placement
 * and connector from scratch. routing() turns the rows and order back into switches and unit
 * codes. The two geometries are static and shared; the model holds only a pointer to one.
 * reorder() reads the placements from the last layout, so the x positions it compares are those
 * from before the current drop.
 */
#include "AudioRouterModel.h"

#include <CPelm.h>

#include <algorithm>

namespace
{
// Unit order byte u shows as dialog code unitToDialog[u]; the unit's 0, 1 and 2
// name no processor and read as the equaliser.
constexpr int unitToDialog[] = { 3, 3, 3, 4, 3, 5 };

// Where order bytes that name no processor, or repeat one, are filled from.
constexpr int fillOrder[] = { AudioRouterModel::codeEq, AudioRouterModel::codeIns, AudioRouterModel::codeDyn };

// A connector's x is shifted left by half this value, so the connector is centred on the line it
// stands for.
constexpr int connectorThickness = 12;   // room for an arrow head across a vertical connector

// Any code other than codeEq or codeDyn gives Ins. After read() has filled the order, it holds
// only the three processor codes, so reorder() never sees another code.
AudioRouterModel::Block blockOfCode (int code)
{
    switch (code)
    {
        case AudioRouterModel::codeEq:  return AudioRouterModel::Eq;
        case AudioRouterModel::codeDyn: return AudioRouterModel::Dyn;
        default:                        return AudioRouterModel::Ins;
    }
}

// Switches are written as exactly 0 or 1, while read() takes any nonzero byte as on.
uint8_t flag (bool on) { return on ? 1 : 0; }
}

//==============================================================================
const AudioRouterModel::Geometry& AudioRouterModel::regular()
{
    // Fields in declaration order: size, the two drop bounds, the three row tops, then x0, step
    // and blockSize. The large geometry is the regular one scaled by 1.5.
    static const Geometry g { 834, 400, 100, 200, { 50, 150, 250 }, 130, 100, 50 };
    return g;
}

const AudioRouterModel::Geometry& AudioRouterModel::large()
{
    static const Geometry g { 1251, 600, 150, 300, { 75, 225, 375 }, 195, 150, 75 };
    return g;
}

//==============================================================================
AudioRouterModel::UnitRouting AudioRouterModel::UnitRouting::of (const CPelm& unit)
{
    UnitRouting r;
    r.eq = unit.m_SwEQ;
    r.eqToSideChain = unit.m_SwEqToSideChain;
    r.hpf = unit.m_SwHLPFilter;
    r.lpf = unit.m_SwLPFilter;
    r.filtersToSideChain = unit.m_Filt2SC;
    r.dynamics = unit.m_SwDynamics;
    r.insert = unit.m_SwInsert;
    r.key = unit.m_SwThreshKey;
    // The order bytes stay in unit codes here; read() translates them and replaces bad ones.
    std::copy (std::begin (unit.m_ProcOrder), std::end (unit.m_ProcOrder), r.order.begin());
    return r;
}

void AudioRouterModel::UnitRouting::writeTo (CPelm& unit) const
{
    unit.m_SwEQ = eq;
    unit.m_SwEqToSideChain = eqToSideChain;
    unit.m_SwHLPFilter = hpf;
    unit.m_SwLPFilter = lpf;
    unit.m_Filt2SC = filtersToSideChain;
    unit.m_SwDynamics = dynamics;
    unit.m_SwInsert = insert;
    unit.m_SwThreshKey = key;
    std::copy (order.begin(), order.end(), std::begin (unit.m_ProcOrder));
}

bool AudioRouterModel::UnitRouting::operator== (const UnitRouting& o) const
{
    // Compares every switch and all three order bytes, so a change in order alone counts as a
    // difference.
    return eq == o.eq && eqToSideChain == o.eqToSideChain && hpf == o.hpf && lpf == o.lpf
           && filtersToSideChain == o.filtersToSideChain && dynamics == o.dynamics
           && insert == o.insert && key == o.key && order == o.order;
}

//==============================================================================
AudioRouterModel::AudioRouterModel (bool largeDialog)
    : m_Geometry (largeDialog ? &large() : &regular())
{
    // Reserving the cap up front means addConnector never reallocates, since it refuses anything
    // past maxConnectors.
    m_Connectors.reserve (maxConnectors);
    // Lays out the default rows, so placements and connectors are valid before the first read().
    layout();
}

int AudioRouterModel::dialogCode (int unitCode) noexcept
{
    // Out-of-range unit codes give 0, which read() treats as naming no processor. Codes 0, 1 and 2
    // give the equaliser code, but read() only passes 3 to 5 here.
    return unitCode >= 0 && unitCode < (int) std::size (unitToDialog) ? unitToDialog[unitCode] : 0;
}

int AudioRouterModel::unitCode (int code) noexcept
{
    switch (code)
    {
        case codeEq:  return 4;
        case codeDyn: return 3;
        case codeIns: return 5;
        default:      return 0;
    }
}

bool AudioRouterModel::isMovable (Block block) noexcept
{
    return block != In && block != Out && block != Sc;
}

const char* AudioRouterModel::name (Block block) noexcept
{
    static const char* const names[] = { "IN", "LPF", "HPF", "EQ", "DYN", "INS", "OUT", "KEY", "SC" };
    // Out-of-range blocks get an empty name instead of indexing past the table.
    return block >= 0 && block < numBlocks ? names[block] : "";
}

int AudioRouterModel::row (Block block) const noexcept
{
    // Sc always reads as side chain, and In, Out and anything else read as the channel path; only
    // the six movable blocks have a stored row.
    switch (block)
    {
        case Lpf: return m_LpfRow;
        case Hpf: return m_HpfRow;
        case Eq:  return m_EqRow;
        case Dyn: return m_DynRow;
        case Ins: return m_InsRow;
        case Key: return m_KeyRow;
        case Sc:  return sideChain;
        default:  return channelPath;
    }
}

int& AudioRouterModel::rowOf (Block block)
{
    // Callers pass only movable blocks; any other block falls through to the key's row.
    switch (block)
    {
        case Lpf: return m_LpfRow;
        case Hpf: return m_HpfRow;
        case Eq:  return m_EqRow;
        case Dyn: return m_DynRow;
        case Ins: return m_InsRow;
        default:  return m_KeyRow;
    }
}

//==============================================================================
void AudioRouterModel::read (const UnitRouting& r)
{
    // An off switch means bypassed whatever the side-chain switch says, and both filters take
    // their side-chain row from the one shared switch.
    m_EqRow = r.eq == 0 ? bypassed : (r.eqToSideChain != 0 ? sideChain : channelPath);
    m_HpfRow = r.hpf == 0 ? bypassed : (r.filtersToSideChain != 0 ? sideChain : channelPath);
    m_LpfRow = r.lpf == 0 ? bypassed : (r.filtersToSideChain != 0 ? sideChain : channelPath);
    // Key, insert and dynamics have no side-chain switch: the key is in the side chain or
    // bypassed, and insert and dynamics are in the channel path or bypassed.
    m_KeyRow = r.key != 0 ? sideChain : bypassed;
    m_InsRow = r.insert != 0 ? channelPath : bypassed;
    m_DynRow = r.dynamics != 0 ? channelPath : bypassed;

    // The first mention of each processor counts; whatever is left takes the
    // processors not named yet, so the order always holds all three once.
    std::array<bool, 6> named {};
    for (size_t i = 0; i < 3; ++i)
    {
        const int u = r.order[i];
        const int code = u >= 3 && u <= 5 ? dialogCode (u) : 0;
        m_Order[i] = code != 0 && ! named[(size_t) code] ? code : 0;
        if (m_Order[i] != 0)
            named[(size_t) code] = true;
    }
    // Example: unit bytes {4, 4, 9} give Eq, then 0 for the repeat and 0 for 9. The fill then sets
    // slot 1 to Ins and slot 2 to Dyn, following fillOrder, giving {Eq, Ins, Dyn}.
    for (auto& code : m_Order)
    {
        if (code != 0)
            continue;
        for (int c : fillOrder)
            if (! named[(size_t) c])
            {
                code = c;
                named[(size_t) c] = true;
                break;
            }
    }

    // The layout may still move Eq to the front when it sits in the side chain.
    layout();
}

AudioRouterModel::UnitRouting AudioRouterModel::routing() const
{
    UnitRouting r;
    r.eq = flag (m_EqRow != bypassed);
    r.eqToSideChain = flag (m_EqRow == sideChain);
    r.hpf = flag (m_HpfRow != bypassed);
    r.lpf = flag (m_LpfRow != bypassed);
    // drop() keeps active filters in one row, so this one switch can describe both.
    r.filtersToSideChain = flag (m_HpfRow == sideChain || m_LpfRow == sideChain);
    r.dynamics = flag (m_DynRow != bypassed);
    r.insert = flag (m_InsRow != bypassed);
    r.key = flag (m_KeyRow != bypassed);
    for (size_t i = 0; i < 3; ++i)
        r.order[i] = (uint8_t) unitCode (m_Order[i]);
    return r;
}

//==============================================================================
void AudioRouterModel::drop (Block block, int x, int y)
{
    // An out-of-range or fixed block snaps back; only the layout is redone.
    if (block < 0 || block >= numBlocks || ! isMovable (block))
    {
        layout();
        return;
    }

    const auto& g = geometry();
    // The row is chosen by the top edge. With the regular geometry, y = 150 is not under 100 but
    // is under 200, so the block lands in the side chain.
    const int r = y < g.firstRowBound ? channelPath : (y < g.secondRowBound ? sideChain : bypassed);

    switch (block)
    {
        case Lpf:
        case Hpf:
        {
            // The unit has one filters-to-side-chain switch: filters in use move together.
            int& other = block == Lpf ? m_HpfRow : m_LpfRow;
            rowOf (block) = r;
            // Example: HPF and LPF in the channel path, LPF dropped into the side chain, and HPF
            // follows. Dropping a filter into Bypassed leaves the other where it is, and a
            // bypassed partner stays bypassed.
            if (other != bypassed && r != bypassed)
                other = r;
            break;
        }
        case Key:
            // The key cannot sit in the channel path; a drop there bypasses it.
            m_KeyRow = r == channelPath ? bypassed : r;
            break;
        case Eq:
            m_EqRow = r;
            // Only a drop into the channel path changes the order; a drop into the side chain
            // keeps it.
            if (r == channelPath)
                reorder (block, x);
            break;
        case Dyn:
        case Ins:
            // Dynamics and insert have no side-chain place, so a side-chain drop bypasses them.
            rowOf (block) = r == sideChain ? bypassed : r;
            if (rowOf (block) == channelPath)
                reorder (block, x);
            break;
        default:
            break;
    }

    layout();
}

void AudioRouterModel::reorder (Block dropped, int x)
{
    // Each order slot gets a sort key: the drop x for the dropped block, the current x for another
    // block in the channel path, and 0 for a block outside it, so processors off the path sort
    // leftmost.
    struct Entry { int code; int value; bool dropped; };
    std::array<Entry, 3> entries {};
    int others[2] {}, n = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        const auto block = blockOfCode (m_Order[i]);
        const bool isDropped = block == dropped;
        const int value = isDropped ? x : (row (block) == channelPath ? m_Places[(size_t) block].x : 0);
        entries[i] = { m_Order[i], value, isDropped };
        if (! isDropped && n < 2)
            others[n++] = value;
    }

    // Ties between the two others: INS and EQ go before DYN; a dropped DYN
    // right of both puts INS before EQ, at or left of both EQ before INS.
    const bool dynRightOfBoth = dropped == Dyn && x > others[0] && x > others[1];
    const auto tieRank = [&] (int code)
    {
        if (dropped == Dyn)
            return code == (dynRightOfBoth ? codeIns : codeEq) ? 0 : 1;
        return code == codeDyn ? 1 : 0;
    };

    // Example with order {Eq, Ins, Dyn}, Eq bypassed, Ins at x 230 and Dyn dropped at 180: the
    // keys 0, 230 and 180 sort to {Eq, Dyn, Ins}.
    std::sort (entries.begin(), entries.end(), [&] (const Entry& a, const Entry& b)
    {
        if (a.value != b.value)
            return a.value < b.value;
        // On equal keys the dropped block goes first, so a drop onto a neighbour's x puts it
        // before that neighbour.
        if (a.dropped != b.dropped)
            return a.dropped;
        return tieRank (a.code) < tieRank (b.code);
    });

    for (size_t i = 0; i < 3; ++i)
        m_Order[i] = entries[i].code;
}

int AudioRouterModel::position (int code) const
{
    // Gives the index of the code in the order, or 3 when the code is absent.
    return (int) (std::find (m_Order.begin(), m_Order.end(), code) - m_Order.begin());
}

//==============================================================================
void AudioRouterModel::place (Block block, int r, int column)
{
    const auto& g = geometry();
    auto& p = m_Places[(size_t) block];
    // Example with the regular geometry: column 2 in the side chain gives x = 130 + 2 * 100 = 330
    // and y = 150.
    p.x = g.x0 + column * g.step;
    p.y = g.rowY[(size_t) r];
    p.visible = true;
    m_Columns[(size_t) block] = column;
}

void AudioRouterModel::layout()
{
    // Each layout starts from an empty connector list, and every placement is overwritten block by
    // block.
    m_Connectors.clear();

    // An equaliser feeding the side chain is first in the order; the other two keep theirs.
    if (m_EqRow == sideChain && m_Order[0] != codeEq)
    {
        std::stable_partition (m_Order.begin(), m_Order.end(), [] (int c) { return c == codeEq; });
    }

    const int dynAt = position (codeDyn);
    // n counts the channel-path blocks that come before dynamics: the filters, plus EQ and INS
    // only when they precede DYN in the order.
    int n = (m_HpfRow == channelPath ? 1 : 0) + (m_LpfRow == channelPath ? 1 : 0)
            + (m_EqRow == channelPath && position (codeEq) < dynAt ? 1 : 0)
            + (m_InsRow == channelPath && position (codeIns) < dynAt ? 1 : 0);
    // Column 0 holds IN and the key, so path columns start at 1. Side-chain columns start just
    // past those n blocks, and bypassed blocks fill their own row from column 0.
    int path = 1, side = n + 1, spare = 0;

    const auto next = [&] (int r) -> int& { return r == channelPath ? path : (r == sideChain ? side : spare); };

    place (In, channelPath, 0);
    if (m_KeyRow == sideChain)
        place (Key, sideChain, 0);
    else
        place (Key, bypassed, spare++);

    for (auto block : { Hpf, Lpf })
        place (block, row (block), next (row (block))++);

    // SC is hidden unless dynamics is in the channel path, where place() makes it visible again.
    m_Places[Sc].visible = false;
    for (int code : m_Order)
    {
        if (code == codeEq)
        {
            place (Eq, m_EqRow, next (m_EqRow)++);
        }
        else if (code == codeIns)
        {
            if (m_InsRow == channelPath)
                place (Ins, channelPath, path++);
            else
                place (Ins, bypassed, spare++);
        }
        else if (m_DynRow == channelPath)
        {
            // DYN and SC share a column past both rows' blocks, so the SC arrow runs straight up.
            // Example: filters in the path, EQ in the side chain, order {Eq, Ins, Dyn}: n = 3, EQ
            // takes side column 4 and INS path column 3, then DYN and SC both take column 5 and
            // OUT takes column 6.
            path = side = std::max (path, side);
            place (Dyn, channelPath, path++);
            place (Sc, sideChain, side++);
        }
        else
        {
            place (Dyn, bypassed, spare++);
        }
    }
    place (Out, channelPath, path++);

    const bool sideChainLive = m_DynRow == channelPath;
    for (int b = 0; b < numBlocks; ++b)
    {
        const auto block = (Block) b;
        const int r = row (block);
        auto& p = m_Places[(size_t) b];
        // Side-chain blocks are coloured as live only while dynamics is in the path; otherwise
        // they take the idle colour, like bypassed blocks.
        p.colour = r == channelPath ? pathColour : (r == sideChain && sideChainLive ? sideChainColour : idleColour);
        p.keepColour = block == In || block == Out || block == Sc;
    }

    connectRow (channelPath);
    // With dynamics out of the path, the side chain is drawn without connectors.
    if (! sideChainLive)
        return;

    connectRow (sideChain);
    const auto& g = geometry();
    const int size = g.blockSize;

    if (m_KeyRow == bypassed)
    {
        // The side chain taps the channel path just before its first block.
        Block first = Sc;
        // Starts from SC and keeps the visible side-chain block with the smallest x.
        for (int b = 0; b < numBlocks; ++b)
            if (m_Places[(size_t) b].visible && row ((Block) b) == sideChain
                && m_Places[(size_t) b].x < m_Places[(size_t) first].x)
                first = (Block) b;
        const auto& f = m_Places[(size_t) first];
        const int tapX = f.x - size / 2;
        // With the regular geometry the tap runs down from y 75, the middle of the path row, for
        // 100 pixels to the middle of the side row. A short arrow then turns right into the first
        // side-chain block.
        addConnector ({ tapX - connectorThickness / 2, g.rowY[0] + size / 2, connectorThickness,
                        g.rowY[1] - g.rowY[0], true, false });
        addConnector ({ tapX, f.y, f.x - tapX, size, false, true });
    }

    const auto& sc = m_Places[Sc];
    const auto& dyn = m_Places[Dyn];
    // Arrow from the top of SC up to the bottom of DYN; the regular geometry gives y 100 and
    // height 50.
    addConnector ({ sc.x + size / 2 - connectorThickness / 2, dyn.y + size, connectorThickness,
                    sc.y - (dyn.y + size), true, true });
}

void AudioRouterModel::connectRow (int r)
{
    // Takes only the visible blocks in the row, sorted left to right, so each connector joins
    // neighbours.
    std::vector<Block> blocks;
    for (int b = 0; b < numBlocks; ++b)
        if (m_Places[(size_t) b].visible && row ((Block) b) == r)
            blocks.push_back ((Block) b);
    std::sort (blocks.begin(), blocks.end(), [this] (Block a, Block b)
               { return m_Places[(size_t) a].x < m_Places[(size_t) b].x; });

    const int size = geometry().blockSize;
    for (size_t i = 1; i < blocks.size(); ++i)
    {
        const auto& left = m_Places[(size_t) blocks[i - 1]];
        const auto& right = m_Places[(size_t) blocks[i]];
        // Spans from the left block's right edge to the right block's left edge, at the block's
        // height.
        addConnector ({ left.x + size, right.y, right.x - (left.x + size), size, false, true });
    }
}

void AudioRouterModel::addConnector (const Connector& c)
{
    // Connectors past maxConnectors are dropped without notice.
    if ((int) m_Connectors.size() < maxConnectors)
        m_Connectors.push_back (c);
}
