#include "CutSoloLink.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Winner = CutSoloLink::Winner;

/** Cut and solo switches of one unit by channel number (1-16), and the mode. */
struct Switches
{
    std::set<int> cut, solo;
    int mode = 0;
    bool operator== (const Switches& o) const { return cut == o.cut && solo == o.solo && mode == o.mode; }
};

std::ostream& operator<< (std::ostream& os, const Switches& s)
{
    os << "cut {";
    for (int c : s.cut) os << " " << c;
    os << " } solo {";
    for (int c : s.solo) os << " " << c;
    return os << " } mode " << s.mode;
}

template <class Unit>
void set (Unit& unit, const Switches& s)
{
    for (int c = 1; c <= 16; ++c)
    {
        unit.m_Channels[(size_t) c - 1].Cut = s.cut.count (c) != 0 ? 1 : 0;
        unit.m_Channels[(size_t) c - 1].Solo = s.solo.count (c) != 0 ? 1 : 0;
    }
}

CTumo makeTumo (const Switches& s) { CTumo t; set (t, s); t.SwCutSolo_On = (uint8_t) s.mode; return t; }
CFask makeFask (const Switches& s) { CFask f; set (f, s); f.CutSoloIn = (uint8_t) s.mode; return f; }

template <class Unit>
Switches read (const Unit& unit, int mode)
{
    Switches s;
    for (int c = 1; c <= 16; ++c)
    {
        if (unit.m_Channels[(size_t) c - 1].Cut != 0) s.cut.insert (c);
        if (unit.m_Channels[(size_t) c - 1].Solo != 0) s.solo.insert (c);
    }
    s.mode = mode;
    return s;
}

Switches read (const CTumo& t) { return read (t, t.SwCutSolo_On); }
Switches read (const CFask& f) { return read (f, f.CutSoloIn); }

CutSoloLink::Values valuesOf (const Switches& s) { return CutSoloLink::tumoValues (makeTumo (s)); }
}

// One tick of one pair: who wins, whether a command is due, and what both
// units and the linked state hold afterwards.
TEST (CutSoloLinkRule, TableOfTicks)
{
    const Switches none;
    const Switches someOn { { 1, 9 }, { 16 }, 1 };
    struct Case
    {
        const char* what;
        Switches tumo, fask;
        bool linkedUnknown;
        Switches linked;        // when known
        bool holdOff;
        Winner winner;
        bool send;
        Switches after;         // both units, and the linked state, afterwards
    };
    const Case cases[] = {
        { "first tick after a scan: the Fask takes the Tumo's state, unsent", someOn, none, true, {}, true, Winner::tumo, false, someOn },
        { "first tick without hold-off sends it", someOn, none, true, {}, false, Winner::tumo, true, someOn },
        { "nothing changed", someOn, someOn, false, someOn, false, Winner::none, false, someOn },
        { "a Fask cut reaches the Tumo", none, { { 3 }, {}, 0 }, false, none, false, Winner::fask, true, { { 3 }, {}, 0 } },
        { "a Fask solo of channel 16", none, { {}, { 16 }, 0 }, false, none, false, Winner::fask, true, { {}, { 16 }, 0 } },
        { "a Fask mode change", someOn, { { 1, 9 }, { 16 }, 0 }, false, someOn, false, Winner::fask, true, { { 1, 9 }, { 16 }, 0 } },
        { "a Tumo cut reaches the Fask", { { 12 }, {}, 0 }, none, false, none, false, Winner::tumo, true, { { 12 }, {}, 0 } },
        { "both changed: the Tumo wins", { { 2 }, {}, 0 }, { { 5 }, { 7 }, 1 }, false, none, false, Winner::tumo, true, { { 2 }, {}, 0 } },
        { "a Fask change in the hold-off is absorbed, unsent", none, { { 8 }, {}, 0 }, false, none, true, Winner::fask, false, { { 8 }, {}, 0 } },
        { "a Fask switching off", { { 4, 5 }, {}, 0 }, { { 4 }, {}, 0 }, false, { { 4, 5 }, {}, 0 }, false, Winner::fask, true, { { 4 }, {}, 0 } },
    };

    for (const auto& c : cases)
    {
        auto tumo = makeTumo (c.tumo);
        auto fask = makeFask (c.fask);
        auto linked = c.linkedUnknown ? CutSoloLink::unknown : valuesOf (c.linked);
        const auto outcome = CutSoloLink::step (tumo, fask, linked, c.holdOff);
        EXPECT_EQ (outcome.winner, c.winner) << c.what;
        EXPECT_EQ (outcome.send, c.send) << c.what;
        EXPECT_EQ (read (tumo), c.after) << c.what;
        EXPECT_EQ (read (fask), c.after) << c.what;
        EXPECT_EQ (linked, valuesOf (c.after)) << c.what;

        // The next tick finds both equal to the linked state.
        EXPECT_EQ (CutSoloLink::step (tumo, fask, linked, false).winner, Winner::none) << c.what;
    }
}

// The Fask's own banks hold the bank's first channel in bit 0, the Tumo's in
// bit 7; the link's state is in the Tumo's order.
TEST (CutSoloLinkRule, BitOrderOfBothUnits)
{
    // From a Fask data block: cut bank 1-8 in byte 5, solo bank 9-16 in byte 4.
    std::array<uint8_t, 120> block {};
    block[5] = 0x01;   // channel 1 cut
    block[4] = 0x80;   // channel 16 solo
    CFask fask;
    fask.parseHid (block.data());
    CTumo tumo;
    auto linked = CutSoloLink::tumoValues (tumo);
    EXPECT_EQ (CutSoloLink::step (tumo, fask, linked, false).winner, Winner::fask);
    EXPECT_EQ (linked, (CutSoloLink::Values { 0x80, 0x00, 0x00, 0x01, 0 }));
    EXPECT_EQ (tumo.m_Channels[0].Cut, 1);
    EXPECT_EQ (tumo.m_Channels[15].Solo, 1);
    EXPECT_EQ (tumo.cutBits1to8(), 0x80);
    EXPECT_EQ (tumo.soloBits9to16(), 0x01);

    // To the Fask's set-switches command: cut banks in bytes 8 and 9, solo in 6 and 7.
    CTumo tumo2 = makeTumo ({ { 9 }, { 8 }, 1 });
    CFask fask2;
    auto linked2 = CutSoloLink::unknown;
    EXPECT_EQ (CutSoloLink::step (tumo2, fask2, linked2, false).winner, Winner::tumo);
    EXPECT_EQ (linked2, (CutSoloLink::Values { 0x00, 0x80, 0x01, 0x00, 1 }));
    uint8_t command[32] {};
    fask2.makeSwitchPacket (command);
    EXPECT_EQ (command[8], 0x00);
    EXPECT_EQ (command[9], 0x01);   // channel 9 cut
    EXPECT_EQ (command[6], 0x80);   // channel 8 solo
    EXPECT_EQ (command[7], 0x00);
    EXPECT_EQ (command[10], 1);
}
