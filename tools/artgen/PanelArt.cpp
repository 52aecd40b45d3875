/*
 * Paints the rack units' front panels and the pictures built from them. frontPanel lays down
 * brushed metal, rack screws, the model name and either the Fask fader panel or a Layout of knobs,
 * lamps and LEDs, whose scales, recesses and labels drawLayout prints. Layouts hold fixed page
 * positions for the regular view and the large view, whose unit is 1.5. drawWidgets reuses the
 * same layouts to place knob, switch and LED sprites, so print and sprites line up. unitFront
 * combines panel and widgets, rackPicture shrinks that into a 500 x 211 tile by area averaging,
 * and pagePreview sets both on a full page.
 */
#include "PanelArt.h"
#include "ArtNames.h"
#include "ControlArt.h"
#include "KnobArt.h"
#include "Paint.h"

#include <cmath>
#include <vector>

using namespace juce;

namespace PanelArt
{
namespace
{
    // ---------------------------------------------------------------- panel furniture

    struct Scheme
    {
        // Metal is the panel's base colour, ink the print, and accent the name stripe and
        // highlighted marks.
        Colour metal, ink, accent;
    };

    Scheme schemeOf (int model)
    {
        // Models 1 to 4 get their own schemes; model 5 and any other number fall to the default.
        switch (model)
        {
            case 1: return { Colour (202, 204, 208), Colour (20, 20, 24), Colour (32, 96, 170) };   // Tumo
            case 2: return { Colour (206, 207, 210), Colour (20, 20, 22), Colour (196, 40, 36) };   // Kovo
            case 3: return { Colour (62, 64, 69), Colour (236, 236, 238), Colour (230, 150, 30) };  // Fask
            case 4: return { Colour (214, 209, 198), Colour (26, 24, 22), Colour (40, 110, 170) };  // Pelm
            default: return { Colour (192, 201, 210), Colour (18, 22, 28), Colour (20, 120, 110) }; // Drel
        }
    }

    void panelBase (Image& image, Rectangle<int> area, const Scheme& scheme, uint32 seed)
    {
        // The panel's edges are bevelled over the brushed metal: a light top edge, a dark bottom
        // and darker sides. Each is 1.2% of the height thick, so a 109 pixel panel gets edges
        // about 1.3 pixels wide.
        Paint::brushedMetal (image, area, scheme.metal, seed);
        Graphics g (image);
        auto a = area.toFloat();
        auto edge = jmax (1.0f, a.getHeight() * 0.012f);
        g.setColour (Colours::white.withAlpha (0.45f));
        g.fillRect (a.withHeight (edge));
        g.setColour (Colours::black.withAlpha (0.4f));
        g.fillRect (a.withTop (a.getBottom() - edge));
        g.setColour (Colours::black.withAlpha (0.25f));
        g.fillRect (a.withWidth (edge));
        g.fillRect (a.withLeft (a.getRight() - edge));
    }

    void rackScrews (Graphics& g, Rectangle<float> a, float unitHeight)
    {
        // Screw radius is 5% of a rack unit, at least 3. There is one pair per unit, with the
        // count rounded from the height: 217 over 109 rounds to 2, so screws sit at a quarter and
        // three quarters of the height.
        auto r = jmax (3.0f, unitHeight * 0.05f);
        auto inset = r * 2.6f;
        auto units = jmax (1, roundToInt (a.getHeight() / unitHeight));
        for (int u = 0; u < units; ++u)
        {
            auto y = a.getY() + a.getHeight() * ((float) u + 0.5f) / (float) units;
            // Slot angles change by unit and by side, so no two screws in view look the same.
            Paint::screw (g, { a.getX() + inset, y }, r, 0.6f + (float) u);
            Paint::screw (g, { a.getRight() - inset, y }, r, 2.1f + (float) u);
        }
    }

    std::vector<float> sweepTicks (int count, float from = 210.0f, float span = 300.0f)
    {
        // Angles run evenly from `from` across `span`. The defaults 210 to 510 degrees sweep from
        // about 7 o'clock through 12 to about 5, and count 11 gives a tick every 30 degrees.
        std::vector<float> t;
        for (int i = 0; i < count; ++i)
            t.push_back (from + span * (float) i / (float) (count - 1));
        return t;
    }

    void recess (Graphics& g, Rectangle<float> r, float corner)
    {
        g.setColour (Colours::black.withAlpha (0.45f));
        // The dark fill grows by 6% of the width past the lamp box. The light outline is shifted
        // down and right by under a pixel, so the recess looks pressed in.
        g.fillRoundedRectangle (r.expanded (r.getWidth() * 0.06f), corner);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.drawRoundedRectangle (r.expanded (r.getWidth() * 0.06f).translated (0.6f, 0.8f), corner, 0.8f);
    }

    void ledHole (Graphics& g, Point<float> c, float side)
    {
        g.setColour (Colours::black.withAlpha (0.5f));
        // A dark disc 1.1 times the side sits behind an unlit LED, forming the panel hole.
        g.fillEllipse (Rectangle<float> (side * 1.1f, side * 1.1f).withCentre (c));
        ControlArt::drawLed (g, c, side * 0.5f, Art::Led::Off);
    }

    // ---------------------------------------------------------------- panel layouts

    /** A control of a front panel, at its page position (top-left, pixels of the view). */
    struct Control
    {
        // Kind decides how drawLayout prints the control and which sprite drawWidgets lays over
        // it.
        enum Kind { Knob, Lamp, Led } kind;
        // The x and y give the top-left corner in page pixels, and size is the side of the square
        // box; ringOf and drawWidgets both branch on size.
        float x, y, size;
        String label;
        // When set, a knob's label goes above its scale ring, and a lamp's label goes above its
        // box.
        bool labelAbove = false;
        // These are the clock angles in degrees of the ticks printed round a knob; an empty list
        // prints no scale.
        std::vector<float> scale {};
    };

    struct Layout
    {
        std::vector<Control> controls;
        std::vector<std::pair<Point<float>, String>> titles; // page positions
        std::vector<float> dividers;                          // page x of printed section lines
    };

    std::vector<float> detents (float start, float step, int count)
    {
        // This makes count angles, step degrees apart: detents(240, 15, 17) gives 240 up to 480.
        std::vector<float> t;
        for (int i = 0; i < count; ++i)
            t.push_back (start + step * (float) i);
        return t;
    }

