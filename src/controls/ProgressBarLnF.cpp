/*
 * Paints a rounded track, then a rounded fill from the left edge. When there is text, it draws
 * that text twice, each time clipped to one side of the fill's edge, so the label changes colour
 * exactly where the fill ends.
 */
#include "ProgressBarLnF.h"

ProgressBarLnF::ProgressBarLnF()
{
    setColour (juce::ProgressBar::backgroundColourId, juce::Colour (trackColour));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (fillColour));
}

void ProgressBarLnF::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                      double progress, const juce::String& textToShow)
{
    const auto area = juce::Rectangle<int> (width, height).toFloat();
    // For a 20-pixel bar the corner radius is 5 pixels.
    const float corner = (float) height * 0.25f;
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (area, corner);

    // A progress outside 0..1 means "busy": the whole bar light.
    const auto fraction = progress >= 0.0 && progress <= 1.0 ? (float) progress : 1.0f;
    // With a width of 200 and progress 0.3 the fill is 60 wide. A progress of -1 fills all 200.
    const auto filled = area.withWidth (area.getWidth() * fraction);
    g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
    g.fillRoundedRectangle (filled, corner);

    if (textToShow.isEmpty())
        return;

    g.setFont ((float) height * 0.6f);
    const auto drawText = [&] (juce::Rectangle<float> clip, juce::Colour colour)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (clip.getSmallestIntegerContainer());
        g.setColour (colour);
        // The text is laid out over the whole bar both times, so the two halves line up and only
        // the clip differs.
        g.drawText (textToShow, area, juce::Justification::centred, false);
    };
    drawText (filled, juce::Colours::black);
    drawText (area.withLeft (filled.getRight()), juce::Colours::white);
}
