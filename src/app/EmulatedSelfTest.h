#pragma once

#include "EmulatedRack.h"
#include "QuenlowApplication.h"

/** QuenlowEmulated's own check that it came up on its rack, for platforms where
    nothing outside the program can look at its window (a Windows build under
    wine): waits for the first scan, checks that every unit of the rack file has
    its tile, labelled and drawn in the window's own snapshot, saves the snapshot,
    then presses Exit. A failed check sets the program's exit code to 1. */
class EmulatedSelfTest : private juce::Timer
{
public:
    EmulatedSelfTest (QuenlowApplication::MainWindow& window, std::vector<EmulatedRack::RackUnit> rack,
                      juce::File snapshotFile);
    ~EmulatedSelfTest() override;

private:
    void timerCallback() override;
    bool scanEnded() const;
    juce::StringArray check (const juce::Image& snapshot) const;
    void finish (const juce::StringArray& faults);

    QuenlowApplication::MainWindow& window;
    std::vector<EmulatedRack::RackUnit> rack;
    juce::File snapshotFile;
    double startedMs;
    bool exitPressed = false;
};
