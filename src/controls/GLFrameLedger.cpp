#include "GLFrameLedger.h"

bool GLFrameLedger::needsFrame (const GLGeometry::FrameParams& now) const
{
    const auto askedSoFar = askedCount.load (std::memory_order_relaxed);
    if (askedSoFar == 0 || ! GLGeometry::drawsSame (now, lastAsked))
        return true;

    // A frame started before the last one was asked for (or none yet) is followed by it.
    const std::scoped_lock lock { drawnLock };
    return drawnAtAsk == askedSoFar && ! GLGeometry::drawsSame (drawn, now);
}

void GLFrameLedger::asked (const GLGeometry::FrameParams& now) noexcept
{
    lastAsked = now;
    askedCount.fetch_add (1, std::memory_order_release);
}

GLGeometry::FrameParams GLFrameLedger::take (const GLViewFields& fields)
{
    // The count first: a frame that saw a request copies fields written before it.
    const auto atAsk = askedCount.load (std::memory_order_acquire);
    const auto frame = fields.snapshot();

    const std::scoped_lock lock { drawnLock };
    drawn = frame;
    drawnAtAsk = atAsk;
    return frame;
}
