// A unit's info reply, read as the scan reads it: the first byte picks the product
// id the device enumerated with, the next its reply's byte count, the rest the reply.

#include "DiscoveryRules.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    const int productId = data[0] % 8;
    const int length = (int8_t) data[1];
    std::array<uint8_t, 64> reply {};   // the reader's reply image
    std::copy_n (data + 2, std::min (size - 2, reply.size()), reply.begin());

    if (! DiscoveryRules::isInfoReply (reply.data(), length))
        return 0;
    const int version = DiscoveryRules::firmwareVersion (reply.data());
    DiscoveryRules::isPrimary (reply.data());
    if (DiscoveryRules::replyCarriesName (productId, version))
        DiscoveryRules::decodeName (productId, reply.data());
    DiscoveryRules::modelWord (productId);
    return 0;
}
