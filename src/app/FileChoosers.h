#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The file dialogs the program runs, behind one small interface so that a
    test can answer them. Each call blocks until the user has chosen; an empty
    File means the dialog was cancelled. */
class FileChoosers
{
public:
    virtual ~FileChoosers() = default;

    virtual juce::File chooseFileToSave (const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns) = 0;
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns) = 0;

    /** The folder a dialog starts in: the remembered one while it exists, else the
        home folder (a dialog given a missing folder offers its name as a file name). */
    static juce::File startFolder (const juce::String& remembered);
};

/** The platform's own file dialogs (native where there are any). */
class NativeFileChoosers : public FileChoosers
{
public:
    juce::File chooseFileToSave (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override;
    juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override;
};
