#pragma once

/** How long a test waits for something that must happen.

    Every such wait polls its condition and ends as soon as it holds, so the
    bound only costs time when the program is broken. It allows for the slowest
    run the suite must pass: a sanitizer build on a loaded two-core machine.
    Waits that check that something does NOT happen keep their own short,
    fixed lengths. */
namespace TestWaits
{
constexpr int mustHappenMs = 30000;
}
