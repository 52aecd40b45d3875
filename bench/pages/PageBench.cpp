// Measures the Kovo page against an emulated Kovo streaming at 50 frames/s
// (then the Tumo page and the idle program, TumoPageBench.cpp):
//  - the cost of one page refresh (decode, compare, widget updates) during a recall;
//  - the latency from the unit's pot moving to the page's live value changing,
//    with the page refreshed every 20 ms as the main component does.

#include "HidLayer.h"
#include "PageHost.h"
#include "Rack.h"
#include "Readers.h"
#include "TumoPageBench.h"
#include "VorlKovoEdit.h"

#include <CKovo.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** The main component's part: one Kovo unit, its reader and a 20 ms refresh. */
class BenchHost : public PageHost, private juce::Timer
{
public:
    int getRecallState() const override     { return state; }
    void setRecallState (int s) override    { state = s; }
    Outboard* currentStore() override       { return &store; }
    Outboard* currentLive() override        { return &live; }
    PacketReader* unitReader() override     { return reader.get(); }
    PacketReader* pairReader() override     { return nullptr; }
    void deleteUnitReader() override        { auto r = std::move (reader); }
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
    CKovo store, live;
    std::unique_ptr<ReaderKovo> reader;

private:
    void timerCallback() override
    {
        page->handleUpdate();
        if (afterRefresh)
            afterRefresh();
    }
};

void printQuantiles (const char* what, std::vector<double> v, const char* unit)
{
    std::sort (v.begin(), v.end());
    const auto at = [&] (double q) { return v[(size_t) (q * (double) (v.size() - 1))]; };
    std::printf ("%s (%zu samples): median %.3f %s, p95 %.3f %s, p99 %.3f %s, max %.3f %s\n",
                 what, v.size(), at (0.5), unit, at (0.95), unit, at (0.99), unit, v.back(), unit);
}

sim::EmulatedKovo::Panel panelWithAttack (uint8_t attack)
{
    sim::EmulatedKovo::Panel p;
    p.controls = { 255, 0, attack, 0, 0, 0, 0, 0 };   // everything on detent 0 but the fast attack
    return p;
}
}

int main (int argc, char** argv)
{
    const int samples = argc > 1 ? std::max (20, std::atoi (argv[1])) : 200;
    // Run as an application does, so the framework makes Xlib thread-safe for
    // the OpenGL render thread and installs its X error handlers.
    setenv ("LP_NUM_THREADS", "2", 0);
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI gui;
    hid::initHid();

    // First, while no page has left the desktop with its OpenGL view attached.
    // "idle" as the second argument measures the idle program alone.
    const bool idleOnly = argc > 2 && juce::String (argv[2]) == "idle";
    if (! idleOnly)
        runTumoPageBench (samples);
    runHomeIdleCpuBench (juce::File (QUENLOW_STUDIO_RACK), 10);
    if (idleOnly)
    {
        hid::exitHid();
        return 0;
    }

    auto kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Bench");
    kovo->setStreamInterval (std::chrono::milliseconds (20));
    kovo->setPanel (panelWithAttack (100));

    BenchHost host;
    host.store.m_Pots[CKovo::FastAttack] = 10;   // the fast attack stays the differing pot
    host.reader = std::make_unique<ReaderKovo> (juce::String (kovo->path()), hid::getDevices());
    host.reader->startThread();

    VorlKovoEdit page;
    page.m_Owner = &host;
    host.page = &page;
    page.setViewSize (PageHost::regularViewCode);
    // On screen, so that widget repaints really invalidate and get painted.
    page.addToDesktop (0);
    page.setVisible (true);
    page.resetPage();
    page.buttonClicked (&page.startButton());
    host.stopPageRefresh();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // 1. Refresh cost: the unit's pots move every frame, so every pass redraws.
    std::vector<double> cost;
    uint8_t attack = 100;
    for (int i = 0; i < samples * 5; ++i)
    {
        attack = (uint8_t) (attack == 100 ? 200 : 100);
        kovo->setPanel (panelWithAttack (attack));
        juce::Thread::sleep (2);
        const double t0 = nowMs();
        page.handleUpdate();
        cost.push_back (nowMs() - t0);
    }
    printQuantiles ("page refresh cost", cost, "ms");

    // 2. Latency: move the pot, then wait for the refresh that shows it.
    std::vector<double> latency;
    double movedAt = 0.0;
    uint8_t shown = page.knob (CKovo::FastAttack).liveValue;
    host.afterRefresh = [&]
    {
        const uint8_t now = page.knob (CKovo::FastAttack).liveValue;
        if (movedAt > 0.0 && now != shown)
        {
            latency.push_back (nowMs() - movedAt);
            movedAt = 0.0;
        }
        shown = now;
    };
    host.startPageRefresh();
    juce::Random random (1);
    for (int i = 0; i < samples; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (80 + random.nextInt (60));
        attack = (uint8_t) (attack == 100 ? 200 : 100);
        movedAt = nowMs();
        kovo->setPanel (panelWithAttack (attack));
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    host.stopPageRefresh();
    printQuantiles ("pot move to page live value", latency, "ms");

    page.removeFromDesktop();
    page.m_Owner = nullptr;
    host.reader.reset();
    sim::Bus::instance().unplug (kovo);
    hid::exitHid();
    return 0;
}
