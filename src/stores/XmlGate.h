#pragma once

#include <juce_core/juce_core.h>

/** Decides whether a text from outside may be given to the framework's XML parser.

    That parser loops for ever on a processing instruction followed by text inside
    an element, reads past the end of its text on a hexadecimal character reference
    cut off by the end, parses an unknown entity whose name starts with '<' as markup
    (where both faults come back) and recurses once per level of nesting. The gate
    refuses every text that could lead it there; what a writer of XML produces
    passes unchanged, so what passes is parsed exactly as before. */
class XmlGate
{
public:
    /** Nesting deeper than this is refused. */
    static constexpr int maxDepth = 32;

    /** The text may be parsed: no document type declaration or entity definition,
        no processing instruction after the prolog, no character reference cut off
        by the end, no entity reference starting with '<', and nesting within maxDepth. */
    static bool admits (const juce::String& text);

    /** The same for a file the framework reads itself (a settings file): its bytes
        must be UTF-8 with no NUL, since the framework steps through them unchecked,
        and no larger than maxBytes. A missing file is not admitted. text is the
        file's text once its bytes are known to be UTF-8. */
    static bool admitsFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

private:
    static bool isWithinDepth (const std::string& text);
    static size_t endOfProlog (const std::string& text);
    static bool hasUnsafeReference (const std::string& text);
};
