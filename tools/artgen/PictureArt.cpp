#include "PictureArt.h"
#include "Paint.h"
juce::Image PictureArt::processingBlock (Art::ProcessingBlock) { return Paint::newImage (255, 140); }
juce::Image PictureArt::icon (Art::Icon) { return Paint::newImage (512, 512); }
juce::Image PictureArt::logo (int s) { return Paint::newImage (s, s); }
juce::Image PictureArt::homePicture() { return Paint::newImage (200, 48); }
juce::Image PictureArt::dialogPicture() { return Paint::newImage (256, 256); }
juce::Image PictureArt::consolePhoto() { auto i = Paint::newImage (1920, 1280); i.clear(i.getBounds(), juce::Colours::grey); return i; }
