// The X11 declarations of the window system are public only with this set, and
// before any of the framework's headers.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "WindowEventBacklog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
    bool dispatchPosted = false;

    /** The connection's socket when Xlib holds events already read from it, else -1. */
    int socketWithQueuedEvents()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        if (display == nullptr)
            return -1;

        auto* x = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // Only counts what is queued: no round trip, no read.
        return x->xEventsQueued (display, QueuedAlready) > 0 ? x->xConnectionNumber (display) : -1;
    }
}

void WindowEventBacklog::dispatchSoon()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (dispatchPosted || socketWithQueuedEvents() < 0)
        return;

    dispatchPosted = true;
    juce::MessageManager::callAsync ([]
    {
        dispatchPosted = false;
        // The loop's own handler for the socket: it takes every queued event.
        if (const auto socket = socketWithQueuedEvents(); socket >= 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (socket);
    });
}
#else
void WindowEventBacklog::dispatchSoon() {}
#endif
