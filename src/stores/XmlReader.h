#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

class ControlReferences;

/** Reads XML from outside the program into the framework's element tree.

    The framework's own parser is only ever given text the program wrote itself:
    it recurses once per level, loops or reads past its text on some malformed
    input and rescans for every '&'. Files from outside go through expat instead,
    which checks well-formedness in one pass, and the tree is built from its
    events without recursion.

    The tree is the one the framework's parser builds for the same well-formed
    text: elements with their attributes in file order, text runs (entities and
    comments inside them merged, runs of white space alone left out) as text
    elements, each CDATA section as a text element of its own. Comments and
    processing instructions are dropped. References to control characters and to
    U+FFFE and U+FFFF, which the framework's writer put into stores and settings
    for them, are read as the characters; references to surrogates as the
    characters their pairs encode, or U+FFFD (see ControlReferences).

    What cannot be a store or a settings file is refused: a document type
    declaration (and with it any entity definition), nesting deeper than
    maxDepth, more than maxAttributes on one element and more than maxNames
    distinct tag and attribute names. The last two bound the work of the
    framework's tree itself: each attribute added walks the element's list, and
    each new name is inserted into one sorted table for the whole program. */
class XmlReader
{
public:
    static constexpr int maxDepth = 32;
    static constexpr int maxAttributes = 256;
    static constexpr int maxNames = 4096;

    /** The document element of UTF-8 text, whatever encoding the text declares;
        nullptr when the text is not well-formed XML or is refused. */
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size);

    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

private:
    /** With standIns, the text is read through them. badReference tells a text refused
        for a character reference XML cannot hold. */
    static std::unique_ptr<juce::XmlElement> parseDocument (const char* text, size_t size,
                                                            const ControlReferences* standIns, bool& badReference);
};
