/*
 * Turns a FrameParams snapshot into textured quads for the OpenGL view, in clip coordinates with
 * texture coordinates into one atlas. A frame is either a knob built from a fixed set of rotated
 * sprites, or a fader bank of panel, markers, caps and LEDs. buildFrameQuads is the entry point;
 * each builder clears the list and applies the same drawability tests that canDraw exposes, so an
 * undrawable frame gives no quads. drawsSame compares only the fields the chosen mode reads.
 * QuadList preallocates for maxQuads and silently drops any quad beyond that.
 */
#include "GLGeometry.h"

#include <cmath>

namespace GLGeometry
{
namespace
{
    // One-letter aliases keep the sprite tables compact.
    constexpr auto F = SpriteMode::Fixed;
    constexpr auto L = SpriteMode::Live;
    constexpr auto S = SpriteMode::Stored;

    // A turning sprite follows storedValue when it is the last of its set (the
    // recall mark), liveValue otherwise.
    constexpr Sprite ringKnob[] = {
        { 0, 0, L, 0.0f,   0.0f,  -0.0002f, 0.0f },
        { 2, 0, F, 0.0f,   0.0f,   0.0f,    0.0f },
        { 1, 0, L, 0.0f,   0.0f,   0.0f,    0.0f },
        { 3, 0, L, 0.002f, 0.0f,  -0.0002f, 0.0002f },
        { 4, 0, F, 0.0f,   0.0f,   0.0f,    0.0f },
    };

    // Sprites are drawn in table order, and only the last one follows the stored value.
    constexpr Sprite pointerKnob[] = {
        { 0, 1, F, 0.0f,  0.0f,  0.0f,  0.0f },
        { 1, 1, L, 0.05f, -0.05f, 0.01f, 0.0f },
        { 2, 1, L, 0.0f,  0.0f,  0.0f,  0.0f },
        { 4, 1, F, 0.0f,  0.0f,  0.0f,  0.0f },
        { 3, 1, L, 0.0f,  0.0f,  0.0f,  0.0f },
        { 5, 1, S, 0.0f,  0.0f,  0.0f,  0.0f },
    };

    // The blue, red and grey sets differ only in their second sprite.
    constexpr Sprite blueKnob[] = {
        { 5, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 0, 2, L, 0.0f, 0.0f, 0.0f, 0.0f },
        { 3, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 4, 2, S, 0.0f, 0.0f, 0.0f, 0.0f },
    };

    constexpr Sprite redKnob[] = {
        { 5, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 1, 2, L, 0.0f, 0.0f, 0.0f, 0.0f },
        { 3, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 4, 2, S, 0.0f, 0.0f, 0.0f, 0.0f },
    };

    constexpr Sprite greyKnob[] = {
        { 5, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 2, 2, L, 0.0f, 0.0f, 0.0f, 0.0f },
        { 3, 2, F, 0.0f, 0.0f, 0.0f, 0.0f },
        { 4, 2, S, 0.0f, 0.0f, 0.0f, 0.0f },
    };

    // The count comes from the array's own size, so the tables can change length freely.
    template <std::size_t N>
    constexpr SpriteSet setOf (const Sprite (&sprites)[N]) { return { sprites, (int) N }; }

    // Faders sit in groups of four with small gaps; the main faders further right.
    constexpr double groupOffset[numFaders] = {
        0, 0, 0, 0, 0.011, 0.011, 0.011, 0.011, 0.024, 0.024, 0.024, 0.024,
        0.036, 0.036, 0.036, 0.036, 0.187, 0.238
    };

    // Seventeen LED positions; the last one sits further right.
    constexpr double ledOffset[numLeds] = {
        0, 0, 0, 0, 0.011, 0.011, 0.011, 0.011, 0.024, 0.024, 0.024, 0.024,
        0.036, 0.036, 0.036, 0.036, 0.046
    };

    // Horizontal spacing between neighbouring faders, in clip units.
    constexpr double faderPitch = 0.0829;

    struct LawPoint { float in, out; };

