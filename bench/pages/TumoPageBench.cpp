// The Tumo page, the densest (39 knobs, 42 lamps, 13 LEDs), against an emulated
// Tumo streaming at 50 frames/s through its persistent reader:
//  - one refresh during a recall with every pot moving: the update alone, the
//    update with the repaint of every knob's area, and a whole-page paint as an
//    upper bound, in CPU time of the message thread;
//  - the latency from a pot moving on the unit to the page's knob showing it;
// and the whole program idle on its home page with a rack streaming.

#include "TumoPageBench.h"

#include "EmulatedRack.h"
#include "HidLayer.h"
#include "PageBenchSupport.h"
#include "Quenlow.h"
#include "Rack.h"
#include "Readers.h"
#include "VorlTumoEdit.h"

#include <CTumo.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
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

namespace
{
/** CPU share of this process's threads while the message loop runs idle for the given time. */
struct IdleShares
{
    double wallMs = 0.0, program = 0.0, unnamed = 0.0;
    std::map<std::string, double> byName;
};

IdleShares measureIdle (int seconds)
{
    const int pid = (int) getpid();
    const auto before = threadTimes();
    const double wallStart = nowMs();
    pump (seconds * 1000);
    IdleShares shares;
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

double percent (double ms, double wallMs)
{
    return 100.0 * ms / wallMs;
}
}

void runHomeIdleCpuBench (const juce::File& rackFile, int seconds)
{
    {
        // The framework's own idle cost: an empty window of the same size.
        juce::DocumentWindow empty ("Empty", juce::Colours::grey, 0);
        empty.setUsingNativeTitleBar (true);
        empty.setContentOwned (new juce::Component(), false);
        empty.getContentComponent()->setSize (1334, 666);
        empty.setVisible (true);
        pump (1000);
        auto baseline = measureIdle (seconds);
        std::printf ("empty window idle, %.1f s: %.2f %% of a core (message thread %.2f %%)\n", baseline.wallMs / 1000.0,
                     percent (baseline.program + baseline.unnamed, baseline.wallMs),
                     percent (baseline.byName["message thread"], baseline.wallMs));
    }

    juce::StringArray errors;
    EmulatedRack::plug (EmulatedRack::parse (rackFile.loadFileAsString(), errors));
    const auto units = sim::Bus::instance().devices().size();

    bool closeFlag = false;
    auto q = std::make_unique<Quenlow> (&closeFlag);
    juce::DocumentWindow window ("Quenlow", juce::Colours::grey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (q.get(), true);
    window.setVisible (true);
    const auto until = nowMs() + 60000;
    while ((q->m_Units.size() < units || q->m_Scanning) && nowMs() < until)
        pump (10);
    pump (1000);

    // Every persistent reader streams, as after its page was left open.
    int streaming = 0;
    for (auto* reader : { q->m_TumoReader.get(), q->m_TumoReaderS.get(), q->m_FaskReader.get(), q->m_FaskReaderS.get() })
    {
        if (reader == nullptr)
            continue;
        reader->m_command[1] = 7;
        ++reader->m_command[2];
        reader->queueCommand (19, reader->m_command);
        ++streaming;
    }
    pump (1000);

    const auto idle = measureIdle (seconds);
    std::printf ("home page idle, %zu units, %d persistent readers streaming, %.1f s: named program threads %.2f %% "
                 "of a core, unnamed threads (emulated units, HID writers) %.2f %%\n", q->m_Units.size(), streaming,
                 idle.wallMs / 1000.0, percent (idle.program, idle.wallMs), percent (idle.unnamed, idle.wallMs));
    for (const auto& [name, used] : idle.byName)
        std::printf ("    %-16s %.2f %%\n", name.c_str(), percent (used, idle.wallMs));

    q->exitApplication();
    window.clearContentComponent();
    q.reset();
    sim::Bus::instance().unplugAll();
}
