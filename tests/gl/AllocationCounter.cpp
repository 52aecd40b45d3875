/*
 * Replaces the global operator new and delete for the whole program so that each allocation made
 * while counting is on adds one to a shared tally. start() zeroes the tally and turns counting on;
 * stop() turns it off and returns the count. Every form allocates through malloc and frees through
 * free, so any new pairs with any delete.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
    std::atomic<bool> counting { false };
    std::atomic<long> allocations { 0 };
}

void AllocationCounter::start()
{
    allocations = 0;
    counting = true;
}

long AllocationCounter::stop()
{
    counting = false;
    return allocations.load();
}

void* operator new (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    // A zero-byte request still asks malloc for one byte, so a valid request does not fall through
    // to bad_alloc just because malloc may return null for size zero.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)                 { return operator new (size); }
void operator delete (void* p) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t) noexcept    { std::free (p); }
void operator delete[] (void* p) noexcept               { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept  { std::free (p); }
