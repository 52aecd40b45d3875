/*
 * Compares XmlReader::parse with the framework's own XmlDocument parser and with fixed expected
 * trees, and checks the inputs it must refuse. Every tree is flattened by shapeOf into one string,
 * so two results are equal exactly when their tags, attribute order and values, and the split of
 * text into text elements agree. Helper builders make documents that reach maxDepth, maxAttributes
 * and maxNames exactly, or pass them by one.
 */
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** The whole tree in one line, so that two trees that print alike as XML (two text
    elements beside each other, one text element) still differ here. */
std::string shapeOf (const juce::XmlElement& element)
{
    // A text element prints as its quoted text, so two adjacent text runs give two quoted items
    // while one merged run gives one.
    if (element.isTextElement())
        return "\"" + element.getText().toStdString() + "\"";

    // For example, <r a="1"><b/>x</r> becomes r(a=1)[b()[];"x";].
    std::string shape = element.getTagName().toStdString() + "(";
    for (int i = 0; i < element.getNumAttributes(); ++i)
        shape += (i > 0 ? "," : "") + element.getAttributeName (i).toStdString() + "="
                 + element.getAttributeValue (i).toStdString();
    shape += ")[";
    for (const auto* child : element.getChildIterator())
        shape += shapeOf (*child) + ";";
    return shape + "]";
}

std::string shapeOf (const std::unique_ptr<juce::XmlElement>& root)
{
    // A refused document gives the literal none, which no element shape can equal, since every
    // element shape contains parentheses.
    return root != nullptr ? shapeOf (*root) : "none";
}

std::string readerShape (const std::string& text)
{
    return shapeOf (XmlReader::parse (text.data(), text.size()));
}

std::string repeated (const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

/** Nesting of the given depth, the outermost element included. */
std::string nestedTo (int depth)
{
    // nestedTo(3) gives <e><e><e></e></e></e>, three levels deep.
    return repeated ("<e>", depth) + repeated ("</e>", depth);
}

/** One element with the given number of attributes. */
std::string withAttributes (int count)
{
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
    return "<r" + attributes + "/>";
}

/** A root and as many other distinct element names, all of them told apart. */
std::string withNames (int count)
{
    std::string children;
    // The loop starts at 1 because the root r is the first name: withNames(3) gives
    // <r><n1/><n2/></r>, three names in all.
    for (int i = 1; i < count; ++i)
        children += "<n" + std::to_string (i) + "/>";
    return "<r>" + children + "</r>";
}
}

TEST (XmlReader, BuildsTheTreeTheFrameworksParserBuilds)
{
    // Well-formed texts on which the framework's parser ends without an error.
    const struct { const char* what; std::string text; } cases[] = {
        { "attributes in file order", "<r b=\"1\" a=\"2\" C='3'/>" },
        { "entities and references in values", "<r v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#xe4;\"/>" },
        { "text run merged across entities", "<r>a&amp;b&#x41;c&lt;</r>" },
        { "text run merged across a comment", "<r>a<!-- c -->b</r>" },
        { "blank then a comment then text", "<r> <!-- c -->b</r>" },
        { "blank runs between elements dropped", "<r>\n  <a/>\t\r\n <b> </b>\n</r>" },
        { "a blank character reference is no text", "<r><a/>&#32;&#x9;<b/></r>" },
        { "text keeps its blanks", "<r> a b \n</r>" },
        { "line ends in text", "<r>a\r\nb\rc\nd</r>" },
        { "CDATA is a text element of its own", "<r>a<![CDATA[b]]>c</r>" },
        { "CDATA keeps markup as text", "<r><![CDATA[<a>&amp;<?]]></r>" },
        { "empty and blank CDATA are kept", "<r><![CDATA[]]><a/><![CDATA[ ]]></r>" },
        { "a blank before CDATA is dropped, text before it is not", "<r> <![CDATA[x]]>a <![CDATA[y]]></r>" },
        { "mixed content in order", "<r>t1<a x=\"1\">in</a>t2<b/>t3</r>" },
        { "prolog and epilog", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?pi x?>\n<r/>\n<!-- end -->\n" },
        { "names with dots, dashes, colons, digits", "<a.b-c:d e1_f.g=\"1\" x:y=\"2\"><_z/></a.b-c:d>" },
        { "non-ASCII values and text", "<r v=\"\xe2\x82\xac\">\xf0\x9f\x8e\xb5\xc3\xa4</r>" },
        { "a nested store", "<QuenlowData><VorlSnapshot VorlSnapshotIndex=\"0\"><VorlKovo Name=\"A&amp;B\" Meter=\"2\"/>"
                            "</VorlSnapshot></QuenlowData>" },
    };
    for (const auto& c : cases)
    {
        juce::XmlDocument document (c.text);
        const auto expected = document.getDocumentElement();
        // The reference parser must report no error, so each case is one where its tree can serve
        // as the expected result.
        ASSERT_TRUE (document.getLastParseError().isEmpty()) << c.what << ": " << document.getLastParseError();
        EXPECT_EQ (readerShape (c.text), shapeOf (expected)) << c.what;
    }
}

TEST (XmlReader, WhatTheFrameworksParserReadsOtherwiseIsReadAsXmlSays)
{
    const struct { const char* what; std::string text; std::string shape; } cases[] = {
        // The framework's parser loops for ever on these.
        { "instruction inside text", "<r>a<?pi x?>b</r>", "r()[\"ab\";]" },
        { "instruction before text", "<r><?x?>a</r>", "r()[\"a\";]" },
        // Attribute values are normalised: a literal tab or line end is a space, a reference is kept.
        { "blanks in a value", "<r v=\"a\tb\r\nc\nd\" w=\"&#9;&#10;&#13;\"/>", "r(v=a b c d,w=\t\n\r)[]" },
        { "line ends in CDATA", "<r><![CDATA[a\r\nb\rc]]></r>", "r()[\"a\nb\nc\";]" },
        { "comments and instructions after the root", "<r/><!-- x --><?pi?>", "r()[]" },
        // The framework's parser knows no letters past ASCII in names.
        { "non-ASCII names", "<\xc3\xa4 \xc3\xb6=\"1\"/>", "\xc3\xa4(\xc3\xb6=1)[]" },
    };
    // For the value case, a, tab, b, CRLF, c, LF, d gives a b c d: the CRLF pair counts as one
    // line end and so becomes one space.
    for (const auto& c : cases)
        EXPECT_EQ (readerShape (c.text), c.shape) << c.what;
}

// The declaration is skipped whatever it holds, including blanks before it, unknown encodings and
// a > inside a quoted value.
TEST (XmlReader, TheDeclarationIsPassedOverWhateverItSays)
{
    // The caller has read the encoding from it already; old stores with blanks before it
    // or an encoding no parser knows have always loaded.
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>",
        "\r\n \t<?xml version=\"1.0\"?>\n<r/>",
        "<?xml version=\"1.0\" encoding=\"\xf4\"?><r/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r/>",
        "<?xml version=\"2.0\" encoding=\"x-unknown\"?><r/>",
        "<?xml?><r/>",
        "<?xml version=\"1.0\" v=\"a>b\"?><r/>",
    };
    for (const auto& text : cases)
        EXPECT_EQ (readerShape (text), "r()[]") << text;
}

