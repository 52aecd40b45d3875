#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <fstream>
#include <unistd.h>

/** The fuzzer's bytes as a file of the given name, in a folder of this process's own
    that goes when the process ends: the targets load through the program's own
    file readers, exactly as a file the user chose. */
namespace FuzzInput
{
    inline juce::File folder()
    {
        struct Folder
        {
            Folder()  { path.createDirectory(); }
            ~Folder() { path.deleteRecursively(); }
            juce::File path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("quenlow-fuzz-" + juce::String ((int) getpid()));
        };
        static Folder f;
        return f.path;
    }

    inline juce::File asFile (const uint8_t* data, size_t size, const char* name)
    {
        const auto file = folder().getChildFile (name);
        std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
        return file;
    }
}