    Layout kovoLayout (bool large)
    {
        Layout l;
        // b is the page row the pointer knobs hang from; the other controls are placed relative to
        // it, except the top meter lamp.
        float b = large ? 836.0f : 557.0f;
        // Pointer knobs are 74 or 112 pixels. drawWidgets uses exactly those sizes to choose
        // pointer sprites over caps, and ringOf takes anything above 70 units as a pointer knob.
        float k = large ? 112.0f : 74.0f, ks = large ? 88.0f : 58.0f, lamp = large ? 50.0f : 33.0f;
        auto pointer = [&] (float x, const char* name, std::vector<float> scale)
        {
            // Pointer knobs sit 3 or 6 pixels above b and carry their labels below.
            l.controls.push_back ({ Control::Knob, x, b - (large ? 6.0f : 3.0f), k, name, false, scale });
        };
        if (large)
        {
            pointer (362, "LIMIT LEVEL", detents (240, 15, 17));
            pointer (510, "LIMIT RECOVERY", { 315, 345, 375, 405 });
            l.controls.push_back ({ Control::Knob, 669, b + 28, ks, "ATTACK", false, sweepTicks (11) });
            pointer (810, "RATIO", { 300, 330, 360, 390, 420 });
            pointer (958, "THRESHOLD", detents (240, 15, 16));
            pointer (1104, "GAIN MAKE-UP", detents (210, 30, 11));
            pointer (1252, "RECOVERY", { 315, 345, 375, 405 });
            l.controls.push_back ({ Control::Knob, 1506, b + 6, ks, "METER", false, { 330, 360, 390 } });
            // The mode lamps carry their names above the box; the three unnamed meter lamps get
            // theirs as titles further down.
            l.controls.push_back ({ Control::Lamp, 651, b - 18, lamp, "FAST", true });
            l.controls.push_back ({ Control::Lamp, 722, b - 18, lamp, "LIMIT", true });
            l.controls.push_back ({ Control::Lamp, 1375, b - 18, lamp, "COMP", true });
            l.controls.push_back ({ Control::Lamp, 1449, 810, lamp, "" });
            l.controls.push_back ({ Control::Lamp, 1449, b + 27, lamp, "" });
            l.controls.push_back ({ Control::Lamp, 1449, b + 80, lamp, "" });
        }
        else
        {
            pointer (242, "LIMIT LEVEL", detents (240, 15, 17));
            pointer (340, "LIMIT RECOVERY", { 315, 345, 375, 405 });
            l.controls.push_back ({ Control::Knob, 446, b + 19, ks, "ATTACK", false, sweepTicks (11) });
            pointer (540, "RATIO", { 300, 330, 360, 390, 420 });
            pointer (638, "THRESHOLD", detents (240, 15, 16));
            pointer (736, "GAIN MAKE-UP", detents (210, 30, 11));
            pointer (834, "RECOVERY", { 315, 345, 375, 405 });
            l.controls.push_back ({ Control::Knob, 1004, b + 4, ks, "METER", false, { 330, 360, 390 } });
            l.controls.push_back ({ Control::Lamp, 435, b - 12, lamp, "FAST", true });
            l.controls.push_back ({ Control::Lamp, 482, b - 12, lamp, "LIMIT", true });
            l.controls.push_back ({ Control::Lamp, 915, b - 12, lamp, "COMP", true });
            l.controls.push_back ({ Control::Lamp, 966, 540, lamp, "" });
            l.controls.push_back ({ Control::Lamp, 966, b + 18, lamp, "" });
            l.controls.push_back ({ Control::Lamp, 966, b + 53, lamp, "" });
        }
        // Lamp names to the left of the meter lamps (the power lamp carries its own symbol).
        auto s = large ? 1.5f : 1.0f;
        // Meter lamp names are centred 22 units left of the lamp column. Their heights come from
        // the same offsets as the lamps, plus a scaled drop.
        auto lx = (large ? 1449.0f : 966.0f) - 22.0f * s;
        l.titles.push_back ({ { lx, b + (large ? 27.0f : 18.0f) + 12.0f * s }, "METER" });
        l.titles.push_back ({ { lx, b + (large ? 27.0f : 18.0f) + 21.0f * s }, "IN" });
        l.titles.push_back ({ { lx, b + (large ? 80.0f : 53.0f) + 16.5f * s }, "LINK" });
        return l;
    }

    Layout pelmLayout (bool large)
    {
        Layout l;
        // There is one name per pot, in pot order: 22 names for the 2 + 5 + 4 + 11 positions in
        // either view. The last one is never printed.
        const char* names[] = { "GAIN", "HPF", "LPF", "MAKE-UP", "THRESH", "RATIO", "RELEASE", "HYST", "THRESH",
                                "RANGE", "RELEASE", "LF", "LF GAIN", "LMF", "LMF GAIN", "LMF Q", "HMF", "HMF GAIN",
                                "HMF Q", "HF", "HF GAIN", "OUTPUT" };
        std::vector<Point<float>> pots;
        if (large)
        {
            // The order of these positions must match the names array, since the loop pairs them
            // by index.
            pots = { { 444, 871 }, { 563, 871 } };
            for (int k = 0; k < 5; ++k) pots.push_back ({ 609.0f + 92.0f * (float) k, 814 });
            for (float x : { 655.0f, 746.0f, 839.0f, 930.0f }) pots.push_back ({ x, 871 });
            const float rest[][2] = { { 1202, 871 }, { 1248, 814 }, { 1293, 871 }, { 1339, 814 }, { 1385, 871 }, { 1477, 871 },
                                      { 1524, 814 }, { 1432, 814 }, { 1571, 871 }, { 1616, 814 }, { 1742, 867 } };
            for (auto& p : rest) pots.push_back ({ p[0], p[1] });
        }
        else
        {
            pots = { { 296, 581 }, { 376, 581 } };
            for (float x : { 406.0f, 467.0f, 529.0f, 590.0f, 652.0f }) pots.push_back ({ x, 543 });
            for (float x : { 437.0f, 498.0f, 560.0f, 621.0f }) pots.push_back ({ x, 581 });
            const float rest[][2] = { { 801, 581 }, { 832, 543 }, { 862, 581 }, { 893, 543 }, { 924, 581 }, { 985, 581 },
                                      { 1016, 543 }, { 955, 543 }, { 1046, 581 }, { 1077, 543 }, { 1162, 578 } };
            for (auto& p : rest) pots.push_back ({ p[0], p[1] });
        }
        auto upperY = large ? 814.0f : 543.0f;
        // A knob's label goes above only when its y equals the upper row's exact literal, so
        // upper-row positions must use that same value.
        for (size_t i = 0; i < pots.size(); ++i)
        {
            // The output knob's name would sit on the meter lamps below it.
            auto name = i == pots.size() - 1 ? String() : String (names[i]);
            l.controls.push_back ({ Control::Knob, pots[i].x, pots[i].y, large ? 88.0f : 58.0f, name,
                                    pots[i].y == upperY, sweepTicks (11) });
        }

        // LEDs are 20 pixels large and 14 regular, and carry no label.
        auto led = [&] (float x, float y) { l.controls.push_back ({ Control::Led, x, y, large ? 20.0f : 14.0f, "" }); };
        if (large)
        {
            for (float x : { 452.0f, 470.0f, 488.0f, 506.0f }) led (x, 832);
            led (596, 832);
            for (int k = 0; k < 4; ++k) led (689.0f + 92.0f * (float) k, 832);
            led (1234, 832); led (1602, 832);
            for (int k = 0; k < 5; ++k) led (643.0f + 92.0f * (float) k, 922);
            // The comma operator adds two LEDs per x, one in each row.
            for (float x : { 1029.0f, 1045.0f, 1061.0f, 1078.0f, 1094.0f }) led (x, 896), led (x, 922);
            led (1281, 922); led (1650, 922); led (1764, 815); led (1764, 838);
            for (float x : { 1692.0f, 1709.0f, 1726.0f, 1743.0f, 1760.0f }) led (x, 865);
            led (1706, 905); led (1722, 905);
            for (float x : { 1722.0f, 1739.0f, 1755.0f, 1772.0f, 1789.0f, 1806.0f, 1823.0f }) led (x, 946);
        }
        else
        {
            for (float x : { 301.0f, 313.0f, 325.0f, 337.0f }) led (x, 553);
            led (397, 553);
            for (int k = 0; k < 4; ++k) led (459.0f + 61.0f * (float) k, 553);
            led (823, 553); led (1068, 553);
            for (int k = 0; k < 5; ++k) led (429.0f + 61.0f * (float) k, 614);
            for (int k = 0; k < 5; ++k) led (685.0f + 11.0f * (float) k, 597), led (685.0f + 11.0f * (float) k, 614);
            led (856, 614); led (1100, 614); led (1176, 543); led (1176, 558);
            for (int k = 0; k < 5; ++k) led (1128.0f + 11.0f * (float) k, 576);
            led (1136, 601); led (1147, 601);
            for (int k = 0; k < 7; ++k) led (1148.0f + 11.0f * (float) k, 630);
        }

        // Plain switch lamps: 50 or 33 pixels, with no label printed.
        auto button = [&] (float x, float y) { l.controls.push_back ({ Control::Lamp, x, y, large ? 50.0f : 33.0f, "" }); };
        if (large)
            for (auto p : { Point<float> (399, 818), { 399, 894 }, { 528, 818 }, { 528, 894 }, { 1062, 822 }, { 1113, 822 },
                            { 1164, 822 }, { 1113, 890 }, { 1164, 890 }, { 1704, 811 }, { 1794, 811 } })
                button (p.x, p.y);
        else
            for (auto p : { Point<float> (266, 545), { 266, 596 }, { 352, 545 }, { 352, 596 }, { 708, 549 }, { 742, 549 },
                            { 776, 549 }, { 742, 592 }, { 776, 592 }, { 1136, 540 }, { 1196, 540 } })
                button (p.x, p.y);
        return l;
    }

