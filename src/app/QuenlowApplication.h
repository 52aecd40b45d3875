#pragma once

#include "WindowEventBacklog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Quenlow;

/** The application object: one main window holding the main component. */
class QuenlowApplication : public juce::JUCEApplication
{
public:
    QuenlowApplication();
    ~QuenlowApplication() override;

    const juce::String getApplicationName() override    { return "Quenlow"; }
    const juce::String getApplicationVersion() override { return "1.16"; }
    bool moreThanOneInstanceAllowed() override          { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    /** The one top-level window. Its close button only raises closeFlag; the
        main component polls it and runs the exit sequence. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& title);
        ~MainWindow() override;

        void closeButtonPressed() override;
        void resized() override;
        void moved() override;

        /** The window moved as little as needed to lie within the area; a window
            larger than the area keeps the area's top-left corner. */
        static juce::Rectangle<int> keptWithin (juce::Rectangle<int> window, juce::Rectangle<int> area);

        /** The window centred on the area; a window larger than the area keeps the
            area's top-left corner. */
        static juce::Rectangle<int> centredWithin (juce::Rectangle<int> window, juce::Rectangle<int> area);

        Quenlow& getMainComponent();

        bool closeFlag = false;

    private:
        juce::BorderSize<int> frameSize() const;
        juce::Rectangle<int> outerBounds() const;
        void centreOnDisplay();

        juce::Rectangle<int> placedAt;   // outer bounds before the latest change of size

        // The framework's own round trips on the message thread (its focus check asks
        // whether the window is minimised, a repaint asks for the frame's size) read
        // whatever events have come in into Xlib's queue, where the message loop does
        // not look: a close request read so would wait for the next event. They are
        // handed on at each display refresh, whether or not a page's OpenGL view is there.
        juce::VBlankAttachment eventBacklog { this, [] { WindowEventBacklog::dispatchSoon(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    MainWindow* getMainWindow() const { return mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
};
