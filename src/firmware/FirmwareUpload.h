#pragma once

#include "HexFile.h"

#include <functional>

/** The upload of a firmware image and the timed wait of the update, written
    against injected packet I/O, sleeps and progress so that they run the same
    on the progress window's thread, in a benchmark and in tests. */
namespace FirmwareUpload
{
    struct Io
    {
        /** Writes one 27-byte packet; false when it could not be written. */
        std::function<bool (const uint8_t* packet)> send;
        /** Reads the unit's answer (at most 5 bytes) into buffer; the bytes read, 0 when none came. */
        std::function<int (uint8_t* buffer)> read;
        std::function<void (int milliseconds)> wait;
        std::function<void (double progress)> progress;
        /** True once the run should end early (the window is going). May be empty. */
        std::function<bool()> shouldStop;
    };

    enum class Result
    {
        completed,       // every record and the end command written, every record answered
        notWritten,      // a data packet could not be written
        notAnswered,     // the unit did not answer a data packet
        endNotWritten,   // the end command could not be written
        stopped          // ended early on request
    };

    /** Waits after each data packet and its answer, and before the end command. */
    constexpr int kAfterWriteMs = 50, kAfterAnswerMs = 50, kBeforeEndMs = 300;
    /** The waiting mode: 100 steps of 40 ms. */
    constexpr int kWaitSteps = 100, kWaitStepMs = 40;

    /** Sends every record of the file from its first, each as a data packet
        answered by the unit, then the end command. packet is the 27-byte buffer
        the packets are built in and answers read into. The first packet carries
        the counters 0x00 and 0x80; both go up by one per packet. */
    Result upload (HexFile& file, uint8_t* packet, const Io& io);

    /** Moves the progress from 0 to 0.99 over about 4 s while the unit restarts or
        erases; sends nothing. */
    Result waitSteps (const Io& io);

    /** Waits until the millisecond counter has moved on by so much; the
        update's fixed waits are all made this way. */
    void waitMilliseconds (int milliseconds);

    /** The sum of the fixed waits of an upload of so many records. */
    int fixedWaitMs (int records);
}
