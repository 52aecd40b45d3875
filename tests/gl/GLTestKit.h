#pragma once

#include "TestWaits.h"

#include "GLGeometry.h"
#include "OpenGLComponent.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

/** Helpers for running the OpenGL view on a real (software) context and reading
    back what it drew. */
namespace GLTestKit
{
    /** Starts the framework's GUI side once for the whole test program. */
    class JuceGuiEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override;
        void TearDown() override;

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    };

    //==============================================================================
    /** A 2048 x 2048 atlas with the real cell layout and flat, distinct colours:
        every knob cell of rows 0 to 2 holds only a tab at 12 o'clock (the rest
        transparent), the LED, cap and marker cells of row 4 are filled whole,
        and the panel rows are panelTopColour above panelBottomColour. */
    juce::Image createTestAtlas();

    juce::Colour cellColour (int column, int row);
    extern const juce::Colour panelTopColour;
    extern const juce::Colour panelBottomColour;
    extern const juce::Colour backgroundColour;

    /** Centre of the tab of an upright knob cell, in half-widths of the cell. */
    constexpr float tabRadius = 88.0f / 128.0f;

    bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance = 6);

    //==============================================================================
    /** One frame read back from the framebuffer, rows top-down. */
    struct Frame
    {
        int width = 0, height = 0;
        long long frameNumber = 0;
        std::vector<juce::uint8> rgba;

        juce::Colour at (int x, int y) const;

        /** The pixel under a clip-space point. */
        juce::Colour atClip (double x, double y) const;

        bool isUniform (juce::Colour c, int tolerance = 2) const;
    };

    //==============================================================================
    /** The view with its frames counted, timed and readable from the message thread.

        The view draws only when its picture changes; a wait that needs frames
        asks for them as it waits (ask = true), one that checks what the view
        draws by itself does not. */
    class ProbeView : public OpenGLComponent
    {
    public:
        explicit ProbeView (juce::Image atlas);
        ~ProbeView() override;

        void newOpenGLContextCreated() override;
        void renderOpenGL() override;
        void openGLContextClosing() override;

        /** Waits (dispatching messages) for a frame drawn after the call and returns it. */
        std::optional<Frame> captureNextFrame (int timeoutMs = TestWaits::mustHappenMs, bool ask = true);

        /** Waits (dispatching messages) until at least n more frames have been drawn. */
        bool waitForFrames (int n, int timeoutMs = TestWaits::mustHappenMs, bool ask = true);

        /** Asks the render thread for one more frame, as the framework's own repaints do. */
        void requestFrame()                { openGLContext.triggerRepaint(); }

        long long framesDrawn() const      { return frames.load(); }
        int contextsCreated() const        { return created.load(); }
        int contextsClosed() const         { return closed.load(); }

        /** When set, every frame waits for the GPU to finish (for timing) and its
            render time is accumulated. */
        std::atomic<bool> timeFrames { false };
        std::atomic<long long> timedFrames { 0 };
        std::atomic<double> timedSeconds { 0 };

        /** Replaces the fragment shader (to check a program that does not link). */
        juce::String fragmentShaderOverride;

    protected:
        juce::String getFragmentShaderSource() const override;

    private:
        std::atomic<long long> frames { 0 };
        std::atomic<int> created { 0 }, closed { 0 };
        std::atomic<bool> captureRequested { false };
        std::mutex captureLock;
        std::optional<Frame> captured;
    };

    //==============================================================================
    /** A desktop window holding one view, filling it or at the bounds given. */
    class Host : public juce::Component
    {
    public:
        Host (juce::Component& view, int width, int height, std::optional<juce::Rectangle<int>> viewBounds = {});
        ~Host() override;

        void paint (juce::Graphics& g) override;
    };

    /** Dispatches messages until the condition holds or the time runs out. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = TestWaits::mustHappenMs);
}