    Layout drelLayout (bool large)
    {
        Layout l;
        // Each of the two channels has 13 knobs; knob i uses names[i % 13], so both channels print
        // the same names.
        const char* names[] = { "TRIM", "HI PASS", "LO PASS", "LF HZ", "LF GAIN", "LMF HZ", "LMF GAIN", "LMF Q",
                                "HMF Q", "HMF HZ", "HMF GAIN", "HF KHZ", "HF GAIN" };
        // The knobs' x positions: xr for the regular view, xl for the large one, first channel's
        // 13 then the second's.
        const float xr[] = { 224, 263, 293, 339, 370, 401, 431, 462, 493, 523, 554, 584, 615,
                             714, 753, 783, 829, 860, 891, 921, 952, 983, 1013, 1043, 1074, 1105 };
        const float xl[] = { 336, 393, 440, 509, 554, 601, 647, 693, 739, 785, 831, 877, 923,
                             1070, 1128, 1173, 1243, 1289, 1335, 1381, 1427, 1473, 1519, 1566, 1611, 1657 };
        auto p = large ? 163.0f : 109.0f;
        // p matches this model's panel height, so rows are measured up from the page row where the
        // panel ends. Large gives 814 and 870, regular 542 and 580.
        auto upper = large ? 999.0f - p - 22.0f : 651.0f - p;
        auto lower = large ? 999.0f - p + 34.0f : 689.0f - p;
        for (int i = 0; i < 26; ++i)
        {
            auto k = i % 13;
            // Knobs alternate rows by position within the channel: even k sits on the upper row
            // with its label above, odd k on the lower row with its label below.
            l.controls.push_back ({ Control::Knob, large ? xl[i] : xr[i], k % 2 == 0 ? upper : lower, large ? 88.0f : 58.0f,
                                    names[k], k % 2 == 0, sweepTicks (11) });
        }

        const float ledR[2][7] = { { 206, 284, 315, 361, 392, 606, 637 }, { 696, 774, 805, 851, 882, 1096, 1127 } };
        const float ledL[2][7] = { { 309, 428, 474, 542, 588, 909, 956 }, { 1043, 1161, 1208, 1275, 1323, 1644, 1691 } };
        // This picks the row for each of a channel's seven LEDs, by index into ledR or ledL.
        const bool upperRow[7] = { true, true, false, true, false, true, false };
        auto ledUpper = large ? 999.0f - p - 4.0f : 666.0f - p - 3.0f;
        auto ledLower = large ? 999.0f - p + 80.0f : 666.0f - p + 55.0f;
        auto sig = large ? 999.0f - p + 18.0f : 666.0f - p + 12.0f;
        auto ledSide = large ? 20.0f : 14.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 7; ++i)
                l.controls.push_back ({ Control::Led, large ? ledL[ch][i] : ledR[ch][i], upperRow[i] ? ledUpper : ledLower, ledSide, "" });
            // A signal LED sits under the channel's first LED, on its own row between the two.
            l.controls.push_back ({ Control::Led, large ? ledL[ch][0] : ledR[ch][0], sig, ledSide, "" });

