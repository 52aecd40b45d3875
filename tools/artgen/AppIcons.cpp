/*
 * Writes the program's logo as one PNG per size into a hicolor icon-theme folder tree under the
 * given folder. Each size is painted and encoded in memory first, and a file whose bytes already
 * match is left untouched so an unchanged icon is never rewritten.
 */
#include "AppIcons.h"

#include "PictureArt.h"

#include <iostream>

const juce::Array<int>& AppIcons::sizes()
{
    // Built once on first call and shared afterwards.
    static const juce::Array<int> all { 16, 22, 24, 32, 48, 64, 128, 256 };
    return all;
}

bool AppIcons::writeHicolor (const juce::File& folder, const juce::String& name)
{
    for (const int side : sizes())
    {
        // Drawn at each size rather than scaled down, so small icons stay sharp.
        const auto sizeName = juce::String (side) + "x" + juce::String (side);
        const auto file = folder.getChildFile (sizeName).getChildFile ("apps").getChildFile (name + ".png");
        juce::MemoryBlock encoded;
        {
            // Closing the stream at the brace sets encoded to exactly the written bytes before it
            // is compared.
            juce::MemoryOutputStream out (encoded, false);
            // A failed encode stops the whole run, leaving sizes already written in place.
            if (! juce::PNGImageFormat().writeImageToStream (PictureArt::logo (side), out))
                return false;
        }
        juce::MemoryBlock existing;
        // An unreadable or different file falls through to be rewritten.
        if (file.loadFileAsData (existing) && existing == encoded)
            continue;
        // The size folder is created first, since the tree may not exist yet.
        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (encoded.getData(), encoded.getSize()))
        {
            std::cerr << "artgen: cannot write " << file.getFullPathName() << "\n";
            return false;
        }
    }
    return true;
}
