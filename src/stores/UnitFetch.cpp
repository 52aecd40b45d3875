/*
 * Fetches one unit's state through its reader for a save: commands are written into the port's
 * staging bytes and queued, a poll waits for a data frame newer than the request, the latest block
 * is decoded into the live object, and a second poll waits for the command queue to drain.
 */
#include "UnitFetch.h"

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"

#include <array>

namespace
{
constexpr int commandLength = 19;
enum Command : uint8_t { setMode = 15, requestData = 3, requestSecondHalf = 4, stopStreaming = 8 };
}

void UnitFetch::send (FetchPort& port, uint8_t command, int arg3, int arg4)
{
    // Arguments not given stay as the previous command left them.
    auto* staging = port.commandStaging();
    staging[1] = command;
    // The sequence byte goes up by one with each command and wraps from 255 to 0.
    ++staging[2];
    if (arg3 >= 0) staging[3] = static_cast<uint8_t> (arg3);
    if (arg4 >= 0) staging[4] = static_cast<uint8_t> (arg4);
    port.queueStaged (commandLength);
}

bool UnitFetch::waitFor (const std::function<bool()>& condition, const Sleep& sleep)
{
    for (int sleeps = 0;;)
    {
        if (condition())
            return true;
        sleep (pollMilliseconds);
        // Each round tests and then sleeps; after the 21st sleep it fails without testing again,
        // so a wait makes at most 21 tests over about 1050 ms.
        if (++sleeps == pollSleeps)
            return false;
    }
}

bool UnitFetch::fetch (FetchPort& port, Outboard& live, const Sleep& sleep)
{
    const bool tumo = dynamic_cast<CTumo*> (&live) != nullptr;
    const bool kovo = dynamic_cast<CKovo*> (&live) != nullptr;

    // Read before any command is queued, so a frame already counted does not satisfy the wait.
    const int framesBefore = port.frameCount();
    send (port, setMode, 1, 1);
    // Sent without arguments, so bytes 3 and 4 still hold the 1 and 1 of the setMode before it.
    send (port, requestData);
    if (tumo)
        send (port, requestSecondHalf, 1, 0);

    if (! waitFor ([&] { return port.frameCount() > framesBefore; }, sleep))
        return false;

    if (kovo)
        send (port, setMode, 1, 0);
    send (port, stopStreaming);

    std::array<uint8_t, kDataBlockSize> block {};
    port.copyLatestData (block.data());
    live.parseHid (block.data());

    return waitFor ([&] { return port.queueLength() == 0; }, sleep);
}

juce::String UnitFetch::modelWordOf (const Outboard& unit)
{
    if (dynamic_cast<const CTumo*> (&unit) != nullptr) return "Tumo";
    if (dynamic_cast<const CKovo*> (&unit) != nullptr) return "Kovo";
    if (dynamic_cast<const CFask*> (&unit) != nullptr) return "Fask";
    if (dynamic_cast<const CPelm*> (&unit) != nullptr) return "Pelm";
    if (dynamic_cast<const CDrel*> (&unit) != nullptr) return "Drel";
    return {};
}

juce::String UnitFetch::notRespondingText (const Outboard& live)
{
    return modelWordOf (live) + " not responding to file save!";
}

void UnitFetch::sleepOnThisThread (int milliseconds)
{
    juce::Thread::sleep (milliseconds);
}
