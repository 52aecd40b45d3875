#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The file dialogs of saving and loading recall stores, behind an interface
    so that tests can answer them. Both are modal and return an empty file
    when the user cancels. */
class RecallFileChooser
{
public:
    virtual ~RecallFileChooser() = default;

    /** "Save - select a name and location for the file", pattern "*.xml",
        with a warning before an existing file is overwritten. */
    virtual juce::File chooseSaveFile (const juce::File& startFolder) = 0;

    /** "Load - browse to load a file (.xml or old .txt format)", patterns "*.xml; *.txt". */
    virtual juce::File chooseLoadFile (const juce::File& startFolder) = 0;

    /** The platform's own dialogs. */
    static std::unique_ptr<RecallFileChooser> createNative();
};
