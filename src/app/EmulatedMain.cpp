// Quenlow on an emulated rack: the same application, its units emulated in
// this process behind the simulated HID library. The rack file is the first
// argument, or QUENLOW_RACK in the environment. A unit power cycles itself a few
// seconds after a finished firmware upload and then reports the version the
// firmware file's name carries. With QUENLOW_SELF_TEST naming a
// picture file, the program checks itself on that rack and leaves (see EmulatedSelfTest).
// With QUENLOW_RACK_AT_EXIT naming a file, the program writes its rack there as
// the units stand when it ends, for a later start to go on with.

#include "EmulatedFileChoosers.h"
#include "EmulatedRack.h"
#include "EmulatedSelfTest.h"
#include "Quenlow.h"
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

        std::vector<EmulatedRack::RackUnit> units;
        if (rackPath.isNotEmpty())
        {
            const juce::File rackFile (juce::File::getCurrentWorkingDirectory().getChildFile (rackPath));
            juce::StringArray errors;
            units = EmulatedRack::parse (rackFile.loadFileAsString(), errors);
            for (const auto& e : errors)
                std::cerr << rackFile.getFullPathName() << ": cannot read " << e << std::endl;
            if (! rackFile.existsAsFile())
                std::cerr << rackFile.getFullPathName() << ": no such rack file" << std::endl;
            EmulatedRack::plug (units);
        }
        QuenlowApplication::initialise (commandLine);
        if (auto* window = getMainWindow())
        {
            auto& main = window->getMainComponent();
            main.m_FileChoosers = std::make_unique<EmulatedFileChoosers> (std::move (main.m_FileChoosers));
        }

        const auto selfTestPicture = juce::SystemStats::getEnvironmentVariable ("QUENLOW_SELF_TEST", {});
        if (selfTestPicture.isNotEmpty() && getMainWindow() != nullptr)
            selfTest = std::make_unique<EmulatedSelfTest> (*getMainWindow(), units,
                                                           juce::File::getCurrentWorkingDirectory().getChildFile (selfTestPicture));
    }

    void shutdown() override
    {
        selfTest.reset();
        QuenlowApplication::shutdown();

        const auto rackAtExit = juce::SystemStats::getEnvironmentVariable ("QUENLOW_RACK_AT_EXIT", {});
        if (rackAtExit.isNotEmpty())
            juce::File::getCurrentWorkingDirectory().getChildFile (rackAtExit).replaceWithText (EmulatedRack::describe());
    }

private:
    std::unique_ptr<EmulatedSelfTest> selfTest;
};

START_JUCE_APPLICATION (QuenlowEmulatedApplication)
