#include "ArtTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace Art;

// The knob skins draw rotated layers at natural size about the image centre (the
// pointer shadow about the centre shifted by the pivot offset) and scaled layers over
// the widget, so every layer must be centred, show its pointer or mark at 12 o'clock
// and leave its corners clear.

namespace
{
    struct KnobCase
    {
        KnobSize size;
        int capSide, pointerSide, pivot;
    };

    const KnobCase knobCases[] = {
        { KnobSize::S, 58, 74, 7 }, { KnobSize::L, 88, 112, 10 }, { KnobSize::SH, 540, 540, 35 }, { KnobSize::LH, 810, 810, 50 },
    };

    bool isBig (KnobSize s)  { return s == KnobSize::SH || s == KnobSize::LH; }

    void expectClearCorners (const juce::Image& image)
    {
        auto w = image.getWidth() - 1, h = image.getHeight() - 1;
        for (auto [x, y] : { std::pair (0, 0), std::pair (w, 0), std::pair (0, h), std::pair (w, h) })
            EXPECT_EQ (ArtTest::alpha (image, x, y), 0) << "corner " << x << "," << y;
    }

    bool isPink (juce::PixelARGB p)
    {
        return p.getAlpha() == 255 && std::abs (p.getRed() - 247) < 30 && std::abs (p.getGreen() - 163) < 40
               && std::abs (p.getBlue() - 255) < 30;
    }

    /** Alpha-weighted centre of an image. */
    juce::Point<double> alphaCentroid (const juce::Image& image)
    {
        double sx = 0, sy = 0, sum = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                auto a = ArtTest::alpha (image, x, y);
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
                sum += a;
            }
        return { sx / sum, sy / sum };
    }
}

TEST (KnobLayers, EveryLayerHasClearCorners)
{
    for (auto k : knobCases)
    {
        for (int l = 0; l < (isBig (k.size) ? 4 : 6); ++l)
        {
            SCOPED_TRACE (juce::String ("size ") + juce::String ((int) k.size) + " layer " + juce::String (l));
            expectClearCorners (ArtTest::decode (capKnob (k.size, (CapLayer) l)));
            expectClearCorners (ArtTest::decode (pointerKnob (k.size, (PointerLayer) l)));
        }
        if (isBig (k.size))
        {
            expectClearCorners (ArtTest::decode (bigRecallMark (k.size)));
            for (int l = 0; l < 8; ++l)
                expectClearCorners (ArtTest::decode (kovoLegend ((KovoLegend) l, k.size)));
        }
    }
}

TEST (KnobLayers, CapsShowTheirWhiteIndexLineAtTwelveOClock)
{
    for (auto k : knobCases)
        for (auto cap : { CapLayer::GreyCap, CapLayer::BlueCap, CapLayer::RedCap })
        {
            auto image = ArtTest::decode (capKnob (k.size, cap));
            auto c = k.capSide / 2;
            auto r = k.capSide * 0.30f;
            SCOPED_TRACE (k.capSide);

            auto top = ArtTest::pixel (image, c, c - (int) (r * 0.8f));
            EXPECT_EQ (top.getAlpha(), 255);
            EXPECT_GT (top.getRed(), 235);
            EXPECT_GT (top.getGreen(), 235);
            EXPECT_GT (top.getBlue(), 235);

            // Nowhere else: 3, 6 and 9 o'clock carry no white line.
            for (auto [dx, dy] : { std::pair (1, 0), std::pair (0, 1), std::pair (-1, 0) })
            {
                auto p = ArtTest::pixel (image, c + (int) (dx * r * 0.8f), c + (int) (dy * r * 0.8f));
                EXPECT_FALSE (p.getRed() > 235 && p.getGreen() > 235 && p.getBlue() > 235);
            }
            // The cap is centred: opaque across its diameter, clear beyond it.
            EXPECT_EQ (ArtTest::alpha (image, c - (int) (r * 0.9f), c), 255);
            EXPECT_EQ (ArtTest::alpha (image, c + (int) (r * 0.9f), c), 255);
            EXPECT_EQ (ArtTest::alpha (image, c, c + (int) (r * 0.9f)), 255);
            EXPECT_EQ (ArtTest::alpha (image, c - (int) (r * 1.15f), c), 0);
        }
}

