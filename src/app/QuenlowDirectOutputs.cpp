// The Fask "Direct Output Controls" window, opened from the rack pop-up menu.

#include "Quenlow.h"

#include <PrePostFask.h>

void Quenlow::showDirectOutputs()
{
    // No reader is made or stopped here: the dialog talks through the Fask's
    // persistent reader.
    runUnitDialog ("Direct Output Controls", new PrePostFask (this, getWidth() > regularWidth));
}
