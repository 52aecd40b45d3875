#include "ScreenPixel.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::uint32_t screenPixel (int x, int y)
{
    // A connection of its own: the framework's carries its render thread's traffic.
    static Display* const display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 0;

    XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;

    const auto pixel = (std::uint32_t) XGetPixel (image, 0, 0);
    XDestroyImage (image);
    return 0xFF000000u | (pixel & 0x00FFFFFFu);
}
