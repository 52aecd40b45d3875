#pragma once

#include "PageHost.h"
#include "UnitPage.h"

#include <PacketReader.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** What the page benchmarks share: clocks, the message loop, quantiles and the
    main component's part of a page. */
namespace PageBenchSupport
{
double nowMs();

/** CPU time of the calling thread, in ms. */
double threadCpuMs();

/** Runs the message loop for the given time, polling for messages every
    millisecond: quick to hand over to the next step, but it costs a few percent
    of a core in itself. */
void pump (int ms);

/** Runs the message loop for the given time as the application's own loop runs
    it: asleep until the next message comes. */
void runLikeTheApplication (int ms);

void printQuantiles (const char* what, std::vector<double> v, const char* unit);

/** CPU time of this process's threads over a stretch of the running program. */
struct ThreadShares
{
    struct Use
    {
        double cpuMs = 0.0;
        long long wakeups = 0;
    };

    double wallMs = 0.0, program = 0.0, emulated = 0.0;
    long long programWakeups = 0;
    std::map<std::string, Use> byName;   // threads of one name summed

    double percent (double ms) const            { return 100.0 * ms / wallMs; }
    double perSecond (long long count) const    { return 1000.0 * (double) count / wallMs; }
    double wholeProcess() const                 { return percent (program + emulated); }
    double programShare() const                 { return percent (program); }
};

/** Runs the message loop for the given time as the application does and
    measures every thread's CPU time and wake-ups (from /proc) meanwhile. */
ThreadShares measureThreads (int seconds);

/** One line for the whole process (the program's threads and the emulated units',
    which stand in for the hardware), then one per thread name above 0.05 % of a core. */
void printShares (const juce::String& what, const ThreadShares& shares);

/** The main component's part: one unit, its reader and a 20 ms refresh. A Tumo
    or Fask page reaches the reader as the persistent reader of its role. */
class BenchHost : public PageHost, private juce::Timer
{
public:
    BenchHost (Outboard& s, Outboard& l, bool pair) : store (s), live (l), pairs (pair) {}

    int getRecallState() const override     { return state; }
    void setRecallState (int s) override    { state = s; }
    Outboard* currentStore() override       { return &store; }
    Outboard* currentLive() override        { return &live; }
    PacketReader* unitReader() override     { return pairs ? nullptr : reader.get(); }
    PacketReader* pairReader() override     { return pairs ? reader.get() : nullptr; }
    void deleteUnitReader() override        { if (! pairs) reader.reset(); }
    void startPageRefresh() override        { startTimer (20); }
    void stopPageRefresh() override         { stopTimer(); }
    void selectUnit (int) override          {}
    void toggleViewSize() override          {}
    void goHome() override                  {}
    void exitApplication() override         {}
    void markUnitReset (int) override       {}

    std::function<void()> afterRefresh;
    UnitPage* page = nullptr;
    int state = recallStopped;
    Outboard& store;
    Outboard& live;
    std::unique_ptr<PacketReader> reader;

private:
    void timerCallback() override;

    const bool pairs;
};

/** Puts the page on screen, so that widget repaints really invalidate and get
    painted, and starts a recall with the host's refresh stopped. */
void showPage (UnitPage& page, BenchHost& host);

/** Moves the unit, then waits for the refresh that shows it; shown() reads what the page shows. */
std::vector<double> measureLatency (BenchHost& host, int samples, const std::function<void()>& move,
                                    const std::function<int()>& shown);
}
