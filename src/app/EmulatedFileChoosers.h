#pragma once

#include "FileChoosers.h"

#include <memory>

/** The file dialogs of QuenlowEmulated: those it is given, and a firmware file
    chosen in them tells the emulated units the version its name carries
    ("down_Tumo_8.hex": 8). A unit reports that version once its upload has
    finished and it has been power cycled, as a real unit would report the
    firmware it was given. */
class EmulatedFileChoosers : public FileChoosers
{
public:
    explicit EmulatedFileChoosers (std::unique_ptr<FileChoosers> dialogs);

    juce::File chooseFileToSave (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override;
    juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override;

private:
    std::unique_ptr<FileChoosers> dialogs;
};
