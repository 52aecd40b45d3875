#include "GLFramePacer.h"

#include "WindowEventBacklog.h"

namespace
{
    /** Visible up to its window. Unlike Component::isShowing this asks the
        window system nothing (whether the window is minimised is a round trip
        to the X server), which matters at every display refresh. */
    bool isOnScreen (const juce::Component& view)
    {
        for (auto* c = &view; c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return false;
        return view.getPeer() != nullptr;
    }
}

GLFramePacer::GLFramePacer (juce::Component& v, const GLViewFields& f, GLFrameLedger& l,
                            std::function<void()> request)
    : view (v), fields (f), ledger (l), requestFrame (std::move (request)), vBlank (&v, [this] { refreshed(); })
{
}

bool GLFramePacer::checkNow()
{
    const auto now = fields.snapshot();
    if (! ledger.needsFrame (now))
        return false;

    ledger.asked (now);
    requestFrame();
    return true;
}

void GLFramePacer::refreshed()
{
    // The render thread's round trips may have left the window's events where
    // the message loop does not look for them.
    WindowEventBacklog::dispatchSoon();

    if (! isOnScreen (view))
    {
        wasShowing = false;
        return;
    }

    if (! wasShowing)
    {
        wasShowing = true;
        periodMs = 1000.0 / refreshRateOf (view.getScreenBounds());
    }

    // The window's refresh callbacks may come faster than the display refreshes
    // (where its rate is unknown) and jitter: frames are budgeted one per period
    // on average, so a late callback may use the time an early one saved.
    const auto nowMs = juce::Time::getMillisecondCounterHiRes();
    if (nowMs < nextAllowedMs)
        return;

    if (checkNow())
        nextAllowedMs = juce::jmax (nextAllowedMs + periodMs, nowMs);
}

double GLFramePacer::refreshRateOf (juce::Rectangle<int> screenArea)
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenArea))
    {
        const auto hz = display->verticalFrequencyHz.value_or (0.0);
        if (hz >= 1.0)
            return hz;
    }
    return unknownRefreshRate;
}
