#include "PageBenchSupport.h"

#include <EmulatedDevice.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace juce
{
// The framework's own message loop step (juce_events): dispatches one message,
// blocking until one comes when asked to.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
std::string firstLineOf (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString());
    std::string line;
    std::getline (in, line);
    return line;
}

/** CPU time (ms) of a thread: the scheduler's own count in ns where the kernel
    keeps it (schedstat), else user and system time in clock ticks (stat), which
    the kernel samples and is too coarse for a few percent of a core. */
double cpuMsOf (const juce::File& task)
{
    const auto schedstat = firstLineOf (task.getChildFile ("schedstat"));
    if (! schedstat.empty())
        return (double) std::stoull (schedstat) / 1.0e6;

    const auto stat = firstLineOf (task.getChildFile ("stat"));
    const auto close = stat.rfind (')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream rest (stat.substr (close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && rest >> field; ++k)
    {
        if (k == 14) utime = std::stoull (field);
        if (k == 15) stime = std::stoull (field);
    }
    return (double) (utime + stime) * 1000.0 / (double) sysconf (_SC_CLK_TCK);
}

/** How often a thread went to sleep and was woken again (voluntary context
    switches): on a virtual machine each costs more than most of what an idle
    program computes. */
long long wakeupsOf (const juce::File& task)
{
    std::ifstream in (task.getChildFile ("status").getFullPathName().toStdString());
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline (in, line);)
        if (line.compare (0, key.size(), key) == 0)
            return std::stoll (line.substr (key.size()));
    return 0;
}

struct ThreadTime
{
    std::string name;
    double cpuMs = 0.0;
    long long wakeups = 0;
};

/** CPU time and wake-ups of each thread of this process, by thread id. */
std::map<int, ThreadTime> threadTimes()
{
    std::map<int, ThreadTime> times;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        times[task.getFileName().getIntValue()] = { firstLineOf (task.getChildFile ("comm")), cpuMsOf (task), wakeupsOf (task) };
    return times;
}
}

namespace PageBenchSupport
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

void printQuantiles (const char* what, std::vector<double> v, const char* unit)
{
    if (v.empty())
    {
        std::printf ("%s: no samples\n", what);
        return;
    }
    std::sort (v.begin(), v.end());
    const auto at = [&] (double q) { return v[(size_t) (q * (double) (v.size() - 1))]; };
    std::printf ("%s (%zu samples): median %.3f %s, p95 %.3f %s, p99 %.3f %s, max %.3f %s\n",
                 what, v.size(), at (0.5), unit, at (0.95), unit, at (0.99), unit, v.back(), unit);
}

void runLikeTheApplication (int ms)
{
    // A timer message wakes the loop at the end even when nothing else comes.
    const double until = nowMs() + ms;
    juce::Timer::callAfterDelay (ms, [] {});
    while (nowMs() < until)
        juce::dispatchNextMessageOnSystemQueue (false);
}

ThreadShares measureThreads (int seconds)
{
    const int pid = (int) getpid();
    const auto before = threadTimes();
    const double wallStart = nowMs();
    runLikeTheApplication (seconds * 1000);
    ThreadShares shares;
    shares.wallMs = nowMs() - wallStart;
    const auto after = threadTimes();

    // Threads without a name of their own (the HID layer's writers) carry the
    // process's name; the emulated units name theirs.
    const auto processName = after.count (pid) != 0 ? after.at (pid).name : std::string();
    for (const auto& [tid, now] : after)
    {
        const auto then = before.count (tid) != 0 ? before.at (tid) : ThreadTime {};
        const double used = now.cpuMs - then.cpuMs;
        const bool emulated = now.name == sim::EmulatedDevice::kThreadName;
        const bool unnamed = tid != pid && now.name == processName;
        (emulated ? shares.emulated : shares.program) += used;
        const auto name = tid == pid ? std::string ("message thread")
                        : emulated   ? std::string ("emulated units")
                        : unnamed    ? std::string ("HID writers")
                                     : now.name;
        const auto wakeups = now.wakeups - then.wakeups;
        shares.byName[name].cpuMs += used;
        shares.byName[name].wakeups += wakeups;
        if (! emulated)
            shares.programWakeups += wakeups;
    }
    return shares;
}

void printShares (const juce::String& what, const ThreadShares& shares)
{
    std::printf ("%s, %.1f s: whole process %.2f %% of a core (the program's threads %.2f %%, the emulated units "
                 "standing in for the hardware %.2f %%)\n", what.toRawUTF8(), shares.wallMs / 1000.0,
                 shares.wholeProcess(), shares.percent (shares.program), shares.percent (shares.emulated));
    std::printf ("    the program's threads woke %.0f times/s\n", shares.perSecond (shares.programWakeups));
    for (const auto& [name, use] : shares.byName)
        if (shares.percent (use.cpuMs) >= 0.05)
            std::printf ("    %-16s %.2f %%, woke %.0f times/s\n", name.c_str(), shares.percent (use.cpuMs),
                         shares.perSecond (use.wakeups));
}

void BenchHost::timerCallback()
{
    page->handleUpdate();
    if (afterRefresh)
        afterRefresh();
}

void showPage (UnitPage& page, BenchHost& host)
{
    page.m_Owner = &host;
    host.page = &page;
    page.setViewSize (PageHost::regularViewCode);
    page.addToDesktop (0);
    page.setVisible (true);
    page.resetPage();
    page.buttonClicked (&page.startButton());
    host.stopPageRefresh();
    pump (300);
}

std::vector<double> measureLatency (BenchHost& host, int samples, const std::function<void()>& move,
                                    const std::function<int()>& shown)
{
    std::vector<double> latency;
    double movedAt = 0.0;
    int last = shown();
    host.afterRefresh = [&]
    {
        const int now = shown();
        if (movedAt > 0.0 && now != last)
        {
            latency.push_back (nowMs() - movedAt);
            movedAt = 0.0;
        }
        last = now;
    };
    host.startPageRefresh();
    juce::Random random (1);
    for (int i = 0; i < samples; ++i)
    {
        pump (80 + random.nextInt (60));
        movedAt = nowMs();
        move();
    }
    pump (200);
    host.stopPageRefresh();
    host.afterRefresh = nullptr;
    return latency;
}
}