            auto bx = large ? (ch == 0 ? 291.0f : 1027.0f) : (ch == 0 ? 195.0f : 686.0f);
            // The channel's EQ lamp is labelled below its box.
            l.controls.push_back ({ Control::Lamp, bx, large ? 999.0f - p + 50.0f : 666.0f - p + 35.0f, large ? 50.0f : 33.0f, "EQ" });
            // Each channel names its level LEDs, above and below the pair: beside them
            // channel 2's names would fall on channel 1's last knob.
            auto ledCentre = (large ? ledL[ch][0] : ledR[ch][0]) + ledSide * 0.5f;
            // This matches drawLayout's text height of 7.5 per unit, so the titles clear the LEDs
            // by the intended amount.
            auto textH = (large ? 1.5f : 1.0f) * 7.5f;
            l.titles.push_back ({ { ledCentre, ledUpper - textH * 0.75f }, "CLIP" });
            l.titles.push_back ({ { ledCentre, sig + ledSide + textH * 0.7f }, "SIG" });
        }
        l.controls.push_back ({ Control::Lamp, large ? 1779.0f : 1186.0f, large ? 848.0f : 545.0f, large ? 50.0f : 33.0f, "POWER" });
        // The printed groove lines, at page x positions that drawLayout turns into panel
        // positions.
        l.dividers = { large ? 1019.0f : 680.0f, large ? 1764.0f : 1176.0f };
        return l;
    }

    Layout tumoLayout (bool large)
    {
        Layout l;
        auto knob = large ? 88.0f : 58.0f, lamp = large ? 49.0f : 33.0f, led = large ? 20.0f : 14.0f;
        // Each of the 16 strips holds a pan knob with 7 ticks, a level knob with 11, two
        // unlabelled lamps and the strip number below the lower lamp.
        for (int c = 1; c <= 16; ++c)
        {
            auto fc = (float) c;
            l.controls.push_back ({ Control::Knob, large ? 211 + 67 * fc : 145 + 44 * fc, large ? 710.0f : 474.0f, knob, "", false, sweepTicks (7) });
            l.controls.push_back ({ Control::Knob, large ? 210 + 67 * fc : 145 + 44 * fc, large ? 802.0f : 535.0f, knob, "", false, sweepTicks (11) });
            l.controls.push_back ({ Control::Lamp, large ? 231 + 67 * fc : 158 + 44 * fc, large ? 652.0f : 434.0f, lamp, "" });
            l.controls.push_back ({ Control::Lamp, large ? 231 + 67 * fc : 158 + 44 * fc, large ? 896.0f : 595.0f, lamp, "" });
            // The strip number is centred on the lower lamp, 9 or 7 pixels below its box.
            l.titles.push_back ({ { (large ? 231 + 67 * fc : 158 + 44 * fc) + lamp * 0.5f, (large ? 896.0f + 49.0f + 9.0f : 595.0f + 33.0f + 7.0f) },
                                  String (c) });
        }
        // The first index is the view (the bool large, used as 0 or 1), then seven monitor knobs
        // as x, y pairs.
        const float mon[2][7][2] = { { { 901, 474 }, { 945, 582 }, { 989, 582 }, { 1033, 582 }, { 1089, 582 }, { 1133, 582 }, { 1177, 582 } },
                                     { { 1350, 710 }, { 1416, 873 }, { 1484, 873 }, { 1551, 873 }, { 1631, 873 }, { 1699, 873 }, { 1766, 873 } } };
            for (int i = 0; i < 7; ++i)
            l.controls.push_back ({ Control::Knob, mon[large][i][0], mon[large][i][1], knob, "", true, sweepTicks (11) });

        const float lampsR[][2] = { { 909, 434 }, { 911, 595 }, { 957, 553 }, { 1001, 553 }, { 1046, 553 }, { 1099, 553 }, { 1143, 553 }, { 1072, 472 }, { 1042, 434 }, { 1186, 434 } };
        const float lampsL[][2] = { { 1369, 652 }, { 1369, 896 }, { 1436, 831 }, { 1503, 831 }, { 1570, 831 }, { 1649, 831 }, { 1716, 831 }, { 1610, 724 }, { 1560, 652 }, { 1779, 652 } };
        // Ten more switch lamps, with positions paired by index between the views.
        for (int i = 0; i < 10; ++i)
            l.controls.push_back ({ Control::Lamp, large ? lampsL[i][0] : lampsR[i][0], large ? lampsL[i][1] : lampsR[i][1], lamp, "" });

        const float digR[] = { 945, 958, 972, 985, 999, 1012, 1026 }, digL[] = { 1420, 1439, 1459, 1478, 1498, 1517, 1537 };
        for (int i = 0; i < 7; ++i)
            l.controls.push_back ({ Control::Led, large ? digL[i] : digR[i], large ? 666.0f : 444.0f, led, "" });
        l.controls.push_back ({ Control::Led, large ? 1615.0f : 1080.0f, large ? 654.0f : 436.0f, led, "" });
        l.controls.push_back ({ Control::Led, large ? 1615.0f : 1080.0f, large ? 678.0f : 452.0f, led, "" });
        const float monR[] = { 1182, 1193, 1204, 1215 }, monL[] = { 1771, 1789, 1807, 1825 };
        for (int i = 0; i < 4; ++i)
            l.controls.push_back ({ Control::Led, large ? monL[i] : monR[i], large ? 850.0f : 566.0f, led, "" });

        auto s = large ? 1.5f : 1.0f;
        // The row names go once, left of the first strip, and serve all 16.
        l.titles.push_back ({ { (large ? 211.0f : 145.0f) + 10 * s, (large ? 710.0f : 474.0f) + 29 * s }, "PAN" });
        l.titles.push_back ({ { (large ? 211.0f : 145.0f) + 10 * s, (large ? 802.0f : 535.0f) + 29 * s }, "LEVEL" });
        l.titles.push_back ({ { (large ? 211.0f : 145.0f) + 10 * s, (large ? 652.0f : 434.0f) + 16 * s }, "CUE" });
        l.titles.push_back ({ { (large ? 211.0f : 145.0f) + 10 * s, (large ? 896.0f : 595.0f) + 16 * s }, "CUT" });
        l.titles.push_back ({ { (large ? 1394.0f : 930.0f), (large ? 808.0f : 540.0f) }, "CUE 1-14" });
        l.titles.push_back ({ { (large ? 1576.0f : 1050.0f), (large ? 818.0f : 545.0f) }, "MONITOR" });
        l.titles.push_back ({ { (large ? 1488.0f : 992.0f), (large ? 698.0f : 467.0f) }, "DIGITAL" });
        return l;
    }

    /** Where a knob's printed scale lies: just outside a cap's knurled rim, or outside
        a pointer knob's skirt. */
    struct Ring
    {
        float inner, outer;
    };

    Ring ringOf (const Control& c, float unitScale)
    {
        // Pointer knobs (74 and 112, both above 70 units) get a ring just outside the skirt, 0.47
        // of the size out and 16% of that deep, at least 2.5. A 74 knob spans 34.78 to 40.34. Caps
        // print at 0.355 to 0.42 of size, so a 58 cap spans 20.59 to 24.36.
        if (c.size > 70.0f * unitScale)
        {
            auto r = c.size * 0.47f;
            return { r, r + jmax (2.5f, r * 0.16f) };
        }
        return { c.size * 0.355f, c.size * 0.42f };
    }

    // The centre is the top-left corner plus half the size; this holds because every control box
    // is square.
    Point<float> centreOf (const Control& c)  { return { c.x + c.size * 0.5f, c.y + c.size * 0.5f }; }

    /** How far along a tick (from the knob centre, unit direction u) it may reach before
        it comes near another control. Two knobs share the space between them at the
        line halfway across, so their rings never meet; a lamp or LED is kept clear of. */
    float tickReach (const Control& knob, Point<float> u, const Layout& layout, float outer, float unitScale)
    {
        auto c = centreOf (knob);
        // Rings stop 3.5 units short of the halfway line, so neighbouring scales keep a visible
        // gap.
        auto gap = 3.5f * unitScale;
        for (auto& other : layout.controls)
        {
            if (&other == &knob)
                continue;
            auto v = centreOf (other) - c;
            auto d = v.getDistanceFromOrigin();
            // This is the projection of the offset on the tick direction, taken as a unit vector
            // from polar.
            auto along = u.x * v.x + u.y * v.y;
            // Controls behind the tick and any at the same centre can't block it.
            if (d <= 0.0f || along <= 0.0f)
                continue;

            if (other.kind == Control::Knob)
            {
                // The ray meets the halfway line at (d / 2) · d / along. With d 100 dead ahead and
                // a gap of 3.5, the reach is 46.5; 60 degrees off, along is 50 and the reach is
                // 93.
                outer = jmin (outer, (d * 0.5f - gap) * d / along);
                continue;
            }
            // First point of the ray within the control's round footprint.
            auto clear = other.size * 0.58f + 1.5f * unitScale;
            // This solves the ray against that disc. A disc value of zero or below means the ray
            // misses, and otherwise the first hit is along minus the square root. For a 33 lamp 40
            // away dead ahead, clear is 20.64 and the reach is 19.36.
            auto disc = along * along - d * d + clear * clear;
            if (disc > 0.0f)
                outer = jmin (outer, along - std::sqrt (disc));
        }
        return outer;
    }

    /** The printed scale around a knob, each tick shortened where neighbours crowd it and
        left out where too little of it would remain. */
    void knobScale (Graphics& g, const Control& knob, const Layout& layout, Point<float> centre, float unitScale, Colour ink)
    {
        auto ring = ringOf (knob, unitScale);
        auto length = ring.outer - ring.inner;
        // Tick width is 4.5% of the outer radius, at least one pixel.
        auto w = jmax (1.0f, ring.outer * 0.045f);
        g.setColour (ink);
        for (auto a : knob.scale)
        {
            // Polar with radius 1 about the origin gives the tick's unit direction for tickReach.
            auto reach = tickReach (knob, Paint::polar ({}, 1.0f, a), layout, ring.outer, unitScale);
            // A tick is printed only if at least 60% of its length is left, ending where the
            // crowding stops it. A 74 knob's 5.56 long ticks need a reach of about 38.1.
            if (reach - ring.inner >= length * 0.6f)
                g.fillPath (Paint::radialBar (centre, ring.inner, jmin (reach, ring.outer), w, a));
        }
    }

    // Capitals of the panel face span from 0.35 of the text height above the line's
    // centre to 0.29 below it: labels are placed by their ink, not their line box.
    constexpr float capsAbove = 0.35f, capsBelow = 0.29f;

    void drawLayout (Image& image, const Layout& layout, Point<float> origin, float unitScale, const Scheme& scheme)
    {
        Graphics g (image);
        // Text is 7.5 pixels at unit 1 and 11.25 in the large view; the layout functions size
        // their titles to match.
        auto textH = 7.5f * unitScale;
        auto labelGap = 1.2f * unitScale;
        for (auto& c : layout.controls)
        {
            // Layout positions are page coordinates, and subtracting the panel's page origin gives
            // image coordinates.
            auto box = Rectangle<float> (c.x - origin.x, c.y - origin.y, c.size, c.size);
            auto centre = box.getCentre();
            switch (c.kind)
            {
                case Control::Knob:
                {
                    knobScale (g, c, layout, centre, unitScale, scheme.ink);
                    if (c.label.isNotEmpty())
                    {
                        auto r = ringOf (c, unitScale).outer + labelGap;
                        // The label sits labelGap past the ring. Above, its centre is raised by
                        // capsBelow of the text height, so the bottom of its capitals meets that
                        // gap; below, it is lowered by capsAbove.
                        auto y = c.labelAbove ? centre.y - r - capsBelow * textH : centre.y + r + capsAbove * textH;
                        Paint::text (g, c.label, { centre.x, y }, textH, scheme.ink, true);
                    }
                    break;
                }
                case Control::Lamp:
                    // The recess sits slightly inside the box and uses a corner of 14% of size, to
                    // fit the switch sprite drawn over it.
                    recess (g, box.reduced (c.size * 0.06f), c.size * 0.14f);
                    if (c.label.isNotEmpty())
                        Paint::text (g, c.label, { centre.x, c.labelAbove ? box.getY() - textH * 0.6f : box.getBottom() + textH * 0.7f },
                                     textH, scheme.ink, true);
                    break;
                case Control::Led:
                    ledHole (g, centre, c.size);
                    break;
            }
        }
        // Titles are centred on their page points, moved onto the panel.
        for (auto& [p, text] : layout.titles)
            Paint::text (g, text, p - origin, textH, scheme.ink, true);

        // A pressed groove: dark line with a light edge beside it.
        for (auto x : layout.dividers)
        {
            // The groove runs from 8% to 92% of the image height: a dark line one unit wide, with
            // a light line to its right.
            auto px = x - origin.x;
            auto h = (float) image.getHeight();
            g.setColour (Colours::black.withAlpha (0.35f));
            g.fillRect (px, h * 0.08f, unitScale, h * 0.84f);
            g.setColour (Colours::white.withAlpha (0.5f));
            g.fillRect (px + unitScale, h * 0.08f, unitScale, h * 0.84f);
        }
    }

    // ---------------------------------------------------------------- the Fask panel

    const double faderGroup[18] = { 0, 0, 0, 0, 0.011, 0.011, 0.011, 0.011, 0.024, 0.024, 0.024, 0.024,
                                    0.036, 0.036, 0.036, 0.036, 0.187, 0.238 };

    /** Horizontal centre of fader i in 0..1 across the panel: where the view puts the
        centre of its marker (and of the cap and lamp sprites, which are drawn to match). */
    float faderCentre (int i)  { return (float) ((i * 0.0829 + faderGroup[i] - 0.81 + 1.0) * 0.5); }

    /** Vertical position (0 top .. 1 bottom) of the marker's centre for a fader value 0..214. */
    float faderLevel (float fraction)
    {
        // A full-travel fraction of 1 lands at about 0.269 of the height, and 0 at about 0.842.
        auto y = fraction * 214.0f * 0.00535f - 0.54f - 0.1435f;
        return (1.0f - y) * 0.5f;
    }
}

