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
        ISO-8859-1 or Windows-1252 encoding (without a UTF-8 mark) reads every byte
        as Windows-1252, and otherwise the text is read as decodeMixed reads it.
        False for bytes that are no text at all (a NUL outside UTF-16). */
    static bool decodeXml (const uint8_t* bytes, size_t size, juce::String& text);

    /** UTF-8 sequences as UTF-8, and each byte that starts none as a Windows-1252
        character (one line of the old text form, or an XML store that declares
        UTF-8 or nothing). */
    static juce::String decodeMixed (const uint8_t* bytes, size_t size);

    /** The length of the valid UTF-8 sequence that starts at byte i, 0 when none does
        (strict UTF-8: shortest forms, no surrogates, nothing past U+10FFFF). */
    static size_t utf8SequenceAt (const uint8_t* bytes, size_t size, size_t i);

    /** The bytes as Windows-1252 characters (the five unassigned bytes keep their
        own code points, as ISO-8859-1 has them). */
    static juce::String fromWindows1252 (const uint8_t* bytes, size_t size);

    /** Text after a UTF-16 byte-order mark, in the order it gives: a surrogate pair is
        its character, a surrogate outside a pair U+FFFD. */
    static juce::String fromUtf16 (const uint8_t* bytes, size_t size);

    /** The encoding named in the XML declaration at the very start, or empty. */
    static juce::String declaredEncoding (const uint8_t* bytes, size_t size);

    static bool hasUtf8Bom (const uint8_t* bytes, size_t size);
};
