/*
 * Implements the chooser with JUCE's modal FileChooser. Where modal loops are not permitted, both
 * methods skip the dialog and return an empty file, just as on a cancel.
 */
#include "RecallFileChooser.h"

namespace
{
class NativeRecallFileChooser : public RecallFileChooser
{
public:
    juce::File chooseSaveFile (const juce::File& startFolder) override
    {
#if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser ("Save - select a name and location for the file", startFolder, "*.xml", true);
        // Passing true asks the framework to warn before an existing file is overwritten.
        if (chooser.browseForFileToSave (true))
            return chooser.getResult();
#endif
        return {};
    }

    juce::File chooseLoadFile (const juce::File& startFolder) override
    {
#if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser ("Load - browse to load a file (.xml or old .txt format)", startFolder,
                                   "*.xml;*.txt", true);
        if (chooser.browseForFileToOpen())
            return chooser.getResult();
#endif
        return {};
    }
};
}

std::unique_ptr<RecallFileChooser> RecallFileChooser::createNative()
{
    return std::make_unique<NativeRecallFileChooser>();
}
