// The Tumo page, the densest (39 knobs, 42 lamps, 13 LEDs), against an emulated
// Tumo streaming at 50 frames/s through its persistent reader:
//  - one refresh during a recall with every pot moving: the update alone, the
//    update with the repaint of every knob's area, and a whole-page paint as an
//    upper bound, in CPU time of the message thread;
//  - the latency from a pot moving on the unit to the page's knob showing it.

#include "TumoPageBench.h"

#include "HidLayer.h"
#include "PageBenchSupport.h"
#include "Rack.h"
#include "Readers.h"
#include "VorlTumoEdit.h"

#include <CTumo.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace PageBenchSupport;

namespace
{
/** Every pot away from the store (stored at 130), at one of two positions. */
sim::EmulatedTumo::Panel everyPotAt (uint8_t reading)
{
    sim::EmulatedTumo::Panel p;
    p.levels.fill (reading);
    p.pans.fill (reading);
    p.monitorPots.fill (reading);
    return p;
}
}

void runTumoPageBench (int samples)
{
    auto tumo = sim::Bus::instance().plug<sim::EmulatedTumo> ("Bench", true);
    tumo->setStreamInterval (std::chrono::milliseconds (20));
    tumo->setPanel (everyPotAt (60));

    CTumo store, live;
    for (auto& channel : store.m_Channels)
        channel.Pan = channel.Level = 130;
    store.PotCue1_14 = store.PotHP = store.Pot2TR = store.PotIMR = 130;
    store.PotMix = store.PotWidth = store.PotMon = 130;
    BenchHost host (store, live, true);
    host.reader = std::make_unique<ReaderTumo> (juce::String (tumo->path()), hid::getDevices());
    host.reader->startThread();

    VorlTumoEdit page;
    showPage (page, host);

    // 1. Refresh cost: every pot moves by more than a step between two passes,
    //    so every knob is rewritten and repainted.
    std::vector<double> update, withPaint, wholePage;
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::RectangleList<int> knobAreas;
    for (int i = 0; i < TumoRecall::kNumPots; ++i)
        knobAreas.add (page.knob (i).getBounds());
    uint8_t reading = 60;
    for (int i = 0; i < samples * 2; ++i)
    {
        reading = (uint8_t) (reading == 60 ? 200 : 60);
        tumo->setPanel (everyPotAt (reading));
        const int frames = host.reader->frameCount();
        const auto until = nowMs() + 500;
        while (host.reader->frameCount() < frames + 2 && nowMs() < until)
            juce::Thread::sleep (1);

        const double t0 = threadCpuMs();
        page.handleUpdate();
        const double t1 = threadCpuMs();
        {
            // The repaint the update asks for: every knob's area, with the
            // panel picture under it, as the window's repaint clips it.
            juce::Graphics g (canvas);
            g.reduceClipRegion (knobAreas);
            page.paintEntireComponent (g, false);
        }
        const double t2 = threadCpuMs();
        {
            // An upper bound: the whole page (picture, 39 knobs, 42 lamps, 13 LEDs).
            juce::Graphics g (canvas);
            page.paintEntireComponent (g, false);
        }
        const double t3 = threadCpuMs();
        update.push_back (t1 - t0);
        withPaint.push_back (t2 - t0);
        wholePage.push_back (t3 - t2);
    }
    printQuantiles ("Tumo refresh, every pot moving: update, CPU", update, "ms");
    printQuantiles ("Tumo refresh, every pot moving: update and the knobs' repaint, CPU", withPaint, "ms");
    printQuantiles ("Tumo page, whole-page paint, CPU", wholePage, "ms");

    // 2. Latency: move one pot, then wait for the refresh that shows it.
    constexpr int watched = 22;   // LEVEL 7
    auto panel = everyPotAt (60);
    const auto latency = measureLatency (host, samples,
        [&]
        {
            panel.levels[6] = (uint8_t) (panel.levels[6] == 60 ? 200 : 60);
            tumo->setPanel (panel);
        },
        [&] { return (int) page.knob (watched).liveValue; });
    printQuantiles ("Tumo pot move to page knob", latency, "ms");

    page.removeFromDesktop();
    page.m_Owner = nullptr;
    host.reader.reset();
    sim::Bus::instance().unplug (tumo);
}
