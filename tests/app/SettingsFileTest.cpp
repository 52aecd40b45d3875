/*
 * Tests SettingsFile, which keeps two values, a folder Path and the PrefScale choice, in an XML
 * file made of PROPERTIES and VALUE elements. Each test either writes raw bytes or sets values
 * through one SettingsFile, then reads the file back through a fresh one and checks the getters. A
 * file that is broken, too large or in another form must give the caller's defaults, and a value
 * in an unaccepted form is ignored. Any legal folder name must come back unchanged, names
 * containing surrogates come back as their UTF-16 decoding, and the bytes written must match an
 * exact form.
 */
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds the long inputs for the nesting and flood cases; reserve allocates once, since times
// reaches 150000.
std::string repeated (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

/** Every noncharacter from U+FDD0 to U+FDEF, as references: no stand-in is left free. */
std::string wholeStandInBlock()
{
    // Appends 32 decimal references, from 64976 to 65007, so the file holds every code point of
    // the block.
    std::string s;
    for (int c = 0xFDD0; c <= 0xFDEF; ++c)
        s += "&#" + std::to_string (c) + ";";
    return s;
}

// Wraps values in the header and root element the reader accepts, using \n line ends; the writer
// itself uses \r\n.
std::string valuesFile (const std::string& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

// Gives each test its own temporary file with a .settings suffix, which TemporaryFile deletes when
// the fixture is destroyed.
class SettingsFiles : public ::testing::Test
{
protected:
    juce::TemporaryFile temp { ".settings" };
    const juce::File& file() const { return temp.getFile(); }

    // replaceWithData replaces the whole file, so each case in a loop starts from its own bytes
    // only. An ASSERT_TRUE failure inside this void helper ends only the helper, not the test.
    void write (const std::string& bytes) const { ASSERT_TRUE (file().replaceWithData (bytes.data(), bytes.size())); }
};
}

TEST_F (SettingsFiles, AFileThatCannotBeReadGivesTheDefaults)
{
    const std::string path = "  <VALUE name=\"Path\" val=\"/srv\"/>\n";
    // In every case the whole file must be given up: getPath returns the fallback and getPrefScale
    // returns its default of true. This holds even when a complete, well-formed Path value comes
    // before the fault, as with the cut UTF-8 byte after a finished document or the flood of
    // ampersands.
    const struct { const char* what; std::string content; } cases[] = {
        { "empty", "" },
        { "not xml", "Path=/srv" },
        { "binary form", std::string ("PROP\x01\x00\x00\x00", 8) + "\x00\x00\x00\x04Path\x00\x00\x00\x04/srv" },
        { "compressed binary form", std::string ("CPRP\x78\x9c\x03\x00\x00\x00\x00\x01", 12) },
        { "nul", std::string ("<PROPERTIES>\0</PROPERTIES>", 26) },
        { "cut utf-8", valuesFile (path) + "\xE9" },
        { "not well-formed", "<PROPERTIES><VALUE name=\"Path\" val=\"/srv\"/>&#x" },
        { "another root", "<OTHER>" + path + "</OTHER>" },
        { "document type", "<!DOCTYPE PROPERTIES [<!ENTITY p \"/srv\">]><PROPERTIES><VALUE name=\"Path\" val=\"&p;\"/></PROPERTIES>" },
        // The shapes that once nested past the old check, and the flood that rescanned the text.
        { "nesting through a cut-off reference", "<PROPERTIES>" + path + repeated ("<b>&#x</b>", 50000) },
        { "nesting after a stray quote", "<PROPERTIES><a'>" + repeated ("<b>", 50000) },
        { "nesting through a comment in a tag", "<PROPERTIES>" + repeated ("<a <!--/>-->>", 50000) },
        { "nesting after a reference in a value", "<PROPERTIES><a v=\"&#x\">" + repeated ("</a>", 50000) },
        { "ampersands", "<PROPERTIES>" + path + repeated ("&", 150000) },
        { "larger than a settings file can be", valuesFile (path + "<!--" + std::string ((size_t) SettingsFile::maxBytes, 'x') + "-->") },
        { "a control character beside every noncharacter of the stand-ins' block",
          valuesFile ("  <VALUE name=\"Path\" val=\"/srv/&#1;" + wholeStandInBlock() + "\"/>\n") },
    };
    for (const auto& c : cases)
    {
        write (c.content);
        const SettingsFile settings (file());
        EXPECT_EQ (settings.getPath ("fallback"), "fallback") << c.what;
        EXPECT_TRUE (settings.getPrefScale (true)) << c.what;
    }
}

TEST_F (SettingsFiles, OnlyTheProgramsOwnKeysInTheirFormAreKept)
{
    // Only the second Path and PrefScale survive: Other and the lower-case path are not keys the
    // program uses, and the later Path wins over the earlier one, so readValues reports 2.
    write (valuesFile ("  <VALUE name=\"Other\" val=\"/x\"/>\n"
                       "  <VALUE name=\"Path\" val=\"/first\"/>\n"
                       "  <VALUE name=\"Path\" val=\"/srv/stores\"/>\n"
                       "  <VALUE name=\"PrefScale\" val=\"0\"/>\n"
                       "  <VALUE name=\"path\" val=\"/lower\"/>\n"));
    const SettingsFile settings (file());
    EXPECT_EQ (settings.getPath ({}), "/srv/stores");
    EXPECT_FALSE (settings.getPrefScale (true));
    EXPECT_EQ (SettingsFile::readValues (file()).size(), 2);

    // Each entry uses a known key in a form that is rejected: a relative path, encoded markup,
    // child elements in place of val or next to it, or a PrefScale of false or 2. The getters then
    // fall back to their defaults.
    const struct { const char* what; std::string value; } strange[] = {
        { "a relative path", "<VALUE name=\"Path\" val=\"srv\"/>" },
        { "markup", "<VALUE name=\"Path\" val=\"&lt;a&gt;&lt;?x?&gt;b\"/>" },
        { "a value held as xml", "<VALUE name=\"Path\"><a>t<b><c/></b></a></VALUE>" },
        { "a path beside xml", "<VALUE name=\"Path\" val=\"/srv\"><a/></VALUE>" },
        { "a word for the choice", "<VALUE name=\"PrefScale\" val=\"false\"/>" },
        { "a number for the choice", "<VALUE name=\"PrefScale\" val=\"2\"/>" },
    };
    for (const auto& c : strange)
    {
        write (valuesFile (c.value));
        const SettingsFile settings (file());
        EXPECT_EQ (settings.getPath ("fallback"), "fallback") << c.what;
        EXPECT_TRUE (settings.getPrefScale (true)) << c.what;
    }
}

TEST_F (SettingsFiles, AFolderOfAnyLegalNameKeepsItsValue)
{
    // These names cover XML's special characters, references, comment and CDATA endings,
    // whitespace that attribute values normalise, control characters below 0x20, multi-byte UTF-8
    // and noncharacters; each one must read back exactly.
    const char* const names[] = {
        "/srv/R&B", "/srv/&#x41", "/srv/a<?b", "/srv/&<a>", "/srv/<!DOCTYPE x>", "/srv/\"quoted\" 'too'",
        "/srv/]]>", "/srv/tab\there", "/srv/line\nbreak", "/srv/cr\rhere", "/srv/\x01\x02\x1f control",
        "/srv/B\xc3\xa4ss \xe2\x82\xac \xf0\x9f\x8e\x9b", "/srv/-->", "/srv/&amp;", "/srv/\xef\xb7\x91 noncharacter",
        "/srv/\xef\xbf\xbe\xef\xbf\xbf last of the basic plane", "/srv/\x01\xef\xb7\x91\xef\xbf\xbe beside a noncharacter",
    };
    for (const char* name : names)
    {
        const auto folder = juce::String::fromUTF8 (name);
        {
            // The writer lives in its own block, so the read below comes from a separate object
            // after this one has been destroyed.
            SettingsFile settings (file());
            settings.setPath (folder);
            settings.setPrefScale (false);
        }
        const SettingsFile again (file());
        EXPECT_EQ (again.getPath ({}), folder) << name;
        EXPECT_FALSE (again.getPrefScale (true)) << name;
        // Deleted so that the next name starts with no file at all rather than with this name's
        // values.
        ASSERT_TRUE (file().deleteFile());
    }

    // 2000 repeats of "/<a>" make an 8004-character path full of markup, which must stay a single
    // attribute value.
    const auto deep = "/srv" + juce::String::repeatedString ("/<a>", 2000);
    SettingsFile (file()).setPath (deep);
    EXPECT_EQ (SettingsFile (file()).getPath ({}), deep);
}

// A Windows file name is unchecked UTF-16: the framework holds a lone surrogate as a
// character of its own and writes it as a reference, as it does each half of a pair
// it read a unit at a time. The folder reads as decoding that UTF-16 gives it, and
// the rest of the file is kept.
TEST_F (SettingsFiles, AFolderNamedWithSurrogatesIsReadAsItsUtf16)
{
    const auto folder = [] (std::initializer_list<juce::juce_wchar> characters)
    {
        juce::String path ("/srv/");
        for (const auto c : characters)
            path += juce::String::charToString (c);
        return path;
    };
    // A lone surrogate reads back as U+FFFD, and a pair joins into its code point: (0xD83C −
    // 0xD800) × 0x400 + (0xDFA4 − 0xDC00) + 0x10000 = 0x1F3A4. Control and ASCII characters next
    // to them are kept.
    const struct { const char* what; juce::String written; juce::String read; } cases[] = {
        { "a lone high", folder ({ 0xD800 }), folder ({ 0xFFFD }) },
        { "a lone low beside a control character", folder ({ 'a', 0xDC00, 0x01 }), folder ({ 'a', 0xFFFD, 0x01 }) },
        { "a pair written a unit at a time", folder ({ 0xD83C, 0xDFA4, 'b' }), folder ({ 0x1F3A4, 'b' }) },
    };
    for (const auto& c : cases)
    {
        {
            SettingsFile settings (file());
            // PrefScale is set too, so the check below shows that the odd path did not cost the
            // file its other value.
            settings.setPrefScale (false);
            settings.setPath (c.written);
        }
        // Surrogates 0xD800 to 0xDFFF are 55296 to 57343 in decimal, so every reference to them
        // begins with "&#5".
        ASSERT_TRUE (file().loadFileAsString().contains ("&#5")) << c.what << ": written as references";
        const SettingsFile again (file());
        EXPECT_EQ (again.getPath ({}), c.read) << c.what;
        EXPECT_FALSE (again.getPrefScale (true)) << c.what << ": the fader choice is kept";
        ASSERT_TRUE (file().deleteFile());
    }
}

// The framework's UTF-16 conversion joins a lone low surrogate with a following unit
// at or above U+DC00 (here a fullwidth digit) into one code point past U+10FFFF, which
// its writer puts as a reference. It reads as U+FFFD, and the rest of the file is kept.
TEST_F (SettingsFiles, AFolderNamedPastTheLastCharacterReadsAsAReplacement)
{
    // A lone low surrogate followed by U+FF11; the trailing 0 ends the string for
    // CharPointer_UTF16.
    const char16_t windowsName[] = { '/', 's', 'r', 'v', '/', 0xDC00, 0xFF11, 'b', 0 };
    const juce::String written (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (windowsName)));
    {
        SettingsFile settings (file());
        settings.setPrefScale (false);
        settings.setPath (written);
    }
    // Joined as a pair, (0xDC00 − 0xD800) × 0x400 + (0xFF11 − 0xDC00) + 0x10000 = 0x112311, which
    // is 1123089 in decimal.
    ASSERT_TRUE (file().loadFileAsString().contains ("/srv/&#1123089;b")) << file().loadFileAsString();
    const SettingsFile again (file());
    EXPECT_EQ (again.getPath ({}), "/srv/" + juce::String::charToString (0xFFFD) + "b");
    EXPECT_FALSE (again.getPrefScale (true)) << "the fader choice is kept";
}

