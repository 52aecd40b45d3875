#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPelm;

/** The Pelm's signal routing as the "Audio Router" dialog shows it, free of
    widgets: nine blocks in three rows (Channel Path, Side Chain, Bypassed), the
    drop rules, the order of the three processors, where every block and
    connector goes and what colour each block takes.

    The unit keeps the routing as eight switches and three order bytes; the
    model turns them into rows and an order and back. Message thread only. */
class AudioRouterModel
{
public:
    enum Block { In, Lpf, Hpf, Eq, Dyn, Ins, Out, Key, Sc, numBlocks };
    enum Row { channelPath = 0, sideChain = 1, bypassed = 2 };

    /** Dialog codes of the three processors in the order. */
    static constexpr int codeEq = 3, codeDyn = 4, codeIns = 5;

    /** Connectors the dialog keeps; a layout never needs more. */
    static constexpr int maxConnectors = 12;

    /** Block fills. */
    static constexpr uint32_t pathColour = 0xFFFF4500, sideChainColour = 0xFFFFFF00, idleColour = 0xFFD3D3D3;

    /** Pixel geometry of one dialog size. */
    struct Geometry
    {
        int width, height;
        int firstRowBound, secondRowBound;   // a top edge above these lands in row 0, row 1
        std::array<int, 3> rowY;             // top of the blocks in each row
        int x0, step, blockSize;
    };

    static const Geometry& regular();   // 834 x 400
    static const Geometry& large();     // 1251 x 600

    /** The routing in the unit model's form: eight switches and three order
        bytes in the unit's codes (3 dynamics, 4 equaliser, 5 insert). */
    struct UnitRouting
    {
        uint8_t eq = 0, eqToSideChain = 0, hpf = 0, lpf = 0, filtersToSideChain = 0,
                dynamics = 0, insert = 0, key = 0;
        std::array<uint8_t, 3> order {};

        static UnitRouting of (const CPelm& unit);
        void writeTo (CPelm& unit) const;
        bool operator== (const UnitRouting& o) const;
        bool operator!= (const UnitRouting& o) const   { return ! (*this == o); }
    };

    struct Placement
    {
        int x = 0, y = 0;
        bool visible = true;
        uint32_t colour = idleColour;
        bool keepColour = false;
    };

    struct Connector
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool vertical = false;   // drawn bottom to top
        bool arrow = true;       // ends in an arrow head
    };

    explicit AudioRouterModel (bool largeDialog = false);

    const Geometry& geometry() const noexcept   { return *m_Geometry; }

    /** Takes the routing the unit reports. Order bytes that name no processor,
        or repeat one, never stand: the order is always the three processors. */
    void read (const UnitRouting& routing);

    /** The routing to send, after the last layout. */
    UnitRouting routing() const;

    /** A block let go with its top-left corner at (x, y): applies the drop
        rules for the row it lands in and, in the channel path, the order by
        position. Fixed blocks change nothing. Then lays everything out again. */
    void drop (Block block, int x, int y);

    /** Places blocks and connectors for the current rows and order. */
    void layout();

    static bool isMovable (Block block) noexcept;
    static const char* name (Block block) noexcept;

    int row (Block block) const noexcept;
    const std::array<int, 3>& order() const noexcept            { return m_Order; }
    const Placement& placement (Block block) const noexcept      { return m_Places[static_cast<std::size_t> (block)]; }
    const std::vector<Connector>& connectors() const noexcept    { return m_Connectors; }

    /** The dialog code of a unit order byte, and back; unknown unit codes give 0. */
    static int dialogCode (int unitCode) noexcept;
    static int unitCode (int dialogCode) noexcept;

private:
    int& rowOf (Block block);
    void reorder (Block dropped, int x);
    int position (int code) const;
    void place (Block block, int row, int column);
    void connectRow (int row);
    void addConnector (const Connector& c);

    const Geometry* m_Geometry;

    // Rows of the movable blocks; IN, OUT and SC follow from the others.
    int m_LpfRow = channelPath, m_HpfRow = channelPath, m_EqRow = sideChain,
        m_DynRow = channelPath, m_InsRow = channelPath, m_KeyRow = sideChain;
    std::array<int, 3> m_Order { codeEq, codeIns, codeDyn };

    std::array<Placement, numBlocks> m_Places {};
    std::array<int, numBlocks> m_Columns {};
    std::vector<Connector> m_Connectors;
};
