/*
 * Raster and drawing helpers that every art painter uses. Most work on software ARGB images.
 * brushedMetal, blur and resampled write pixels through BitmapData instead of the Graphics path.
 * The rest are small Graphics primitives for screws, centred text and clock-angle geometry.
 * softShadow chains two helpers: it draws a black silhouette of the source, then blurs it in
 * place. polar and radialBar share one angle convention, degrees clockwise from 12 o'clock with y
 * pointing down, so callers can mix them freely.
 */
#include "Paint.h"

#include <cmath>
#include <vector>

namespace Paint
{
juce::Font font (float height, bool bold)
{
    // The face is requested by name; bold selects the bold style, otherwise plain.
    return juce::Font ("Liberation Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Image newImage (int width, int height)
{
    // The true argument clears the image to transparent. A software image keeps its pixels in
    // memory, so the BitmapData writes below go straight into it.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

namespace
{
    /** Smooth random sequence: values in about -1..1 varying over `span` samples. */
    std::vector<float> smoothNoise (juce::Random& random, int length, int span)
    {
        // The sample at index i reads knots i/span and i/span + 1, so length/span + 3 knots leaves
        // margin. For example, length 112 and span 48 give 5 knots, and the last sample, 111,
        // reads knots 2 and 3.
        std::vector<float> knots ((size_t) (length / span + 3));
        for (auto& k : knots)
            k = random.nextFloat() * 2.0f - 1.0f;

        std::vector<float> out ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            auto t = (float) i / (float) span;
            auto k = (int) t;
            auto f = t - (float) k;
            // Smoothstep easing makes the curve flat at each knot, so there are no corners between
            // segments: f = 0.25 becomes 0.15625 and 0.5 stays 0.5.
            f = f * f * (3.0f - 2.0f * f);
            // This is a blend of two knots, so output stays inside the knots' -1..1 range.
            out[(size_t) i] = knots[(size_t) k] + (knots[(size_t) k + 1] - knots[(size_t) k]) * f;
        }
        return out;
    }
}

void brushedMetal (juce::Image& image, juce::Rectangle<int> area, juce::Colour base,
                   juce::uint32 seed, float grain, bool vertical)
{
    // Drawing is clipped to the image; an area fully outside it draws nothing and consumes no
    // random numbers.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;

    // A fixed seed gives identical streaks on every run, so regenerated art does not change unless
    // the seed does.
    juce::Random random ((juce::int64) seed);
    // For horizontal grain, each image row is one streak line: "along" runs over x and "across"
    // counts rows.
    auto along = vertical ? area.getHeight() : area.getWidth();
    auto across = vertical ? area.getWidth() : area.getHeight();

    // Each streak line has its own brightness, modulated by slow noise along the grain.
    std::vector<float> line ((size_t) across);
    for (auto& v : line)
        v = (random.nextFloat() * 2.0f - 1.0f);
    // Each line reads slow at a + shift, with a below along and shift below 64, so along + 64
    // samples always cover the largest index.
    auto slow = smoothNoise (random, along + 64, 48);
    // Wide varies every 6 lines and adds broad light and dark bands over the fine per-line
    // streaks.
    auto wide = smoothNoise (random, across + 8, 6);
    // A random offset per line makes neighbouring lines meet the slow modulation at different
    // phases, so they don't brighten in step.
    std::vector<int> shift ((size_t) across);
    for (auto& s : shift)
        s = random.nextInt (64);

    // BitmapData covers only the clipped area, so x and y in the loop are relative to its top-left
    // corner.
    juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Image::BitmapData::readWrite);
    auto r0 = (float) base.getRed(), g0 = (float) base.getGreen(), b0 = (float) base.getBlue();

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            auto a = vertical ? y : x;
            auto c = vertical ? x : y;
            auto v = line[(size_t) c] * 0.045f * grain * (0.6f + 0.4f * slow[(size_t) (a + shift[(size_t) c])])
                     + wide[(size_t) c] * 0.02f * grain;
            auto k = 1.0f + v;
            // Alpha is forced to 255, so the metal is opaque whatever the base colour's alpha;
            // clamping keeps bright bases from wrapping past 255.
            auto px = juce::PixelARGB (255,
                                       (juce::uint8) juce::jlimit (0.0f, 255.0f, r0 * k),
                                       (juce::uint8) juce::jlimit (0.0f, 255.0f, g0 * k),
                                       (juce::uint8) juce::jlimit (0.0f, 255.0f, b0 * k));
            *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)) = px;
        }
    }
}

