#pragma once

#include <cstdint>

/** The colour the display shows at a point of the screen, as 0xAARRGGBB with
    alpha 0xFF: what a user sees there, whoever drew it. 0 when the display
    cannot be read. */
std::uint32_t screenPixel (int x, int y);