TEST (KnobLayers, RecallMarksArePinkTicksAtTwelveOClockOnly)
{
    struct Mark
    {
        Block block;
        float r0, r1; // proportion of the side
    };
    std::vector<Mark> marks;
    for (auto k : knobCases)
    {
        if (isBig (k.size))
        {
            marks.push_back ({ bigRecallMark (k.size), 0.375f, 0.435f });
            marks.push_back ({ capKnob (k.size, CapLayer::RecallMark), 0.315f, 0.375f });
            continue;
        }
        marks.push_back ({ capKnob (k.size, CapLayer::RecallMark), 0.295f, 0.39f });
        marks.push_back ({ capKnob (k.size, CapLayer::HaloMark), 0.295f, 0.39f });
        marks.push_back ({ pointerKnob (k.size, PointerLayer::RecallMark), 0.405f, 0.49f });
        marks.push_back ({ pointerKnob (k.size, PointerLayer::HaloMark), 0.405f, 0.49f });
    }

    for (auto& m : marks)
    {
        auto image = ArtTest::decode (m.block);
        auto s = image.getWidth();
        auto c = s / 2;
        auto mid = (int) std::lround (s * (m.r0 + m.r1) * 0.5f);
        SCOPED_TRACE (s);
        EXPECT_TRUE (isPink (ArtTest::pixel (image, c, c - mid)));
        EXPECT_FALSE (isPink (ArtTest::pixel (image, c, c + mid)));
        EXPECT_FALSE (isPink (ArtTest::pixel (image, c + mid, c)));
        EXPECT_EQ (ArtTest::alpha (image, c, c), 0);
    }
}

// The stored position reads off the knob itself: every kind of knob, small or big,
// has its recall mark touch its rim (the outermost opaque ring of its knob layer
// at 12 o'clock), not float outside it.
TEST (KnobLayers, RecallMarksTouchTheKnobsRim)
{
    struct Case
    {
        Block knob, mark;
        const char* what;
    };
    std::vector<Case> cases;
    for (auto k : knobCases)
    {
        cases.push_back ({ capKnob (k.size, CapLayer::GreyCap), capKnob (k.size, CapLayer::RecallMark), "cap" });
        cases.push_back ({ pointerKnob (k.size, PointerLayer::Skirt),
                           isBig (k.size) ? bigRecallMark (k.size) : pointerKnob (k.size, PointerLayer::RecallMark), "pointer" });
    }

    // Rows from the centre up: the last one the knob covers, the first the mark does.
    const auto rimRow = [] (const juce::Image& knob)
    {
        const int c = knob.getWidth() / 2;
        int r = 0;
        for (int d = 0; d < c; ++d)
            if (ArtTest::alpha (knob, c, c - d) > 128)
                r = d;
        return r;
    };
    const auto markStart = [] (const juce::Image& mark)
    {
        const int c = mark.getWidth() / 2;
        for (int d = 0; d < c; ++d)
            if (isPink (ArtTest::pixel (mark, c, c - d)))
                return d;
        return c;
    };

    for (auto& k : cases)
    {
        const auto knob = ArtTest::decode (k.knob), mark = ArtTest::decode (k.mark);
        ASSERT_EQ (knob.getWidth(), mark.getWidth());
        const auto s = (float) knob.getWidth();
        SCOPED_TRACE (juce::String (k.what) + " " + juce::String (knob.getWidth()));
        EXPECT_LE ((float) (markStart (mark) - rimRow (knob)), s * 0.03f) << "a gap between the rim and the mark";
    }
}

TEST (KnobLayers, HaloIsATranslucentYellowRing)
{
    for (auto k : { knobCases[0], knobCases[1] })
    {
        for (auto block : { capKnob (k.size, CapLayer::HaloMark), pointerKnob (k.size, PointerLayer::HaloMark) })
        {
            auto image = ArtTest::decode (block);
            auto s = image.getWidth();
            auto p = ArtTest::pixel (image, s / 2 + (int) (s * 0.4f), s / 2);
            EXPECT_NEAR (p.getAlpha(), 102, 15);
            EXPECT_NEAR (p.getRed(), 255, 8);
            EXPECT_NEAR (p.getGreen(), 197, 12);
            EXPECT_NEAR (p.getBlue(), 10, 15);
        }
    }
}

