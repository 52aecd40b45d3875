/*
 * Interns the window manager's atoms on the default X display so that dialog tests can run on an X
 * server without a window manager. If no display opens, it does nothing.
 */
#include "StoreTestDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

void internWindowManagerAtoms()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL", "_MOTIF_WM_HINTS",
                                  "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE", "_NET_FRAME_EXTENTS" })
            XInternAtom (display, name, False);
        // Kept open: a bare server forgets its atoms when its last client leaves.
        XSync (display, False);
    }
}
