#include "Outboard.h"
#include "TextNumbers.h"

uint8_t Outboard::potFromTxt (const std::string& token) const
{
    const auto reading = static_cast<uint64_t> (TextNumbers::parseLong (token));
    return static_cast<uint8_t> ((reading >> 8) & 0xff);
}

bool Outboard::boolFromTxt (const std::string& token) const
{
    return token == "1";
}

bool Outboard::checkPot (uint8_t& pot, uint8_t reading, uint8_t low, uint8_t high) const
{
    const bool inRange = reading >= low && reading <= high;
    const int v = reading < low ? low : (reading > high ? high : reading);
    pot = static_cast<uint8_t> (m_Smoothing ? (5 * v + pot) / 6 : v);
    return inRange;
}