TEST (KnobLayers, PointerStandsAtTwelveWithItsShadowAboutTheDisplacedPivot)
{
    for (auto k : knobCases)
    {
        SCOPED_TRACE (k.pointerSide);
        auto s = k.pointerSide;
        auto c = s / 2;
        auto pointer = ArtTest::decode (pointerKnob (k.size, PointerLayer::Pointer));
        auto shadow = ArtTest::decode (pointerKnob (k.size, PointerLayer::PointerShadow));
        auto reach = isBig (k.size) ? 0.32f : 0.38f;

        auto tip = ArtTest::pixel (pointer, c, c - (int) (s * reach));
        EXPECT_EQ (tip.getAlpha(), 255);
        EXPECT_GT (tip.getRed(), 200); // the white index stripe
        EXPECT_EQ (ArtTest::alpha (pointer, c + (int) (s * reach), c), 0);
        EXPECT_EQ (ArtTest::alpha (pointer, c - (int) (s * reach), c), 0);
        EXPECT_EQ (ArtTest::alpha (pointer, c, c), 0);

        // The shadow is the pointer's silhouette shifted by the pivot offset, so its
        // horizontal centre is the displaced pivot.
        auto centroid = alphaCentroid (shadow);
        EXPECT_NEAR (centroid.x, s * 0.5 + k.pivot, 0.75);
        EXPECT_GT (ArtTest::alpha (shadow, c + k.pivot, c + k.pivot - (int) (s * reach)), 60);
    }
}

TEST (KnobLayers, FixedLayersAreCentred)
{
    for (auto k : knobCases)
    {
        for (auto block : { pointerKnob (k.size, PointerLayer::Skirt), pointerKnob (k.size, PointerLayer::Body) })
        {
            auto image = ArtTest::decode (block);
            auto s = image.getWidth();
            auto c = s / 2;
            EXPECT_GT (ArtTest::alpha (image, c, c), 150);
            // The body's and skirt's own outline is symmetric left-right and top-bottom.
            for (int d = 1; d < s / 2; ++d)
            {
                auto left = ArtTest::alpha (image, c - d, c) > 100;
                auto up = ArtTest::alpha (image, c, c - d) > 100;
                if (! left || ! up)
                {
                    EXPECT_NEAR (ArtTest::alpha (image, c - d, c), ArtTest::alpha (image, c, c - d), 40) << d;
                    break;
                }
            }
        }
    }
}

TEST (Legends, LargeScalesAreTheSmallOnesAtOneAndAHalfTimes)
{
    for (int l = 0; l < 8; ++l)
    {
        auto small = ArtTest::decode (kovoLegend ((KovoLegend) l, KnobSize::SH));
        auto large = ArtTest::decode (kovoLegend ((KovoLegend) l, KnobSize::LH));
        ASSERT_EQ (small.getWidth() * 3, large.getWidth() * 2);

        // Compare the ink coverage of coarse blocks: the same drawing at another scale.
        int differing = 0, blocks = 0;
        for (int by = 0; by < 600; by += 30)
            for (int bx = 0; bx < 600; bx += 30)
            {
                auto ink = [] (const juce::Image& im, int x0, int y0, int n)
                {
                    int sum = 0;
                    for (int y = y0; y < y0 + n; ++y)
                        for (int x = x0; x < x0 + n; ++x)
                            sum += ArtTest::alpha (im, x, y);
                    return sum / (n * n);
                };
                ++blocks;
                if (std::abs (ink (small, bx, by, 30) - ink (large, bx * 3 / 2, by * 3 / 2, 45)) > 25)
                    ++differing;
            }
        EXPECT_LT (differing, blocks / 50) << "legend " << l;
    }
}

