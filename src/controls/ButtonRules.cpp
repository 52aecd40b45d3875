/*
 * Implements the skin rules as plain arithmetic on floats, packed ARGB words and raw modifier
 * bits.
 */
#include "ButtonRules.h"

#include <algorithm>
#include <cmath>

namespace ButtonRules
{
float cornerSize (float width, float height)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    const float w = std::nearbyint (width * 0.1f);
    // Example: 45 x 30 gives 4.5 rounded to 4 and 3.0, so 3; a width of 25 gives 2.5, which rounds
    // to 2.
    const float h = std::nearbyint (height * 0.1f);
    return std::min (w, h);
}

std::uint32_t darkened (std::uint32_t argb)
{
    auto scaled = [argb] (int shift)
    {
        const auto channel = (float) ((argb >> shift) & 0xffu);
        // The product is truncated, so a channel of 100 becomes 66.
        return ((std::uint32_t) (channel * 0.6666667f)) << shift;
    };

    // The alpha byte is masked out and put back as it was.
    return (argb & 0xff000000u) | scaled (16) | scaled (8) | scaled (0);
}

bool requestsPopup (int rawModifierFlags)
{
    return (rawModifierFlags & popupModifierMask) != 0;
}
}
