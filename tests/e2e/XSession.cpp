/*
 * Drives another program's windows on the test display through Xlib and the XTest extension. An
 * XSession opens one connection to the default display and keeps it as an untyped pointer that
 * each method casts back before calling the free functions above. Windows are found by walking the
 * window tree for a viewable window with the asked title, and the id found is then handed to grab,
 * move, click or sendClose. Input reaches the server as fake pointer and key events, each step
 * synced, and holdServer and releaseServer bracket work no other client may interrupt.
 */
#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace
{
// Reads the WM_NAME property and decodes its nitems bytes as UTF-8; a window without a name gives
// an empty string.
juce::String titleOf (Display* d, Window w)
{
    XTextProperty prop;
    juce::String title;
    if (XGetWMName (d, w, &prop) != 0 && prop.value != nullptr)
    {
        title = juce::String::fromUTF8 ((const char*) prop.value, (int) prop.nitems);
        XFree (prop.value);
    }
    return title;
}

// Depth-first search below parent: a child matches when it is viewable and its title equals the
// one asked for, otherwise its own subtree is searched. The loop stops at the first hit, so the
// earliest match in XQueryTree's child order wins, and 0 means none.
Window findIn (Display* d, Window parent, const juce::String& title)
{
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree (d, parent, &root, &parentOut, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes attrs;
            if (XGetWindowAttributes (d, children[i], &attrs) != 0 && attrs.map_state == IsViewable
                && titleOf (d, children[i]) == title)
                found = children[i];
            else
                found = findIn (d, children[i], title);
        }
        // The child list is allocated by Xlib and freed here after each level.
        if (children != nullptr)
            XFree (children);
    }
    return found;
}

juce::Image grab (Display* d, Window w)
{
    // Read from the root window (the program's window may not share the root's
    // visual), clipped to the screen: a grown window can reach past its edge.
    XWindowAttributes attrs, rootAttrs;
    // Either call failing, for example on a window that has just gone, gives an empty image.
    if (XGetWindowAttributes (d, w, &attrs) == 0 || XGetWindowAttributes (d, DefaultRootWindow (d), &rootAttrs) == 0)
        return {};
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates (d, w, DefaultRootWindow (d), 0, 0, &rx, &ry, &child);
    // Worked example: a 200-pixel-wide window whose left edge is at x = -50 on the screen has
    // visible screen columns 0 to 149.
    const auto visible = juce::Rectangle<int> (rx, ry, attrs.width, attrs.height)
                             .getIntersection ({ 0, 0, rootAttrs.width, rootAttrs.height });
    // The image is cleared at the window's full size, so parts off the screen stay black.
    juce::Image image (juce::Image::RGB, attrs.width, attrs.height, true);
    if (visible.isEmpty())
        return image;
    auto* xi = XGetImage (d, DefaultRootWindow (d), visible.getX(), visible.getY(),
                          (unsigned) visible.getWidth(), (unsigned) visible.getHeight(), AllPlanes, ZPixmap);
    if (xi == nullptr)
        return image;
    for (int y = 0; y < visible.getHeight(); ++y)
        for (int x = 0; x < visible.getWidth(); ++x)
        {
            const auto p = XGetPixel (xi, x, y);
            // Each screen pixel goes back to window coordinates; in the example above, screen
            // column 0 lands at image column 0 + 0 - (-50) = 50. Red, green and blue come from
            // bits 16-23, 8-15 and 0-7 of the pixel value.
            image.setPixelAt (x + visible.getX() - rx, y + visible.getY() - ry,
                              juce::Colour ((juce::uint8) ((p >> 16) & 0xFF), (juce::uint8) ((p >> 8) & 0xFF),
                                            (juce::uint8) (p & 0xFF)));
        }
    XDestroyImage (xi);
    return image;
}