TEST (Legends, DetentTicksStandAtTheDetentAngles)
{
    struct Case
    {
        KovoLegend legend;
        std::vector<float> ticks;
        float gap; // an angle with no tick
    };
    const Case cases[] = {
        { KovoLegend::PotMeter, { 330, 0, 30 }, 180 },
        { KovoLegend::CompRecovery, { 315, 345, 15, 45 }, 90 },
        { KovoLegend::CompRatio, { 300, 330, 0, 30, 60 }, 180 },
        { KovoLegend::LimitRecovery, { 315, 345, 15, 45 }, 270 },
        { KovoLegend::LimitLevel, { 240, 255, 270, 300, 0, 60, 105, 120 }, 180 },
        { KovoLegend::CompThreshold, { 240, 255, 315, 30, 105 }, 180 },
        { KovoLegend::GainMakeUp, { 210, 240, 0, 120, 150 }, 180 },
    };

    for (auto& tc : cases)
    {
        auto image = ArtTest::decode (kovoLegend (tc.legend, KnobSize::SH));
        auto c = juce::Point<float> (300.0f, 300.0f);
        auto tickAt = [&] (float degrees)
        {
            auto p = c + juce::Point<float> (std::sin (juce::degreesToRadians (degrees)), -std::cos (juce::degreesToRadians (degrees))) * 233.0f;
            return ArtTest::alpha (image, juce::roundToInt (p.x), juce::roundToInt (p.y)) > 128;
        };
        for (auto a : tc.ticks)
            EXPECT_TRUE (tickAt (a)) << "legend " << (int) tc.legend << " angle " << a;
        EXPECT_FALSE (tickAt (tc.gap)) << "legend " << (int) tc.legend;
        EXPECT_FALSE (tickAt (tc.ticks.front() + 7.5f)) << "legend " << (int) tc.legend;
    }
}

TEST (Faders, CapsCarryTheirLineAcrossTheMiddleAndTheMarkerIsFlat)
{
    struct Case
    {
        FaderPart part;
        bool red;
    };
    for (auto tc : { Case { FaderPart::LargeGreyCap, false }, Case { FaderPart::LargeRedCap, true },
                     Case { FaderPart::SmallGreyCap, false }, Case { FaderPart::SmallRedCap, true } })
    {
        auto image = ArtTest::decode (faderPart (tc.part));
        auto mid = ArtTest::pixel (image, image.getWidth() / 4, image.getHeight() / 2);
        EXPECT_EQ (mid.getAlpha(), 255);
        if (tc.red)
        {
            EXPECT_GT (mid.getRed(), mid.getGreen() + 100);
        }
        else
        {
            EXPECT_NEAR (mid.getRed(), mid.getGreen(), 10);
            EXPECT_GT (mid.getRed(), 150);
        }

        // Black elsewhere on the cap.
        auto body = ArtTest::pixel (image, image.getWidth() / 2, image.getHeight() / 5);
        EXPECT_LT (body.getRed() + body.getGreen() + body.getBlue(), 3 * 90);
    }

    auto marker = ArtTest::decode (faderPart (FaderPart::Marker));
    auto first = ArtTest::pixel (marker, 0, 0);
    EXPECT_EQ (first.getAlpha(), 255);
    EXPECT_GT (first.getRed(), 150);
    EXPECT_GT (first.getBlue(), 100);
    EXPECT_LT (first.getGreen(), 80);
    for (int y = 0; y < marker.getHeight(); ++y)
        for (int x = 0; x < marker.getWidth(); ++x)
            EXPECT_EQ (marker.getPixelAt (x, y), marker.getPixelAt (0, 0));
}

