#pragma once

#include "Art.h"

#include <juce_graphics/juce_graphics.h>

/** Icons, the logo, the home-page and dialog pictures, the Audio Router blocks and the
    console photo behind the store menu. */
namespace PictureArt
{
    juce::Image processingBlock (Art::ProcessingBlock block);
    juce::Image icon (Art::Icon icon);
    juce::Image logo (int side);
    juce::Image homePicture();
    juce::Image dialogPicture();
    juce::Image consolePhoto();
}
