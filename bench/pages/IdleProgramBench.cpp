// The whole program (main component, readers, the emulated rack of a rack file)
// left alone, as an engineer leaves it during a session: the CPU time of every
// thread over a stretch of the message loop run as the application runs it, and
// the frames the open page's OpenGL view draws meanwhile:
//  - an empty window of the same size, the framework's own cost;
//  - the home page, the Kovo page open (its big knob parked, nothing to
//    recall) and the Fask page open (a live monitor of an unchanging unit),
//    in rounds, each page against the home page of its round;
//  - the Fask page with one fader moving on the unit all the time, and the
//    latency from each move to the fader view's field.

#include "IdleProgramBench.h"

#include "EmulatedRack.h"
#include "PageBenchSupport.h"
#include "Quenlow.h"
#include "Rack.h"

#include <CFask.h>
#include <CKovo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace PageBenchSupport;

namespace
{
constexpr int modelKovo = 2, modelFask = 3;

int unitIndexOf (const Quenlow& q, int model)
{
    for (size_t i = 0; i < q.m_Units.size(); ++i)
        if (q.m_Units[i].productId == model && (model != modelFask || q.m_Units[i].primary))
            return (int) i;
    return -1;
}

void pairStore (Quenlow& q, int model, Outboard* store)
{
    const int index = unitIndexOf (q, model);
    if (index < 0)
        return;
    q.m_Units[(size_t) index].store = store;
    if (store != nullptr)
        q.addUnitSelectorItem (juce::String (q.m_Units[(size_t) index].name), index + 1);
}

/** Opens the unit's page, lets it settle, then measures the program and the view's frames. */
ThreadShares measureOpenPage (Quenlow& q, int model, const char* what, int seconds)
{
    const int index = unitIndexOf (q, model);
    auto* page = q.pageOfModel (model);
    if (index < 0 || page == nullptr)
    {
        std::printf ("%s: no such unit on the rack\n", what);
        return {};
    }
    q.selectUnit (index + 1);
    pump (1500);

    const auto framesBefore = page->bigKnob().framesRendered();
    const auto shares = measureThreads (seconds);
    const auto frames = page->bigKnob().framesRendered() - framesBefore;
    printShares (what, shares);
    std::printf ("    OpenGL view: %.1f frames/s\n", (double) frames * 1000.0 / shares.wallMs);
    q.goHome();
    return shares;
}

using Rounds = std::vector<ThreadShares>;
using Figure = double (ThreadShares::*)() const;

/** The median over the rounds of a figure, less that of the home page of the
    same round when given (the machine's load drifts between rounds more than a
    page costs). */
double medianOver (const Rounds& rounds, Figure figure, const Rounds* home = nullptr)
{
    std::vector<double> v;
    for (size_t r = 0; r < rounds.size(); ++r)
        v.push_back ((rounds[r].*figure)() - (home != nullptr ? ((*home)[r].*figure)() : 0.0));
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const auto n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void printAgainstHome (const char* what, const Rounds& page, const Rounds& home)
{
    std::printf ("%-16s median over %zu rounds: whole process %.2f %% (%+.2f points over the home page), "
                 "the program's threads %.2f %% (%+.2f points)\n", what, page.size(),
                 medianOver (page, &ThreadShares::wholeProcess), medianOver (page, &ThreadShares::wholeProcess, &home),
                 medianOver (page, &ThreadShares::programShare), medianOver (page, &ThreadShares::programShare, &home));
}

/** One fader of the unit sweeping up and down on its own thread, a step at a time:
    each step waits for the fader view's field to change (its latency), rests a
    little, then takes the next step. */
class FaderSweep
{
public:
    FaderSweep (sim::EmulatedFask& unit, const OpenGLComponent& view) : fask (unit), fader (view)
    {
        worker = std::thread ([this] { run(); });
    }

    ~FaderSweep()
    {
        stop = true;
        worker.join();
    }

    std::vector<double> takeLatencies()
    {
        stop = true;
        worker.join();
        worker = std::thread ([] {});
        return latency;
    }

private:
    void run()
    {
        int level = 20, step = 9;
        while (! stop.load())
        {
            if (level + step > 200 || level + step < 10)
                step = -step;
            level += step;

            auto panel = fask.panel();
            panel.levels[0] = (uint8_t) level;
            const int shown = fader.faderLiveValues[0].load();
            const double movedAt = nowMs();
            fask.setPanel (panel);

            while (! stop.load() && fader.faderLiveValues[0].load() == shown && nowMs() - movedAt < 500.0)
                juce::Thread::sleep (1);
            if (fader.faderLiveValues[0].load() != shown)
                latency.push_back (nowMs() - movedAt);
            juce::Thread::sleep (15);
        }
    }

    sim::EmulatedFask& fask;
    const OpenGLComponent& fader;
    std::atomic<bool> stop { false };
    std::vector<double> latency;
    std::thread worker;
};

void measureMovingFader (Quenlow& q, int seconds)
{
    const int index = unitIndexOf (q, modelFask);
    if (index < 0)
        return;
    auto unit = std::dynamic_pointer_cast<sim::EmulatedFask> (sim::Bus::instance().find (q.m_Units[(size_t) index].path.toStdString()));
    if (unit == nullptr)
        return;

    auto& view = q.m_FaskPage->faderView();
    const auto framesBefore = view.framesRendered();
    FaderSweep sweep (*unit, view);
    const auto shares = measureThreads (seconds);
    const auto frames = view.framesRendered() - framesBefore;
    const auto latency = sweep.takeLatencies();

    printShares ("Fask page, fader 1 moving", shares);
    std::printf ("    OpenGL view: %.1f frames/s\n", (double) frames * 1000.0 / shares.wallMs);
    printQuantiles ("    fader move to fader view field", latency, "ms");
}
}

void runIdleProgramBench (const juce::File& rackFile, int seconds, int rounds)
{
    {
        // The framework's own idle cost: an empty window of the same size.
        juce::DocumentWindow empty ("Empty", juce::Colours::grey, 0);
        empty.setUsingNativeTitleBar (true);
        empty.setContentOwned (new juce::Component(), false);
        empty.getContentComponent()->setSize (1334, 666);
        empty.setVisible (true);
        pump (1000);
        printShares ("empty window idle", measureThreads (seconds));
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

    // Stores for the two pages, as a loaded store file pairs them: the Fask page
    // then shows every fader's marker and cap.
    CKovo kovoStore;
    CFask faskStore;
    for (auto& channel : faskStore.m_Channels)
        channel.Level = 120;
    faskStore.MainMixL = faskStore.MainMixR = 120;
    pairStore (*q, modelKovo, &kovoStore);
    pairStore (*q, modelFask, &faskStore);

    // Rounds of home page, Kovo page and Fask page, each state measured in every
    // round, so a drift of the machine's load shows as such.
    const auto homeTitle = "home page idle, " + juce::String ((int) q->m_Units.size()) + " units, "
                           + juce::String (streaming) + " persistent readers streaming";
    Rounds home, kovo, fask;
    for (int round = 1; round <= rounds; ++round)
    {
        std::printf ("-- round %d of %d\n", round, rounds);
        pump (1500);
        home.push_back (measureThreads (seconds));
        printShares (homeTitle, home.back());
        kovo.push_back (measureOpenPage (*q, modelKovo, "Kovo page open, idle", seconds));
        fask.push_back (measureOpenPage (*q, modelFask, "Fask page open, idle", seconds));
    }
    std::printf ("-- summary\nhome page        median over %zu rounds: whole process %.2f %%, the program's threads %.2f %%\n",
                 home.size(), medianOver (home, &ThreadShares::wholeProcess), medianOver (home, &ThreadShares::programShare));
    printAgainstHome ("Kovo page open", kovo, home);
    printAgainstHome ("Fask page open", fask, home);

    const int index = unitIndexOf (*q, modelFask);
    q->selectUnit (index + 1);
    pump (1500);
    measureMovingFader (*q, seconds);

    pairStore (*q, modelKovo, nullptr);
    pairStore (*q, modelFask, nullptr);
    q->exitApplication();
    window.clearContentComponent();
    q.reset();
    sim::Bus::instance().unplugAll();
}
