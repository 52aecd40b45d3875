#pragma once

#include "QuenlowTestFixture.h"
#include "Rack.h"
#include "TestWaits.h"

#include <Outboard.h>

#include <functional>
#include <vector>

/** A unit page through the real main component on the emulated rack: the
    rack is emptied after each test, and stores come in through the Load
    dialog as a user loads them. */
class PageEndToEnd : public QuenlowFixture
{
protected:
    void TearDown() override
    {
        main.reset();
        sim::Bus::instance().unplugAll();
        QuenlowFixture::TearDown();
    }

    /** The main component once its scan has found the given number of units. */
    Quenlow& scanned (size_t units)
    {
        auto& q = makeMain();
        EXPECT_TRUE (pumpUntil ([&] { return q.m_Units.size() == units && ! q.m_Scanning; }, TestWaits::mustHappenMs));
        return q;
    }

    /** Loads a store file through the Load dialog: the load pairs its units
        with the rack's and opens the page of the first. */
    void loadStore (const juce::File& file)
    {
        fileChoosers->answers.push_back (file);
        main->buttonClicked (main->m_LoadButton.get());
        EXPECT_TRUE (fileChoosers->answers.empty()) << "the Load dialog was not asked";
        // The page hears of its selector's new item through a posted message and
        // opens the unit once more: its commands have gone out once the readers hold
        // none. The cut/solo link may still be handing a state between a Tumo and a
        // Fask, which would meet whatever the test sends next.
        EXPECT_TRUE (settle());
    }

    /** A store file in the test's home folder holding one snapshot of the unit
        under the model's tag; more() adds to the snapshot what the model keeps beside it. */
    juce::File writeStoreFile (const juce::String& fileName, const Outboard& unit, const juce::String& tag,
                               const std::function<void (juce::XmlElement& snapshot)>& more = {}) const
    {
        juce::XmlElement root ("QuenlowData");
        auto* snapshot = root.createNewChildElement ("VorlSnapshot");
        snapshot->setAttribute ("VorlSnapshotIndex", 0);
        unit.writeXml (*snapshot->createNewChildElement (tag));
        if (more)
            more (*snapshot);
        auto file = configHome.getChildFile (fileName);
        root.writeTo (file);
        return file;
    }
};

/** The command numbers a unit received from entry `from` of its log on. */
inline std::vector<int> commandsFrom (const sim::EmulatedDevice& unit, size_t from)
{
    std::vector<int> out;
    const auto log = unit.commands();
    for (auto i = from; i < log.size(); ++i)
        out.push_back (log[i].command());
    return out;
}

/** Saves what a component paints as a PNG file. */
inline void savePicture (juce::Component& c, const juce::File& file)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Saves what a page paints in the working folder (an OpenGL big knob draws on
    its own and is not in it). */
inline void saveSnapshot (juce::Component& page, const juce::String& name)
{
    savePicture (page, juce::File::getCurrentWorkingDirectory().getChildFile (name));
}
