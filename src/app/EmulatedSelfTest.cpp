#include "EmulatedSelfTest.h"

#include "DiscoveryRules.h"
#include "Quenlow.h"

#include <iostream>
#include <unordered_set>

namespace
{
    // Generous: a scan of a full rack takes a few seconds, more on a loaded machine.
    constexpr double scanBoundMs = 120000.0;

    void say (const juce::String& line)
    {
        std::cout << "self-test: " << line << std::endl;
    }

    /** The rack's tiles as "<model> <name>", sorted, for comparing with what is shown. */
    juce::StringArray expectedTiles (const std::vector<EmulatedRack::RackUnit>& units)
    {
        juce::StringArray tiles;
        for (const auto& unit : units)
            tiles.add (juce::String (DiscoveryRules::modelWord (unit.productId)) + " " + unit.name);
        tiles.sort (false);
        return tiles;
    }

    /** Whether a tile's area of the snapshot shows its rack picture, not just its labels. */
    bool tileIsDrawn (const juce::Image& snapshot, juce::Rectangle<int> area)
    {
        area = area.getIntersection (snapshot.getBounds());

        // A rack picture brings well over a thousand colours to its tile; a tile with
        // its labels only has the few hundred shades of their smoothed edges.
        std::unordered_set<juce::uint32> colours;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                colours.insert (snapshot.getPixelAt (x, y).getARGB());
        return colours.size() > 600;
    }
}

EmulatedSelfTest::EmulatedSelfTest (QuenlowApplication::MainWindow& w, std::vector<EmulatedRack::RackUnit> units,
                                    juce::File snapshot)
    : window (w), rack (std::move (units)), snapshotFile (std::move (snapshot)),
      startedMs (juce::Time::getMillisecondCounterHiRes())
{
    startTimer (100);
}

EmulatedSelfTest::~EmulatedSelfTest()
{
    stopTimer();
}

bool EmulatedSelfTest::scanEnded() const
{
    return scanRequestCount > 0 && window.getMainComponent().scanIdle();
}

juce::StringArray EmulatedSelfTest::check (const juce::Image& snapshot) const
{
    auto& q = window.getMainComponent();
    juce::StringArray faults, shown;
    for (const auto& tile : q.m_RackButtons)
    {
        if (tile == nullptr || ! tile->isVisible() || tile->getModelText().isEmpty())
            continue;
        const auto label = tile->getModelText() + " " + tile->unitName;
        shown.add (label);
        const auto drawn = tileIsDrawn (snapshot, tile->getBounds());
        say ("tile \"" + label + "\"" + (tile->roleText.isEmpty() ? "" : " " + tile->roleText)
             + (drawn ? " drawn" : " NOT drawn"));
        if (! drawn)
            faults.add ("the tile \"" + label + "\" is not drawn");
    }
    shown.sort (false);

    const auto expected = expectedTiles (rack);
    if (shown != expected)
        faults.add ("the tiles are [" + shown.joinIntoString (", ") + "], the rack has ["
                    + expected.joinIntoString (", ") + "]");
    return faults;
}

void EmulatedSelfTest::timerCallback()
{
    if (exitPressed)
        return;

    if (! scanEnded())
    {
        if (juce::Time::getMillisecondCounterHiRes() - startedMs > scanBoundMs)
            finish ({ "the first scan did not end" });
        return;
    }

    // Let the window take in what the scan changed before looking at it.
    stopTimer();
    juce::MessageManager::callAsync ([this]
    {
        auto& q = window.getMainComponent();
        say (juce::String ("scan ended after ") + juce::String ((juce::Time::getMillisecondCounterHiRes() - startedMs) / 1000.0, 1)
             + " s (the scan itself " + juce::String (q.m_LastScanTiming.totalMs / 1000.0, 1) + " s)");
        const auto snapshot = q.createComponentSnapshot (q.getLocalBounds());
        auto faults = check (snapshot);

        snapshotFile.getParentDirectory().createDirectory();
        snapshotFile.deleteFile();
        juce::FileOutputStream out (snapshotFile);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (snapshot, out))
            faults.add ("cannot write " + snapshotFile.getFullPathName());
        finish (faults);
    });
}

void EmulatedSelfTest::finish (const juce::StringArray& faults)
{
    stopTimer();
    exitPressed = true;
    for (const auto& fault : faults)
        say ("FAILED: " + fault);
    if (faults.isEmpty())
        say ("passed; pressing Exit");
    else
        juce::JUCEApplicationBase::getInstance()->setApplicationReturnValue (1);

    // Leave the way a user would, so that the exit sequence is part of the check.
    window.getMainComponent().m_ExitButton->triggerClick();
}
