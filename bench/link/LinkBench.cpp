// Measures a reader against the emulated rack:
//  - latency from an input report entering the bus to the reader's frame count moving;
//  - the reader thread's CPU use while its unit streams 50 frames per second.

#include "DeviceSlot.h"
#include "HidLayer.h"
#include "Rack.h"
#include "Readers.h"
#include "UnitProtocol.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Returns the given thread's consumed CPU time in seconds, read from its per-thread POSIX CPU
// clock, or -1.0 when that clock cannot be obtained.
double threadCpuSeconds (const juce::Thread& thread)
{
    clockid_t clock;
    // The JUCE thread id is cast to a pthread_t so that the POSIX clock of that very thread is
    // read, rather than the caller's.
    if (pthread_getcpuclockid ((pthread_t) thread.getThreadId(), &clock) != 0)
        return -1.0;
    timespec ts {};
    clock_gettime (clock, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

// Each sample waits for the frame count to move, so every report is counted against its own send
// time.
void measureLatency (int samples)
{
    auto kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Bench");
    ReaderKovo reader (kovo->path(), hid::getDevices());
    reader.startThread();

    std::vector<uint8_t> report (23, 0);
    report[0] = 3;
    std::vector<double> micros;
    micros.reserve ((size_t) samples);

    for (int i = 0; i < samples; ++i)
    {
        // Read before sending, so a frame arriving while the report travels still ends the wait
        // below.
        const int before = reader.frameCount();
        const auto start = Clock::now();
        kovo->sendReport (report);
        // Spins without sleeping, so the reading is not rounded up to a sleep granularity.
        while (reader.frameCount() == before)
        {
        }
        micros.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
        // Pauses of 500 to 1100 us in 100 us steps, cycling every seven samples, so sends do not
        // lock into one phase of the reader's polling.
        std::this_thread::sleep_for (std::chrono::microseconds (500 + (i % 7) * 100));
    }

    std::sort (micros.begin(), micros.end());
    // Nearest-rank index rounded down: with 2000 samples, p90 takes index (size_t)(0.9 * 1999) =
    // 1799.
    const auto at = [&] (double q) { return micros[(size_t) (q * (double) (micros.size() - 1))]; };
    std::printf ("latency report->frame count (%d samples): median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
                 samples, at (0.5), at (0.9), at (0.99), micros.back());
    sim::Bus::instance().unplug (kovo);
}

// With stream false the unit is opened but not told to stream, giving the reader's idle cost for
// comparison.
template <class Reader, class Unit>
void measureStreamingCpu (const char* label, int seconds, bool stream = true)
{
    auto unit = sim::Bus::instance().plug<Unit> ("Bench");
    // 20 ms between frames gives the 50 frames per second being measured.
    unit->setStreamInterval (std::chrono::milliseconds (20));
    Reader reader (unit->path(), hid::getDevices());
    // As a page opens the unit (a Fask reader drops the older two at start).
    reader.requestCommand15();
    reader.requestCommand3();
    if (stream)
        protocol::queueStartStreaming (reader);
    reader.startThread();
    // Lets the commands go out and streaming settle before any counters are sampled.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    // One-second windows: the median shrugs off other load on a shared machine.
    const int framesBefore = reader.frameCount();
    const auto sentBefore = unit->framesSent();
    const auto start = Clock::now();
    std::vector<double> percent;
    for (int i = 0; i < seconds; ++i)
    {
        const double cpuBefore = threadCpuSeconds (reader);
        const auto windowStart = Clock::now();
        std::this_thread::sleep_for (std::chrono::seconds (1));
        const double wall = std::chrono::duration<double> (Clock::now() - windowStart).count();
        // Each window's share of a core is the CPU time used divided by the actual wall time,
        // since sleep_for may overrun one second.
        percent.push_back (100.0 * (threadCpuSeconds (reader) - cpuBefore) / wall);
    }
    const double wall = std::chrono::duration<double> (Clock::now() - start).count();
    const int frames = reader.frameCount() - framesBefore;
    const auto sent = unit->framesSent() - sentBefore;
    double total = 0.0;
    for (auto p : percent)
        total += p;
    std::sort (percent.begin(), percent.end());

    std::printf ("%s %s: unit sent %.1f frames/s, reader took %.1f frames/s, reader thread CPU median %.3f %%, mean %.3f %%, worst second %.3f %% of a core\n",
                 label, stream ? "streaming" : "idle", sent / wall, frames / wall,
                 percent[percent.size() / 2], total / (double) percent.size(), percent.back());
    sim::Bus::instance().unplug (unit);
}
}

int main (int argc, char** argv)
{
    // A missing argument gives 5 seconds; zero, negative or unparsable values are raised to 1.
    const int seconds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 5;
    hid::initHid();
    measureLatency (2000);
    measureStreamingCpu<ReaderTumo, sim::EmulatedTumo> ("Tumo (two reports a frame)", seconds);
    measureStreamingCpu<ReaderFask, sim::EmulatedFask> ("Fask", seconds);
    measureStreamingCpu<ReaderFask, sim::EmulatedFask> ("Fask", seconds, false);
    hid::exitHid();
    return 0;
}
