#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

/** Number conversions for text from outside (store files, old text stores).
    They follow the C library's atol/atoi reading rules, but saturate instead of
    overflowing, so no text can cause undefined behaviour. */
namespace TextNumbers
{
    /** Leading blanks, optional sign, decimal digits up to the first other
        character; 0 when there are none. Saturates at the 64-bit limits. */
    int64_t parseLong (const char* text);

    inline int64_t parseLong (const std::string& text) { return parseLong (text.c_str()); }

    /** Text read the atoi way and truncated to 8 bits. */
    uint8_t lowByte (const std::string& text);

    /** An attribute read the atoi way and truncated to 8 bits; 0 when missing. */
    uint8_t byteAttribute (const juce::XmlElement& element, const char* name);
}
