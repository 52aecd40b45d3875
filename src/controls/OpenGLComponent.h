#pragma once

#include "GLFrameLedger.h"
#include "GLFramePacer.h"
#include "GLGeometry.h"
#include "GLViewFields.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdint>
#include <memory>

/** The view a unit page draws its big knob with, and the Fask page its whole
    fader bank with LEDs: textured quads from the sprite atlas, rebuilt from the
    public fields (GLViewFields) on every frame and drawn on the framework's
    render thread with one indexed draw call.

    The page only writes the fields, places the component and shows or hides it.
    A frame is drawn only when the picture changes (GLFramePacer): a written
    value shows from the next display refresh on, the screen always ends on the
    fields' latest values (GLFrameLedger), and an unchanged view costs no frames
    at all. A new context draws its first picture twice, the second time
    at the size the view has by then. Whatever cannot be drawn (no atlas, a
    shader that did not link, fields out of their range, an empty view) leaves
    the frame at the flat background colour. */
class OpenGLComponent : public juce::Component,
                        public juce::OpenGLRenderer,
                        public GLViewFields
{
public:
    /** Uses the embedded sprite atlas. */
    OpenGLComponent();

    /** Uses the given atlas (2048 x 2048 with the embedded atlas's cell layout). */
    explicit OpenGLComponent (juce::Image atlas);

    ~OpenGLComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    /** Frames drawn since construction (for the benchmarks and diagnostics). */
    std::uint64_t framesRendered() const noexcept     { return renderedFrames.load (std::memory_order_relaxed); }

    /** Frames asked for because the picture changed (message thread); the
        framework also draws by itself, e.g. when the window is uncovered. */
    std::uint64_t framesAsked() const noexcept        { return askedFrames; }

    /** The fader taper on a 0..2140 scale. */
    static float faderLaw (int x) noexcept    { return GLGeometry::faderLaw (x); }

    static constexpr juce::uint32 backgroundColour = 0xFFF3F3F3;

protected:
    /** The shader sources linked at each context creation. */
    virtual juce::String getVertexShaderSource() const;
    virtual juce::String getFragmentShaderSource() const;

    /** A subclass that overrides the renderer callbacks must detach this in its
        own destructor, before its part of the object goes. */
    juce::OpenGLContext openGLContext;

private:
    void buildKnobQuads() noexcept;
    void buildFaderQuads() noexcept;
    void createTexture();
    void createShaderProgram();
    bool isReadyToDraw() const noexcept;
    void drawQuads();

    juce::Image atlasImage;
    std::unique_ptr<juce::OpenGLShaderProgram> shaderProgram;
    GLGeometry::QuadList quads;             // vertices and indices, render thread only
    GLGeometry::FrameParams frame;          // this frame's copy of the fields
    GLuint vertexBufferId = 0;
    GLuint indexBufferId = 0;
    GLint positionAttribute = -1;
    GLint uvAttribute = -1;
    GLint samplerUniform = -1;
    juce::String vertexShaderText;
    juce::String fragmentShaderText;
    std::unique_ptr<juce::OpenGLTexture> atlasTexture;
    std::atomic<std::uint64_t> renderedFrames { 0 };
    std::uint64_t askedFrames = 0;
    bool firstFrameOfContext = false;       // render thread only
    GLFrameLedger ledger;
    std::unique_ptr<GLFramePacer> pacer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLComponent)
};
