// Quenlow on an emulated rack: the same application, its units emulated in
// this process behind the simulated HID library. The rack file is the first
// argument, or QUENLOW_RACK in the environment.

#include "EmulatedRack.h"
#include "QuenlowApplication.h"

#include <iostream>

class QuenlowEmulatedApplication : public QuenlowApplication
{
public:
    void initialise (const juce::String& commandLine) override
    {
        auto rackPath = commandLine.trim().unquoted();
        if (rackPath.isEmpty())
            rackPath = juce::SystemStats::getEnvironmentVariable ("QUENLOW_RACK", {});

        if (rackPath.isNotEmpty())
        {
            const juce::File rackFile (juce::File::getCurrentWorkingDirectory().getChildFile (rackPath));
            juce::StringArray errors;
            const auto units = EmulatedRack::parse (rackFile.loadFileAsString(), errors);
            for (const auto& e : errors)
                std::cerr << rackFile.getFullPathName() << ": cannot read " << e << std::endl;
            if (! rackFile.existsAsFile())
                std::cerr << rackFile.getFullPathName() << ": no such rack file" << std::endl;
            EmulatedRack::plug (units);
        }
        QuenlowApplication::initialise (commandLine);
    }
};

START_JUCE_APPLICATION (QuenlowEmulatedApplication)
