#include "OpenGLComponent.h"

#include "Art.h"

#include <utility>

using namespace juce::gl;

namespace
{
    // Legacy dialect, no version directive: runs on any compatibility context.
    const char* const vertexShaderSource =
        "//#version 330 core\n"
        "attribute vec2 position;\n"
        "attribute vec2 vertexUVLogo;\n"
        "varying vec2 UVLogo;\n"
        "void main()\n"
        "{\n"
        "    gl_Position = vec4 (position, 0.0, 1.0);\n"
        "    UVLogo = vertexUVLogo;\n"
        "}\n";

    const char* const fragmentShaderSource =
        "//#version 330 core\n"
        "varying vec2 UVLogo;\n"
        "uniform sampler2D myTextureSamplerLogo;\n"
        "void main()\n"
        "{\n"
        "    vec4 texel = texture2D (myTextureSamplerLogo, UVLogo);\n"
        "    gl_FragColor = vec4 (texel.rgb, texel.a);\n"
        "}\n";

    int textureSide (int side)
    {
        return juce::isPowerOfTwo (side) ? side : juce::jmin (juce::nextPowerOfTwo (side), 1024);
    }
}

OpenGLComponent::OpenGLComponent()
    : OpenGLComponent (Art::image (Art::spriteAtlas()))
{
}

OpenGLComponent::OpenGLComponent (juce::Image atlas)
    : atlasImage (std::move (atlas))
{
    setOpaque (true);
    openGLContext.setRenderer (this);
    // Frames come when the picture changes, not one after another: an unchanged
    // view left open would otherwise redraw the same frame as fast as the
    // renderer allows where the display gives no vertical-blank wait.
    openGLContext.setContinuousRepainting (false);
    openGLContext.attachTo (*this);
    pacer = std::make_unique<GLFramePacer> (*this, *this, ledger, [this]
    {
        ++askedFrames;
        openGLContext.triggerRepaint();
    });
}

OpenGLComponent::~OpenGLComponent()
{
    pacer.reset();
    // Stops the render thread (after openGLContextClosing) before any member goes.
    openGLContext.detach();
}

void OpenGLComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x007FFFD4));
}

void OpenGLComponent::resized()
{
    setViewSize (getWidth(), getHeight());
}

juce::String OpenGLComponent::getVertexShaderSource() const
{
    return vertexShaderSource;
}

juce::String OpenGLComponent::getFragmentShaderSource() const
{
    return fragmentShaderSource;
}

//==============================================================================
void OpenGLComponent::newOpenGLContextCreated()
{
    createTexture();

    glGenBuffers (1, &vertexBufferId);
    glGenBuffers (1, &indexBufferId);

    createShaderProgram();

    // The window system takes the view's size when the context is first made
    // current and again only after a swap. A page that places the view anew while
    // its context is being set up (Start, on a slow machine) would otherwise see
    // the first frame drawn at the old size and kept: the request its move made
    // went into that same frame, and with nothing changing no other frame comes.
    firstFrameOfContext = true;
}

void OpenGLComponent::createTexture()
{
    atlasTexture.reset();

    // Without an atlas there is nothing to sample: frames show the background only.
    if (! atlasImage.isValid())
        return;

    auto image = atlasImage;
    const auto w = textureSide (image.getWidth());
    const auto h = textureSide (image.getHeight());

    if (w != image.getWidth() || h != image.getHeight())
        image = image.rescaled (w, h);

    atlasTexture = std::make_unique<juce::OpenGLTexture>();
    atlasTexture->loadImage (image);
}

void OpenGLComponent::createShaderProgram()
{
    vertexShaderText = getVertexShaderSource();
    fragmentShaderText = getFragmentShaderSource();

    shaderProgram = std::make_unique<juce::OpenGLShaderProgram> (openGLContext);

    const auto linked = shaderProgram->addVertexShader (vertexShaderText)
                     && shaderProgram->addFragmentShader (fragmentShaderText)
                     && shaderProgram->link();

    // A program that failed keeps its log; the view then draws the background only.
    if (! linked)
    {
        positionAttribute = uvAttribute = samplerUniform = -1;
        return;
    }

    shaderProgram->use();
    const auto program = shaderProgram->getProgramID();
    positionAttribute = glGetAttribLocation (program, "position");
    uvAttribute = glGetAttribLocation (program, "vertexUVLogo");
    samplerUniform = glGetUniformLocation (program, "myTextureSamplerLogo");
}

void OpenGLComponent::openGLContextClosing()
{
    if (vertexBufferId != 0)
        glDeleteBuffers (1, &vertexBufferId);
    if (indexBufferId != 0)
        glDeleteBuffers (1, &indexBufferId);
    vertexBufferId = indexBufferId = 0;

    if (atlasTexture != nullptr)
        atlasTexture->release();
    atlasTexture.reset();

    shaderProgram.reset();
    positionAttribute = uvAttribute = samplerUniform = -1;
}

//==============================================================================
void OpenGLComponent::renderOpenGL()
{
    if (std::exchange (firstFrameOfContext, false))
        openGLContext.triggerRepaint();

    juce::OpenGLHelpers::clear (juce::Colour (backgroundColour));
    renderedFrames.fetch_add (1, std::memory_order_relaxed);

    frame = ledger.take (*this);

    if (! frame.drawEnabled || ! isReadyToDraw())
        return;

    if (frame.displayMode == GLGeometry::faderBankMode)
        buildFaderQuads();
    else
        buildKnobQuads();

    if (! quads.isEmpty())
        drawQuads();
}

void OpenGLComponent::buildKnobQuads() noexcept
{
    GLGeometry::buildKnobQuads (frame, quads);
}

void OpenGLComponent::buildFaderQuads() noexcept
{
    GLGeometry::buildFaderQuads (frame, quads);
}

bool OpenGLComponent::isReadyToDraw() const noexcept
{
    return atlasTexture != nullptr && atlasTexture->getTextureID() != 0
        && shaderProgram != nullptr && positionAttribute >= 0 && uvAttribute >= 0
        && vertexBufferId != 0 && indexBufferId != 0;
}

void OpenGLComponent::drawQuads()
{
    const auto& vertices = quads.getVertices();
    const auto& indices = quads.getIndices();

    shaderProgram->use();

    glBindBuffer (GL_ARRAY_BUFFER, vertexBufferId);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (vertices.size() * sizeof (GLGeometry::Vertex)),
                  vertices.data(), GL_STATIC_DRAW);

    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBufferId);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (indices.size() * sizeof (GLGeometry::QuadIndices)),
                  indices.data(), GL_STATIC_DRAW);

    if (samplerUniform >= 0)
        glUniform1i (samplerUniform, 0);

    glActiveTexture (GL_TEXTURE0);
    atlasTexture->bind();

    const auto position = (GLuint) positionAttribute;
    const auto uv = (GLuint) uvAttribute;
    constexpr auto stride = (GLsizei) sizeof (GLGeometry::Vertex);

    glEnableVertexAttribArray (position);
    glVertexAttribPointer (position, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray (uv);
    glVertexAttribPointer (uv, 2, GL_FLOAT, GL_FALSE, stride, (const GLvoid*) (2 * sizeof (float)));

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glDrawElements (GL_TRIANGLES, (GLsizei) indices.size() * 6, GL_UNSIGNED_INT, nullptr);

    glDisableVertexAttribArray (position);
    glDisableVertexAttribArray (uv);

    // Leave the bindings clean for the framework's own drawing after ours.
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
    atlasTexture->unbind();
}
