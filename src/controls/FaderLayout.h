#pragma once

/** Where the fader skin puts its position marker and cap, in pixels relative to
    the fader's top-left corner. Pure arithmetic, no drawing. */
struct FaderLayout
{
    // Nominal art heights, used when a picture is missing.
    static constexpr int largeCapHeight = 120;
    static constexpr int smallCapHeight = 79;
    static constexpr int markerHeight = 12;

    bool large = false;     // heights above 400 take the large caps
    int scale = 220;        // the value that reaches the top of the travel

    int markerX = 0, markerY = 0, markerWidth = 0, markerThickness = 0;
    int capX = 0, capY = 0;

    /** Heights of 401 and more are large. */
    static bool isLarge (int height) noexcept { return height > 400; }

    /** Lays out one fader of the given size. capHeight and markerPictureHeight
        are the heights of the pictures that will be drawn. */
    static FaderLayout compute (int width, int height, int storedValue, int liveValue,
                                int capHeight, int markerPictureHeight);

    /** The same, with the nominal picture heights. */
    static FaderLayout compute (int width, int height, int storedValue, int liveValue);

    /** Distance of a value above the bottom of the travel. */
    static int travelOffset (int value, int scale, int travel) noexcept;
};
