#pragma once

#include "GLGeometry.h"

#include <array>
#include <atomic>
#include <cstdint>

/** The fields of the OpenGL view that a page writes on the message thread and
    the render thread reads once at the start of every frame.

    Each field is an atomic of its own width, so a page writes them as plain
    fields (view.liveValue = v) without racing the render thread, and a frame
    works on one copy: one knobType, one size, one value per field throughout.
    A frame may still combine values from before and after a page update; the
    next frame shows all of it. */
class GLViewFields
{
public:
    GLViewFields() noexcept;

    std::atomic<std::uint8_t> storedValue { 50 };
    std::atomic<std::uint8_t> liveValue { 50 };
    std::atomic<int> knobType { 3 };
    std::atomic<int> minValue { 0 };
    std::atomic<int> maxValue { 100 };
    std::atomic<std::uint8_t> drawEnabled { 0 };
    std::atomic<int> displayMode { 1 };
    std::array<std::atomic<int>, GLGeometry::numFaders> faderStoredValues;
    std::array<std::atomic<int>, GLGeometry::numFaders> faderLiveValues;
    std::array<std::atomic<std::uint8_t>, GLGeometry::numFaders> faderCapVisible;
    std::array<std::atomic<std::uint8_t>, GLGeometry::numFaders> faderMarkerVisible;
    std::array<std::atomic<int>, GLGeometry::numLeds> ledStates;
    std::atomic<std::uint8_t> useFaderLaw { 1 };
    std::atomic<int> startAngle { 0 };
    std::atomic<int> endAngle { 0 };

    /** Records the view's size; both sides travel in one atomic so a frame
        never sees a new width with an old height. */
    void setViewSize (int width, int height) noexcept;

    /** One frame's copy of every field and the size. */
    GLGeometry::FrameParams snapshot() const noexcept;

private:
    std::atomic<std::uint64_t> viewSize { 0 };
};