namespace
{
    /** One box pass over one line of 4-byte pixels. */
    void boxLine (juce::uint8* line, int count, int stride, int radius, std::vector<int>& tmp)
    {
        // Results go to tmp rather than back into the line, because the running sum still reads
        // unblurred pixels further along.
        tmp.resize ((size_t) count * 4);
        const int window = radius * 2 + 1;
        for (int ch = 0; ch < 4; ++ch)
        {
            int sum = 0;
            // This is the first window sum for pixel 0. Indices before the start are clamped to
            // pixel 0, so edge pixels count as repeated.
            for (int i = -radius; i <= radius; ++i)
                sum += line[juce::jlimit (0, count - 1, i) * stride + ch];

            for (int i = 0; i < count; ++i)
            {
                // Integer division truncates, so a blur can darken by up to one step per pass.
                tmp[(size_t) (i * 4 + ch)] = sum / window;
                auto out = juce::jmax (0, i - radius);
                auto in = juce::jmin (count - 1, i + radius + 1);
                // The window slides one pixel: it drops i - radius and adds i + radius + 1,
                // clamped so the end pixels repeat past both edges.
                sum += line[in * stride + ch] - line[out * stride + ch];
            }
        }
        for (int i = 0; i < count; ++i)
            for (int ch = 0; ch < 4; ++ch)
                line[i * stride + ch] = (juce::uint8) tmp[(size_t) (i * 4 + ch)];
    }
}

void blur (juce::Image& image, int radius)
{
    if (radius <= 0)
        return;

    // All four byte channels are blurred alike, alpha included, so shapes soften at their edges as
    // well as inside.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    std::vector<int> tmp;
    // Three box passes of radius r approximate a Gaussian of the requested radius. For example,
    // radius 5 gives 5 / 1.7 ≈ 2.94, so r is 3 and each window is 7 pixels wide.
    auto r = juce::jmax (1, (int) std::lround (radius / 1.7));

    for (int pass = 0; pass < 3; ++pass)
    {
        // Each pass blurs every row with the pixel stride, then every column with the line stride,
        // so the blur is separable.
        for (int y = 0; y < data.height; ++y)
            boxLine (data.getLinePointer (y), data.width, data.pixelStride, r, tmp);
        for (int x = 0; x < data.width; ++x)
            boxLine (data.getPixelPointer (x, 0), data.height, data.lineStride, r, tmp);
    }
}

namespace
{
    /** One resampling pass along rows of 4-channel pixels: `lines` lines of `from`
        pixels each become lines of `to` pixels, each the coverage-weighted mean. */
    std::vector<float> averageAlong (const std::vector<float>& in, int lines, int from, int to,
                                     size_t pixelStep, size_t lineStep, size_t outPixelStep, size_t outLineStep)
    {
        // Output pixel i covers source span [i*scale, (i+1)*scale). Going from 10 to 4 pixels,
        // scale is 2.5 and i = 1 takes pixel 2 at weight 0.5 and pixels 3 and 4 at weight 1, and
        // the sum of 2.5 divided by scale gives the mean.
        std::vector<float> out ((size_t) lines * (size_t) to * 4);
        auto scale = (double) from / (double) to;
        for (int i = 0; i < to; ++i)
        {
            auto a = i * scale, b = (i + 1) * scale;
            for (int line = 0; line < lines; ++line)
            {
                float sum[4] = {};
                // The upper bound is capped at from, so rounding that pushes b just past the
                // line's end never reads beyond it.
                for (auto j = (int) a; j < juce::jmin (from, (int) std::ceil (b)); ++j)
                {
                    auto w = (float) (juce::jmin (b, j + 1.0) - juce::jmax (a, (double) j));
                    auto* p = &in[(size_t) line * lineStep + (size_t) j * pixelStep];
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += p[ch] * w;
                }
                // Separate output strides let a pass read columns yet write rows, so both passes
                // leave the buffer in row-major order.
                auto* q = &out[(size_t) line * outLineStep + (size_t) i * outPixelStep];
                for (int ch = 0; ch < 4; ++ch)
                    q[ch] = sum[ch] / (float) scale;
            }
        }
        return out;
    }
}

juce::Image resampled (const juce::Image& source, int width, int height)
{
    // Conversion to ARGB lets every pixel be read as PixelARGB whatever the source format.
    auto src = source.convertedToFormat (juce::Image::ARGB);
    const int sw = src.getWidth(), sh = src.getHeight();
    std::vector<float> pixels ((size_t) sw * (size_t) sh * 4);
    {
        juce::Image::BitmapData data (src, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
            {
                // Premultiplied channels average correctly across transparent edges.
                auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
                auto* q = &pixels[((size_t) y * (size_t) sw + (size_t) x) * 4];
                // The float buffer holds alpha, red, green, blue per pixel, and averageAlong
                // treats all four the same.
                q[0] = p->getAlpha(); q[1] = p->getRed(); q[2] = p->getGreen(); q[3] = p->getBlue();
            }
    }

    // Rows first (sw -> width), then columns (sh -> height); both keep row-major order.
    auto across = averageAlong (pixels, sh, sw, width, 4, (size_t) sw * 4, 4, (size_t) width * 4);
    // This pass reads columns: a pixel step of one row, a line step of one pixel. It writes back
    // row-major at the new height.
    auto down = averageAlong (across, width, sh, height, (size_t) width * 4, 4, (size_t) width * 4, 4);

    auto out = newImage (width, height);
    juce::Image::BitmapData data (out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto* q = &down[((size_t) y * (size_t) width + (size_t) x) * 4];
            // Each averaged channel is rounded to nearest and clamped to 0..255.
            auto c = [&] (int ch) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (q[ch])); };
            auto alpha = c (0);
            *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))
                = juce::PixelARGB (alpha, juce::jmin (alpha, c (1)), juce::jmin (alpha, c (2)), juce::jmin (alpha, c (3)));
        }
    return out;
}

