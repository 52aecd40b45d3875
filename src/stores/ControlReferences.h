#pragma once

#include <string>

/** Character references to control characters, which XML cannot hold but which
    the framework's writer put into files for them (a name from an old text store,
    a folder name with a control character in it).

    Such a file is read through stand-ins: each reference becomes one to a
    character of a block of noncharacters from U+FDD0, and each stand-in in the
    parsed text becomes its control character again. A file that holds a stand-in
    of its own cannot be read that way. */
class ControlReferences
{
public:
    /** Replaces each reference to a control character other than tab and the line
        ends by its stand-in's. False, leaving the text alone, when there is none or
        when the text holds a stand-in already, as a character or a reference. */
    static bool toStandIns (std::string& utf8);

    /** Turns every stand-in of the UTF-8 text back into its control character. */
    static void restore (std::string& utf8);

private:
    static long long referenceAt (const std::string& text, size_t i, size_t& end);
    static bool holdsStandIn (const std::string& utf8);
};
