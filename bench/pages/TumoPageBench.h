#pragma once

#include <juce_core/juce_core.h>

/** Refresh cost and pot-to-page latency of the Tumo page (message thread, under a display). */
void runTumoPageBench (int samples);

/** CPU share of the whole program idle on its home page, the rack of the file streaming. */
void runHomeIdleCpuBench (const juce::File& rackFile, int seconds);
