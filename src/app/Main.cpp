/*
 * Program entry point: the macro creates and runs QuenlowApplication.
 */
#include "QuenlowApplication.h"

START_JUCE_APPLICATION (QuenlowApplication)