TEST_F (SettingsFiles, WritesTheFormItAlwaysHad)
{
    // Starts with no file, so the bytes compared come only from these setters.
    ASSERT_TRUE (file().deleteFile());
    SettingsFile settings (file());
    settings.setPrefScale (true);
    settings.setPath ("/srv/stores");
    settings.setPath ("relative");   // no folder a dialog gives: not kept

    // The expected bytes use \r\n line ends and a two-space indent, list PrefScale before Path as
    // they were set, and keep /srv/stores because the relative path was rejected.
    EXPECT_EQ (file().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
               "  <VALUE name=\"PrefScale\" val=\"1\"/>\r\n"
               "  <VALUE name=\"Path\" val=\"/srv/stores\"/>\r\n"
               "</PROPERTIES>\r\n");

    // A file that could not be read is replaced by the values the program holds.
    write ("<PROPERTIES>" + repeated ("<b>&#x</b>", 1000));
    // The 1000 unclosed pieces make the file unreadable, so this object starts from the defaults,
    // and its first setter rewrites the file holding PrefScale alone.
    SettingsFile replaced (file());
    replaced.setPrefScale (false);
    EXPECT_EQ (file().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
               "  <VALUE name=\"PrefScale\" val=\"0\"/>\r\n"
               "</PROPERTIES>\r\n");
}
