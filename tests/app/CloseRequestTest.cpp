// Before the X11 headers, whose macros (None) would break it.
#include <gtest/gtest.h>

// The window system's X11 declarations, to put a close request where a round
// trip of the message thread leaves it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "QuenlowApplication.h"
#include "QuenlowTestFixture.h"

namespace
{
/** The main window, counting the close requests that reach it. */
struct CountingWindow : public QuenlowApplication::MainWindow
{
    using MainWindow::MainWindow;

    void closeButtonPressed() override
    {
        ++presses;
        MainWindow::closeButtonPressed();
    }

    int presses = 0;
};

/** Asks the window to close as a window manager does when its close button is
    pressed, and reads the request back into Xlib's queue with a round trip of
    the message thread, as the framework's own queries from its timers do (its
    focus check asks whether the window is minimised). The connection's socket
    then has nothing left to read. Returns the events left queued. */
int closeRequestLeftInTheQueue (juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto& atoms = windowSystem->getAtoms();
    const auto target = (::Window) window.getPeer()->getNativeHandle();

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = atoms.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) atoms.protocolList[juce::XWindowSystemUtilities::Atoms::DELETE_WINDOW];
    event.xclient.data.l[1] = CurrentTime;
    x->xSendEvent (display, target, False, NoEventMask, &event);
    x->xSync (display, False);
    return x->xEventsQueued (display, QueuedAlready);
}

class CloseRequest : public QuenlowFixture {};
}

// A request read by a round trip outside the loop's handler for the connection
// waits in Xlib's queue until the next event arrives; on a display where nothing
// else comes (an idle window) the first press of the close button would do nothing.
TEST_F (CloseRequest, LeftInTheQueueByARoundTripItStillReachesTheWindow)
{
    CountingWindow window ("Quenlow");
    // The scan of the empty rack ends with its warning, answered; then nothing moves.
    ASSERT_TRUE (pumpUntil ([&] { return ! answerer->seen.empty()
                                         && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    pumpMessages (500);

    ASSERT_GE (closeRequestLeftInTheQueue (window), 1) << "the request was not left in the queue";
    EXPECT_TRUE (pumpUntil ([&] { return window.presses == 1; })) << window.presses << " close requests reached the window";
}
