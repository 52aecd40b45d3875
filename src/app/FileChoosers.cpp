#include "FileChoosers.h"

juce::File FileChoosers::startFolder (const juce::String& remembered)
{
    const auto folder = juce::File::isAbsolutePath (remembered) ? juce::File (remembered) : juce::File();
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File NativeFileChoosers::chooseFileToSave (const juce::String& title, const juce::File& initial,
                                                 const juce::String& patterns)
{
    juce::FileChooser chooser (title, initial, patterns, true);
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}

juce::File NativeFileChoosers::chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                                 const juce::String& patterns)
{
    juce::FileChooser chooser (title, initial, patterns, true);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}
