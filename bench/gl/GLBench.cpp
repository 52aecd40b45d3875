// Frame cost of the OpenGL view.
//
// 1. Building the quads on the CPU (what the render thread does before drawing),
//    with heap allocations counted once the arrays are warm: must be zero.
// 2. Whole frames on the current OpenGL implementation (Mesa's llvmpipe under
//    Xvfb): renderOpenGL followed by glFinish, so the figure is the drawing itself,
//    plus the frame rate the render thread reaches with buffer swaps included
//    when frames are asked for all the time (the view itself draws only when its
//    picture changes, at most once per display refresh).
//
// Run: xvfb-run -a -s "-screen 0 2400x1400x24" build/bench/gl/gl_bench

#include "AllocationCounter.h"
#include "GLGeometry.h"
#include "GLTestKit.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
using Clock = std::chrono::steady_clock;

GLGeometry::FrameParams fullFaderBank (int width, int height)
{
    GLGeometry::FrameParams p;
    p.drawEnabled = true;
    p.displayMode = GLGeometry::faderBankMode;
    p.width = width;
    p.height = height;
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        p.faderCapVisible[(std::size_t) i] = 1;
        p.faderMarkerVisible[(std::size_t) i] = 1;
        p.faderLiveValues[(std::size_t) i] = 11 * i;
        p.faderStoredValues[(std::size_t) i] = 214 - 11 * i;
    }
    for (int k = 0; k < GLGeometry::numLeds; ++k)
        p.ledStates[(std::size_t) k] = k % 3;
    return p;
}

GLGeometry::FrameParams bigKnob (int side)
{
    GLGeometry::FrameParams p;
    p.drawEnabled = true;
    p.knobType = 1;     // the largest set: 6 sprites
    p.minValue = 23;
    p.maxValue = 238;
    p.startAngle = 20;
    p.endAngle = 340;
    p.width = p.height = side;
    return p;
}

bool benchQuadBuilding (const char* name, GLGeometry::FrameParams p)
{
    constexpr int frames = 200000;
    GLGeometry::QuadList quads;

    for (int warm = 0; warm < 10; ++warm)
        GLGeometry::buildFrameQuads (p, quads);

    AllocationCounter::start();
    const auto start = Clock::now();

    for (int frame = 0; frame < frames; ++frame)
    {
        p.liveValue = (std::uint8_t) frame;
        p.faderLiveValues[(std::size_t) (frame % GLGeometry::numFaders)] = frame % 215;
        GLGeometry::buildFrameQuads (p, quads);
    }

    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    const long allocations = AllocationCounter::stop();

    std::printf ("  %-34s %3d quads  %8.1f ns/frame  %ld allocations in %d frames\n",
                 name, quads.numQuads(), elapsed.count() / frames, allocations, frames);
    return allocations == 0;
}

void setFaderBank (OpenGLComponent& view)
{
    const auto p = fullFaderBank (1, 1);
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        view.faderCapVisible[(std::size_t) i] = 1;
        view.faderMarkerVisible[(std::size_t) i] = 1;
        view.faderLiveValues[(std::size_t) i] = p.faderLiveValues[(std::size_t) i];
        view.faderStoredValues[(std::size_t) i] = p.faderStoredValues[(std::size_t) i];
    }
    for (int k = 0; k < GLGeometry::numLeds; ++k)
        view.ledStates[(std::size_t) k] = p.ledStates[(std::size_t) k];
    view.displayMode = GLGeometry::faderBankMode;
    view.drawEnabled = 1;
}

void setKnob (OpenGLComponent& view, int knobType)
{
    view.knobType = knobType;
    view.minValue = 23;
    view.maxValue = 238;
    view.startAngle = 20;
    view.endAngle = 340;
    view.liveValue = 90;
    view.storedValue = 200;
    view.displayMode = 1;
    view.drawEnabled = 1;
}

void benchRendering (const char* name, int width, int height, const std::function<void (OpenGLComponent&)>& setUp)
{
    GLTestKit::ProbeView view (GLTestKit::createTestAtlas());
    GLTestKit::Host host (view, width, height);

    if (! GLTestKit::pumpUntil ([&] { return view.contextsCreated() > 0; }))
    {
        std::printf ("  %-34s no OpenGL context\n", name);
        return;
    }

    setUp (view);
    view.waitForFrames (20);

    // Timed frames: drawing finished on the renderer (glFinish).
    view.timedFrames = 0;
    view.timedSeconds = 0;
    view.timeFrames = true;
    view.waitForFrames (200, 60000);
    view.timeFrames = false;
    const auto timed = view.timedFrames.load();
    const auto seconds = view.timedSeconds.load();

    // Frame rate with frames asked for all the time, swaps included.
    const auto firstFrame = view.framesDrawn();
    const auto start = Clock::now();
    view.waitForFrames (1000000, 2000);
    const std::chrono::duration<double> wall = Clock::now() - start;
    const auto fps = (double) (view.framesDrawn() - firstFrame) / wall.count();

    std::printf ("  %-34s %4dx%-4d %7.3f ms/frame drawn (%lld frames)  %6.1f frames/s when asked\n",
                 name, width, height, 1000.0 * seconds / (double) juce::jmax (1LL, timed), timed, fps);
}
}

int main()
{
    std::printf ("Quad building (CPU, per frame):\n");
    auto ok = benchQuadBuilding ("fader bank, 18 caps + 18 markers", fullFaderBank (1184, 434));
    ok = benchQuadBuilding ("big knob, knobType 1", bigKnob (400)) && ok;

    GLTestKit::JuceGuiEnvironment juce;
    juce.SetUp();

    std::printf ("Rendering (renderOpenGL + glFinish on %s):\n", std::getenv ("DISPLAY") != nullptr ? "the display" : "no display");
    benchRendering ("background only (drawing off)", 1184, 434, [] (OpenGLComponent&) {});
    benchRendering ("fader bank, regular view", 1184, 434, setFaderBank);
    benchRendering ("fader bank, large view", 1776, 651, setFaderBank);
    benchRendering ("big knob type 1, regular view", 400, 400, [] (OpenGLComponent& v) { setKnob (v, 1); });
    benchRendering ("big knob type 2, regular view", 400, 400, [] (OpenGLComponent& v) { setKnob (v, 2); });
    benchRendering ("big knob type 1, large view", 600, 600, [] (OpenGLComponent& v) { setKnob (v, 1); });

    juce.TearDown();

    if (! ok)
    {
        std::printf ("FAIL: building quads allocated once warm\n");
        return 1;
    }
    return 0;
}
