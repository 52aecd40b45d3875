/*
 * Keeps the cut and solo switches of a Tumo and a Fask equal through a five-value snapshot.
 * tumoValues and faskValues read each unit into the same packed form, the copy functions write
 * that form back, and step compares both units with the last linked snapshot to pick the side that
 * changed. The Fask holds one byte flag per channel, so bankOf and setFromBanks pack and unpack
 * eight flags per bank.
 */
#include "CutSoloLink.h"

namespace
{
enum Slot { cutLow, cutHigh, soloLow, soloHigh, mode };

template <class Channel>
int bankOf (const std::array<Channel, 16>& channels, uint8_t Channel::* flag, int firstChannel)
{
    int bits = 0;
    for (int k = 0; k < 8; ++k)
        if (channels[(size_t) (firstChannel + k)].*flag != 0)
            bits |= 0x80 >> k;
    return bits;
}

template <class Channel>
void setFromBanks (std::array<Channel, 16>& channels, uint8_t Channel::* flag, int low, int high)
{
    for (int c = 0; c < 16; ++c)
    {
        const int bits = c < 8 ? low : high;
        // Any non-zero flag reads as on, and writes store only 0 or 1.
        channels[(size_t) c].*flag = (bits & (0x80 >> (c % 8))) != 0 ? 1 : 0;
    }
}
}

CutSoloLink::Values CutSoloLink::tumoValues (const CTumo& tumo)
{
    return { tumo.cutBits1to8(), tumo.cutBits9to16(), tumo.soloBits1to8(), tumo.soloBits9to16(),
             tumo.SwCutSolo_On };
}

CutSoloLink::Values CutSoloLink::faskValues (const CFask& fask)
{
    return { bankOf (fask.m_Channels, &FaskChannel::Cut, 0), bankOf (fask.m_Channels, &FaskChannel::Cut, 8),
             bankOf (fask.m_Channels, &FaskChannel::Solo, 0), bankOf (fask.m_Channels, &FaskChannel::Solo, 8),
             fask.CutSoloIn };
}

void CutSoloLink::copyToFask (const Values& values, CFask& fask)
{
    fask.CutSoloIn = (uint8_t) values[mode];
    setFromBanks (fask.m_Channels, &FaskChannel::Cut, values[cutLow], values[cutHigh]);
    setFromBanks (fask.m_Channels, &FaskChannel::Solo, values[soloLow], values[soloHigh]);
}

void CutSoloLink::copyToTumo (const Values& values, CTumo& tumo)
{
    tumo.SwCutSolo_On = (uint8_t) values[mode];
    setFromBanks (tumo.m_Channels, &TumoChannel::Cut, values[cutLow], values[cutHigh]);
    setFromBanks (tumo.m_Channels, &TumoChannel::Solo, values[soloLow], values[soloHigh]);
}

CutSoloLink::Outcome CutSoloLink::step (CTumo& tumo, CFask& fask, Values& linked, bool holdOff)
{
    Outcome outcome;
    const auto fromTumo = tumoValues (tumo);
    // The Tumo is checked first, so when both units changed since the last tick the Tumo wins and
    // the Fask's change is overwritten.
    if (fromTumo != linked)
    {
        linked = fromTumo;
        copyToFask (fromTumo, fask);
        outcome.winner = Winner::tumo;
    }
    else
    {
        const auto fromFask = faskValues (fask);
        // Neither unit changed: no winner and nothing to send.
        if (fromFask == linked)
            return outcome;
        linked = fromFask;
        copyToTumo (fromFask, tumo);
        outcome.winner = Winner::fask;
    }
    outcome.send = ! holdOff;
    return outcome;
}
