/*
 * Computes where a fader's stored-value marker and live-value cap go, from the fader's size and
 * two values. The height alone chooses between the large and small art.
 */
#include "FaderLayout.h"

int FaderLayout::travelOffset (int value, int scale, int travel) noexcept
{
    // The result is truncated toward zero: value 110, scale 220 and travel 300 give 150.
    return (int) (((double) value / (double) scale) * (double) travel);
}

FaderLayout FaderLayout::compute (int width, int height, int storedValue, int liveValue,
                                  int capHeight, int markerPictureHeight)
{
    FaderLayout l;
    l.large = isLarge (height);
    l.scale = l.large ? 232 : 220;

    const int c = capHeight / 2;
    const int m = markerPictureHeight / 2;
    const int travel = height - c;
    // A small vertical correction that depends on the art size.
    const int d = l.large ? -7 : 1;

    l.markerX = 0;
    // Example, small fader of height 300: c 39, m 6, travel 261 and stored value 110 give an
    // offset of 130, so markerY is 300-130-39+19+6+1 = 157.
    l.markerY = height - travelOffset (storedValue, l.scale, travel) - c + c / 2 + m + d;
    l.markerWidth = width;
    l.markerThickness = l.large ? 6 : 4;

    l.capX = l.large ? 3 : 5;
    l.capY = height - travelOffset (liveValue, l.scale, travel) - (l.large ? 29 : 11) - c;
    return l;
}

FaderLayout FaderLayout::compute (int width, int height, int storedValue, int liveValue)
{
    // Picks the nominal cap height with the same isLarge test that compute applies.
    return compute (width, height, storedValue, liveValue,
                    isLarge (height) ? largeCapHeight : smallCapHeight, markerHeight);
}
