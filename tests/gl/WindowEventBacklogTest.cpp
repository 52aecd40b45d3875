// Before the X11 headers, whose macros (None) would break it.
#include <gtest/gtest.h>

// The window system's X11 declarations, to put events where the render thread's
// traffic leaves them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "GLTestKit.h"

using namespace GLTestKit;

namespace
{
/** Counts the presses and releases that reach it. */
struct ClickTarget : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override   { ++downs; }
    void mouseUp (const juce::MouseEvent&) override     { ++ups; }
    int downs = 0, ups = 0;
};

/** Sends a left click to the window and reads it back into Xlib's queue with a
    round trip, as the render thread's swaps and size queries do: the socket
    then has nothing left to read. Returns the events left queued. */
int clickLeftInTheQueue (juce::Component& window, juce::Point<int> at)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto target = (::Window) window.getPeer()->getNativeHandle();

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = target;
        event.xbutton.root = x->xRootWindow (display, x->xDefaultScreen (display));
        event.xbutton.x = at.x;
        event.xbutton.y = at.y;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        x->xSendEvent (display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    x->xSync (display, False);
    return x->xEventsQueued (display, QueuedAlready);
}
}

TEST (WindowEventBacklog, AClickLeftInTheQueueByTheRenderThreadsTrafficLands)
{
    ProbeView view (createTestAtlas());
    Host host (view, 200, 100);
    ClickTarget target;
    view.setBounds (0, 0, 100, 100);
    target.setBounds (100, 0, 100, 100);
    host.addAndMakeVisible (target);
    ASSERT_TRUE (pumpUntil ([&] { return view.contextsCreated() > 0; })) << "no GL context";
    pumpUntil ([] { return false; }, 300);     // the window's first events settle

    ASSERT_GE (clickLeftInTheQueue (host, { 150, 50 }), 2) << "the click was not left in the queue";

    // Nothing else arrives on the connection: without a hand-on the click would
    // wait for the next event, and the button under it would stay pressed.
    EXPECT_TRUE (pumpUntil ([&] { return target.ups == 1; })) << target.downs << " presses, " << target.ups << " releases";
    EXPECT_EQ (target.downs, 1);
}
