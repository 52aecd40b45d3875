/*
 * Support for rendered tests: a gtest environment that starts the framework's GUI as an
 * application, a synthetic atlas of flat-colour cells, a Frame of captured RGBA pixels stored top
 * row first, a ProbeView that counts contexts and frames and can time, reshade and read back
 * frames, a Host window that puts a view on the desktop, and pumpUntil, which runs the message
 * loop until a condition holds. A test calls captureNextFrame on the message thread, which raises
 * captureRequested and pumps; the render thread then reads the pixels in renderOpenGL and hands
 * the frame over under captureLock.
 */
#include "GLTestKit.h"

#include <chrono>
#include <cstdlib>

using namespace juce::gl;

namespace GLTestKit
{
const juce::Colour panelTopColour { 250, 250, 20 };
const juce::Colour panelBottomColour { 20, 250, 250 };
const juce::Colour backgroundColour { OpenGLComponent::backgroundColour };

void JuceGuiEnvironment::SetUp()
{
    // Several rendered test programs run at once; keep each software renderer small.
    setenv ("LP_NUM_THREADS", "2", 0);

    // Run as an application, as the program does: only then does the framework
    // make Xlib thread-safe (the render thread uses it) and install its X error
    // handlers (there is no window manager under Xvfb).
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    // Kept alive until TearDown, so the framework stays up across all tests.
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void JuceGuiEnvironment::TearDown()
{
    juce.reset();
}

//==============================================================================
juce::Colour cellColour (int column, int row)
{
    // Columns 0 to 5 and rows 0 to 4 keep every channel within a byte: column 5 of row 4 is (230,
    // 230, 100).
    return juce::Colour ((juce::uint8) (30 + 40 * column), (juce::uint8) (30 + 50 * row), (juce::uint8) 100);
}

juce::Image createTestAtlas()
{
    // Cells are 256 pixels: rows 0 to 2 get a 40 × 48 patch inside each cell, row 4 is filled
    // whole, and the panel fills two bands.
    constexpr int cell = 256;
    juce::Image atlas (juce::Image::ARGB, GLGeometry::atlasSize, GLGeometry::atlasSize, true);

    for (int row = 0; row <= 2; ++row)
        for (int column = 0; column <= 5; ++column)
            atlas.clear ({ column * cell + 108, row * cell + 16, 40, 48 }, cellColour (column, row));

    for (int column = 0; column <= 5; ++column)
        atlas.clear ({ column * cell, 4 * cell, cell, cell }, cellColour (column, 4));

    // The panel's top row at pixel 1297 is where the geometry's panel v of 1 − 1297 / 2048 =
    // 0.36669921875 points.
    atlas.clear ({ 0, 1297, 2048, 375 }, panelTopColour);
    atlas.clear ({ 0, 1672, 2048, 376 }, panelBottomColour);
    return atlas;
}

bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha is not compared, only the three colour channels.
    return std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

//==============================================================================
juce::Colour Frame::at (int x, int y) const
{
    // Coordinates are clamped, so reading outside returns the nearest edge pixel; pixels are four
    // bytes each, row by row from the top.
    x = juce::jlimit (0, width - 1, x);
    y = juce::jlimit (0, height - 1, y);
    const auto* p = rgba.data() + ((std::size_t) y * (std::size_t) width + (std::size_t) x) * 4;
    return juce::Colour (p[0], p[1], p[2], p[3]);
}

juce::Colour Frame::atClip (double x, double y) const
{
    // The same clip-to-pixel mapping as the geometry tests: (0, 0) in 400 × 400 reads pixel (200,
    // 200).
    return at ((int) std::floor ((x + 1.0) * 0.5 * width), (int) std::floor ((1.0 - y) * 0.5 * height));
}

bool Frame::isUniform (juce::Colour c, int tolerance) const
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (! coloursMatch (at (x, y), c, tolerance))
                return false;
    return true;
}

//==============================================================================
ProbeView::ProbeView (juce::Image atlas)
    : OpenGLComponent (std::move (atlas))
{
}

ProbeView::~ProbeView()
{
    // Our overrides run on the render thread: stop it while they still exist.
    openGLContext.detach();
}

void ProbeView::newOpenGLContextCreated()
{
    OpenGLComponent::newOpenGLContextCreated();
    ++created;
}

void ProbeView::openGLContextClosing()
{
    ++closed;
    OpenGLComponent::openGLContextClosing();
}

juce::String ProbeView::getFragmentShaderSource() const
{
    return fragmentShaderOverride.isNotEmpty() ? fragmentShaderOverride
                                               : OpenGLComponent::getFragmentShaderSource();
}

void ProbeView::renderOpenGL()
{
    // Read once, so a frame is either timed whole or not at all.
    const auto timing = timeFrames.load();
    const auto start = std::chrono::steady_clock::now();

    OpenGLComponent::renderOpenGL();

    if (timing)
    {
        // Waits for the GPU to finish, so the time covers the rendering and not just issuing the
        // calls.
        glFinish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        timedSeconds = timedSeconds.load() + elapsed.count();
        ++timedFrames;
    }

    const auto frameNumber = ++frames;

    if (captureRequested.exchange (false))
    {
        GLint viewport[4] = {};
        glGetIntegerv (GL_VIEWPORT, viewport);

        Frame frame;
        frame.width = viewport[2];
        frame.height = viewport[3];
        frame.frameNumber = frameNumber;
        std::vector<juce::uint8> bottomUp ((std::size_t) frame.width * (std::size_t) frame.height * 4);
        // Byte alignment keeps each row exactly width × 4 bytes, matching the buffer's size.
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());

        const auto rowBytes = (std::size_t) frame.width * 4;
        frame.rgba.resize (bottomUp.size());
        // glReadPixels returns the bottom row first; the copy flips rows so row 0 is the top, as
        // Frame::at expects.
        for (int y = 0; y < frame.height; ++y)
            std::copy_n (bottomUp.data() + (std::size_t) (frame.height - 1 - y) * rowBytes, rowBytes,
                         frame.rgba.data() + (std::size_t) y * rowBytes);

        const std::scoped_lock lock { captureLock };
        captured = std::move (frame);
    }
}

