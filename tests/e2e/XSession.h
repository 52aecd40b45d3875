#pragma once

#include <juce_graphics/juce_graphics.h>

/** A connection to the test display for looking at and driving another
    process's windows: find by title, grab pixels, click, type, ask to close. */
class XSession
{
public:
    XSession();
    ~XSession();

    bool isOpen() const { return display != nullptr; }

    /** The width and height of the display's screen, 0 x 0 when there is no display. */
    juce::Point<int> screenSize() const;

    /** The viewable window with this title, 0 when there is none. */
    unsigned long findWindow (const juce::String& title) const;

    juce::Image grab (unsigned long window) const;

    /** Moves a top-level window, as a user dragging it would; the large view then fits on the screen. */
    void move (unsigned long window, int x, int y) const;
    void click (unsigned long window, int x, int y) const;
    void rightClick (unsigned long window, int x, int y) const;

    /** Types printable ASCII text on the keyboard, to whichever window has the focus. */
    void type (const juce::String& text) const;
    /** Presses and releases a key named as an X keysym ("Return", "a"), with Control held when asked. */
    void pressKey (const juce::String& keysymName, bool withControl = false) const;

    /** What the window manager sends when the user presses the close button. */
    void sendClose (unsigned long window) const;

    /** Holds the display's server for this connection alone: until release, it
        serves no other client, so no other program can open a connection or a
        window. Closing the session releases it too. */
    void holdServer() const;
    void releaseServer() const;

private:
    void* display = nullptr;
};
