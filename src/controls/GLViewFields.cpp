/*
 * Copies the view's atomic fields into a plain FrameParams for the render thread, and packs the
 * view size into one 64-bit atomic. The constructor zeroes the fader and LED arrays, which have no
 * initialisers of their own in the class. Every load and store is relaxed: each field is read
 * whole, but nothing orders one field against another, so a snapshot can mix values from before
 * and after an update.
 */
#include "GLViewFields.h"

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    template <typename T, typename U, std::size_t N>
    void copyArray (const std::array<std::atomic<T>, N>& from, std::array<U, N>& to) noexcept
    {
        for (std::size_t i = 0; i < N; ++i)
            to[i] = from[i].load (relaxed);
    }

    template <typename T, std::size_t N>
    void zeroArray (std::array<std::atomic<T>, N>& a) noexcept
    {
        for (auto& element : a)
            element.store (0, relaxed);
    }
}

GLViewFields::GLViewFields() noexcept
{
    zeroArray (faderStoredValues);
    zeroArray (faderLiveValues);
    zeroArray (faderCapVisible);
    zeroArray (faderMarkerVisible);
    zeroArray (ledStates);
}

void GLViewFields::setViewSize (int width, int height) noexcept
{
    // Width goes in the upper 32 bits and height in the lower. Casting through uint32_t first
    // keeps a negative int from sign-extending into the other half; for example, width 300 and
    // height 200 pack to 0x0000012C000000C8.
    const auto packed = ((std::uint64_t) (std::uint32_t) width << 32) | (std::uint32_t) height;
    viewSize.store (packed, relaxed);
}

GLGeometry::FrameParams GLViewFields::snapshot() const noexcept
{
    GLGeometry::FrameParams p;
    p.storedValue = storedValue.load (relaxed);
    p.liveValue = liveValue.load (relaxed);
    p.knobType = knobType.load (relaxed);
    p.minValue = minValue.load (relaxed);
    p.maxValue = maxValue.load (relaxed);
    p.drawEnabled = drawEnabled.load (relaxed) != 0;
    p.displayMode = displayMode.load (relaxed);
    copyArray (faderStoredValues, p.faderStoredValues);
    copyArray (faderLiveValues, p.faderLiveValues);
    copyArray (faderCapVisible, p.faderCapVisible);
    copyArray (faderMarkerVisible, p.faderMarkerVisible);
    copyArray (ledStates, p.ledStates);
    p.useFaderLaw = useFaderLaw.load (relaxed) != 0;
    p.startAngle = startAngle.load (relaxed);
    p.endAngle = endAngle.load (relaxed);

    const auto size = viewSize.load (relaxed);
    // Reverses setViewSize: each half is taken as a uint32_t and then cast back to int, so the
    // stored bit pattern round-trips.
    p.width = (int) (std::uint32_t) (size >> 32);
    p.height = (int) (std::uint32_t) (size & 0xffffffffu);
    return p;
}
