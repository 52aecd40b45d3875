#pragma once

#include "GLFrameLedger.h"
#include "GLViewFields.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks the OpenGL view for a new frame only when what it would draw has
    changed, and never more often than the display refreshes.

    A page writes the view's fields whenever it likes and tells no one. At each
    refresh of the window's display while the view is showing, this compares
    the fields with those of the last frame asked for and with what was drawn
    since (GLFrameLedger), and asks for one more frame when the picture differs.
    So an unchanged view costs a comparison or two per refresh and draws
    nothing, a moving one draws at most once per refresh, and a written field
    shows from the next refresh on, whether or not the display waits for its
    vertical blank. A new context, a new size and the view coming
    back on screen get their frame from the framework, which repaints the view
    then.

    Runs on the message thread, on the window's own refresh callbacks (no timer
    of its own); the render thread keeps reading the fields' atomics and never
    waits on anything of this. At each refresh it also hands on the window
    events the render thread's traffic left unseen (WindowEventBacklog). */
class GLFramePacer
{
public:
    GLFramePacer (juce::Component& view, const GLViewFields& fields, GLFrameLedger& ledger,
                  std::function<void()> requestFrame);

    /** Asks for a frame when the fields draw something else than the last frame
        asked for or the one drawn since; true when it asked. */
    bool checkNow();

    /** The vertical refresh rate of the display showing the area, or 60 Hz where
        the display does not tell. */
    static double refreshRateOf (juce::Rectangle<int> screenArea);

    static constexpr double unknownRefreshRate = 60.0;

private:
    void refreshed();

    juce::Component& view;
    const GLViewFields& fields;
    GLFrameLedger& ledger;
    std::function<void()> requestFrame;
    bool wasShowing = false;
    double periodMs = 1000.0 / unknownRefreshRate;
    double nextAllowedMs = 0.0;
    juce::VBlankAttachment vBlank;   // last: its callbacks may come once the rest is set

    JUCE_DECLARE_NON_COPYABLE (GLFramePacer)
};
