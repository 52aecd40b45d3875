// A unit's data block, decoded as a reader's latest frame is: the first byte picks
// the model, the rest fills the block (zeros beyond the input). What was decoded is
// written to a store and read back, as a save and a later load do.

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "StoreLoader.h"
#include "StoreWriter.h"

#include <algorithm>
#include <array>
#include <memory>

namespace
{
std::unique_ptr<Outboard> makeUnit (uint8_t pick)
{
    switch (pick % 5)
    {
        case 0:  return std::make_unique<CTumo>();
        case 1:  return std::make_unique<CPelm>();
        case 2:  return std::make_unique<CDrel>();
        case 3:  return std::make_unique<CFask>();
        default: return std::make_unique<CKovo>();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    std::array<uint8_t, kDataBlockSize> block {};
    std::copy_n (data + 1, std::min (size - 1, block.size()), block.begin());

    auto live = makeUnit (data[0]);
    live->parseHid (block.data());
    live->packetSane (block.data());

    auto root = StoreWriter::createRoot();
    StoreWriter::addSnapshot (*root, 0, *live);
    if (auto* snapshot = root->getFirstChildElement())
        if (auto stored = StoreLoader::readSnapshot (*snapshot))
            StoreLoader::limitToRange (*stored);
    return 0;
}
