// How long the program takes to show a full rack: from process start to the
// home page painted with sixteen emulated units, and the scan alone, each with
// the share of the handshake's fixed waits.
//
// Run under a display: xvfb-run -a -s "-screen 0 2400x1400x24" build/bench/app/app_startup_bench

#include "EmulatedRack.h"
#include "Quenlow.h"
#include "Rack.h"
#include "TestDisplay.h"
#include "XSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

#ifndef QUENLOW_EMULATED_EXECUTABLE
 #error "QUENLOW_EMULATED_EXECUTABLE names the emulated program"
#endif

namespace
{
// Sixteen lines, one unit each (2 + 2 + 4 + 4 + 4). The same text is parsed for the in-process run
// and written as the child's rack file, so both runs see one rack.
const char* const fullRack =
    "Tumo T1 primary\nTumo T2 secondary\nFask F1 primary\nFask F2 secondary\n"
    "Pelm P1\nPelm P2\nPelm P3\nPelm P4\nDrel D1\nDrel D2\nDrel D3\nDrel D4\n"
    "Kovo K1\nKovo K2\nKovo K3\nKovo K4\n";

double now() { return juce::Time::getMillisecondCounterHiRes(); }

// Runs the message loop in 2 ms slices until the condition holds or timeoutMs passes. It returns
// on timeout as well, and callers read whatever state was reached.
void pumpUntilTrue (std::function<bool()> condition, double timeoutMs)
{
    const auto end = now() + timeoutMs;
    while (! condition() && now() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
}

struct InProcess { double constructionToTableMs, scanMs, scanWaitMs; };

InProcess measureInProcess()
{
    juce::StringArray errors;
    EmulatedRack::plug (EmulatedRack::parse (fullRack, errors));

    bool closeFlag = false;
    // The clock starts after the units are plugged, so parsing and plugging are not counted.
    const auto start = now();
    auto q = std::make_unique<Quenlow> (&closeFlag);
    // The cleared scan flag is required as well as sixteen units, so the scan timing read next
    // belongs to a finished scan.
    pumpUntilTrue ([&] { return q->m_Units.size() == 16 && ! q->m_Scanning; }, 60000);
    InProcess result { now() - start, q->m_LastScanTiming.totalMs, q->m_LastScanTiming.waitedMs };
    // The component is destroyed before the emulated units are unplugged.
    q.reset();
    sim::Bus::instance().unplugAll();
    return result;
}

double measureProcessStartToPainted (const juce::File& rackFile)
{
    XSession x;
    juce::ChildProcess app;
    const auto start = now();
    app.start (juce::StringArray { QUENLOW_EMULATED_EXECUTABLE, rackFile.getFullPathName() }, 0);
    unsigned long window = 0;
    // painted stays -1 when no frame qualifies within 60 s, and main turns that into exit status
    // 1.
    double painted = -1;
    const juce::Rectangle<int> lastRack (916, 480, 234, 140);
    while (now() - start < 60000)
    {
        if (window == 0)
            window = x.findWindow ("Quenlow");
        if (window != 0)
        {
            const auto shot = x.grab (window);
            // Every fourth pixel each way across the 234 by 140 region is sampled. That is 59
            // columns by 35 rows, 2065 samples, and more than 100 must differ from the background.
            int drawn = 0;
            // Painted: the page background beside the grid, and the last rack tile drawn.
            if (shot.getWidth() == 1334 && shot.getPixelAt (1250, 20).getARGB() == 0xFFF3F3F3)
                for (int y = lastRack.getY(); y < lastRack.getBottom(); y += 4)
                    for (int px = lastRack.getX(); px < lastRack.getRight(); px += 4)
                        if (shot.getPixelAt (px, y).getARGB() != 0xFFF3F3F3)
                            ++drawn;
            if (drawn > 100)
            {
                painted = now() - start;
                break;
            }
        }
        juce::Thread::sleep (10);
    }
    x.sendClose (window);
    // The child gets 5 s to exit after the close request and is killed if it is still running.
    app.waitForProcessToFinish (5000);
    if (app.isRunning())
        app.kill();
    return painted;
}
}

int main()
{
    prepareTestDisplay();
    // HOME points at a fresh temporary folder for both runs, so anything the program reads or
    // writes under HOME starts empty. The folder is removed at the end.
    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    InProcess inProcess {};
    {
        // The GUI initialiser lasts only for the in-process run and is shut down before the child
        // process starts.
        juce::ScopedJuceInitialiser_GUI juce;
        inProcess = measureInProcess();
    }
    const auto rackFile = home.getChildFile ("full.rack");
    rackFile.replaceWithText (fullRack);
    const double startToPainted = measureProcessStartToPainted (rackFile);

    std::cout << "Sixteen emulated units (two Tumo, two Fask, four each of Pelm, Drel, Kovo)\n"
              << "  process start to home page painted: " << startToPainted << " ms\n"
              << "  component construction to unit table: " << inProcess.constructionToTableMs << " ms\n"
              << "  scan alone: " << inProcess.scanMs << " ms\n"
              << "  handshake waits in the scan: " << inProcess.scanWaitMs << " ms ("
              << juce::String (100.0 * inProcess.scanWaitMs / inProcess.scanMs, 1) << "% of the scan, "
              << juce::String (100.0 * inProcess.scanWaitMs / startToPainted, 1) << "% of start to painted)\n";
    home.deleteRecursively();
    return startToPainted > 0 ? 0 : 1;
}
