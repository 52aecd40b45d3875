#pragma once

#include <chrono>
#include <functional>
#include <thread>

/** How long a test waits for something that must happen.

    Every such wait polls its condition and ends as soon as it holds, so the
    bound only costs time when the program is broken. It allows for the slowest
    run the suite must pass: a sanitizer build on a loaded two-core machine.
    Waits that check that something does NOT happen keep their own short,
    fixed lengths. */
namespace TestWaits
{
constexpr int mustHappenMs = 30000;

/** Polls the condition every millisecond, without running a message loop,
    until it holds (true) or timeoutMs have passed (false). */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = mustHappenMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
}
