#pragma once

/** Hands on window-system events that wait where the message loop cannot see them.

    On X11 the OpenGL view's render thread talks to the server over the window
    system's own connection, and each of its round trips (a swap, a size query)
    reads whatever events have come in (a button's release, an expose) into
    Xlib's queue. The message loop sleeps until the connection's socket has
    something to read, which it then no longer has: those events wait for the
    next one to arrive, and with nothing moving they wait for good (a button
    stays pressed, an exposed view stays blank). The framework's own round trips
    on the message thread outside the loop's handler for the connection (from
    its timers) leave events there the same way; the main window hands them on
    at each display refresh.

    Elsewhere than X11 this does nothing. */
class WindowEventBacklog
{
public:
    /** When events wait in the window system's queue, has the message loop
        dispatch them as soon as it is back at its top (never from within the
        caller, which may be deleted by what they do). Message thread only. */
    static void dispatchSoon();

private:
    WindowEventBacklog() = delete;
};