void drawFaskPanel (Image& image, Rectangle<int> area)
{
    // The Fask panel always uses scheme 3 and seed 33, whatever area it is drawn into.
    auto scheme = schemeOf (3);
    panelBase (image, area, scheme, 33);
    Graphics g (image);
    auto a = area.toFloat();
    auto W = a.getWidth(), H = a.getHeight();
    // The at function turns fractions of the area into pixels, so the whole panel scales with the
    // image.
    auto at = [&] (float u, float v) { return Point<float> (a.getX() + u * W, a.getY() + v * H); };
    auto textH = H * 0.026f;
    auto ink = scheme.ink;

    // Channel strips: a darker band per group of four, the mains on their own.
    for (int group = 0; group < 4; ++group)
    {
        // Each band spans the first to the fourth fader of its group, with 0.022 of the width to
        // spare on each side.
        auto left = faderCentre (group * 4) - 0.022f, right = faderCentre (group * 4 + 3) + 0.022f;
        g.setColour (Colours::black.withAlpha (0.16f));
        g.fillRoundedRectangle (Rectangle<float> (at (left, 0.045f), at (right, 0.965f)), W * 0.004f);
    }
    g.setColour (Colours::black.withAlpha (0.16f));
    g.fillRoundedRectangle (Rectangle<float> (at (faderCentre (16) - 0.04f, 0.045f), at (faderCentre (17) + 0.04f, 0.965f)), W * 0.004f);

    // These fractions of travel sit beside the labels of the same index. Index 2, the 0 mark, is
    // drawn longer and in the accent colour.
    const float marks[] = { 1.0f, 0.9f, 0.78f, 0.66f, 0.55f, 0.4f, 0.28f, 0.18f, 0.08f, 0.0f };
    const char* markText[] = { "+10", "+5", "0", "5", "10", "20", "30", "40", "60", "\xe2\x88\x9e" }; // infinity, UTF-8

    for (int i = 0; i < 18; ++i)
    {
        auto u = faderCentre (i);
        // The slot runs 0.03 past both ends of travel, so a cap at either limit still sits over
        // it.
        auto top = faderLevel (1.0f) - 0.03f, bottom = faderLevel (0.0f) + 0.03f;

        // Scale ticks either side of the slot.
        for (int m = 0; m < 10; ++m)
        {
            auto v = faderLevel (marks[m]);
            auto len = (m == 2 ? 0.014f : 0.009f);
            g.setColour (m == 2 ? scheme.accent : ink.withAlpha (0.8f));
            // Ticks are drawn on both sides of the slot, starting 0.0045 of the width from its
            // centre line.
            g.fillRect (Rectangle<float> (at (u - 0.0045f - len, v - 0.0014f), at (u - 0.0045f, v + 0.0014f)));
            g.fillRect (Rectangle<float> (at (u + 0.0045f, v - 0.0014f), at (u + 0.0045f + len, v + 0.0014f)));
        }

        // The slot.
        auto slot = Rectangle<float> (at (u - 0.0028f, top), at (u + 0.0028f, bottom));
        g.setColour (Colour (8, 8, 10));
        g.fillRoundedRectangle (slot, slot.getWidth() * 0.5f);
        g.setColour (Colours::white.withAlpha (0.25f));
        // A faint light outline one pixel lower gives the slot a lit lower lip.
        g.drawRoundedRectangle (slot.translated (0.0f, 1.0f), slot.getWidth() * 0.5f, 1.0f);

        // Numbers beside the first fader of each group and the mains.
        if (i == 0 || i == 16)
            for (int m = 0; m < 10; ++m)
                // The infinity sign sits at the face's small x-height: set it larger to match the digits.
                Paint::text (g, Paint::utf8 (markText[m]), at (u - 0.032f, faderLevel (marks[m])), textH * (m == 9 ? 1.4f : 0.85f), ink.withAlpha (0.85f));

        // Faders 0 to 15 are numbered 1 to 16, and the two mains are labelled L and R.
        auto label = i < 16 ? String (i + 1) : String (i == 16 ? "L" : "R");
        Paint::text (g, label, at (u, 0.925f), textH * 1.3f, ink, true);

        // Lamp bezel under the view's lamp sprite (cut/solo of the channel).
        if (i < 16)
        {
            g.setColour (Colours::black.withAlpha (0.55f));
            // Each bezel is centred at 0.141 of the height, the same height where drawFaskWidgets
            // puts the lamps.
            g.fillRoundedRectangle (Rectangle<float> (W * 0.027f, H * 0.072f).withCentre (at (u, 0.141f)), W * 0.003f);
        }
    }

    // The cut/solo mode lamp and the section titles.
    auto modeU = (float) ((16 * 0.0829 + 0.046 - 0.84 + 0.105 * 58.5 / 204.8 + 1.0) * 0.5);
    g.setColour (Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (Rectangle<float> (W * 0.027f, H * 0.072f).withCentre (at (modeU, 0.141f)), W * 0.003f);
    Paint::text (g, "CUT", at (modeU, 0.215f), textH, ink, true);
    Paint::text (g, "SOLO", at (modeU, 0.245f), textH, scheme.accent, true);
    Paint::text (g, "CUT / SOLO", at (faderCentre (0) - 0.025f, 0.06f), textH * 0.9f, ink, true);
    // The mains' title heads their band, clear of the L and R under the slots.
    Paint::text (g, "MAIN MIX", at ((faderCentre (16) + faderCentre (17)) * 0.5f, 0.09f), textH * 1.1f, scheme.accent, true);
    Paint::text (g, "FASK", at (modeU, 0.6f), textH * 1.9f, ink, true);
    Paint::text (g, "16 CH", at (modeU, 0.65f), textH, ink.withAlpha (0.8f), true);
    Paint::text (g, "FADER", at (modeU, 0.68f), textH, ink.withAlpha (0.8f), true);

    // The four corner screws get slot angles derived from their position, so each turns
    // differently.
    for (auto [u, v] : { std::pair (0.012f, 0.03f), std::pair (0.988f, 0.03f), std::pair (0.012f, 0.97f), std::pair (0.988f, 0.97f) })
        Paint::screw (g, at (u, v), H * 0.014f, u * 3.0f + v);
}

namespace
{
    /** The Kovo's gain-reduction meter: a backlit moving-coil window. */
    void kovoMeter (Image& image, Rectangle<float> r)
    {
        Graphics g (image);
        g.setColour (Colour (16, 16, 18));
        // A dark bezel is drawn 5% of the height larger than the window, with a warm gradient face
        // inset by the same amount.
        g.fillRoundedRectangle (r.expanded (r.getHeight() * 0.05f), r.getHeight() * 0.08f);
        auto face = r.reduced (r.getHeight() * 0.05f);
        g.setGradientFill (ColourGradient (Colour (255, 238, 196), face.getCentreX(), face.getBottom(),
                                           Colour (226, 190, 120), face.getCentreX(), face.getY(), false));
        g.fillRoundedRectangle (face, r.getHeight() * 0.05f);

        // The pivot sits a quarter of the face height below the face, so only the top arc of
        // needle travel shows.
        auto pivot = Point<float> (face.getCentreX(), face.getBottom() + face.getHeight() * 0.25f);
        auto radius = face.getHeight() * 0.95f;
        Path scale;
        // The scale arc spans -42 to +42 degrees about 12 o'clock, in the clockwise-from-12 angles
        // that addCentredArc and polar share.
        scale.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, degreesToRadians (-42.0f), degreesToRadians (42.0f), true);
        g.setColour (Colour (30, 26, 20));
        g.strokePath (scale, PathStrokeType (jmax (1.0f, r.getHeight() * 0.015f)));
        Path red;
        // The red band covers the last 20 degrees of the scale, 22 to 42 degrees.
        red.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, degreesToRadians (22.0f), degreesToRadians (42.0f), true);
        g.setColour (Colour (200, 30, 24));
        g.strokePath (red, PathStrokeType (jmax (2.0f, r.getHeight() * 0.05f)));

        const char* labels[] = { "20", "10", "7", "5", "3", "0", "3" };
        for (int i = 0; i < 7; ++i)
        {
            // Seven ticks 14 degrees apart, from -42 to +42; the last, at the red end, is drawn
            // red.
            auto a = -42.0f + 14.0f * (float) i;
            g.setColour (i == 6 ? Colour (200, 30, 24) : Colour (30, 26, 20));
            g.fillPath (Paint::radialBar (pivot, radius, radius + r.getHeight() * 0.07f, jmax (1.0f, r.getHeight() * 0.018f), a));
            Paint::text (g, labels[i], Paint::polar (pivot, radius + r.getHeight() * 0.15f, a), r.getHeight() * 0.1f, Colour (30, 26, 20), true);
        }
        Paint::text (g, "GR", { face.getCentreX(), face.getY() + face.getHeight() * 0.72f }, r.getHeight() * 0.13f, Colour (30, 26, 20), true);

        {
            Graphics::ScopedSaveState save (g);
            // Clipping to the face hides the part of the needle between the pivot and the window.
            g.reduceClipRegion (face.toNearestInt());
            g.setColour (Colour (20, 20, 20));
            g.drawLine ({ pivot, Paint::polar (pivot, radius * 1.05f, -30.0f) }, jmax (1.0f, r.getHeight() * 0.015f));
        }
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.35f), face.getX(), face.getY(),
                                           Colours::white.withAlpha (0.0f), face.getX(), face.getCentreY(), false));
        // The glare fades from 35% white at the top to nothing by mid-face, over the top 45% of
        // the face.
        g.fillRoundedRectangle (face.withHeight (face.getHeight() * 0.45f), r.getHeight() * 0.05f);
    }
}

