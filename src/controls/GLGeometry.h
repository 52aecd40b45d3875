#pragma once

#include <array>
#include <cstdint>
#include <vector>

/** What the OpenGL view draws, as plain numbers: the sprite atlas cells, the
    knob sprite sets, the fader bank layout and the fader law. Positions are in
    clip space (-1..1 across the view, y upwards), texture coordinates run 0..1
    across the atlas with v upwards from its bottom edge.

    Kept free of GUI and GL headers so it can be checked without a display. */
namespace GLGeometry
{
    constexpr int atlasSize = 2048;
    constexpr float cellSize = 0.125f;          // one 256-pixel atlas cell in texture space
    constexpr int numFaders = 18;               // channels 1 to 16, main left, main right
    constexpr int numChannelFaders = 16;
    constexpr int numLeds = 17;                 // 16 cut/solo LEDs and the column's mode LED
    constexpr int numLedStates = 3;             // white, yellow, red
    constexpr int numKnobTypes = 5;
    constexpr int maxKnobQuads = 6;
    constexpr int maxFaderQuads = 1 + 2 * numFaders + numLeds;
    constexpr int maxQuads = maxFaderQuads;
    constexpr int faderBankMode = 3;            // displayMode that selects the fader bank
    constexpr int maxFaderValue = 214;

    /** One vertex record: clip-space position and atlas coordinate (16 bytes). */
    struct Vertex
    {
        float x, y, u, v;
    };

    /** The two triangles of one quad (24 bytes). */
    struct QuadIndices
    {
        std::uint32_t index[6];
    };

    /** An axis-aligned textured quad; (x0, y0) is drawn with (u0, v0). */
    struct QuadRect
    {
        float x0, x1, y0, y1;
        float u0, u1, v0, v1;
    };

    enum class SpriteMode { Fixed, Live, Stored };

    /** One layer of a knob: an atlas cell drawn centred at an offset, turned
        with one of the knob's values or kept upright. */
    struct Sprite
    {
        int column, row;
        SpriteMode mode;
        float offX, offY;   // centre offset in half-widths of the view
        float du, dv;       // small nudge of the cell's texture origin
    };

    struct SpriteSet
    {
        const Sprite* sprites = nullptr;
        int count = 0;
    };

    /** The sprites of knobType 0..4 in drawing order; empty for any other type. */
    SpriteSet spriteSet (int knobType);

    /** One frame's copy of the view's fields, taken once at the start of the frame. */
    struct FrameParams
    {
        std::uint8_t storedValue = 50;
        std::uint8_t liveValue = 50;
        int knobType = 3;
        int minValue = 0;
        int maxValue = 100;
        bool drawEnabled = false;
        int displayMode = 1;
        std::array<int, numFaders> faderStoredValues {};
        std::array<int, numFaders> faderLiveValues {};
        std::array<std::uint8_t, numFaders> faderCapVisible {};
        std::array<std::uint8_t, numFaders> faderMarkerVisible {};
        std::array<int, numLeds> ledStates {};
        bool useFaderLaw = true;
        int startAngle = 0;
        int endAngle = 0;
        int width = 0;      // the view's size in component pixels
        int height = 0;
    };

    /** The vertex and index arrays a frame hands to the graphics card. They are
        emptied, never freed, between frames, and sized for the largest scene up
        front, so building a frame allocates nothing. */
    class QuadList
    {
    public:
        QuadList();

        void clear() noexcept;
        void addQuad (const QuadRect& q) noexcept;

        /** Appends four vertices in the given order and the index record of one quad. */
        void addQuad (const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) noexcept;

        int numQuads() const noexcept     { return (int) indices.size(); }
        bool isEmpty() const noexcept     { return indices.empty(); }

        const std::vector<Vertex>& getVertices() const noexcept         { return vertices; }
        const std::vector<QuadIndices>& getIndices() const noexcept     { return indices; }

    private:
        std::vector<Vertex> vertices;
        std::vector<QuadIndices> indices;
    };

    /** The fader taper, on a 0..2140 scale (a fader position times ten). */
    float faderLaw (int x) noexcept;

    /** Clip-space y of a fader position 0..214, with or without the law. */
    double faderY (int value, bool useLaw) noexcept;

    QuadRect panelRect() noexcept;
    QuadRect markerRect (int fader, int storedValue, bool useLaw) noexcept;
    QuadRect capRect (int fader, int liveValue, bool useLaw) noexcept;
    QuadRect ledRect (int led, int state) noexcept;

    /** True when the fields describe something drawable: a view with a size,
        a knob type with a sprite set and a value range, or LED states in range. */
    bool canDraw (const FrameParams& p) noexcept;

    /** Rebuilds the knob quads (one per sprite of the knob's set). Leaves the
        list empty when the fields cannot be drawn. */
    void buildKnobQuads (const FrameParams& p, QuadList& quads) noexcept;

    /** Rebuilds the fader bank: panel, visible markers, visible caps, 17 LEDs.
        Leaves the list empty when the fields cannot be drawn. */
    void buildFaderQuads (const FrameParams& p, QuadList& quads) noexcept;

    /** What one frame draws: nothing while drawing is off, else the fader bank
        or the knob by displayMode. */
    void buildFrameQuads (const FrameParams& p, QuadList& quads) noexcept;

    /** True when the two sets of fields draw the same picture: the same size and
        the same values of what the picture shows. Nothing else counts while
        drawing is off; the fader bank ignores the knob's fields and a hidden
        cap's or marker's position, the knob the fader bank's fields. */
    bool drawsSame (const FrameParams& a, const FrameParams& b) noexcept;
}
