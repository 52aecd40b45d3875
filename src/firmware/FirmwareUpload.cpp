/*
 * Runs a firmware upload and the timed waits around it through the Io callbacks alone. upload
 * starts from the file's first record and handles each record with one packet written and one
 * answer read, checking for a stop before each. waitSteps only moves progress in timed steps.
 * fixedWaitMs adds up the waits that upload makes.
 */
#include "FirmwareUpload.h"

#include "FirmwarePackets.h"

namespace FirmwareUpload
{

namespace
{
// An empty shouldStop counts as never stopping.
bool stopRequested (const Io& io) { return io.shouldStop && io.shouldStop(); }
}

Result upload (HexFile& file, uint8_t* packet, const Io& io)
{
    uint8_t counterA = 0x00, counterB = 0x80;
    const int n = file.size();
    file.rewind();

    for (int i = 0; i < n; ++i)
    {
        if (stopRequested (io))
            return Result::stopped;

        FirmwarePackets::makeDataPacket (packet, file.nextRecord(), counterA++, counterB++);
        if (! io.send (packet))
            return Result::notWritten;
        io.wait (kAfterWriteMs);
        // The answer overwrites the packet buffer, which the next iteration rebuilds. A read of 0
        // bytes after a stop request is reported as stopped, not unanswered.
        if (io.read (packet) <= 0)
            return stopRequested (io) ? Result::stopped : Result::notAnswered;
        io.wait (kAfterAnswerMs);
        // The value is taken before the packet counts, so for n = 4 progress goes 0, 0.25, 0.5,
        // 0.75 and never reaches 1 here.
        io.progress ((double) i / (double) n);
    }

    if (stopRequested (io))
        return Result::stopped;
    io.wait (kBeforeEndMs);
    FirmwarePackets::makeEndPacket (packet);
    return io.send (packet) ? Result::completed : Result::endNotWritten;
}

Result waitSteps (const Io& io)
{
    for (int step = 0; step < kWaitSteps; ++step)
    {
        if (stopRequested (io))
            return Result::stopped;
        io.progress (step / (double) kWaitSteps);
        io.wait (kWaitStepMs);
    }
    return Result::completed;
}

void waitMilliseconds (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    for (auto now = juce::Time::getMillisecondCounterHiRes(); now < end; now = juce::Time::getMillisecondCounterHiRes())
        juce::Thread::sleep (juce::jmax (1, (int) (end - now)));
}

int fixedWaitMs (int records)
{
    // For 100 records: 100 × (50 + 50) + 300 = 10300 ms.
    return records * (kAfterWriteMs + kAfterAnswerMs) + kBeforeEndMs;
}

}