Image frontPanel (int model, Art::View view, int width, int height)
{
    auto image = Paint::newImage (width, height);
    auto large = view == Art::View::Large;
    auto scheme = schemeOf (model);

    if (model == 3)
    {
        // The Fask panel is drawn across the whole image, and the view only matters through the
        // size passed in.
        drawFaskPanel (image, image.getBounds());
        return image;
    }

    // The seed comes from model and view: model 2 large gives 21. Each panel has its own streaks,
    // which stay the same on every run.
    panelBase (image, image.getBounds(), scheme, (uint32) (model * 10 + (large ? 1 : 0)));
    auto unit = large ? 1.5f : 1.0f;
    // This is the panel's top-left corner on the page: its bottom sits 30 or 20 pixels above the
    // 999 or 666 pixel page. The formula matches panelOrigin.
    auto origin = large ? Point<float> (180.0f, 999.0f - (float) height - 30.0f) : Point<float> (120.0f, 666.0f - (float) height - 20.0f);

    Layout layout;
    // An unknown model keeps an empty layout, so its panel gets furniture but no controls.
    switch (model)
    {
        case 1: layout = tumoLayout (large); break;
        case 2: layout = kovoLayout (large); break;
        case 4: layout = pelmLayout (large); break;
        case 5: layout = drelLayout (large); break;
        default: break;
    }

    {
        Graphics g (image);
        // One screw pair per 109-unit rack unit, with the count rounded from the image height.
        rackScrews (g, image.getBounds().toFloat(), 109.0f * unit);

        // Model name and accent stripe in the panel's free space.
        auto name = model == 1 ? Point<float> (1090.0f, 75.0f) : model == 5 ? Point<float> (1132.0f, 40.0f) : Point<float> (62.0f, 50.0f);
        name *= unit;
        auto nameH = (model == 5 ? 13.0f : 16.0f) * unit;
        g.setColour (scheme.accent);
        // The accent stripe is 3.6 name heights wide, centred under the model name.
        g.fillRect (name.x - nameH * 1.8f, name.y + nameH * 0.75f, nameH * 3.6f, 2.0f * unit);
        Paint::text (g, Art::Names::modelWord (model).toUpperCase(), name, nameH, scheme.ink, true);
        Paint::text (g, "QUENLOW", name.translated (0.0f, nameH * 1.35f), 7.0f * unit, scheme.ink.withAlpha (0.7f), true);
    }

    // Only the Kovo has the meter window, its rectangle given in unit-1 pixels.
    if (model == 2)
        kovoMeter (image, Rectangle<float> (985.0f, 12.0f, 150.0f, 86.0f) * unit);

    // The layout is printed last, so scales and labels lie over the metal, screws and meter.
    drawLayout (image, layout, origin, unit, scheme);
    return image;
}

