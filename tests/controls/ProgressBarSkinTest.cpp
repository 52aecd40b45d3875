#include "ProgressBarLnF.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// Contrast as the accessibility guidelines reckon it, from relative luminance.
double luminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v)
    {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

const juce::Colour window (0xFF8B0000);   // the progress window's dark red
}

// The bar reads at a glance on its window, and so does its percentage wherever
// the fill has got to.
TEST (ProgressBarSkin, FillTrackAndPercentageStandOut)
{
    ProgressBarLnF skin;
    const auto fill = skin.findColour (juce::ProgressBar::foregroundColourId);
    const auto track = skin.findColour (juce::ProgressBar::backgroundColourId);
    EXPECT_GE (contrast (fill, track), 7.0);
    EXPECT_GE (contrast (fill, window), 4.5);

    for (double progress : { 0.1, 0.5, 0.9 })
    {
        double value = progress;
        juce::ProgressBar bar (value);
        bar.setLookAndFeel (&skin);
        bar.setBounds (0, 0, 280, 20);
        const auto image = render (280, 20, [&] (juce::Graphics& g)
        {
            skin.drawProgressBar (g, bar, 280, 20, progress, juce::String (juce::roundToInt (progress * 100)) + "%");
        });
        bar.setLookAndFeel (nullptr);

        // Every pixel of the middle row is fill, track or text; the text's darkest or
        // lightest pixel contrasts with what it is written on.
        const int y = 10, edge = juce::roundToInt (280 * progress);
        double textOnFill = 1.0, textOnTrack = 1.0;
        for (int x = 100; x < 180; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (x < edge - 1)
                textOnFill = juce::jmax (textOnFill, contrast (p, fill));
            else if (x > edge + 1)
                textOnTrack = juce::jmax (textOnTrack, contrast (p, track));
        }
        SCOPED_TRACE (progress);
        if (edge > 120)
            EXPECT_GE (textOnFill, 4.5);
        if (edge < 160)
            EXPECT_GE (textOnTrack, 4.5);
    }
}
