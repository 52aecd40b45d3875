#include "ReaderFetchPort.h"

#include <algorithm>

void ReaderFetchPort::copyLatestData (uint8_t* block) const
{
    // One whole frame, copied under the reader's hand-over.
    const auto data = m_Reader.latestData();
    static_assert (std::tuple_size<PacketReader::DataBlock>::value == kDataBlockSize, "one data block");
    std::copy (data.begin(), data.end(), block);
}