namespace
{
    int panelHeight (int model, bool large)
    {
        // Fask panels are the tallest, Tumo panels come next, and every other model is 109 pixels
        // tall, or 163 large.
        return model == 3 ? (large ? 651 : 434) : model == 1 ? (large ? 326 : 217) : (large ? 163 : 109);
    }

    Point<int> panelOrigin (int model, bool large)
    {
        auto height = panelHeight (model, large);
        // The panel's bottom sits 30 pixels (large) or 20 pixels above the bottom of the 999 or
        // 666 pixel page.
        return large ? Point<int> (180, 999 - height - 30) : Point<int> (120, 666 - height - 20);
    }

    Layout layoutOf (int model, bool large)
    {
        // This makes the same choice as frontPanel's switch, so sprites land on the print made for
        // them.
        switch (model)
        {
            case 1: return tumoLayout (large);
            case 2: return kovoLayout (large);
            case 4: return pelmLayout (large);
            case 5: return drelLayout (large);
            default: return {};
        }
    }

    /** The widgets as the pages put them over the picture (page coordinates). */
    void drawWidgets (Graphics& g, int model, bool large)
    {
        // n counts controls from 1 and drives the colour and state patterns below, so each preview
        // is the same every run.
        int n = 0;
        for (auto& c : layoutOf (model, large).controls)
        {
            auto side = (int) c.size;
            auto at = Point<int> ((int) c.x, (int) c.y);
            ++n;
            if (c.kind == Control::Knob)
            {
                // Only sizes 74 and 112 take pointer sprites, the sizes kovoLayout gives its
                // pointer knobs.
                auto pointer = side == 74 || side == 112;
                auto big = false;
                if (pointer)
                {
                    // This pivot offset follows the knob size and is used for the pointer shadow;
                    // 10 goes with 112 and 7 with 74.
                    auto k = side == 74 ? 7 : 10;
                    // The layers are stacked skirt, shadow, body, pointer, so each later layer
                    // covers the earlier ones.
                    g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Skirt, side, big, k), at.x, at.y);
                    g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::PointerShadow, side, big, k), at.x, at.y);
                    g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Body, side, big, k), at.x, at.y);
                    g.drawImageAt (KnobArt::pointerLayer (Art::PointerLayer::Pointer, side, big, k), at.x, at.y);
                }
                else
                {
                    // Cap colours cycle red, blue and grey with the control's count.
                    auto cap = n % 3 == 0 ? Art::CapLayer::RedCap : n % 3 == 1 ? Art::CapLayer::BlueCap : Art::CapLayer::GreyCap;
                    g.drawImageAt (KnobArt::capLayer (cap, side, big), at.x, at.y);
                    // The cap's shadow layer is drawn after the cap.
                    g.drawImageAt (KnobArt::capLayer (Art::CapLayer::Shadow, side, big), at.x, at.y);
                }
            }
            else if (c.kind == Control::Lamp)
            {
                // Every fourth control that is a lamp shows yellow, the rest grey.
                g.drawImageAt (ControlArt::switchFace (n % 4 == 0 ? Art::SwitchFace::Yellow : Art::SwitchFace::Grey, side), at.x, at.y);
                // The Tumo's switches carry lettering: every kind of it, for review in place.
                if (model == 1)
                    g.drawImageAt (ControlArt::switchOverlay (n % (large ? 6 : 9) + 1, side), at.x, at.y);
            }
            else
                g.drawImageAt (ControlArt::led (n % 3 == 0 ? Art::Led::Red : Art::Led::Off, side), at.x, at.y);
        }
    }

    /** The Fask's faders and lamps over its panel, as its view draws them. */
    void drawFaskWidgets (Graphics& g, Rectangle<float> a)
    {
        auto W = a.getWidth(), H = a.getHeight();
        for (int i = 0; i < 18; ++i)
        {
            auto x = a.getX() + faderCentre (i) * W;
            // Channel faders stand between 0.5 and 0.72 of travel, varied by a sine of the index.
            // The mains stand at 0.78.
            auto level = i < 16 ? 0.5f + 0.22f * std::abs (std::sin ((float) i * 1.3f + 0.4f)) : 0.78f;
            auto y = a.getY() + faderLevel (level) * H;
            // Caps are 3.2% of the width and 13.5% of the height; the two mains are red.
            ControlArt::drawFaderCap (g, Rectangle<float> (W * 0.032f, H * 0.135f).withCentre ({ x, y }),
                                      i >= 16 ? Colour (222, 30, 30) : Colour (186, 188, 192));
            if (i < 16)
                ControlArt::drawLamp (g, Rectangle<float> (W * 0.025f, W * 0.025f).withCentre ({ x, a.getY() + 0.141f * H }),
                                      i == 3 || i == 9 ? Art::Lamp::Red : i == 12 ? Art::Lamp::Yellow : Art::Lamp::White);
        }
    }

    /** A unit's front in the regular view with every widget on it. */
    Image unitFront (int model)
    {
        auto height = panelHeight (model, false);
        // Width 1184 and this model's panel height, as pagePreview uses for the regular view.
        auto image = frontPanel (model, Art::View::Regular, 1184, height);
        Graphics g (image);
        if (model == 3)
        {
            drawFaskWidgets (g, image.getBounds().toFloat());
            return image;
        }
        auto origin = panelOrigin (model, false);
        // Shifting by minus the page origin lets drawWidgets use page coordinates on the bare
        // panel.
        g.addTransform (AffineTransform::translation ((float) -origin.x, (float) -origin.y));
        drawWidgets (g, model, false);
        return image;
    }
}

