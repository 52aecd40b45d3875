#pragma once

#include <juce_core/juce_core.h>

/** Refresh cost and pot-to-page latency of the Tumo page (message thread, under a display). */
void runTumoPageBench (int samples);