    // A piecewise-linear curve from ten times the fader value to ten times the position; the
    // inputs must rise strictly.
    constexpr LawPoint lawPoints[] = {
        { 0, 0 }, { 100, 230 }, { 360, 450 }, { 690, 790 },
        { 980, 1090 }, { 1410, 1470 }, { 1730, 1730 }, { 2140, 2140 }
    };

    constexpr float degreesToRadians = 0.017453292f;

    // Fixed sprites always sit at 45 degrees, whatever the values are.
    float knobAngle (const Sprite& sprite, float base, float dLive, float dStored) noexcept
    {
        switch (sprite.mode)
        {
            case SpriteMode::Live:   return base + dLive;
            case SpriteMode::Stored: return base + dStored;
            case SpriteMode::Fixed:  break;
        }
        return 45.0f;
    }

    bool hasSize (const FrameParams& p) noexcept
    {
        return p.width > 0 && p.height > 0;
    }

    bool ledStatesInRange (const FrameParams& p) noexcept
    {
        for (auto state : p.ledStates)
            if (state < 0 || state >= numLedStates)
                return false;
        return true;
    }

    bool knobDrawable (const FrameParams& p) noexcept
    {
        // Equal minimum and maximum would divide by zero in buildKnobQuads.
        return hasSize (p) && spriteSet (p.knobType).count > 0 && p.minValue != p.maxValue;
    }

    bool faderBankDrawable (const FrameParams& p) noexcept
    {
        // Each LED state selects an atlas column, so a single out-of-range state blocks the whole
        // bank.
        return hasSize (p) && ledStatesInRange (p);
    }

