/*
 * Registers a global test environment that keeps the GUI framework initialised for the whole run
 * and applies the default sans-serif mapping before any test starts. It then supplies helpers that
 * draw into cleared software ARGB images, either from a callback or from a component's paint. A
 * few builders make reference images directly: a dot, a corner block and a solid fill. Pixel
 * predicates then check those images: near compares two colours per channel, containsIn and
 * contains build on it, and isBlank and sameImage need exact values.
 */
#include "TestSupport.h"

#include "Fonts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The framework's GUI singletons live for the whole test run.
class JuceEnvironment : public ::testing::Environment
{
public:
    // Runs once before the first test; the font mapping is applied only after the initialiser
    // exists, inside the lifetime it opens.
    void SetUp() override
    {
        init = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        Fonts::fixDefaultSansSerif();
    }

    // Destroying the initialiser here ends the framework's GUI singletons after the last test has
    // run.
    void TearDown() override { init.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> init;
};

// Keeping the returned pointer makes the registration run during static initialisation; the test
// framework owns the environment and deletes it.
auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
}

namespace TestSupport
{
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    // The final true clears every pixel to transparent, so an alpha of zero means that nothing was
    // drawn there.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The Graphics lives in its own scope so it is destroyed, and its drawing finished, before
        // the image is returned.
        juce::Graphics g (image);
        draw (g);
    }
    return image;
}

juce::Image renderComponent (juce::Component& component)
{
    // Passing false keeps the component's own alpha applied, so the image shows the component as
    // it would appear on screen.
    return render (component.getWidth(), component.getHeight(),
                   [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

juce::Image dotAtTwelve (int side, juce::Colour colour, int radius, int dotSize)
{
    juce::Image image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (colour);
    // The dot is centred on the vertical axis, radius pixels above the image centre: with side 40,
    // radius 12 and dotSize 5 the centre is (20, 8) and the square spans 17.5 to 22.5 across and
    // 5.5 to 10.5 down.
    const float c = (float) side * 0.5f;
    g.fillRect (juce::Rectangle<float> ((float) dotSize, (float) dotSize).withCentre ({ c, c - (float) radius }));
    return image;
}

juce::Image cornerBlock (int width, int height, juce::Colour colour, int corner, int blockSize)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (colour);
    // Corners 1 and 2 sit on the right and 2 and 3 at the bottom; any other value gives the
    // top-left. For a 40 x 30 image with blockSize 6, corner 2 puts the block at (34, 24).
    const int x = (corner == 1 || corner == 2) ? width - blockSize : 0;
    const int y = (corner == 2 || corner == 3) ? height - blockSize : 0;
    g.fillRect (x, y, blockSize, blockSize);
    return image;
}

juce::Image solid (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    // clear replaces each pixel with the colour instead of blending over it, so a translucent
    // colour is stored as given.
    image.clear (image.getBounds(), colour);
    return image;
}

std::unique_ptr<juce::Drawable> solidDrawable (int width, int height, juce::Colour colour)
{
    auto d = std::make_unique<juce::DrawableImage>();
    d->setImage (solid (width, height, colour));
    return d;
}

juce::MemoryBlock png (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat format;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Point<int> polar (float cx, float cy, float radius, float degrees)
{
    const double r = degrees * juce::MathConstants<double>::pi / 180.0;
    // Angle 0 points straight up and angles grow clockwise, which is why sin drives x and cos is
    // subtracted from y. floor rounds toward lower coordinates: centre (50, 50), radius 10 and 45
    // degrees give (57.07, 42.93), which becomes (57, 42).
    return { (int) std::floor (cx + radius * std::sin (r)), (int) std::floor (cy - radius * std::cos (r)) };
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // All four channels, alpha included, must each be within the tolerance; one channel outside it
    // is enough for a mismatch.
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

bool containsIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // The area is first clipped to the image, so a partly or wholly outside area never reads
    // beyond the bounds; an empty intersection returns false.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                return true;
    return false;
}

bool contains (const juce::Image& image, juce::Colour colour, int tolerance)
{
    return containsIn (image, image.getBounds(), colour, tolerance);
}

// A zero-sized image has no pixels, so it counts as blank.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never match; pixels of equal-sized images must be exactly equal,
    // with no tolerance.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
}
