// Measures the unit pages against emulated units streaming at 50 frames/s:
//  - Kovo: the cost of one page refresh (decode, compare, widget updates) during
//    a recall, and the latency from the unit's pot moving to the page's live value;
//  - Fask: the cost of one refresh with all eighteen faders moving and with the
//    unit unchanged, and the latency from the unit's faders moving to the fader
//    view's fields;
//  - Tumo: TumoPageBench.cpp; the program left idle, on its home page and with
//    the Kovo and Fask pages open: IdleProgramBench.cpp;
// each page refreshed every 20 ms as the main component does.

#include "HidLayer.h"
#include "IdleProgramBench.h"
#include "PageBenchSupport.h"
#include "Rack.h"
#include "Readers.h"
#include "VorlFaskEdit.h"
#include "TumoPageBench.h"
#include "VorlKovoEdit.h"

#include <CFask.h>
#include <CKovo.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace PageBenchSupport;

namespace
{
//==============================================================================
sim::EmulatedKovo::Panel panelWithAttack (uint8_t attack)
{
    sim::EmulatedKovo::Panel p;
    p.controls = { 255, 0, attack, 0, 0, 0, 0, 0 };   // everything on detent 0 but the fast attack
    return p;
}

void benchKovo (int samples)
{
    auto kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Bench");
    kovo->setStreamInterval (std::chrono::milliseconds (20));
    kovo->setPanel (panelWithAttack (100));

    CKovo store, live;
    store.m_Pots[CKovo::FastAttack] = 10;   // the fast attack stays the differing pot
    BenchHost host (store, live, false);
    host.reader = std::make_unique<ReaderKovo> (juce::String (kovo->path()), hid::getDevices());
    host.reader->startThread();

    VorlKovoEdit page;
    showPage (page, host);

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
    printQuantiles ("Kovo page refresh cost", cost, "ms");

    // 2. Latency: move the pot, then wait for the refresh that shows it.
    const auto latency = measureLatency (host, samples,
        [&] { attack = (uint8_t) (attack == 100 ? 200 : 100); kovo->setPanel (panelWithAttack (attack)); },
        [&] { return (int) page.knob (CKovo::FastAttack).liveValue; });
    printQuantiles ("Kovo pot move to page live value", latency, "ms");

    page.removeFromDesktop();
    page.m_Owner = nullptr;
    host.reader.reset();
    sim::Bus::instance().unplug (kovo);
}

//==============================================================================
sim::EmulatedFask::Panel faskPanel (uint8_t reading, bool odd)
{
    // Every fader, the lamps and the direct outputs change between the two panels.
    sim::EmulatedFask::Panel p;
    p.levels.fill (reading);
    p.mainMixL = p.mainMixR = reading;
    p.cutSoloIn = odd;
    for (size_t c = 0; c < 16; ++c)
    {
        p.solo[c] = odd && c == 3;
        p.cut[c] = ! odd && c % 2 == 0;
        p.pfl[c] = odd == (c % 2 == 0);
        p.directOut[c] = odd;
    }
    return p;
}

void benchFask (int samples)
{
    auto fask = sim::Bus::instance().plug<sim::EmulatedFask> ("Bench", true);
    fask->setStreamInterval (std::chrono::milliseconds (20));
    fask->setPanel (faskPanel (60, false));

    CFask store, live;
    for (auto& c : store.m_Channels)
        c.Level = 210;   // far from both panels: every fader keeps differing
    store.MainMixL = store.MainMixR = 210;
    BenchHost host (store, live, true);
    host.reader = std::make_unique<ReaderFask> (juce::String (fask->path()), hid::getDevices());
    host.reader->startThread();
    host.reader->m_command[1] = 7;   // streaming, as the page's opener starts it
    ++host.reader->m_command[2];
    host.reader->queueCommand (19, host.reader->m_command);

    VorlFaskEdit page;
    showPage (page, host);

    // 1. Refresh cost with all eighteen faders (and the lamps and matrix) moving.
    std::vector<double> wall, cpu;
    bool odd = false;
    for (int i = 0; i < samples * 2; ++i)
    {
        odd = ! odd;
        fask->setPanel (faskPanel (odd ? 200 : 60, odd));
        juce::Thread::sleep (25);   // the next frame carries the move
        const double c0 = threadCpuMs(), t0 = nowMs();
        page.handleUpdate();
        wall.push_back (nowMs() - t0);
        cpu.push_back (threadCpuMs() - c0);
        pump (1);   // the matrix repaints
    }
    printQuantiles ("Fask page refresh cost, 18 faders moving (wall)", wall, "ms");
    printQuantiles ("Fask page refresh cost, 18 faders moving (CPU)", cpu, "ms");

    // 1b. The same with the unit left alone: what an open page costs every 20 ms.
    std::vector<double> still;
    for (int i = 0; i < samples * 2; ++i)
    {
        juce::Thread::sleep (21);   // a new, unchanged frame
        const double c0 = threadCpuMs();
        page.handleUpdate();
        still.push_back (threadCpuMs() - c0);
        pump (1);
    }
    printQuantiles ("Fask page refresh cost, unit unchanged (CPU)", still, "ms");

    // 2. Latency: move every fader, then wait for the refresh that writes the view's field.
    const auto latency = measureLatency (host, samples,
        [&] { odd = ! odd; fask->setPanel (faskPanel (odd ? 200 : 60, odd)); },
        [&] { return page.faderView().faderLiveValues[0].load(); });
    printQuantiles ("Fask fader move to fader view field", latency, "ms");

    page.removeFromDesktop();
    page.m_Owner = nullptr;
    host.reader.reset();
    sim::Bus::instance().unplug (fask);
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
    const auto setting = [] (const char* name, int fallback)
    {
        const auto* value = std::getenv (name);
        return value != nullptr ? std::max (1, std::atoi (value)) : fallback;
    };
    runIdleProgramBench (juce::File (QUENLOW_STUDIO_RACK), setting ("BENCH_SECONDS", 10), setting ("BENCH_ROUNDS", 3));
    if (! idleOnly)
    {
        benchKovo (samples);
        benchFask (samples);
    }

    hid::exitHid();
    return 0;
}