juce::Image softShadow (const juce::Image& source, int radius, float opacity, juce::Point<int> offset)
{
    auto shadow = newImage (source.getWidth(), source.getHeight());
    {
        // Drawing the source with the fill-alpha flag paints its silhouette in the current colour.
        // The result is black, scaled by opacity times the source alpha. Parts shifted off the
        // canvas are lost.
        juce::Graphics g (shadow);
        g.setColour (juce::Colours::black.withAlpha (opacity));
        g.drawImageAt (source, offset.x, offset.y, true);
    }
    // The blur runs after the shift; a radius of 0 or below leaves a hard-edged silhouette.
    blur (shadow, radius);
    return shadow;
}

void screw (juce::Graphics& g, juce::Point<float> c, float r, float slotAngle)
{
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The shadow disc has radius 1.2r and is centred 0.02r right and 0.1r below the head, so it
    // shows mostly under the lower edge.
    g.fillEllipse (c.x - r * 1.18f, c.y - r * 1.1f, r * 2.4f, r * 2.4f);
    // The head is lit from the upper left: light at the upper-left point, dark toward the lower
    // right.
    juce::ColourGradient head (juce::Colour (0xffe9e9ea), c.x - r * 0.6f, c.y - r * 0.7f,
                               juce::Colour (0xff6d6e72), c.x + r * 0.7f, c.y + r * 0.8f, false);
    g.setGradientFill (head);
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    g.setColour (juce::Colour (0xff3a3b3e));
    // The outline scales with the head but never drops below 0.6 pixel, so small screws keep a
    // visible rim.
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, juce::jmax (0.6f, r * 0.08f));

    auto slot = juce::Path();
    // The slot is built around the origin and then rotated by slotAngle radians before moving to
    // the centre, so it turns about the screw's middle.
    slot.addRectangle (-r * 0.85f, -r * 0.13f, r * 1.7f, r * 0.26f);
    slot.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (c));
    g.setColour (juce::Colour (0xff2a2b2e));
    g.fillPath (slot);
}

void text (juce::Graphics& g, const juce::String& s, juce::Point<float> centre, float height,
           juce::Colour colour, bool bold)
{
    auto f = font (height, bold);
    // The box is the measured width plus 4 pixels and 1.3 text heights tall, centred on the point,
    // so the justified draw lands the text centred there.
    auto w = f.getStringWidthFloat (s) + 4.0f;
    text (g, s, juce::Rectangle<float> (w, height * 1.3f).withCentre (centre), height, colour,
          juce::Justification::centred, bold);
}

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> box, float height,
           juce::Colour colour, juce::Justification justification, bool bold)
{
    g.setFont (font (height, bold));
    g.setColour (colour);
    // The false argument means text that overflows the box gets no ellipsis.
    g.drawText (s, box, justification, false);
}

juce::Point<float> polar (juce::Point<float> c, float radius, float degrees)
{
    auto a = juce::degreesToRadians (degrees);
    // With y pointing down, 0 degrees gives (c.x, c.y - r) at 12 o'clock and 90 degrees gives (c.x
    // + r, c.y) at 3 o'clock.
    return { c.x + radius * std::sin (a), c.y - radius * std::cos (a) };
}

juce::Path radialBar (juce::Point<float> c, float r0, float r1, float width, float degrees, float corner)
{
    juce::Path p;
    // The bar is laid out pointing straight up from the origin, from -r1 to -r0, then rotated
    // about the origin and moved to the centre, so it lies along the radius.
    p.addRoundedRectangle (-width * 0.5f, -r1, width, r1 - r0, corner);
    p.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (degrees)).translated (c));
    return p;
}

juce::Path ring (juce::Point<float> c, float inner, float outer)
{
    juce::Path p;
    p.addEllipse (c.x - outer, c.y - outer, outer * 2.0f, outer * 2.0f);
    p.addEllipse (c.x - inner, c.y - inner, inner * 2.0f, inner * 2.0f);
    // Under the even-odd rule, the inner ellipse inside the outer one becomes a hole.
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::String utf8 (const char* s)
{
    // The bytes are read as UTF-8, so multibyte characters such as the infinity sign decode to one
    // character each.
    return juce::String (juce::CharPointer_UTF8 (s));
}
}
