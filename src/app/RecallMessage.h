#pragma once

#include <juce_events/juce_events.h>

/** A message the main component posts to itself; "Scan" asks for a unit scan. */
class RecallMessage : public juce::Message
{
public:
    explicit RecallMessage (const juce::String& messageText) : text (messageText) {}

    juce::String text;
};
