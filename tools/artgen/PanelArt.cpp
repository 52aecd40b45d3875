#include "PanelArt.h"
#include "Paint.h"
juce::Image PanelArt::frontPanel (int, Art::View, int w, int h) { return Paint::newImage (w, h); }
juce::Image PanelArt::rackPicture (int) { return Paint::newImage (500, 211); }
juce::Image PanelArt::emptyRack() { return Paint::newImage (512, 248); }
void PanelArt::drawFaskPanel (juce::Image&, juce::Rectangle<int>) {}