// Moves the pointer to the window point in root coordinates, then presses and releases the button.
// The pauses let the program see the pointer arrive before the press, and each sync makes the
// server take one step before the next.
void click (Display* d, Window w, int x, int y, unsigned int button = 1)
{
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates (d, w, DefaultRootWindow (d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent (d, -1, rx, ry, 0);
    XSync (d, False);
    juce::Thread::sleep (100);
    XTestFakeButtonEvent (d, button, True, 0);
    XSync (d, False);
    juce::Thread::sleep (50);
    XTestFakeButtonEvent (d, button, False, 0);
    XSync (d, False);
}

void tapKey (Display* d, KeySym sym, KeySym modifier = NoSymbol)
{
    const auto code = XKeysymToKeycode (d, sym);
    const auto held = modifier != NoSymbol ? XKeysymToKeycode (d, modifier) : 0;
    // A keysym with no key on the layout is dropped without any event.
    if (code == 0)
        return;
    if (held != 0)
        XTestFakeKeyEvent (d, held, True, 0);
    XTestFakeKeyEvent (d, code, True, 0);
    XTestFakeKeyEvent (d, code, False, 0);
    if (held != 0)
        XTestFakeKeyEvent (d, held, False, 0);
    XSync (d, False);
    juce::Thread::sleep (10);
}

void type (Display* d, const juce::String& text)
{
    for (auto c : text)
    {
        // Printable ASCII keysyms are the characters themselves; a character that
        // is not the key's unshifted symbol needs Shift (US layout of the test display).
        const auto sym = (KeySym) c;
        const auto code = XKeysymToKeycode (d, sym);
        // For 'A' the keycode is that of the a key, whose level-0 symbol is 'a' and not 'A', so
        // Shift is held; for 'a' the two match and no modifier is pressed.
        const bool shifted = code != 0 && XkbKeycodeToKeysym (d, code, 0, 0) != sym;
        tapKey (d, sym, shifted ? XK_Shift_L : NoSymbol);
    }
}

// Builds the WM_PROTOCOLS client message carrying WM_DELETE_WINDOW in 32-bit format and sends it
// straight to the window with no event mask; XFlush pushes it out without waiting for the server.
void sendClose (Display* d, Window w)
{
    XEvent ev {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, w, False, NoEventMask, &ev);
    XFlush (d);
}

}

namespace
{
    // A window can go away between finding and reading it; that is no reason to stop.
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }
}

XSession::XSession()
{
    display = XOpenDisplay (nullptr);
    // Xlib keeps one error handler for the whole process, so from here on an X error on any
    // connection is ignored instead of ending the process.
    XSetErrorHandler (ignoreErrors);
}
// Closing the connection also ends a server grab this session still holds.
XSession::~XSession() { if (display != nullptr) XCloseDisplay ((Display*) display); }

// A session without a display reports 0 x 0.
juce::Point<int> XSession::screenSize() const
{
    auto* d = (Display*) display;
    return d != nullptr ? juce::Point<int> (DisplayWidth (d, DefaultScreen (d)), DisplayHeight (d, DefaultScreen (d)))
                        : juce::Point<int>();
}

unsigned long XSession::findWindow (const juce::String& title) const
{
    auto* d = (Display*) display;
    return d != nullptr ? findIn (d, DefaultRootWindow (d), title) : 0;
}

juce::Image XSession::grab (unsigned long window) const     { return ::grab ((Display*) display, (Window) window); }
void XSession::move (unsigned long window, int x, int y) const
{
    // The sync makes the server process the move before this returns.
    XMoveWindow ((Display*) display, (Window) window, x, y);
    XSync ((Display*) display, False);
}
void XSession::click (unsigned long window, int x, int y) const { ::click ((Display*) display, (Window) window, x, y); }
void XSession::rightClick (unsigned long window, int x, int y) const { ::click ((Display*) display, (Window) window, x, y, 3); }
void XSession::type (const juce::String& text) const { ::type ((Display*) display, text); }
void XSession::pressKey (const juce::String& keysymName, bool withControl) const
{
    // Control is held around the key only when withControl is set.
    tapKey ((Display*) display, XStringToKeysym (keysymName.toRawUTF8()), withControl ? XK_Control_L : NoSymbol);
}
void XSession::sendClose (unsigned long window) const       { ::sendClose ((Display*) display, (Window) window); }
void XSession::holdServer() const
{
    // The sync puts the grab in effect before this returns; other clients then wait until
    // releaseServer or until the session closes.
    XGrabServer ((Display*) display);
    XSync ((Display*) display, False);
}
void XSession::releaseServer() const
{
    XUngrabServer ((Display*) display);
    XSync ((Display*) display, False);
}