TEST (Buttons, FacesLedsAndLampsLeaveTransparentMarginsAndDifferByColour)
{
    for (auto view : { View::Large, View::Regular })
    {
        for (int f = 0; f < 5; ++f)
            expectClearCorners (ArtTest::decode (switchFace ((SwitchFace) f, view)));
        for (int l = 0; l < 5; ++l)
            expectClearCorners (ArtTest::decode (led ((Led) l, view)));

        auto hueAtCentre = [] (Block b)
        {
            auto image = ArtTest::decode (b);
            return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
        };
        auto red = hueAtCentre (led (Led::Red, view));
        auto green = hueAtCentre (led (Led::Green, view));
        auto blue = hueAtCentre (led (Led::Blue, view));
        auto off = hueAtCentre (led (Led::Off, view));
        EXPECT_GT (red.getRed(), red.getGreen());
        EXPECT_GT (green.getGreen(), green.getRed());
        EXPECT_GT (blue.getBlue(), blue.getRed());
        EXPECT_LT (off.getBrightness(), red.getBrightness());

        // Overlays are lettering only: no face behind them.
        auto overlay = ArtTest::decode (switchOverlay (4, view));
        EXPECT_EQ (ArtTest::alpha (overlay, 1, overlay.getHeight() / 2), 0);
        int ink = 0;
        for (int x = 0; x < overlay.getWidth(); ++x)
            ink += ArtTest::alpha (overlay, x, overlay.getHeight() / 2) > 128;
        EXPECT_GT (ink, 0);
    }
}

// The home page's rack tile (W x H) stretches its picture over (0, 0.19 H, W, 0.63 H)
// and writes centred on two lines: the unit's name on H / 1.42 (its font H / 7 high,
// "Excluded" there 1.2 times that) and the role on H / 1.17 (0.8 times). The Fask's
// tile writes name and role side by side on the lower line.
namespace
{
    struct TileLine
    {
        float centre, height; // proportions of the tile's height
    };

    std::vector<TileLine> tileLines (int model)
    {
        const float text = 1.0f / 7.0f;
        if (model == 3)
            return { { 1.0f / 1.17f, 1.2f * text } };
        return { { 1.0f / 1.42f, 1.2f * text }, { 1.0f / 1.17f, 0.8f * text } };
    }

    /** Transparent or one flat colour all across: text written there stays readable. */
    bool rowIsPlain (const juce::Image& image, int y)
    {
        auto first = image.getPixelAt (0, y);
        for (int x = 1; x < image.getWidth(); ++x)
        {
            auto p = image.getPixelAt (x, y);
            if (p != first && ! (p.getAlpha() == 0 && first.getAlpha() == 0))
                return false;
        }
        return true;
    }

    /** Bounds of the opaque part: the unit, without its soft shadow. */
    juce::Rectangle<int> opaqueBounds (const juce::Image& image)
    {
        juce::Rectangle<int> bounds;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (ArtTest::alpha (image, x, y) > 250)
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
        return bounds;
    }
}

TEST (RackPictures, TileTextFallsOnThePicturesClearPart)
{
    for (int model = 1; model <= 5; ++model)
    {
        auto image = ArtTest::decode (rackPicture (model));
        ASSERT_EQ (image.getHeight(), 211);
        auto row = [&] (float tileY) { return (tileY - 0.19f) / 0.63f * (float) image.getHeight(); };

        int firstTextRow = image.getHeight();
        for (auto line : tileLines (model))
        {
            auto top = juce::jmax (0, (int) std::floor (row (line.centre - line.height * 0.5f)));
            auto bottom = juce::jmin (image.getHeight() - 1, (int) std::ceil (row (line.centre + line.height * 0.5f)));
            firstTextRow = juce::jmin (firstTextRow, top);
            for (int y = top; y <= bottom; ++y)
                EXPECT_TRUE (rowIsPlain (image, y)) << "model " << model << " row " << y;
        }

        // The unit itself is drawn above, filling most of the room there.
        auto unit = opaqueBounds (image);
        EXPECT_LT (unit.getBottom(), firstTextRow) << "model " << model;
        EXPECT_GT (unit.getWidth(), 400) << "model " << model;
    }
}

TEST (RackPictures, UnitsKeepTheirProportionsOnceTheTileStretchesThem)
{
    // Displayed size per picture pixel across and down the tile's picture box.
    const double across = 234.0 / 500.0, down = 0.63 * 140.0 / 211.0;
    for (int model = 1; model <= 5; ++model)
    {
        auto panel = ArtTest::decode (frontPanel (model, View::Regular));
        auto unit = opaqueBounds (ArtTest::decode (rackPicture (model)));
        auto shown = unit.getWidth() * across / (unit.getHeight() * down);
        auto real = (double) panel.getWidth() / panel.getHeight();
        EXPECT_NEAR (shown / real, 1.0, 0.04) << "model " << model;
    }
}

