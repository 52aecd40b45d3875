#include "ArtTestSupport.h"

#include <cmath>

using namespace Art;

// The OpenGL view samples fixed rectangles of the sprite atlas: whole 256-pixel cells
// for the knob sprites and fader caps, the top-left 204.8 pixels of the lamp cells, a
// thin slice of the marker cell and the bottom 751 rows for the Fask panel.

namespace
{
    const juce::Image& atlas()
    {
        static const juce::Image image = ArtTest::decode (spriteAtlas());
        return image;
    }

    struct Cell
    {
        int column, row;
    };

    const Cell sampledCells[] = {
        { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 },
        { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 },
        { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 },
        { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 4, 4 }, { 5, 4 },
    };

    int cellAlpha (Cell c, int x, int y)  { return ArtTest::alpha (atlas(), c.column * 256 + x, c.row * 256 + y); }
    juce::PixelARGB cellPixel (Cell c, int x, int y)  { return ArtTest::pixel (atlas(), c.column * 256 + x, c.row * 256 + y); }

    bool isWhite (juce::PixelARGB p)  { return p.getAlpha() == 255 && p.getRed() > 235 && p.getGreen() > 235 && p.getBlue() > 235; }
    bool isPink (juce::PixelARGB p)   { return p.getAlpha() == 255 && p.getRed() > 220 && p.getGreen() < 190 && p.getBlue() > 220; }
}

TEST (Atlas, SampledCellsHaveClearMarginsAndSomethingInside)
{
    for (auto c : sampledCells)
    {
        SCOPED_TRACE (juce::String (c.column) + "," + juce::String (c.row));
        int border = 0, inside = 0;
        for (int i = 0; i < 256; ++i)
        {
            border += cellAlpha (c, i, 0) + cellAlpha (c, i, 255) + cellAlpha (c, 0, i) + cellAlpha (c, 255, i);
            border += cellAlpha (c, i, 1) + cellAlpha (c, i, 254) + cellAlpha (c, 1, i) + cellAlpha (c, 254, i);
        }
        for (int y = 0; y < 256; y += 4)
            for (int x = 0; x < 256; x += 4)
                inside += cellAlpha (c, x, y) > 0;
        EXPECT_EQ (border, 0);
        EXPECT_GT (inside, 0);
    }
}

TEST (Atlas, UnsampledCellsAreEmpty)
{
    for (auto c : { Cell { 5, 0 }, Cell { 6, 0 }, Cell { 7, 2 }, Cell { 0, 3 }, Cell { 6, 4 } })
        for (int y = 0; y < 256; y += 8)
            for (int x = 0; x < 256; x += 8)
                ASSERT_EQ (cellAlpha (c, x, y), 0);
}

TEST (Atlas, KnobSpritesPointToTwelveOClock)
{
    // Knurled knobs with their white index line, the pointer ticks and the recall marks.
    for (auto c : { Cell { 0, 2 }, Cell { 1, 2 }, Cell { 2, 2 } })
    {
        EXPECT_TRUE (isWhite (cellPixel (c, 127, 128 - 70)));
        EXPECT_FALSE (isWhite (cellPixel (c, 127, 128 + 70)));
        EXPECT_FALSE (isWhite (cellPixel (c, 128 + 70, 128)));
    }
    EXPECT_TRUE (isWhite (cellPixel ({ 3, 0 }, 127, 128 - 55)));
    EXPECT_TRUE (isWhite (cellPixel ({ 3, 1 }, 127, 128 - 90)));
    EXPECT_EQ (cellAlpha ({ 3, 1 }, 127, 128), 0);
    EXPECT_LT (cellPixel ({ 3, 1 }, 127, 128 + 90).getRed(), 60); // the dark tail end

    EXPECT_TRUE (isPink (cellPixel ({ 5, 1 }, 127, 128 - 113)));
    EXPECT_TRUE (isPink (cellPixel ({ 4, 2 }, 127, 128 - 88)));
    for (auto c : { Cell { 5, 1 }, Cell { 4, 2 } })
        EXPECT_EQ (cellAlpha (c, 127, 128 + 104), 0);

    // The pointer knob's bar runs from 12 to 6 o'clock through its round body.
    EXPECT_EQ (cellAlpha ({ 2, 1 }, 127, 128 - 100), 255);
    EXPECT_EQ (cellAlpha ({ 2, 1 }, 127, 128 + 100), 255);
    EXPECT_EQ (cellAlpha ({ 2, 1 }, 128 + 100, 128), 0);
}