Image pagePreview (int model, Art::View view)
{
    auto large = view == Art::View::Large;
    // The page is 2001 x 999 pixels in the large view and 1334 x 666 in the regular one, cleared
    // before the light background fill.
    auto page = Image (Image::ARGB, large ? 2001 : 1334, large ? 999 : 666, true);
    Graphics g (page);
    g.fillAll (Colour (0xfff3f3f3));
    auto origin = panelOrigin (model, large);
    // The panel is 1776 or 1184 pixels wide, placed at panelOrigin.
    g.drawImageAt (frontPanel (model, view, large ? 1776 : 1184, panelHeight (model, large)), origin.x, origin.y);
    // Widgets are drawn straight in page coordinates, with no transform needed.
    drawWidgets (g, model, large);
    return page;
}

// The home page's rack tile stretches its picture into a box 0.63 of the tile high
// (234 x 88.2 for a 500 x 211 picture): 1.12 times wider than high. The unit is drawn
// that much narrower, so that its knobs come out round in the tile.
constexpr float tileStretch = (234.0f / 500.0f) / (0.63f * 140.0f / 211.0f);

// The tile writes the unit's name and role over the picture's lower part (from row 143
// down); the Fask's tile writes both on its lowest line only (from row 193). The model
// word above has its baseline at about row 9.
Rectangle<float> rackPictureRoom (int model)
{
    // The picture area ends at row 134, or 186 for the Fask, above where the tile's text starts.
    return model == 3 ? Rectangle<float> (6.0f, 20.0f, 488.0f, 166.0f) : Rectangle<float> (6.0f, 20.0f, 488.0f, 114.0f);
}

Image rackPicture (int model)
{
    auto image = Paint::newImage (500, 211);
    auto front = unitFront (model);

    // The whole front at its true proportions, as large as the room allows.
    auto room = rackPictureRoom (model);
    // Dividing by tileStretch narrows the picture. A regular front of 1184 x 109 gives 10.86 /
    // 1.12 ≈ 9.70. That is wider than the room's 4.28, so width limits it to 488 x about 50.3.
    auto aspect = (float) front.getWidth() / (float) front.getHeight() / tileStretch;
    auto size = room.getWidth() / room.getHeight() > aspect ? Point<float> (room.getHeight() * aspect, room.getHeight())
                                                             : Point<float> (room.getWidth(), room.getWidth() / aspect);
    // The picture is centred in the room and rounded to whole pixels, so the miniature has integer
    // size.
    auto place = Rectangle<float> (size.x, size.y).withCentre (room.getCentre()).toNearestInt();
    // Area averaging keeps the fine print and knurling from aliasing at this reduction.
    auto miniature = Paint::resampled (front, place.getWidth(), place.getHeight());

    Graphics g (image);
    g.setColour (Colours::black.withAlpha (0.3f));
    // Two dark rectangles, offset one step more each time, give a soft stepped drop shadow under
    // the picture.
    g.fillRect (place.translated (1, 2).toFloat());
    g.setColour (Colours::black.withAlpha (0.12f));
    g.fillRect (place.translated (2, 3).toFloat());
    // The graphics context draws images at the current colour's opacity. The last colour set had
    // 0.12 alpha, so opacity is reset before drawing the picture.
    g.setOpacity (1.0f);
    g.drawImageAt (miniature, place.getX(), place.getY());
    return image;
}

Image emptyRack()
{
    // A 512 x 248 transparent image holds a rounded dark frame with a 4 pixel margin.
    auto image = Paint::newImage (512, 248);
    Graphics g (image);
    g.setColour (Colour (24, 25, 28));
    g.fillRoundedRectangle (Rectangle<float> (4.0f, 4.0f, 504.0f, 240.0f), 6.0f);

    // The two rails with their rows of square holes, and an empty bay between them.
    for (auto x : { 8.0f, 472.0f })
    {
        auto rail = Rectangle<int> ((int) x, 8, 32, 232);
        // Vertical brushing on each 32 pixel rail, seeded by its x, so the two rails differ.
        Paint::brushedMetal (image, rail, Colour (170, 172, 178), (uint32) x, 1.0f, true);
        // Square holes every 18 pixels from row 16, centred across the rail's width.
        for (int y = 16; y < 236; y += 18)
        {
            g.setColour (Colour (12, 12, 14));
            g.fillRect (x + 11.0f, (float) y, 10.0f, 10.0f);
        }
    }
    // The bay is shaded from lighter at the top to near black at the bottom.
    ColourGradient bay (Colour (46, 48, 54), 0.0f, 8.0f, Colour (16, 16, 18), 0.0f, 240.0f, false);
    g.setGradientFill (bay);
    g.fillRect (44.0f, 8.0f, 424.0f, 232.0f);
    g.setColour (Colours::white.withAlpha (0.06f));
    // Faint lines every 44 pixels mark rows across the empty bay.
    for (int y = 40; y < 240; y += 44)
        g.fillRect (44.0f, (float) y, 424.0f, 1.0f);
    // The EMPTY label is centred in the 512 pixel width at 35% white.
    Paint::text (g, "EMPTY", { 256.0f, 124.0f }, 22.0f, Colours::white.withAlpha (0.35f), true);
    return image;
}
}