    QuadRect toRect (double x0, double x1, double y0, double y1, float u0, float u1, float v0, float v1) noexcept
    {
        return { (float) x0, (float) x1, (float) y0, (float) y1, u0, u1, v0, v1 };
    }
}

SpriteSet spriteSet (int knobType)
{
    switch (knobType)
    {
        case 0: return setOf (ringKnob);
        case 1: return setOf (pointerKnob);
        case 2: return setOf (blueKnob);
        case 3: return setOf (redKnob);
        case 4: return setOf (greyKnob);
        default: break;
    }
    // An unknown knob type gives an empty set, which knobDrawable treats as undrawable.
    return {};
}

//==============================================================================
QuadList::QuadList()
{
    vertices.reserve ((std::size_t) maxQuads * 4);
    // indices holds one six-index entry per quad, so it reserves maxQuads entries.
    indices.reserve ((std::size_t) maxQuads);
}

void QuadList::clear() noexcept
{
    vertices.clear();
    indices.clear();
}

void QuadList::addQuad (const QuadRect& q) noexcept
{
    addQuad ({ q.x0, q.y0, q.u0, q.v0 },
             { q.x1, q.y0, q.u1, q.v0 },
             { q.x1, q.y1, q.u1, q.v1 },
             { q.x0, q.y1, q.u0, q.v1 });
}

void QuadList::addQuad (const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) noexcept
{
    // The capacity covers the largest scene; never grow past it on the render thread.
    if (indices.size() >= (std::size_t) maxQuads)
        return;

    // The first vertex index of this quad, four per quad already added: the third quad starts at
    // 8.
    const auto first = (std::uint32_t) (indices.size() * 4);
    vertices.push_back (a);
    vertices.push_back (b);
    vertices.push_back (c);
    vertices.push_back (d);
    // Two triangles that share the diagonal from the first corner to the third.
    indices.push_back ({ { first, first + 1, first + 2, first, first + 2, first + 3 } });
}

//==============================================================================
float faderLaw (int x) noexcept
{
    // Inputs above the top point are held flat; inputs at or below 0 match no segment and give 0.
    if (x > 2140)
        return 2140.0f;

    const auto xf = (float) x;

    for (std::size_t i = 1; i < std::size (lawPoints); ++i)
    {
        const auto& a = lawPoints[i - 1];
        const auto& b = lawPoints[i];

        // Example x = 500: it falls in (360, 690], giving 450 + 340 * 140 / 330, about 594.24.
        if (a.in < xf && xf <= b.in)
            return a.out - (a.out - b.out) * (xf - a.in) / (b.in - a.in);
    }

    return 0.0f;
}

double faderY (int value, bool useLaw) noexcept
{
    // Ten times the value in 64 bits: a stray field must not overflow.
    const auto scaled = (long long) value * 10;

    float position;
    if (useLaw)
        position = faderLaw (scaled > 2141 ? 2141 : (scaled < -1 ? -1 : (int) scaled));
    else
        position = (float) scaled;

    // Example without the law: value 100 gives 1000 / 10 * 0.00535 - 0.54 = -0.005.
    return (double) position / 10.0 * 0.00535 - 0.54;
}

QuadRect panelRect() noexcept
{
    // Covers the whole clip square; the top edge y = 1 samples v about 0.367 and the bottom edge
    // samples v 0.
    return { -1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.36669921875f, 0.0f };
}

QuadRect markerRect (int fader, int storedValue, bool useLaw) noexcept
{
    // Example fader 4: 4 * 0.0829 + 0.011 - 0.8475, about -0.505.
    const auto x0 = fader * faderPitch + (groupOffset[fader] - 0.8475);
    // For the same value, the marker sits 0.132 below the cap's top edge.
    const auto y0 = faderY (storedValue, useLaw) - 0.132;
    return toRect (x0, x0 + 0.075, y0, y0 - 0.023,
                   0.63330078125f, 0.70361328125f, 0.45654296875f, 0.451171875f);
}

QuadRect capRect (int fader, int liveValue, bool useLaw) noexcept
{
    const auto x0 = fader * faderPitch + (groupOffset[fader] - 0.861);
    const auto y0 = faderY (liveValue, useLaw);
    const auto u0 = fader < numChannelFaders ? 0.375f : 0.5f;   // the main faders' cap has a red line
    return toRect (x0, x0 + 0.15, y0, y0 - 0.39, u0, u0 + 0.125f, 0.5f, 0.375f);
}

QuadRect ledRect (int led, int state) noexcept
{
    const auto x0 = led * faderPitch + (ledOffset[led] - 0.84);
    // The state picks one of the 0.125-wide atlas columns.
    const auto u0 = (float) state * 0.125f;
    // Only the lit square near the cell's top-left corner is sampled.
    return toRect (x0, x0 + 0.105, 0.8, 0.51, u0, u0 + 0.1f, 0.5f, 0.4f);
}

//==============================================================================
bool canDraw (const FrameParams& p) noexcept
{
    return p.displayMode == faderBankMode ? faderBankDrawable (p) : knobDrawable (p);
}

void buildKnobQuads (const FrameParams& p, QuadList& quads) noexcept
{
    quads.clear();

    if (! knobDrawable (p))
        return;

    const auto set = spriteSet (p.knobType);

    // Scaling y by the aspect ratio keeps the sprites square in pixels.
    const auto R = 1.4f;
    // Example: a 200 x 100 view gives Ry 2.8.
    const auto Ry = ((float) p.width / (float) p.height) * 1.4f;

    // Differences in 64 bits: the fields are not range-checked by their writers.
    const auto m = (float) ((long long) p.endAngle - p.startAngle) / (float) ((long long) p.maxValue - p.minValue);
    // Example: angles 0 to 270 over values 0 to 100 give m 2.7; a live value of 50 then gives
    // dLive 135.
    const auto dLive = (float) ((long long) p.liveValue - p.minValue) * m;
    const auto dStored = (float) ((long long) p.storedValue - p.minValue) * m;
    // With startAngle 0, base is -135, so the live value of the example above lands at angle 0.
    const auto base = (float) ((long long) p.startAngle - 135);

    for (int i = 0; i < set.count; ++i)
    {
        const auto& sprite = set.sprites[i];
        const auto angle = knobAngle (sprite, base, dLive, dStored) * degreesToRadians;
        const auto c = std::cos (angle);
        const auto s = std::sin (angle);

        const auto cx = sprite.offX * R;
        const auto cy = sprite.offY * Ry;
        const auto u0 = (float) sprite.column * cellSize + sprite.du;
        // Rows count down from the top of the atlas: row 0 takes v from 7 * cellSize.
        const auto v0 = (float) (7 - sprite.row) * cellSize + sprite.dv;
        const auto u1 = u0 + cellSize;
        const auto v1 = v0 + cellSize;

        // The corners are rotated by the sprite's angle about (cx, cy), scaled by R horizontally
        // and Ry vertically.
        quads.addQuad ({ cx - c * R, cy + s * Ry, u0, v1 },
                       { cx + s * R, cy + c * Ry, u1, v1 },
                       { cx + c * R, cy - s * Ry, u1, v0 },
                       { cx - s * R, cy - c * Ry, u0, v0 });
    }
}

void buildFaderQuads (const FrameParams& p, QuadList& quads) noexcept
{
    quads.clear();

    if (! faderBankDrawable (p))
        return;

    // The panel is added first, so everything else draws over it.
    quads.addQuad (panelRect());

    for (int i = 0; i < numFaders; ++i)
        if (p.faderMarkerVisible[(std::size_t) i] != 0)
            quads.addQuad (markerRect (i, p.faderStoredValues[(std::size_t) i], p.useFaderLaw));

    // Caps after markers, so a cap covers its marker where they overlap.
    for (int i = 0; i < numFaders; ++i)
        if (p.faderCapVisible[(std::size_t) i] != 0)
            quads.addQuad (capRect (i, p.faderLiveValues[(std::size_t) i], p.useFaderLaw));

    // Every LED is drawn; the LEDs have no visibility flags.
    for (int k = 0; k < numLeds; ++k)
        quads.addQuad (ledRect (k, p.ledStates[(std::size_t) k]));
}

void buildFrameQuads (const FrameParams& p, QuadList& quads) noexcept
{
    // A disabled frame leaves the list empty.
    if (! p.drawEnabled)
        quads.clear();
    else if (p.displayMode == faderBankMode)
        buildFaderQuads (p, quads);
    else
        buildKnobQuads (p, quads);
}

namespace
{
    bool faderBanksMatch (const FrameParams& a, const FrameParams& b) noexcept
    {
        // The flags are compared for all faders; the values matter only where they are shown.
        if (a.useFaderLaw != b.useFaderLaw || a.ledStates != b.ledStates
            || a.faderCapVisible != b.faderCapVisible || a.faderMarkerVisible != b.faderMarkerVisible)
            return false;

        for (std::size_t i = 0; i < (std::size_t) numFaders; ++i)
        {
            // A hidden cap may change its value without causing a new frame.
            if (a.faderCapVisible[i] != 0 && a.faderLiveValues[i] != b.faderLiveValues[i])
                return false;
            if (a.faderMarkerVisible[i] != 0 && a.faderStoredValues[i] != b.faderStoredValues[i])
                return false;
        }
        return true;
    }

    bool knobsMatch (const FrameParams& a, const FrameParams& b) noexcept
    {
        return a.knobType == b.knobType && a.liveValue == b.liveValue && a.storedValue == b.storedValue
            && a.minValue == b.minValue && a.maxValue == b.maxValue
            && a.startAngle == b.startAngle && a.endAngle == b.endAngle;
    }
}

bool drawsSame (const FrameParams& a, const FrameParams& b) noexcept
{
    if (a.width != b.width || a.height != b.height || a.drawEnabled != b.drawEnabled)
        return false;
    // Two disabled frames of the same size match, whatever else differs between them.
    if (! a.drawEnabled)
        return true;

    const auto faderBank = a.displayMode == faderBankMode;
    // Every mode other than faderBankMode counts as knob mode.
    if (faderBank != (b.displayMode == faderBankMode))
        return false;
    return faderBank ? faderBanksMatch (a, b) : knobsMatch (a, b);
}
}
