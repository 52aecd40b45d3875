#pragma once

#include "CFask.h"
#include "CTumo.h"

#include <array>

/** The rule that keeps the cut and solo switches of a Tumo and the Fask of
    the same role equal, for one pair and one tick; no readers, no timers. */
class CutSoloLink
{
public:
    /** Cut banks of channels 1-8 and 9-16, solo banks 1-8 and 9-16, then the
        cut/solo mode switch. Banks are in the Tumo's bit order: the bank's
        first channel in bit 7, its last in bit 0. */
    using Values = std::array<int, 5>;

    /** What a pair starts from: no bank or switch equals it, so the first
        tick takes the Tumo's state. */
    static constexpr Values unknown { -1, -1, -1, -1, -1 };

    enum class Winner { none, tumo, fask };

    struct Outcome
    {
        Winner winner = Winner::none;
        bool send = false;   // queue the winner's state to the other unit
    };

    static Values tumoValues (const CTumo& tumo);
    static Values faskValues (const CFask& fask);
    static void copyToFask (const Values& values, CFask& fask);
    static void copyToTumo (const Values& values, CTumo& tumo);

    /** A Tumo whose state differs from linked wins; otherwise a Fask whose
        state differs wins. The winner's state becomes linked and is copied
        into the other unit's object; during the hold-off after a scan
        nothing is to be sent. */
    static Outcome step (CTumo& tumo, CFask& fask, Values& linked, bool holdOff);
};
