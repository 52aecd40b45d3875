#pragma once

#include <juce_core/juce_core.h>

/** CPU share of the whole program on the rack of the file, every persistent
    reader streaming: idle on its home page, with the Kovo page and with the
    Fask page left open (seconds each, in rounds), then with one Fask fader
    moving (frames drawn and the fader-to-view latency too). */
void runIdleProgramBench (const juce::File& rackFile, int seconds, int rounds);
