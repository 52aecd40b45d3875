#include "AtlasArt.h"
#include "Paint.h"
juce::Image AtlasArt::atlas() { return Paint::newImage (2048, 2048); }
