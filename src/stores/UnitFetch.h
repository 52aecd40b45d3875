#pragma once

#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <functional>

/** The side of a unit's reader that a save uses: the command staging, the
    queue, the frame count and the latest data block. */
class FetchPort
{
public:
    virtual ~FetchPort() = default;

    /** The reader's command staging: byte 1 command, byte 2 sequence, arguments from byte 3. */
    virtual uint8_t* commandStaging() = 0;

    /** Queues the staged command with the given length. */
    virtual void queueStaged (int length) = 0;

    virtual int frameCount() const = 0;
    virtual int queueLength() const = 0;

    /** Copies the latest whole data frame (kDataBlockSize bytes). */
    virtual void copyLatestData (uint8_t* block) const = 0;
};

/** Pulls the current state of one unit through its reader for a save: the
    model's command sequence, a wait for a frame, stop streaming, a decode and
    a wait for the queue to drain. */
class UnitFetch
{
public:
    using Sleep = std::function<void (int milliseconds)>;

    static constexpr int pollMilliseconds = 50;
    static constexpr int pollSleeps = 21;

    /** Runs the sequence of the live object's model and decodes the fetched frame
        into it. The frame wait needs a frame newer than the request, so a unit
        that has gone silent is not saved with the state it had before.
        Returns false when a wait gave up (the save is then abandoned). */
    static bool fetch (FetchPort& port, Outboard& live, const Sleep& sleep);

    /** Tests at once and after each 50 ms sleep; gives up after the 21st sleep. */
    static bool waitFor (const std::function<bool()>& condition, const Sleep& sleep);

    /** "<Model> not responding to file save!", the Kovo named without "/R". */
    static juce::String notRespondingText (const Outboard& live);

    /** The model word of an object's class ("Tumo", "Kovo", ...); empty for none. */
    static juce::String modelWordOf (const Outboard& unit);

    /** The thread's own sleep, for use on the message thread. */
    static void sleepOnThisThread (int milliseconds);

private:
    static void send (FetchPort& port, uint8_t command, int arg3 = -1, int arg4 = -1);
};