TEST (XmlReader, RefusesWhatCannotBeAStoreOrSettings)
{
    const struct { const char* what; std::string text; bool refused; } cases[] = {
        { "document type", "<!DOCTYPE r><r/>", true },
        { "entity definition", "<!DOCTYPE r [<!ENTITY a \"x\">]><r>&a;</r>", true },
        { "external entity", "<!DOCTYPE r [<!ENTITY a SYSTEM \"/etc/passwd\">]><r>&a;</r>", true },
        { "nesting at the limit", nestedTo (XmlReader::maxDepth), false },
        { "nesting past the limit", nestedTo (XmlReader::maxDepth + 1), true },
        { "attributes at the limit", withAttributes (XmlReader::maxAttributes), false },
        { "attributes past the limit", withAttributes (XmlReader::maxAttributes + 1), true },
        { "names at the limit", withNames (XmlReader::maxNames), false },
        { "names past the limit", withNames (XmlReader::maxNames + 1), true },
        { "many elements of few names", "<r>" + repeated ("<a b=\"1\"/>", 20000) + "</r>", false },
        { "empty", "", true },
        { "blanks only", " \n", true },
        { "a declaration only", "<?xml version=\"1.0\"?>", true },
        { "unclosed declaration", "<?xml version=\"1.0\"<r/>", true },
        { "two roots", "<r/><r/>", true },
        { "end tag of another name", "<r></s>", true },
    };
    // Each limit is tried at its value and one past it, and each document type is refused
    // outright; only whether parse returns null is checked.
    for (const auto& c : cases)
        EXPECT_EQ (XmlReader::parse (c.text.data(), c.text.size()) == nullptr, c.refused) << c.what;
}

TEST (XmlReader, ReadsATextOfNoTerminatorAndNoPointer)
{
    const char text[] = { '<', 'r', '/', '>', '<' };
    // Only the first four bytes are read; the trailing < past the given length would make the text
    // malformed if it were read.
    EXPECT_EQ (shapeOf (XmlReader::parse (text, 4)), "r()[]");
    // A null pointer with length zero gives no tree.
    EXPECT_EQ (XmlReader::parse (nullptr, 0), nullptr);
    // The juce::String overload keeps UTF-8 content, so the non-ASCII value comes back unchanged.
    EXPECT_EQ (shapeOf (XmlReader::parse (juce::String (juce::CharPointer_UTF8 ("<r v=\"\xc3\xa4\"/>")))), "r(v=\xc3\xa4)[]");
}
