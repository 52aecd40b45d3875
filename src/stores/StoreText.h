#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** Turns the bytes of a recall store into text.

    Stores are written as UTF-8, but hand-edited ones come back from editors
    that save in the Windows ANSI code page, and other tools declare ISO-8859-1.
    Such bytes are read as Windows-1252 characters rather than refused: a name
    with a stray umlaut is no reason to lose a whole rack's settings. */
class StoreText
{
public:
    /** The text of an XML store: a UTF-16 byte-order mark is honoured, a declared
        ISO-8859-1 or Windows-1252 encoding (without a UTF-8 mark) is read as
        Windows-1252, valid UTF-8 as UTF-8 and anything else as Windows-1252.
        False for bytes that are no text at all (a NUL outside UTF-16). */
    static bool decodeXml (const uint8_t* bytes, size_t size, juce::String& text);

    /** One line of the old text form: UTF-8 when it is valid UTF-8, else Windows-1252. */
    static juce::String decodeLine (const uint8_t* bytes, size_t size);

    /** Strict UTF-8: shortest forms, no surrogates, nothing past U+10FFFF. */
    static bool isValidUtf8 (const uint8_t* bytes, size_t size);

    /** The bytes as Windows-1252 characters (the five unassigned bytes keep their
        own code points, as ISO-8859-1 has them). */
    static juce::String fromWindows1252 (const uint8_t* bytes, size_t size);

    /** The encoding named in the XML declaration at the very start, or empty. */
    static juce::String declaredEncoding (const uint8_t* bytes, size_t size);

    static bool hasUtf8Bom (const uint8_t* bytes, size_t size);
};