std::optional<Frame> ProbeView::captureNextFrame (int timeoutMs, bool ask)
{
    {
        // Drops a frame left from an earlier call before asking, so it cannot be returned as this
        // one.
        const std::scoped_lock lock { captureLock };
        captured.reset();
    }
    captureRequested = true;

    std::optional<Frame> result;
    pumpUntil ([&]
    {
        // Asking on every pass keeps frames coming while waiting.
        if (ask)
            requestFrame();
        const std::scoped_lock lock { captureLock };
        if (captured.has_value())
            result = std::move (captured);
        return result.has_value();
    }, timeoutMs);

    // Cleared on timeout as well, so later frames skip the readback.
    captureRequested = false;
    return result;
}

bool ProbeView::waitForFrames (int n, int timeoutMs, bool ask)
{
    // Counts n more frames from now, not n in total.
    const auto target = frames.load() + n;
    return pumpUntil ([&]
    {
        if (ask)
            requestFrame();
        return frames.load() >= target;
    }, timeoutMs);
}

//==============================================================================
Host::Host (juce::Component& view, int width, int height, std::optional<juce::Rectangle<int>> viewBounds)
{
    setOpaque (true);
    setBounds (0, 0, width, height);
    // The view fills the host unless bounds are given.
    view.setBounds (viewBounds.value_or (getLocalBounds()));
    addAndMakeVisible (view);
    addToDesktop (0);
    setVisible (true);
}

Host::~Host()
{
    removeFromDesktop();
}

void Host::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // Waits at most timeoutMs, checked only between passes of the loop.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // A condition already true returns at once without pumping.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // Runs the message loop in 5 ms slices so posted messages and repaints get handled between
        // checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
}
