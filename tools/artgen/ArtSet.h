#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** Every image of the program's art: its file name, pixel size, kind and painter. */
class ArtSet
{
public:
    struct Item
    {
        juce::String name;
        int width = 0;
        int height = 0;
        bool jpeg = false;
        std::function<juce::Image()> paint;
    };

    static std::vector<Item> all();
};
