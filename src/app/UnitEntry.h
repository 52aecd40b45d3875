#pragma once

#include "Outboard.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>

/** One row of the unit table: everything kept about one connected unit
    between two scans. A plain value type; copies share the live unit object
    and point to the same stored object. */
struct UnitEntry
{
    std::shared_ptr<Outboard> unit;     // live object decoded from the unit
    juce::String path;                  // HID device path, the key to the enumeration
    uint16_t vendorId = 0;
    uint16_t productId = 0;             // model code 1-5
    juce::String manufacturer;
    juce::String product;
    Outboard* store = nullptr;          // paired stored object; owned by the main component
    std::string name;                   // at most 8 characters, empty when unnamed
    std::string model;                  // model word
    int32_t firmwareVersion = 0;
    bool primary = false;               // Tumo and Fask role
    int32_t spare1 = 0;
    int32_t rackIndex = -1;             // rack button showing the unit
    int32_t spare2 = 0;
    bool excluded = false;              // excluded from recall by the user
};
