#pragma once

#include "Art.h"

#include <gtest/gtest.h>

/** Decodes art blocks straight from their bytes (no cache) and reads pixels. */
namespace ArtTest
{
    inline juce::Image decode (Art::Block block)
    {
        if (! block.isValid())
            return {};
        return juce::ImageFileFormat::loadFrom (block.data, (size_t) block.size);
    }

    inline juce::PixelARGB pixel (const juce::Image& image, int x, int y)
    {
        // getPixelAt un-premultiplies, which is what a colour check wants.
        auto c = image.getPixelAt (x, y);
        return juce::PixelARGB (c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
    }

    inline int alpha (const juce::Image& image, int x, int y)  { return image.getPixelAt (x, y).getAlpha(); }

    /** The framework wants its message manager for the image cache's timer. */
    class Environment : public ::testing::Environment
    {
    public:
        void SetUp() override     { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override  { juce.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    };
}
