#include "PageBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
/** CPU time (ms) of each thread of this process, by thread id, with its name. */
std::map<int, std::pair<std::string, double>> threadTimes()
{
    std::map<int, std::pair<std::string, double>> times;
    const double tick = (double) sysconf (_SC_CLK_TCK);
    for (const auto& entry : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        std::ifstream in ((entry.getFullPathName() + "/stat").toStdString());
        std::string line;
        std::getline (in, line);
        const auto open = line.find ('('), close = line.rfind (')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest (line.substr (close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int k = 3; k <= 15 && rest >> field; ++k)
        {
            if (k == 14) utime = std::stoull (field);
            if (k == 15) stime = std::stoull (field);
        }
        times[entry.getFileName().getIntValue()] = { line.substr (open + 1, close - open - 1),
                                                     (double) (utime + stime) * 1000.0 / tick };
    }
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

ThreadShares measureThreads (int seconds)
{
    const int pid = (int) getpid();
    const auto before = threadTimes();
    const double wallStart = nowMs();
    pump (seconds * 1000);
    ThreadShares shares;
    shares.wallMs = nowMs() - wallStart;
    const auto after = threadTimes();

    // Threads without a name of their own (the emulated units, the HID layer's
    // writers) carry the process's name.
    const auto processName = after.count (pid) != 0 ? after.at (pid).first : std::string();
    for (const auto& [tid, nameAndTime] : after)
    {
        const double used = nameAndTime.second - (before.count (tid) != 0 ? before.at (tid).second : 0.0);
        const bool unnamed = tid != pid && nameAndTime.first == processName;
        (unnamed ? shares.unnamed : shares.program) += used;
        shares.byName[tid == pid ? std::string ("message thread") : unnamed ? std::string ("unnamed") : nameAndTime.first] += used;
    }
    return shares;
}

void printShares (const juce::String& what, const ThreadShares& shares)
{
    std::printf ("%s, %.1f s: whole process %.2f %% of a core (named program threads %.2f %%, unnamed threads: "
                 "emulated units, HID writers %.2f %%)\n", what.toRawUTF8(), shares.wallMs / 1000.0,
                 shares.wholeProcess(), shares.percent (shares.program), shares.percent (shares.unnamed));
    for (const auto& [name, used] : shares.byName)
        if (shares.percent (used) >= 0.05)
            std::printf ("    %-16s %.2f %%\n", name.c_str(), shares.percent (used));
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
