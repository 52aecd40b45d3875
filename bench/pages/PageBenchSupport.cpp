#include "PageBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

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