// The big knob's recall mark touches the rim of its knob, on the cap knobs as on
// the pointer knob: it does not float outside it.
TEST (Atlas, BigKnobRecallMarksTouchTheRim)
{
    struct Case { Cell knob, mark; };
    for (auto k : { Case { { 0, 1 }, { 5, 1 } }, Case { { 0, 2 }, { 4, 2 } }, Case { { 1, 2 }, { 4, 2 } }, Case { { 2, 2 }, { 4, 2 } } })
    {
        int rim = 0, markStart = 128;
        for (int d = 0; d < 128; ++d)
            if (cellAlpha (k.knob, 127, 128 - d) > 128)
                rim = d;
        for (int d = 127; d >= 0; --d)
            if (isPink (cellPixel (k.mark, 127, 128 - d)))
                markStart = d;
        EXPECT_LE (markStart - rim, 3) << "knob cell " << k.knob.column << "," << k.knob.row;
    }
}

TEST (Atlas, MarkerSliceIsOneFlatColour)
{
    // Atlas pixels 1297..1441 across and 1113..1124 down, with a margin for filtering.
    auto first = atlas().getPixelAt (1297, 1113);
    EXPECT_EQ (first.getAlpha(), 255);
    for (int y = 1110; y <= 1127; ++y)
        for (int x = 1294; x <= 1444; ++x)
            ASSERT_EQ (atlas().getPixelAt (x, y), first) << x << "," << y;
}

TEST (Atlas, LampsSitInTheSampledCornerOfTheirCells)
{
    // The view samples the top-left 204.8 x 204.8 pixels of cells (0..2, 4).
    for (int column = 0; column < 3; ++column)
    {
        Cell c { column, 4 };
        EXPECT_EQ (cellAlpha (c, 58, 58), 255);
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_EQ (cellAlpha (c, 204, i), 0);
            ASSERT_EQ (cellAlpha (c, i, 204), 0);
        }
    }
    auto white = cellPixel ({ 0, 4 }, 58, 58), yellow = cellPixel ({ 1, 4 }, 58, 58), red = cellPixel ({ 2, 4 }, 58, 58);
    EXPECT_GT (white.getBlue(), 180);
    EXPECT_LT (yellow.getBlue(), yellow.getGreen() - 60);
    EXPECT_GT (red.getRed(), red.getGreen() + 60);
}

TEST (Atlas, FaderCapsCarryTheirLineWhereTheMarkerCentreFalls)
{
    // At equal values the marker's centre lies 0.1435 / 0.39 of the cap quad below its
    // top edge: 94 pixels into the cell.
    auto grey = cellPixel ({ 3, 4 }, 87, 94);
    auto red = cellPixel ({ 4, 4 }, 87, 94);
    EXPECT_EQ (grey.getAlpha(), 255);
    EXPECT_NEAR (grey.getRed(), grey.getBlue(), 12);
    EXPECT_GT (grey.getRed(), 150);
    EXPECT_GT (red.getRed(), red.getGreen() + 100);
    auto body = cellPixel ({ 3, 4 }, 87, 40);
    EXPECT_LT (body.getRed() + body.getGreen() + body.getBlue(), 3 * 90);
}

TEST (Atlas, PanelFillsTheBottomRowsOpaque)
{
    for (int y = 1297; y < 2048; y += 3)
        for (int x = 0; x < 2048; x += 3)
            ASSERT_EQ (ArtTest::alpha (atlas(), x, y), 255) << x << "," << y;
    // Nothing of the panel above its first row.
    for (int x = 0; x < 2048; x += 7)
        EXPECT_EQ (ArtTest::alpha (atlas(), x, 1296), 0);
}

TEST (Atlas, PanelSlotsLieUnderTheFadersTheViewDraws)
{
    // The view's marker for fader i is centred at clip x = i * 0.0829 + g[i] - 0.81; the
    // panel's slot (its run of near-black pixels) must be centred there, at mid travel.
    const double g[18] = { 0, 0, 0, 0, 0.011, 0.011, 0.011, 0.011, 0.024, 0.024, 0.024, 0.024,
                           0.036, 0.036, 0.036, 0.036, 0.187, 0.238 };
    auto y = 1297 + (int) (751 * 0.55);
    for (int i = 0; i < 18; ++i)
    {
        auto centre = (i * 0.0829 + g[i] - 0.81 + 1.0) * 0.5 * 2048.0;
        double sum = 0;
        int count = 0;
        for (int x = (int) centre - 20; x <= (int) centre + 20; ++x)
        {
            auto p = ArtTest::pixel (atlas(), x, y);
            if (p.getRed() + p.getGreen() + p.getBlue() < 3 * 24)
            {
                sum += x + 0.5;
                ++count;
            }
        }
        ASSERT_GT (count, 4) << "fader " << i;
        EXPECT_NEAR (sum / count, centre, 1.5) << "fader " << i;
    }
}
