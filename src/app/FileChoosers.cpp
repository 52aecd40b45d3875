#include "FileChoosers.h"

#include "Quenlow.h"

namespace
{
constexpr int openFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::warnAboutOverwriting;

/** Holds every window of the program while it lives, as a modal dialog does: a
    modal component with no window of its own, so that they take no clicks or
    keys, and a click on them does nothing. The close button is the window
    manager's, and still reaches the main window. */
class WindowsHeld : public juce::Component
{
public:
    WindowsHeld()             { enterModalState (false); }
    ~WindowsHeld() override   { exitModalState (0); }

    void inputAttemptWhenModal() override {}   // no beep: the dialog is another program's window

private:
    JUCE_DECLARE_NON_COPYABLE (WindowsHeld)
};

/** Runs a chooser until it has been answered, or a quit has been asked for.

    The desktop's own dialog on Linux is another program (zenity or kdialog): the
    framework's modal run of it reads its answer until it ends, however long that
    is, even once a quit has come, and the caller then goes on with the answer.
    Here the dialog runs while the loop waits for either; at a quit the chooser
    goes with this call, which kills the dialog program unanswered, and the caller
    gets no file. Meanwhile the program's windows are held, as they are by every
    other chooser, which runs modally as ever (a quit ends the in-program
    chooser's modal loop). */
juce::File runChooser (juce::FileChooser& chooser, int flags)
{
   #if JUCE_LINUX || JUCE_BSD
    const bool desktopDialog = juce::FileChooser::isPlatformDialogAvailable();
   #else
    const bool desktopDialog = false;   // a dialog of the system's own, run in this process
   #endif
    if (! desktopDialog)
    {
        const bool chosen = (flags & juce::FileBrowserComponent::saveMode) != 0 ? chooser.browseForFileToSave (true)
                                                                                  : chooser.browseForFileToOpen();
        return chosen ? chooser.getResult() : juce::File();
    }

    const WindowsHeld held;
    bool answered = false;
    chooser.launchAsync (flags, [&answered] (const juce::FileChooser&) { answered = true; });
    while (! answered && ! Quenlow::quitAsked())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return answered && ! Quenlow::quitAsked() ? chooser.getResult() : juce::File();
}
}

juce::File FileChoosers::startFolder (const juce::String& remembered)
{
    const auto folder = juce::File::isAbsolutePath (remembered) ? juce::File (remembered) : juce::File();
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File NativeFileChoosers::chooseFileToSave (const juce::String& title, const juce::File& initial,
                                                 const juce::String& patterns)
{
    juce::FileChooser chooser (title, initial, patterns, true);
    return runChooser (chooser, saveFlags);
}

juce::File NativeFileChoosers::chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                                 const juce::String& patterns)
{
    juce::FileChooser chooser (title, initial, patterns, true);
    return runChooser (chooser, openFlags);
}
