#pragma once

/** The table the art generator writes at build time: one entry per embedded file. */
namespace Art::Generated
{
    struct Item
    {
        const char* name;
        const unsigned char* data;
        int size;
        int width;
        int height;
        bool jpeg;
    };

    extern const Item items[];
    extern const int numItems;
}