TEST (Buttons, SwitchLetteringIsTallEnoughAndStaysOnTheFace)
{
    // The lit face lies inside the bezel and the coloured rim: 0.19 to 0.81 of the side.
    const char* const lines[] = { "", "2TR\nMIX", "HP\nMON", "INS\nMIX", "INS", "<W>", "ALT\nSPK", "PRE", "POST", "M" };
    for (auto view : { View::Regular, View::Large })
    {
        for (int kind = 1; kind <= (view == View::Large ? 6 : 9); ++kind)
        {
            auto image = ArtTest::decode (switchOverlay (kind, view));
            auto s = image.getWidth();
            SCOPED_TRACE (juce::String (lines[kind]).replace ("\n", " ") + " at " + juce::String (s));

            // Runs of rows with ink: one per line of lettering, each its capitals' height.
            std::vector<std::pair<int, int>> runs;
            int left = s, right = -1;
            for (int y = 0; y < s; ++y)
            {
                bool ink = false;
                for (int x = 0; x < s; ++x)
                    if (ArtTest::alpha (image, x, y) > 128)
                    {
                        ink = true;
                        left = juce::jmin (left, x);
                        right = juce::jmax (right, x);
                    }
                if (ink && (runs.empty() || runs.back().second != y - 1))
                    runs.push_back ({ y, y });
                else if (ink)
                    runs.back().second = y;
            }

            ASSERT_EQ ((int) runs.size(), juce::StringArray::fromLines (lines[kind]).size());
            for (auto [top, bottom] : runs)
                EXPECT_GE (bottom - top + 1, s * 0.18f);   // 6 px and more on the 33 px switch
            EXPECT_GE (left, (int) (s * 0.19f));
            EXPECT_LE (right, (int) std::ceil (s * 0.81f));
        }
    }
}

// The side column's icons share one style: black line drawings, the Stop square
// alone in red as the warning colour; none is a filled shape or a colour of its own.
// A line drawing has no inked point whose surroundings 40 pixels away (more than
// the heaviest stroke's half width) are inked all round; a filled shape has many.
TEST (Icons, OneLineStyleWithStopTheOnlyRed)
{
    const auto inkedAt = [] (const juce::Image& image, int x, int y)
    {
        return x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight() && ArtTest::alpha (image, x, y) >= 200;
    };
    const std::pair<int, int> around[] = { { 40, 0 }, { -40, 0 }, { 0, 40 }, { 0, -40 }, { 28, 28 }, { -28, 28 }, { 28, -28 }, { -28, -28 } };

    for (int i = 0; i <= (int) Icon::Rescan; ++i)
    {
        const auto which = (Icon) i;
        const auto image = ArtTest::decode (icon (which));
        ASSERT_TRUE (image.isValid());
        int inked = 0, interior = 0, black = 0, red = 0;
        for (int y = 0; y < image.getHeight(); y += 4)
            for (int x = 0; x < image.getWidth(); x += 4)
            {
                if (! inkedAt (image, x, y))
                    continue;
                ++inked;
                interior += std::all_of (std::begin (around), std::end (around),
                                         [&] (auto d) { return inkedAt (image, x + d.first, y + d.second); }) ? 1 : 0;
                const auto p = ArtTest::pixel (image, x, y);
                black += p.getRed() < 60 && p.getGreen() < 60 && p.getBlue() < 60 ? 1 : 0;
                red += p.getRed() > 150 && p.getGreen() < 80 && p.getBlue() < 80 ? 1 : 0;
            }
        SCOPED_TRACE (i);
        ASSERT_GT (inked, 0);
        EXPECT_LT (interior, inked / 50) << "a filled shape, not a line drawing";
        EXPECT_GT (which == Icon::Stop ? red : black, inked * 9 / 10) << "a colour of its own";
    }
}
