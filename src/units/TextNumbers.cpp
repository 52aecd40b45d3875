/*
 * Reads outside text as numbers the atol way without overflowing: parseLong gathers digits as a
 * negative value so the 64-bit minimum fits, clamps at either limit, and the byte readers keep
 * only the low 8 bits of its result.
 */
#include "TextNumbers.h"

#include <cctype>
#include <limits>

namespace TextNumbers
{
int64_t parseLong (const char* text)
{
    if (text == nullptr)
        return 0;

    while (std::isspace (static_cast<unsigned char> (*text)))
        ++text;

    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = (*text++ == '-');

    // Accumulate as a negative number so that the most negative value fits.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (; std::isdigit (static_cast<unsigned char> (*text)); ++text)
    {
        const int digit = *text - '0';
        // Stops before value * 10 - digit would pass the minimum, leaving lowest as the saturated
        // reading.
        if (value < (lowest + digit) / 10)
        {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }

    if (negative)
        return value;
    // A positive reading that saturated holds lowest, whose negation would overflow, so it becomes
    // the maximum.
    return value == lowest ? std::numeric_limits<int64_t>::max() : -value;
}

uint8_t lowByte (const std::string& text)
{
    return static_cast<uint8_t> (static_cast<uint64_t> (parseLong (text)) & 0xff);
}

uint8_t byteAttribute (const juce::XmlElement& element, const char* name)
{
    const auto text = element.getStringAttribute (name);
    return static_cast<uint8_t> (static_cast<uint64_t> (parseLong (text.toRawUTF8())) & 0xff);
}
}
