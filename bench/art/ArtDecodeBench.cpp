// Decode cost of the embedded art: what the home page decodes at start-up
// (rack pictures, side-button icons, logo, pictures) and the whole catalogue.
// Target: the home page's images well under 300 ms on one core.

#include "Art.h"

#include <algorithm>
#include <iostream>
#include <vector>

using namespace Art;

namespace
{
juce::Image decode (Block block)
{
    return block.isValid() ? juce::ImageFileFormat::loadFrom (block.data, (size_t) block.size) : juce::Image();
}

double millisecondsToDecode (const std::vector<Block>& blocks)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (auto b : blocks)
        if (! decode (b).isValid())
            std::cerr << "a block did not decode\n";
    return juce::Time::getMillisecondCounterHiRes() - start;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;

    std::vector<Block> home = { emptyRack(), logo(), homePicture(), dialogPicture() };
    for (int model = 1; model <= 5; ++model)
        home.push_back (rackPicture (model));
    for (auto i : { Icon::Load, Icon::Save, Icon::Rescan, Icon::Exit, Icon::ViewRegular, Icon::ViewLarge })
        home.push_back (icon (i));

    std::vector<Block> all;
    for (auto& e : catalogue())
        all.push_back (e.block);

    std::vector<double> homeMs, allMs;
    for (int run = 0; run < 5; ++run)
    {
        homeMs.push_back (millisecondsToDecode (home));
        allMs.push_back (millisecondsToDecode (all));
    }

    std::cout << "home page images (" << home.size() << "): median " << median (homeMs) << " ms of 5 runs\n"
              << "whole catalogue (" << all.size() << "): median " << median (allMs) << " ms of 5 runs\n";
    return median (homeMs) < 300.0 ? 0 : 1;
}
