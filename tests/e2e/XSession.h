#pragma once

#include <juce_graphics/juce_graphics.h>

/** A connection to the test display for looking at and driving another
    process's windows: find by title, grab pixels, click, ask to close. */
class XSession
{
public:
    XSession();
    ~XSession();

    bool isOpen() const { return display != nullptr; }

    /** The viewable window with this title, 0 when there is none. */
    unsigned long findWindow (const juce::String& title) const;

    juce::Image grab (unsigned long window) const;
    void click (unsigned long window, int x, int y) const;

    /** What the window manager sends when the user presses the close button. */
    void sendClose (unsigned long window) const;

private:
    void* display = nullptr;
};
