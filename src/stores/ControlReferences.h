#pragma once

#include <array>
#include <string>

/** Character references to characters XML cannot hold but which the framework's
    writer put into files for them: control characters (a name from an old text
    store, a folder name with one in it), the noncharacters U+FFFE and U+FFFF, and
    surrogates (text the framework read from UTF-16 a 16-bit unit at a time, a
    Windows file name that is no valid UTF-16).

    Such a file is read through stand-ins: each such character referred to gets a
    character of the block of noncharacters U+FDD0..U+FDEF that the file does not
    hold, each reference becomes one to its stand-in, and each stand-in in the
    parsed text becomes its character again. A file that leaves fewer characters
    of the block free than it refers to such characters cannot be read that way.
    Surrogates need no stand-in: a reference to a high surrogate followed at once
    by one to a low surrogate becomes one reference to the character the pair
    encodes, and any other becomes U+FFFD, as in decoding UTF-16. So does a reference
    past U+10FFFF: the framework's UTF-16 decoding joins a lone low surrogate with a
    following unit at or above U+DC00 into one, which its writer then puts. */
class ControlReferences
{
public:
    /** Replaces each reference to such a character (but NUL, which no name or folder
        holds) by one to its stand-in, and the references to surrogates and past
        U+10FFFF by one to what they read as. False, leaving the text alone, when
        there is none or too few stand-ins are free. */
    bool toStandIns (std::string& utf8);

    /** Turns every stand-in toStandIns chose back into its character, in UTF-8 text. */
    void restore (std::string& utf8) const;

private:
    static constexpr int numStandIns = 32;

    static long long referenceAt (const std::string& text, size_t i, size_t& end);
    /** What the reference to a surrogate ending at end reads as, taking in the low
        half that follows a high one at once (end then moves past it). */
    static long long characterOfSurrogates (const std::string& text, long long code, size_t& end);
    bool chooseStandIns (const std::string& utf8);

    /** The character each stand-in is read as; 0 for one not chosen. */
    std::array<char32_t, numStandIns> m_StandsFor {};
};
