#pragma once

/** Counts heap allocations between start() and stop(), to show that building a
    frame allocates nothing once warm. Linked into an executable, its .cpp
    replaces the global operator new and delete for the whole program. */
namespace AllocationCounter
{
    void start();

    /** Stops counting and returns the allocations made since start(). */
    long stop();
}
