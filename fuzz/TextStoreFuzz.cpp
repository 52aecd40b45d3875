// A recall store in the old line-based text form, loaded as the Load button loads it.

#include "StoreFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return loadStoreFile (data, size, "store.txt");
}
