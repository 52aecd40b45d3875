#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Intel HEX text for tests, written record by record as real tools do. */
namespace HexText
{
    /** One record line, checksum included, without a line end. */
    inline juce::String line (int type, int address, const std::vector<uint8_t>& bytes, int checksumDelta = 0)
    {
        const auto byte = [] (int v) { return juce::String::toHexString (v & 0xff).paddedLeft ('0', 2).toUpperCase(); };
        int sum = (int) bytes.size() + (address >> 8) + (address & 0xff) + type;
        juce::String text (":" + byte ((int) bytes.size()) + byte (address >> 8) + byte (address) + byte (type));
        for (auto b : bytes)
        {
            text << byte (b);
            sum += b;
        }
        return text + byte (0x100 - (sum & 0xff) + checksumDelta);
    }

    inline juce::String data (int address, const std::vector<uint8_t>& bytes) { return line (0, address, bytes); }
    inline juce::String endOfFile() { return line (1, 0, {}); }
    inline juce::String extendedLinear (int upper) { return line (4, 0, { (uint8_t) (upper >> 8), (uint8_t) upper }); }

    /** Bytes of a recognisable pattern. */
    inline std::vector<uint8_t> pattern (size_t n, int seed = 1)
    {
        std::vector<uint8_t> bytes (n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = (uint8_t) ((i * 7 + (size_t) seed * 13 + (i >> 8)) & 0xff);
        return bytes;
    }

    /** A whole file: an extended linear address record of 0, the image in
        records of perLine bytes from start, the end-of-file record; LF line ends. */
    inline juce::String image (int start, const std::vector<uint8_t>& bytes, size_t perLine = 16)
    {
        juce::StringArray lines { extendedLinear (0) };
        for (size_t i = 0; i < bytes.size(); i += perLine)
            lines.add (data (start + (int) i, std::vector<uint8_t> (bytes.begin() + (long) i,
                                                                     bytes.begin() + (long) std::min (bytes.size(), i + perLine))));
        lines.add (endOfFile());
        return lines.joinIntoString ("\n") + "\n";
    }
}
