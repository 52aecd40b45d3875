/*
 * Wraps another FileChoosers: saving passes straight through, while a file chosen to open is also
 * read as a firmware file name. When that name carries a version, the version goes to every
 * emulated unit on the simulated bus, whatever model the file names. The chosen file is returned
 * unchanged either way.
 */
#include "EmulatedFileChoosers.h"

#include "FirmwareFileName.h"
#include "Rack.h"

namespace
{
void announceUploadedVersion (const juce::File& chosen)
{
    const auto name = FirmwareFileName::of (chosen);
    // Needs a .hex name, a non-zero model code and an all-digit version.
    if (! name.hexExtension || name.modelCode == 0 || name.version.isEmpty() || ! name.version.containsOnly ("0123456789"))
        return;   // no version to take, the unit keeps its own
    for (const auto& device : sim::Bus::instance().devices())
        if (auto* unit = dynamic_cast<sim::EmulatedUnit*> (device.get()))
            unit->setUploadedFirmwareVersion (name.version.getIntValue());
}
}

EmulatedFileChoosers::EmulatedFileChoosers (std::unique_ptr<FileChoosers> d)
    : dialogs (std::move (d))
{
}

juce::File EmulatedFileChoosers::chooseFileToSave (const juce::String& title, const juce::File& initial,
                                                   const juce::String& patterns)
{
    return dialogs->chooseFileToSave (title, initial, patterns);
}

juce::File EmulatedFileChoosers::chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                                   const juce::String& patterns)
{
    const auto chosen = dialogs->chooseFileToOpen (title, initial, patterns);
    announceUploadedVersion (chosen);
    return chosen;
}
