// The Fask "Direct Output Controls" window, opened from the rack pop-up menu.

#include "Quenlow.h"

#include <PrePostFask.h>

void Quenlow::showDirectOutputs()
{
    // No reader is made or stopped here: the dialog talks through the Fask's
    // persistent reader.
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Direct Output Controls";
    options.dialogBackgroundColour = juce::Colour (0xFFF3F3F3);
    options.content.setOwned (new PrePostFask (this, getWidth() > regularWidth));
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = juce::TopLevelWindow::getActiveTopLevelWindow();
    options.runModal();
}
