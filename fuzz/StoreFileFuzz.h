#pragma once

#include "FuzzInput.h"
#include "StoreLoader.h"
#include "StoreWriter.h"

/** Loads the bytes as a store file of the given name, then writes what was read as a
    save would: everything a load hands on must be a store the program can write. */
inline int loadStoreFile (const uint8_t* data, size_t size, const char* name)
{
    const auto result = StoreLoader::loadFile (FuzzInput::asFile (data, size, name));
    auto root = StoreWriter::createRoot();
    int index = 0;
    for (const auto& store : result.stores)
        StoreWriter::addSnapshot (*root, index++, *store);
    StoreWriter::toText (*root);
    return 0;
}
