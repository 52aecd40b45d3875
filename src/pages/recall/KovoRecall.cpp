/*
 * Describes the unit's eight pots as a recall table built once on the first call, copies its pot
 * bytes in that order, and gives each switch lamp's look from the store alone.
 */
#include "KovoRecall.h"

namespace
{
constexpr int exact = 0;
constexpr int oneStep = 1;

// Stepped pots keep detent indices, so only the same detent matches; the fast
// attack is a raw position that never settles on one exact byte.
RecallTable makeTable()
{
    // Only the fast attack matches within one step; every other row needs the exact byte. The
    // trailing 0 is the table-wide value, where the Drel and Pelm tables pass oneStep.
    return { {
        { "LimiterLevel",      "LIMIT LEVEL dBu",    1, 0, 16,   50, 310, 22, 236, exact },
        { "LimitRecovery",     "LIMIT RECOVERY",     1, 0, 3,   135, 225,  0, 255, exact },
        { "FastAttackTime",    "ATTACK TIME",        4, 23, 238, 20, 340,  0, 255, oneStep },
        { "CompressRatio",     "COMPRESS RATIO",     1, 0, 4,   105, 255, 22, 236, exact },
        { "CompressThreshold", "COMPRESS THRESHOLD", 1, 0, 15,   50, 295, 22, 236, exact },
        { "GainMakeup",        "GAIN MAKEUP",        1, 0, 10,   20, 340, 22, 236, exact },
        { "CompressRecovery",  "COMPRESS RECOVERY",  1, 0, 3,   135, 225, 22, 236, exact },
        { "Meter",             "POT METER",          4, 0, 2,   143, 217,  0, 255, exact },
    }, 0 };
}
}

const RecallTable& KovoRecall::table()
{
    static const RecallTable kovoTable = makeTable();
    return kovoTable;
}

std::array<uint8_t, KovoRecall::kNumPots> KovoRecall::pots (const CKovo& unit)
{
    std::array<uint8_t, kNumPots> values {};
    for (int i = 0; i < kNumPots; ++i)
        values[static_cast<size_t> (i)] = unit.getPot (i);
    return values;
}

int KovoRecall::lampState (const CKovo& store, int lamp)
{
    // The lamp index goes straight to getSwitch, so lamp i is stored switch i, and the live unit
    // is never consulted.
    return store.getSwitch (lamp) != 0 ? kLampOn : kLampOff;
}
