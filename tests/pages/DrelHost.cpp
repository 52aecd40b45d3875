/*
 * Builds a Drel data block: kDataBlockSize zero bytes, channel switch bits in bytes 3 and 4, and
 * pot i in byte 6 + 2i.
 */
#include "DrelHost.h"

std::vector<uint8_t> drelBlock (const std::array<uint8_t, CDrel::kNumPots>& readings, uint8_t channel1, uint8_t channel2)
{
    std::vector<uint8_t> block (kDataBlockSize, 0);
    block[3] = channel1;
    block[4] = channel2;
    for (size_t i = 0; i < readings.size(); ++i)
        block[6 + 2 * i] = readings[i];
    return block;
}
