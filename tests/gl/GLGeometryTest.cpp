/*
 * Tests the pure geometry behind the view, with no GL context: the fader law and fader positions,
 * the clip-space and atlas rectangles of the fader bank, the sprite quads of each knob type, how
 * undrawable or extreme fields are mended, when two sets of fields draw the same picture, and that
 * building frames never allocates. Two helpers map clip-space vertices to pixels with y downwards,
 * so turns and centres are measured as they appear on screen. The same QuadList is often rebuilt
 * in place, which the tests rely on.
 */
#include "AllocationCounter.h"
#include "GLGeometry.h"
#include "OpenGLComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

namespace
{
using namespace GLGeometry;

// A knob display at 400 × 400 whose values 23 to 238 sweep from 20 to 340 degrees, 320 degrees
// over 215 steps; the turn tests below depend on these numbers.
FrameParams knobFrame (int knobType, int width = 400, int height = 400)
{
    FrameParams p;
    p.drawEnabled = true;
    p.knobType = knobType;
    p.minValue = 23;
    p.maxValue = 238;
    p.startAngle = 20;
    p.endAngle = 340;
    p.width = width;
    p.height = height;
    return p;
}

// Fader bank mode at 1184 × 434 with every other field at its default; with no cap or marker
// shown, the bank builds only the panel and the LEDs.
FrameParams faderFrame()
{
    FrameParams p;
    p.drawEnabled = true;
    p.displayMode = faderBankMode;
    p.width = 1184;
    p.height = 434;
    return p;
}

struct PixelPoint
{
    double x, y;
};

// Clip space to pixels (y down), so angles and lengths are what the user sees.
PixelPoint toPixels (const Vertex& v, int width, int height)
{
    // Clip x from −1 to 1 becomes 0 to width, and clip y is flipped; at 400 × 400, (0, 0) lands at
    // (200, 200) and (−1, 1) at (0, 0).
    return { (v.x + 1.0) * 0.5 * width, (1.0 - v.y) * 0.5 * height };
}

/** Clockwise turn, in degrees, of the picture drawn by quad q against upright:
    the picture's top edge runs from its top-left to its top-right texel. */
double pictureTurn (const QuadList& quads, int q, int width = 400, int height = 400)
{
    // Vertices 0 and 1 of each quad carry the texture's u0 and u1 at v0, so they are the picture's
    // top-left and top-right corners however the quad is turned.
    const auto& v = quads.getVertices();
    const auto topLeft = toPixels (v[(std::size_t) q * 4], width, height);
    const auto topRight = toPixels (v[(std::size_t) q * 4 + 1], width, height);
    // With y growing downwards a positive angle is a clockwise turn: a top edge running straight
    // down from top-left to top-right gives 90.
    return std::atan2 (topRight.y - topLeft.y, topRight.x - topLeft.x) * 180.0 / M_PI;
}

PixelPoint quadCentre (const QuadList& quads, int q, int width = 400, int height = 400)
{
    const auto& v = quads.getVertices();
    const auto a = toPixels (v[(std::size_t) q * 4], width, height);
    const auto c = toPixels (v[(std::size_t) q * 4 + 2], width, height);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the centre whatever the
    // rotation.
    return { (a.x + c.x) / 2, (a.y + c.y) / 2 };
}

//==============================================================================
TEST (FaderLaw, CornersAndBeyond)
{
    struct Case { int x; float expected; };
    // Inputs run from 0 to 2140; above that the law holds 2140 and below 0 it holds 0, even at
    // INT_MAX and INT_MIN. Between listed points it is a straight line: 1000 lies between 980
    // (1090) and 1410 (1470), giving 1090 + 20 × 380 / 430 ≈ 1107.674.
    const Case cases[] = {
        { 0, 0.0f }, { 50, 115.0f }, { 100, 230.0f }, { 360, 450.0f }, { 690, 790.0f },
        { 980, 1090.0f }, { 1000, 1107.6744f }, { 1410, 1470.0f }, { 1730, 1730.0f },
        { 2140, 2140.0f }, { 2141, 2140.0f }, { 2150, 2140.0f }, { INT_MAX, 2140.0f },
        { -10, 0.0f }, { INT_MIN, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (OpenGLComponent::faderLaw (c.x), c.expected, 0.01f) << "x = " << c.x;
}

TEST (FaderLaw, RisesSteadilyOverTheScale)
{
    // Strictly rising at every single step, so no stretch of the law is flat and no two inputs
    // share a position.
    for (int x = 1; x <= 2140; ++x)
        ASSERT_GT (faderLaw (x), faderLaw (x - 1)) << "x = " << x;
}

TEST (FaderPosition, WithAndWithoutLaw)
{
    // Without the law the position is value × 0.00535 − 0.54 in clip space: 0 sits at −0.54 and
    // 214 at 0.6049; with the law both ends stay put.
    EXPECT_NEAR (faderY (0, false), -0.54, 1e-9);
    EXPECT_NEAR (faderY (214, false), 0.6049, 1e-6);
    EXPECT_NEAR (faderY (0, true), -0.54, 1e-9);
    EXPECT_NEAR (faderY (214, true), 0.6049, 1e-6);
    // With the law the value is taken tenfold into the law's range and the result back down by
    // ten: 10 becomes 100, the law gives 230, so the position is 23 × 0.00535 − 0.54.
    EXPECT_NEAR (faderY (10, true), 230.0 / 10 * 0.00535 - 0.54, 1e-6);
    EXPECT_GT (faderY (50, true), faderY (50, false));   // the law lifts the lower range

    // Past the top of the scale the law holds the fader at 214; without it it climbs on.
    EXPECT_NEAR (faderY (300, true), faderY (214, true), 1e-9);
    EXPECT_GT (faderY (300, false), faderY (214, false));

    // Stray values neither overflow nor leave the float range.
    EXPECT_TRUE (std::isfinite (faderY (INT_MAX, false)));
    // INT_MAX and INT_MIN land on the law's held ends, the 214 and 0 positions.
    EXPECT_NEAR (faderY (INT_MAX, true), faderY (214, true), 1e-9);
    EXPECT_NEAR (faderY (INT_MIN, true), -0.54, 1e-9);
}

//==============================================================================
TEST (FaderBank, CapEdgesAndTextureCells)
{
    struct Case { int fader; float left; float u0; };
    // Caps are 0.15 wide and 0.39 tall with the top at the fader position; the left edge does not
    // follow one fixed pitch past fader 15, and faders 16 and 17 take the next texture cell
    // across, u0 0.5 instead of 0.375.
    const Case cases[] = { { 0, -0.861f, 0.375f }, { 15, 0.4185f, 0.375f }, { 16, 0.6524f, 0.5f }, { 17, 0.7863f, 0.5f } };

    for (const auto& c : cases)
    {
        const auto r = capRect (c.fader, 100, false);
        EXPECT_NEAR (r.x0, c.left, 1e-6) << "fader " << c.fader;
        EXPECT_NEAR (r.x1 - r.x0, 0.15, 1e-6);
        EXPECT_NEAR (r.y0, faderY (100, false), 1e-6);
        EXPECT_NEAR (r.y0 - r.y1, 0.39, 1e-6);
        EXPECT_FLOAT_EQ (r.u0, c.u0);
        EXPECT_FLOAT_EQ (r.u1, c.u0 + 0.125f);
        // v0 is larger than v1 because texture v rises upwards while atlas rows run down.
        EXPECT_FLOAT_EQ (r.v0, 0.5f);       // the cell's top edge sits at the fader position
        EXPECT_FLOAT_EQ (r.v1, 0.375f);
    }
}

TEST (FaderBank, MarkerSliceAndPlace)
{
    // A marker is 0.075 wide and sits 0.132 to 0.155 below the fader position; its texture
    // coordinates are atlas pixels over 2048, with v flipped as 1 − y / 2048.
    const auto r = markerRect (0, 0, false);
    EXPECT_NEAR (r.x0, -0.8475, 1e-6);
    EXPECT_NEAR (r.x1, -0.7725, 1e-6);
    EXPECT_NEAR (r.y0, -0.54 - 0.132, 1e-6);
    EXPECT_NEAR (r.y1, -0.54 - 0.155, 1e-6);
    // Atlas pixels 1297 to 1441 across and 1113 to 1124 down: inside the marker cell (5, 4).
    EXPECT_FLOAT_EQ (r.u0, 1297.0f / 2048);
    EXPECT_FLOAT_EQ (r.u1, 1441.0f / 2048);
    EXPECT_FLOAT_EQ (r.v0, 1.0f - 1113.0f / 2048);
    EXPECT_FLOAT_EQ (r.v1, 1.0f - 1124.0f / 2048);

    // Fader 17's marker is pushed a further 0.238 right beyond its 17 pitches of 0.0829.
    EXPECT_NEAR (markerRect (17, 0, false).x0, 17 * 0.0829 + 0.238 - 0.8475, 1e-6);
}

TEST (FaderBank, LedsPickTheirCellByState)
{
    // The state picks the texture column, 0.125 apart, with each LED using 0.1 of it; the LED
    // always spans y 0.8 down to 0.51.
    for (int state = 0; state < 3; ++state)
    {
        const auto r = ledRect (0, state);
        EXPECT_FLOAT_EQ (r.u0, 0.125f * state);
        EXPECT_FLOAT_EQ (r.u1, 0.125f * state + 0.1f);
        EXPECT_FLOAT_EQ (r.v0, 0.5f);
        EXPECT_FLOAT_EQ (r.v1, 0.4f);
        EXPECT_NEAR (r.y0, 0.8, 1e-6);
        EXPECT_NEAR (r.y1, 0.51, 1e-6);
    }

    EXPECT_NEAR (ledRect (0, 0).x0, -0.84, 1e-6);
    EXPECT_NEAR (ledRect (15, 0).x0, 15 * 0.0829 + 0.036 - 0.84, 1e-6);
    // LED 15 is shifted 0.036 and LED 16 0.046 beyond their pitches, and LED 16 is 0.105 wide.
    EXPECT_NEAR (ledRect (16, 0).x0, 16 * 0.0829 + 0.046 - 0.84, 1e-6);
    EXPECT_NEAR (ledRect (16, 0).x1 - ledRect (16, 0).x0, 0.105, 1e-6);
}

TEST (FaderBank, DrawOrderAndCounts)
{
    QuadList quads;
    auto p = faderFrame();

    // Each build starts the list afresh, so the counts below are for one call and not cumulative.
    buildFaderQuads (p, quads);
    EXPECT_EQ (quads.numQuads(), 1 + numLeds);      // panel and LEDs always

    p.faderMarkerVisible.fill (1);
    p.faderCapVisible.fill (1);
    buildFaderQuads (p, quads);
    EXPECT_EQ (quads.numQuads(), maxFaderQuads);

    // Only fader 3's marker: panel, that marker, then the LEDs.
    p.faderMarkerVisible.fill (0);
    p.faderCapVisible.fill (0);
    p.faderMarkerVisible[3] = 1;
    p.faderStoredValues[3] = 120;
    buildFaderQuads (p, quads);
    ASSERT_EQ (quads.numQuads(), 2 + numLeds);
    const auto& v = quads.getVertices();
    EXPECT_FLOAT_EQ (v[0].x, -1.0f);
    EXPECT_FLOAT_EQ (v[0].y, 1.0f);
    EXPECT_FLOAT_EQ (v[0].v, 0.36669921875f);       // the panel's top row at the top
    // The marker quad follows fader 3's stored value of 120 and matches markerRect with the law
    // on.
    EXPECT_FLOAT_EQ (v[4].x, markerRect (3, 120, true).x0);
    EXPECT_FLOAT_EQ (v[4].y, markerRect (3, 120, true).y0);

    // Markers come before caps, so a cap covers its marker.
    p.faderCapVisible[3] = 1;
    buildFaderQuads (p, quads);
    // Texture coordinates of a marker do not depend on fader or value, so fader 0's at value 0
    // serve for comparison.
    EXPECT_FLOAT_EQ (quads.getVertices()[4].u, markerRect (0, 0, true).u0);
    EXPECT_FLOAT_EQ (quads.getVertices()[8].u, 0.375f);
}

TEST (FaderBank, DrawnWhateverTheKnobType)
{
    QuadList quads;
    auto p = faderFrame();
    // The fader bank ignores the knob fields: a knob type of 99 and equal lowest and highest
    // values, each of which stops a knob from drawing, still let the bank draw.
    p.knobType = 99;
    p.minValue = p.maxValue = 7;
    buildFrameQuads (p, quads);
    EXPECT_EQ (quads.numQuads(), 1 + numLeds);
}

TEST (QuadList, VertexAndIndexOrder)
{
    QuadList quads;
    // The fields are x0, y0, x1, y1, u0, u1, v0, v1; the corners come out clockwise from (x0, y0),
    // and each quad's indices split it into triangles 0-1-2 and 0-2-3, offset by four per quad.
    quads.addQuad ({ -1, 1, 1, -1, 0, 1, 0.5f, 0 });
    quads.addQuad ({ 0, 0.5f, 0, 0.5f, 0.25f, 0.5f, 0.75f, 1 });

    const auto& v = quads.getVertices();
    ASSERT_EQ (v.size(), 8u);
    EXPECT_EQ (v[0].x, -1); EXPECT_EQ (v[0].y, 1);  EXPECT_EQ (v[0].u, 0); EXPECT_EQ (v[0].v, 0.5f);
    EXPECT_EQ (v[1].x, 1);  EXPECT_EQ (v[1].y, 1);  EXPECT_EQ (v[1].u, 1); EXPECT_EQ (v[1].v, 0.5f);
    EXPECT_EQ (v[2].x, 1);  EXPECT_EQ (v[2].y, -1); EXPECT_EQ (v[2].u, 1); EXPECT_EQ (v[2].v, 0);
    EXPECT_EQ (v[3].x, -1); EXPECT_EQ (v[3].y, -1); EXPECT_EQ (v[3].u, 0); EXPECT_EQ (v[3].v, 0);

    const auto& i = quads.getIndices();
    ASSERT_EQ (i.size(), 2u);
    const std::uint32_t second[] = { 4, 5, 6, 4, 6, 7 };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (i[1].index[k], second[k]);

    // Four floats per vertex and six 32-bit indices per quad, so the lists can be uploaded to the
    // buffers as they are.
    static_assert (sizeof (Vertex) == 16 && sizeof (QuadIndices) == 24, "layout the GL buffers expect");
}

TEST (QuadList, NeverGrowsPastTheLargestScene)
{
    QuadList quads;
    // Quads past maxQuads are dropped rather than stored, so the storage never grows beyond the
    // largest scene.
    for (int q = 0; q < maxQuads + 10; ++q)
        quads.addQuad ({ 0, 1, 0, 1, 0, 1, 0, 1 });
    EXPECT_EQ (quads.numQuads(), maxQuads);
    EXPECT_EQ (quads.getVertices().size(), (std::size_t) maxQuads * 4);
}

//==============================================================================
TEST (Knob, QuadsPerKnobType)
{
    QuadList quads;
    // Sprites built per knob type 0 to 4; any type outside that range builds nothing, as the Mends
    // tests show.
    const int expected[] = { 5, 6, 4, 4, 4 };

    for (int type = 0; type < numKnobTypes; ++type)
    {
        buildKnobQuads (knobFrame (type), quads);
        EXPECT_EQ (quads.numQuads(), expected[type]) << "knobType " << type;
    }
}

TEST (Knob, SpriteCellsAndNudges)
{
    QuadList quads;
    auto p = knobFrame (0);
    buildKnobQuads (p, quads);

    // Sprite 4 of knobType 0: cell (3, 0) nudged by (-0.0002, 0.0002); its top-left texel is (u0, v1).
    const auto& v = quads.getVertices();
    // Sprite n is quad n − 1, so sprite 4 starts at vertex 12. Atlas row r has its bottom at v =
    // (7 − r) × 0.125: row 0 gives 7 × 0.125, and the top-left texel takes v1, one cell higher.
    EXPECT_FLOAT_EQ (v[12].u, 3 * 0.125f - 0.0002f);
    EXPECT_FLOAT_EQ (v[12].v, 7 * 0.125f + 0.0002f + 0.125f);
    EXPECT_FLOAT_EQ (v[14].u, 3 * 0.125f - 0.0002f + 0.125f);
    EXPECT_FLOAT_EQ (v[14].v, 7 * 0.125f + 0.0002f);

    // The blue knob of knobType 2: cell (0, 2).
    buildKnobQuads (knobFrame (2), quads);
    EXPECT_FLOAT_EQ (quads.getVertices()[4].u, 0.0f);
    EXPECT_FLOAT_EQ (quads.getVertices()[4].v, 5 * 0.125f + 0.125f);
    // The recall mark of knobType 1: cell (5, 1).
    buildKnobQuads (knobFrame (1), quads);
    EXPECT_FLOAT_EQ (quads.getVertices()[20].u, 5 * 0.125f);
    EXPECT_FLOAT_EQ (quads.getVertices()[20].v, 6 * 0.125f + 0.125f);
}

TEST (Knob, UprightAtFortyFiveDegrees)
{
    QuadList quads;
    buildKnobQuads (knobFrame (2), quads);

    // Sprite 1 (round shadow) is fixed: an upright square reaching 0.99 of the half-width.
    const auto& v = quads.getVertices();
    // Each corner lies 1.4 half-widths from the centre along a diagonal, so at 45 degrees it sits
    // at 1.4 × cos 45° ≈ 0.98995 on each axis.
    EXPECT_NEAR (v[0].x, -0.98995, 1e-4);
    EXPECT_NEAR (v[0].y, 0.98995, 1e-4);
    EXPECT_NEAR (v[2].x, 0.98995, 1e-4);
    EXPECT_NEAR (v[2].y, -0.98995, 1e-4);
}

TEST (Knob, TurnsClockwiseWithTheValue)
{
    QuadList quads;
    auto p = knobFrame (2);
    p.liveValue = 23;
    p.storedValue = 238;
    buildKnobQuads (p, quads);

    EXPECT_NEAR (pictureTurn (quads, 0), 0.0, 1e-3);       // shadow upright
    EXPECT_NEAR (pictureTurn (quads, 1), -160.0, 1e-3);    // knob 160 degrees anticlockwise
    EXPECT_NEAR (pictureTurn (quads, 2), 0.0, 1e-3);       // highlight upright
    EXPECT_NEAR (pictureTurn (quads, 3), 160.0, 1e-3);     // recall mark 160 degrees clockwise

    p.liveValue = 130;
    buildKnobQuads (p, quads);
    // Value 130 is 107 steps past 23, so the knob turns −160 + 107 × 320 / 215 ≈ −0.74 degrees.
    EXPECT_NEAR (pictureTurn (quads, 1), -160.0 + (130 - 23) * 320.0 / 215.0, 1e-2);
}

TEST (Knob, PointerPartsTurnTogether)
{
    QuadList quads;
    auto p = knobFrame (1);
    p.minValue = 0;
    p.maxValue = 4;
    p.startAngle = 105;
    p.endAngle = 255;
    p.liveValue = p.storedValue = 3;
    buildKnobQuads (p, quads);

    // Turn = startAngle − 180 + (value − min) × sweep / range: 105 − 180 + 3 × 150 / 4 = 37.5
    // degrees, shared by sprites 2, 3, 5 and 6 while sprites 1 and 4 stay upright.
    const auto turn = (105 - 180) + 3 * 150.0 / 4;
    for (int sprite : { 1, 2, 4, 5 })
        EXPECT_NEAR (pictureTurn (quads, sprite), turn, 1e-3) << "sprite " << sprite + 1;
    EXPECT_NEAR (pictureTurn (quads, 0), 0.0, 1e-3);
    EXPECT_NEAR (pictureTurn (quads, 3), 0.0, 1e-3);

    // The pointer shadow sits 0.05 x 1.4 half-widths right of and below the centre.
    const auto shadow = quadCentre (quads, 1);
    // 0.05 × 1.4 = 0.07 half-widths, which is 14 pixels on a 200-pixel half-width; the offset
    // stays right and down even though the knob is turned.
    EXPECT_NEAR (shadow.x - 200, 0.07 * 200, 1e-2);
    EXPECT_NEAR (shadow.y - 200, 0.07 * 200, 1e-2);
}

TEST (Knob, RingKnobIgnoresStoredValue)
{
    QuadList a, b;
    // For knobType 0 no vertex position depends on the stored value; only positions are compared.
    auto p = knobFrame (0);
    p.storedValue = 30;
    buildKnobQuads (p, a);
    p.storedValue = 200;
    buildKnobQuads (p, b);

    ASSERT_EQ (a.getVertices().size(), b.getVertices().size());
    for (std::size_t i = 0; i < a.getVertices().size(); ++i)
    {
        EXPECT_EQ (a.getVertices()[i].x, b.getVertices()[i].x);
        EXPECT_EQ (a.getVertices()[i].y, b.getVertices()[i].y);
    }
}

TEST (Knob, StaysRoundInANonSquareView)
{
    QuadList quads;
    for (auto [w, h] : { std::pair { 600, 300 }, std::pair { 300, 600 }, std::pair { 1184, 434 } })
    {
        auto p = knobFrame (3, w, h);
        p.liveValue = 77;
        buildKnobQuads (p, quads);

        for (int q = 0; q < quads.numQuads(); ++q)
        {
            const auto& v = quads.getVertices();
            PixelPoint c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = toPixels (v[(std::size_t) (q * 4 + k)], w, h);

            // side (0, 1) and side (1, 2) are adjacent edges, side (0, 2) and side (1, 3) the
            // diagonals: equal edges rule out stretching along one axis and equal diagonals rule
            // out shearing.
            const auto side = [&] (int a, int b) { return std::hypot (c[b].x - c[a].x, c[b].y - c[a].y); };
            EXPECT_NEAR (side (0, 1), side (1, 2), 1e-2) << w << "x" << h << " quad " << q;
            EXPECT_NEAR (side (0, 2), side (1, 3), 1e-2) << w << "x" << h << " quad " << q;
            EXPECT_NEAR (side (0, 1), 0.99 * w, 0.5);    // as wide as the view, in pixels, both ways
        }
    }
}

//==============================================================================
TEST (Mends, UndrawableFieldsBuildNothing)
{
    // Each change makes the frame undrawable: a knob type outside 0 to 4, an empty value range, a
    // zero size, drawing off or an LED state outside 0 to 2. Building must then clear the quads
    // left from an earlier frame instead of keeping them, and canDraw must agree.
    struct Case { const char* what; std::function<void (FrameParams&)> change; };
    const Case cases[] = {
        { "knobType -1", [] (FrameParams& p) { p.knobType = -1; } },
        { "knobType 5", [] (FrameParams& p) { p.knobType = 5; } },
        { "equal min and max", [] (FrameParams& p) { p.minValue = p.maxValue = 40; } },
        { "zero height", [] (FrameParams& p) { p.height = 0; } },
        { "zero width", [] (FrameParams& p) { p.width = 0; } },
        { "drawing off", [] (FrameParams& p) { p.drawEnabled = false; } },
        { "LED state 3", [] (FrameParams& p) { p.displayMode = faderBankMode; p.ledStates[16] = 3; } },
        { "LED state -1", [] (FrameParams& p) { p.displayMode = faderBankMode; p.ledStates[0] = -1; } },
        { "fader bank, zero height", [] (FrameParams& p) { p.displayMode = faderBankMode; p.height = 0; } },
    };

    for (const auto& c : cases)
    {
        QuadList quads;
        quads.addQuad ({ 0, 1, 0, 1, 0, 1, 0, 1 });     // left from an earlier frame
        auto p = knobFrame (2);
        c.change (p);
        buildFrameQuads (p, quads);
        EXPECT_TRUE (quads.isEmpty()) << c.what;
        EXPECT_FALSE (canDraw (p) && p.drawEnabled) << c.what;
    }
}

TEST (Mends, ExtremeFieldsStayFinite)
{
    QuadList quads;
    auto p = knobFrame (1);
    // INT_MAX − INT_MIN does not fit in an int, and the angle span is the same; the vertices must
    // still all be finite.
    p.minValue = INT_MIN;
    p.maxValue = INT_MAX;
    p.startAngle = INT_MIN;
    p.endAngle = INT_MAX;
    buildKnobQuads (p, quads);
    ASSERT_EQ (quads.numQuads(), 6);
    for (const auto& v : quads.getVertices())
        EXPECT_TRUE (std::isfinite (v.x) && std::isfinite (v.y));
}

//==============================================================================
bool sameQuads (const FrameParams& a, const FrameParams& b)
{
    // Only vertices are compared; the indices follow from the quad count alone.
    QuadList qa, qb;
    buildFrameQuads (a, qa);
    buildFrameQuads (b, qb);
    const auto& va = qa.getVertices();
    const auto& vb = qb.getVertices();
    return va.size() == vb.size()
        && std::equal (va.begin(), va.end(), vb.begin(), [] (const Vertex& x, const Vertex& y)
                       { return x.x == y.x && x.y == y.y && x.u == y.u && x.v == y.v; });
}

// drawsSame must be false exactly when a change shows, in either order of arguments, and whenever
// it says the same the built quads must match. The fader base has caps and markers on every fader
// except fader 4 (index 3), so fader 4's values are hidden.
TEST (Redraw, SamePictureOnlyWhenNothingShownChanged)
{
    auto faders = faderFrame();
    for (std::size_t i = 0; i < (std::size_t) numFaders; ++i)
    {
        faders.faderLiveValues[i] = (int) (10 * i);
        faders.faderStoredValues[i] = (int) (200 - 10 * i);
        faders.faderCapVisible[i] = faders.faderMarkerVisible[i] = i != 3 ? 1 : 0;   // fader 4 matched
    }
    auto off = knobFrame (2);
    off.drawEnabled = false;

    // Each field changed alone, and whether the picture shows it with the knob,
    // with the fader bank and with drawing off.
    struct Case { const char* what; std::function<void (FrameParams&)> change; bool knob, faderBank, drawingOff; };
    // Switching to fader bank mode shows in knob mode only, and another knob mode shows in the
    // bank only; with drawing off just the switch itself and the size count.
    const Case cases[] = {
        { "nothing written",     [] (FrameParams&) {},                                 false, false, false },
        { "stored value",        [] (FrameParams& p) { p.storedValue = 49; },          true,  false, false },
        { "live value",          [] (FrameParams& p) { p.liveValue = 51; },            true,  false, false },
        { "knob type",           [] (FrameParams& p) { p.knobType = 4; },              true,  false, false },
        { "lowest value",        [] (FrameParams& p) { p.minValue = 24; },             true,  false, false },
        { "highest value",       [] (FrameParams& p) { p.maxValue = 200; },            true,  false, false },
        { "start angle",         [] (FrameParams& p) { p.startAngle = 30; },           true,  false, false },
        { "end angle",           [] (FrameParams& p) { p.endAngle = 300; },            true,  false, false },
        { "drawing switched",    [] (FrameParams& p) { p.drawEnabled = ! p.drawEnabled; }, true, true, true },
        { "fader bank mode",     [] (FrameParams& p) { p.displayMode = faderBankMode; }, true, false, false },
        { "another knob mode",   [] (FrameParams& p) { p.displayMode = 2; },           false, true,  false },
        { "a shown marker",      [] (FrameParams& p) { p.faderStoredValues[17] = 11; }, false, true, false },
        { "a hidden marker",     [] (FrameParams& p) { p.faderStoredValues[3] = 78; }, false, false, false },
        { "a shown cap",         [] (FrameParams& p) { p.faderLiveValues[0] = 11; },   false, true,  false },
        { "a hidden cap",        [] (FrameParams& p) { p.faderLiveValues[3] = 77; },   false, false, false },
        { "a cap shows",         [] (FrameParams& p) { p.faderCapVisible[3] = 1; },    false, true,  false },
        { "a marker hides",      [] (FrameParams& p) { p.faderMarkerVisible[5] = 0; }, false, true,  false },
        { "an LED",              [] (FrameParams& p) { p.ledStates[16] = 1; },         false, true,  false },
        { "the fader law",       [] (FrameParams& p) { p.useFaderLaw = ! p.useFaderLaw; }, false, true, false },
        { "width",               [] (FrameParams& p) { p.width += 1; },                true,  true,  true },
        { "height",              [] (FrameParams& p) { p.height += 1; },               true,  true,  true },
    };

    for (const auto& c : cases)
    {
        const std::pair<const char*, std::pair<FrameParams, bool>> modes[] = {
            { "knob", { knobFrame (1), c.knob } },
            { "fader bank", { faders, c.faderBank } },
            { "drawing off", { off, c.drawingOff } },
        };
        for (const auto& [mode, baseAndShown] : modes)
        {
            SCOPED_TRACE (std::string (mode) + ": " + c.what);
            const auto& [base, shown] = baseAndShown;
            auto changed = base;
            c.change (changed);
            // Both orders are checked so the comparison cannot depend on which side holds the
            // change.
            EXPECT_EQ (drawsSame (base, changed), ! shown);
            EXPECT_EQ (drawsSame (changed, base), ! shown);
            // Never skips a frame whose quads differ.
            if (! shown)
            {
                EXPECT_TRUE (sameQuads (base, changed));
            }
        }
    }
}

//==============================================================================
TEST (Allocation, BuildingFramesAllocatesNothing)
{
    // The list is made before counting starts; no build in the window may allocate, so its storage
    // for the largest scene must already be in place.
    QuadList quads;
    auto knob = knobFrame (1);
    auto faders = faderFrame();
    faders.faderCapVisible.fill (1);
    faders.faderMarkerVisible.fill (1);

    AllocationCounter::start();
    for (int frame = 0; frame < 1000; ++frame)
    {
        // The cast wraps every 256 frames, so values outside 23 to 238 are built as well.
        knob.liveValue = (std::uint8_t) frame;
        buildFrameQuads (knob, quads);
        // Each frame moves one fader, staying within 0 to 214.
        faders.faderLiveValues[(std::size_t) (frame % numFaders)] = frame % 215;
        buildFrameQuads (faders, quads);
    }
    const long allocations = AllocationCounter::stop();

    // The last build in the loop is the full fader bank, so the list holds every fader quad.
    EXPECT_EQ (quads.numQuads(), maxFaderQuads);
    EXPECT_EQ (allocations, 0);
}
}
