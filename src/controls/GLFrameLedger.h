#pragma once

#include "GLGeometry.h"
#include "GLViewFields.h"

#include <atomic>
#include <cstdint>
#include <mutex>

/** Keeps the OpenGL view's screen on its fields' latest values: which fields the
    last frame asked for showed, and which the render thread really drew.

    A frame copies the fields only when it starts, and a page may write them
    between the moment the frame is asked for and that start. So what is on
    screen is what was drawn, not what was asked for: a value that goes A, B, A
    while a frame asked for at A draws B would otherwise leave B showing until
    something else changed. Frames asked for are counted, so that one still to
    come (it copies the fields later still) is not asked for again.

    needsFrame() and asked() belong to the message thread, take() to the render
    thread; they share only the drawn copy, under a lock held for the copy. */
class GLFrameLedger
{
public:
    /** Whether a frame must be asked for to show these fields: none was asked
        for yet, they differ from those the last one was asked for with, or the
        frame drawn since then drew something else. */
    bool needsFrame (const GLGeometry::FrameParams& now) const;

    /** A frame is being asked for to show these fields. */
    void asked (const GLGeometry::FrameParams& now) noexcept;

    /** Render thread, as a frame starts: its copy of the fields, recorded as drawn. */
    GLGeometry::FrameParams take (const GLViewFields& fields);

private:
    GLGeometry::FrameParams lastAsked;              // message thread
    std::atomic<std::uint64_t> askedCount { 0 };    // written by the message thread

    mutable std::mutex drawnLock;
    GLGeometry::FrameParams drawn;                  // the last frame's copy
    std::uint64_t drawnAtAsk = 0;                   // askedCount when it started
};
