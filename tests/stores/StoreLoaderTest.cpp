#include "ReadingReport.h"
#include "StoreList.h"
#include "StoreLoader.h"
#include "StoreText.h"
#include "StoreTestSupport.h"
#include "StoreWriter.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace
{
StoreLoader::Result loadXml (const std::string& text)
{
    return StoreLoader::loadXml (text.data(), text.size());
}

StoreLoader::Result loadText (const std::string& text)
{
    return StoreLoader::loadText (text.data(), text.size());
}

std::string repeated (const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

std::string snapshotOf (const std::string& inner)
{
    return "<VorlSnapshot VorlSnapshotIndex=\"0\">" + inner + "</VorlSnapshot>";
}

std::string document (const std::string& snapshots, const std::string& root = "QuenlowData",
                      const std::string& encoding = "UTF-8")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<" + root + ">" + snapshots + "</" + root + ">";
}

/** The text with a UTF-16 byte-order mark, in the order it gives. */
std::string utf16File (const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (const char16_t unit : text)
    {
        const auto high = (char) (unit >> 8);
        const auto low = (char) (unit & 0xff);
        bytes += bigEndian ? std::string { high, low } : std::string { low, high };
    }
    return bytes;
}

std::u16string widened (const std::string& ascii)
{
    return { ascii.begin(), ascii.end() };
}

std::string latin1Document (const std::string& snapshots)
{
    return document (snapshots, "QuenlowData", "ISO-8859-1");
}

const char* classOf (const Outboard& store)
{
    if (dynamic_cast<const CTumo*> (&store)) return "Tumo";
    if (dynamic_cast<const CKovo*> (&store)) return "Kovo";
    if (dynamic_cast<const CFask*> (&store)) return "Fask";
    if (dynamic_cast<const CPelm*> (&store)) return "Pelm";
    if (dynamic_cast<const CDrel*> (&store)) return "Drel";
    return "?";
}

std::vector<std::string> classesOf (const StoreLoader::Result& result)
{
    std::vector<std::string> classes;
    for (const auto& store : result.stores)
        classes.push_back (classOf (*store));
    return classes;
}
}

TEST (XmlStoreLoading, ModelChosenByTagPriorityNotDocumentOrder)
{
    const struct { const char* snapshot; std::vector<std::string> classes; } cases[] = {
        { "<VorlPelm Model=\"Pelm\"/><VorlTumo Model=\"Tumo\"/>", { "Tumo" } },
        { "<VorlKovo/><VorlDrel/>", { "Drel" } },
        { "<VorlKovo/><VorlFask/>", { "Fask" } },
        { "<vorlpelm Model=\"Pelm\"/>", { "Pelm" } },
        { "<VORLKOVO/>", { "Kovo" } },
        { "<Channels/>", {} },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (document (snapshotOf (c.snapshot)));
        EXPECT_EQ (classesOf (result), c.classes) << c.snapshot;
        EXPECT_EQ (result.loaded, ! c.classes.empty()) << c.snapshot;
        EXPECT_TRUE (result.warnings.isEmpty()) << c.snapshot;
    }
}

TEST (XmlStoreLoading, EveryRootChildIsASnapshotWhateverItsTag)
{
    const auto result = loadXml (document ("<Other><VorlKovo Name=\"A\"/></Other>"
                                           "text between"
                                           "<VorlSnapshot><VorlPelm Name=\"B\"/></VorlSnapshot>",
                                           "quenlowdata"));
    EXPECT_EQ (classesOf (result), (std::vector<std::string> { "Kovo", "Pelm" }));
    EXPECT_EQ (result.stores[0]->m_Name, "A");
    EXPECT_EQ (result.stores[1]->m_Name, "B");
}

TEST (XmlStoreLoading, MalformedFiles)
{
    const std::string deep = std::string (5000, '<') ;
    const auto nested = repeated ("<a>", 100000);
    // Deep enough for each shape to have run the framework's recursive parser off the stack.
    constexpr int hostileRepeats = 100000;

    std::string attributes;
    for (int i = 0; i <= XmlReader::maxAttributes; ++i)
        attributes += " a" + std::to_string (i) + "=\"0\"";
    std::string distinctNames;
    for (int i = 0; i < XmlReader::maxNames; ++i)
        distinctNames += snapshotOf ("<VorlKovo/><N" + std::to_string (i) + "/>");

    const struct { const char* what; std::string text; bool message; } cases[] = {
        { "empty", "", true },
        { "not xml", "Quenlow Data\nPelmX,0,0,", true },
        { "binary", std::string ("\x00\x01\xff\xfe\x80", 5), true },
        { "unclosed root", "<QuenlowData><VorlSnapshot><VorlKovo/>", true },
        { "truncated store", document (snapshotOf ("<VorlKovo Name=\"A\"/>") + snapshotOf ("<VorlPelm/>")).substr (0, 90), true },
        { "broken tag", "<QuenlowData><VorlSnapshot <VorlKovo/></VorlSnapshot></QuenlowData>", true },
        { "deep nesting", document (nested), true },
        { "angle brackets", deep, true },
        { "dtd entities", "<?xml version=\"1.0\"?><!DOCTYPE QuenlowData [<!ENTITY a \"aaaa\">]><QuenlowData>&a;</QuenlowData>", true },
        { "dtd in a latin-1 store", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE QuenlowData [<!ENTITY a \"\xe4\">]>"
                                    "<QuenlowData>&a;</QuenlowData>", true },
        { "deep nesting, latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + nested, true },
        { "nul in a latin-1 store", latin1Document (snapshotOf ("<VorlKovo Name=\"A\"/>")) + std::string (1, '\0'), true },
        // Each of these once hung the parser or made it read past the end of its text.
        { "instruction before text, smallest", "<a><??>e", true },
        { "cut-off character reference", "<y>&#x", true },
        { "cut-off character reference with digits", document ("") + "<y>&#x1F", true },
        { "entity named as markup", "<QuenlowData>&<a>&#x;</QuenlowData>", true },
        // Each of these once nested the parser off the stack past the old input check.
        { "cut-off reference swallowing an end tag", document (repeated ("<b>&#x</b>", hostileRepeats)), true },
        { "stray quote in a start tag", "<QuenlowData><a'>" + repeated ("<b>", hostileRepeats), true },
        { "comment inside a start tag", "<QuenlowData>" + repeated ("<a <!--/>-->>", hostileRepeats), true },
        { "cut-off reference swallowing a quote", "<QuenlowData><a v=\"&#x\">" + repeated ("</a>", hostileRepeats)
                                                  + "\">" + repeated ("<b>", hostileRepeats), true },
        // Once took time growing with the square of the file's size.
        { "ampersand flood", "<QuenlowData>" + std::string (100000, '&'), true },
        { "too many attributes on one element", document (snapshotOf ("<VorlKovo" + attributes + "/>")), true },
        { "too many distinct names", document (distinctNames), true },
        { "another program's xml", document (snapshotOf ("<VorlKovo/>"), "Presets"), true },
        { "no snapshots", document (""), false },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (c.text);
        EXPECT_FALSE (result.loaded) << c.what;
        EXPECT_TRUE (result.stores.empty()) << c.what;
        // A file that is not a well-formed store is refused whole, so the title keeps naming the last good one.
        EXPECT_EQ (result.rejected, c.message) << c.what;
        if (c.message)
            EXPECT_EQ (result.warnings, juce::StringArray (StoreLoader::badFormatText)) << c.what;
        else
            EXPECT_TRUE (result.warnings.isEmpty()) << c.what;
    }
}

TEST (XmlStoreLoading, WhatAnXmlWriterMayPutAroundAStoreStillLoads)
{
    const auto kovo = snapshotOf ("<VorlKovo Name=\"R&amp;B &#x41;&#66; &lt;1&gt;\"/>");
    const std::string cases[] = {
        "\n <?xml version=\"1.0\"?>\n<!-- saved -->\n<?editor keep?>\n<QuenlowData>" + kovo + "</QuenlowData>",
        document ("<!-- a comment -->" + kovo + "<![CDATA[ text ]]>"),
        document (kovo) + "\n<!-- after the root -->\n",
        // Markup inside comments, CDATA and instructions is their text; instructions may stand anywhere.
        document (kovo + "<!-- <? -->"),
        document (kovo + "<![CDATA[<?]]>"),
        document ("<!-- &< -->" + kovo),
        document (kovo + "<![CDATA[&<]]>"),
        "<?xml version=\"1.0\"?><?editor &<?><QuenlowData>" + kovo + "</QuenlowData>",
        document ("<?pi x?>" + kovo + "<?pi y?>"),
        document (kovo) + "<?pi after?>",
        document (kovo + "<?x?>a"),
        document (kovo + "<?pi x?>\n a"),
    };
    for (const auto& text : cases)
    {
        const auto result = loadXml (text);
        ASSERT_EQ (result.stores.size(), 1u) << text;
        EXPECT_EQ (result.stores[0]->m_Name, "R&B AB <1>") << text;
        EXPECT_TRUE (result.warnings.isEmpty()) << text;
    }
}

TEST (XmlStoreLoading, StrangeCharacterReferencesInNames)
{
    for (const char* name : { "&#xFFFFFFFF;", "&#99999999999;", "&#0;", "&#xD800;", "&#;", "&unknown;", "&amp" })
    {
        const auto result = loadXml (document (snapshotOf (std::string ("<VorlKovo Name=\"") + name + "\"/>")));
        EXPECT_LE (result.stores.size(), 1u) << name;
        EXPECT_EQ (result.loaded, ! result.stores.empty()) << name;
    }
}

TEST (XmlStoreLoading, CharactersTheOldWriterPutAsReferencesAreRead)
{
    // The framework's writer put a name's control characters, U+FFFE and U+FFFF as
    // references, which XML does not allow; such stores are on disk and load with
    // the name they had.

    // The block of noncharacters the reading's stand-ins come from, as references and as characters.
    const auto references = [] (int from, int to)
    {
        std::string text;
        for (int c = from; c <= to; ++c)
            text += "&#" + std::to_string (c) + ";";
        return text;
    };
    const auto characters = [] (int from, int to)
    {
        std::string text;
        for (int c = from; c <= to; ++c)
            text += juce::String::charToString ((juce::juce_wchar) c).toStdString();
        return text;
    };
    const struct { const char* what; std::string name; bool loads; std::string loaded; } cases[] = {
        { "decimal", "A&#1;B&#31;", true, "A\x01" "B\x1f" },
        { "hexadecimal", "&#x1b;[0m", true, "\x1b[0m" },
        { "beside tab, line ends and markup", "&#9;&#1;&#10;&amp;&#13;", true, "\t\x01\n&\r" },
        { "the last two of the basic plane", "A&#65534;B&#65535;", true, "A\xef\xbf\xbe" "B\xef\xbf\xbf" },
        { "the last two of the basic plane, hexadecimal", "&#xFFFE;&#xffff;&#x0fffe;", true,
          "\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbe" },
        { "beside a control character", "&#65534;&#2;", true, "\xef\xbf\xbe\x02" },
        // The block the stand-ins come from: what the file holds of it stays as it is.
        { "beside a noncharacter of the block", "A&#1;&#64977;", true, "A\x01\xef\xb7\x91" },
        { "beside one as a character", "\xef\xb7\x90&#65535;\xef\xb7\x91", true, "\xef\xb7\x90\xef\xbf\xbf\xef\xb7\x91" },
        { "beside all of the block but one", references (0xFDD0, 0xFDEE) + "&#1;&#1;", true,
          characters (0xFDD0, 0xFDEE) + "\x01\x01" },
        { "two kinds beside all of the block but one", references (0xFDD0, 0xFDEE) + "&#1;&#65534;", false, "" },
        { "beside all of the block", references (0xFDD0, 0xFDEF) + "&#1;", false, "" },
        { "beside a nul", "A&#1;&#0;", false, "" },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (document (snapshotOf ("<VorlKovo Name=\"" + c.name + "\"/>")));
        ASSERT_EQ (result.stores.size(), c.loads ? 1u : 0u) << c.what;
        EXPECT_EQ (result.rejected, ! c.loads) << c.what;
        if (c.loads)
        {
            EXPECT_EQ (result.stores[0]->m_Name, c.loaded) << c.what;
        }
    }

    // Without such references, a noncharacter of that block is read as it stands.
    const auto plain = loadXml (document (snapshotOf ("<VorlKovo Name=\"A&#64977;\"/>")));
    ASSERT_EQ (plain.stores.size(), 1u);
    EXPECT_EQ (plain.stores[0]->m_Name, "A\xef\xb7\x91");
}

namespace
{
/** A store of one unit named so, as the framework's writer wrote it. */
juce::String storeTheOldWriterWrote (const juce::String& unitTag, const juce::String& name)
{
    juce::XmlElement root ("QuenlowData");
    auto* snapshot = root.createNewChildElement ("VorlSnapshot");
    snapshot->setAttribute ("VorlSnapshotIndex", 0);
    snapshot->createNewChildElement (unitTag)->setAttribute ("Name", name);
    return root.toString();
}
}

TEST (XmlStoreLoading, AStoreTheOldWriterWroteWithTheLastCharactersOfTheBasicPlaneLoads)
{
    const auto name = "A" + juce::String::charToString (0xfffe) + "B" + juce::String::charToString (0xffff)
                      + juce::String::charToString (0x01);
    const auto text = storeTheOldWriterWrote ("VorlKovo", name);

    const auto result = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_EQ (result.stores.size(), 1u) << text;
    EXPECT_EQ (result.stores[0]->m_Name, "A\xef\xbf\xbe" "B\xef\xbf\xbf\x01");
}

TEST (XmlStoreLoading, ByteOrderMarksAreRead)
{
    const auto text = document (snapshotOf ("<VorlPelm Model=\"Pelm\" Name=\"B\"/>"));
    const auto utf8 = "\xef\xbb\xbf" + text;
    EXPECT_EQ (classesOf (loadXml (utf8)), (std::vector<std::string> { "Pelm" }));

    std::string utf16 = "\xff\xfe";
    for (const char c : text)
    {
        utf16.push_back (c);
        utf16.push_back ('\0');
    }
    EXPECT_EQ (classesOf (loadXml (utf16)), (std::vector<std::string> { "Pelm" }));
}

namespace
{
/** Names in UTF-16 with surrogates, paired and not, and what each reads as. */
struct Utf16Name
{
    const char* what;
    std::u16string name;
    std::string loaded;
};
const Utf16Name utf16Names[] = {
    { "a pair", { 'A', 0xD83C, 0xDF9B, 'B' }, "A\xf0\x9f\x8e\x9b" "B" },
    { "the last character", { 0xDBFF, 0xDFFF }, "\xf4\x8f\xbf\xbf" },
    { "a lone high", { 'A', 0xD83C, 'B' }, "A\xef\xbf\xbd" "B" },
    { "a lone low", { 'A', 0xDF9B, 'B' }, "A\xef\xbf\xbd" "B" },
    { "a high before a pair", { 0xD83C, 0xD83C, 0xDF9B }, "\xef\xbf\xbd\xf0\x9f\x8e\x9b" },
    { "a low before a high", { 0xDF9B, 0xD83C, 'B' }, "\xef\xbf\xbd\xef\xbf\xbd" "B" },
    { "a high at the end of the name", { 'A', 0xD83C }, "A\xef\xbf\xbd" },
};
}

TEST (XmlStoreLoading, Utf16SurrogatePairsAreOneCharacterAndLoneSurrogatesAreReplaced)
{
    const auto& cases = utf16Names;
    const auto pelm = [] (const std::u16string& name)
    {
        const auto text = document (snapshotOf ("<VorlPelm Model=\"Pelm\" Name=\"@\"/>"));
        const auto at = text.find ('@');
        return widened (text.substr (0, at)) + name + widened (text.substr (at + 1));
    };
    for (const bool bigEndian : { false, true })
    {
        for (const auto& c : cases)
        {
            const auto result = loadXml (utf16File (pelm (c.name), bigEndian));
            ASSERT_EQ (classesOf (result), (std::vector<std::string> { "Pelm" })) << c.what << ", big-endian " << bigEndian;
            EXPECT_EQ (result.stores[0]->m_Name, c.loaded) << c.what << ", big-endian " << bigEndian;
        }

        // A high at the very end of the text has no low to pair with.
        const auto endsInHigh = utf16File ({ '<', 'r', '/', '>', 0xD83C }, bigEndian);
        juce::String text;
        ASSERT_TRUE (StoreText::decodeXml (reinterpret_cast<const uint8_t*> (endsInHigh.data()), endsInHigh.size(), text));
        EXPECT_EQ (text.toStdString(), "<r/>\xef\xbf\xbd") << "big-endian " << bigEndian;
    }
}

// The framework read UTF-16 a 16-bit unit at a time and wrote each surrogate as a
// reference of its own: a store loaded from UTF-16 and saved again holds them.
TEST (XmlStoreLoading, AStoreTheOldWriterWroteFromUtf16LoadsAsTheUtf16StoreDoes)
{
    for (const auto& c : utf16Names)
    {
        juce::String name;
        for (const char16_t unit : c.name)
            name += juce::String::charToString ((juce::juce_wchar) unit);
        const auto text = storeTheOldWriterWrote ("VorlPelm", name);

        const auto result = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_EQ (result.stores.size(), 1u) << c.what << ": " << text;
        EXPECT_EQ (result.stores[0]->m_Name, c.loaded) << c.what << ": " << text;
    }
}

TEST (XmlStoreLoading, SurrogateReferencesReadAsUtf16DecodingReadsThem)
{
    const std::string mic = "\xf0\x9f\x8e\xa4", replaced = "\xef\xbf\xbd";
    const struct { const char* what; std::string name; std::string loaded; } cases[] = {
        { "a pair, decimal", "Vox &#55356;&#57252;", "Vox " + mic },
        { "a pair, hexadecimal", "&#xD83C;&#xdfa4;!", mic + "!" },
        { "a pair, mixed", "&#xd83c;&#57252;&#55356;&#xDFA4;", mic + mic },
        { "a lone high at the value's end", "Vox &#55356;", "Vox " + replaced },
        { "a lone low", "&#57252;x", replaced + "x" },
        { "a high, then a reference to another character", "&#55356;&#65;", replaced + "A" },
        { "a high, then a character", "&#55356;A&#57252;", replaced + "A" + replaced },
        { "a low before a high", "&#57252;&#55356;", replaced + replaced },
        { "a high before a pair", "&#55356;&#55356;&#57252;", replaced + mic },
        { "a pair beside a control character", "&#1;&#55356;&#57252;&#x1f;", "\x01" + mic + "\x1f" },
        { "a pair beside a noncharacter", "&#65534;&#55356;&#57252;", "\xef\xbf\xbe" + mic },
        // A lone low surrogate and the unit after it, joined by the framework's UTF-16 decoding.
        { "past the last character, as the framework wrote it", "/srv/&#1123089;", "/srv/" + replaced },
        { "past the last character, hexadecimal", "&#x110000;x", replaced + "x" },
        { "the furthest the framework can write", "&#2162687;A", replaced + "A" },
        { "past the last character, many digits", "&#x000000110000;&#99999999999999999999999999;", replaced + replaced },
        { "past the last character after a high", "&#55356;&#1123089;", replaced + replaced },
        { "the last character stays", "&#1114111;&#1114112;", "\xf4\x8f\xbf\xbf" + replaced },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (document (snapshotOf ("<VorlKovo Name=\"" + c.name + "\"/>")
                                               + snapshotOf ("<VorlPelm Model=\"Pelm\" Name=\"P\"/>")));
        ASSERT_EQ (result.stores.size(), 2u) << c.what << ": the rest of the file loads too";
        EXPECT_EQ (result.stores[0]->m_Name, c.loaded) << c.what;
        EXPECT_EQ (result.stores[1]->m_Name, "P") << c.what;
    }
}

TEST (XmlStoreLoading, TextThatIsNotUtf8IsReadAsWindows1252)
{
    const auto pelm = [] (const std::string& name) { return snapshotOf ("<VorlPelm Model=\"Pelm\" Name=\"" + name + "\"/>"); };
    const struct { const char* what; std::string file; std::string name; } cases[] = {
        { "declared ISO-8859-1", latin1Document (pelm ("B\xe4ss")), "B\xc3\xa4ss" },
        { "declared in single quotes, lower case", "<?xml version='1.0' encoding='iso-8859-1'?><QuenlowData>" + pelm ("\xd6l") + "</QuenlowData>",
          "\xc3\x96l" },
        { "declared Windows-1252", document (pelm ("Bass\x80\x96"), "QuenlowData", "windows-1252"), "Bass\xe2\x82\xac\xe2\x80\x93" },
        { "declared ISO-8859-1 is honoured for bytes that would pass as UTF-8", latin1Document (pelm ("\xc3\xa4")), "\xc3\x83\xc2\xa4" },
        { "hand-edited in a Windows editor, still declared UTF-8", document (pelm ("B\xe4ss")), "B\xc3\xa4ss" },
        { "no declaration", "<QuenlowData>" + pelm ("V\xf6x") + "</QuenlowData>", "V\xc3\xb6x" },
        { "a broken UTF-8 sequence", document (pelm ("\xc3\x28")), "\xc3\x83(" },
        { "UTF-8 stays UTF-8", document (pelm ("B\xc3\xa4ss")), "B\xc3\xa4ss" },
        { "another declared encoding", document (pelm ("B\xc3\xa4ss"), "QuenlowData", "Shift_JIS"), "B\xc3\xa4ss" },
        { "a name that only looks like a declaration", "<?xml version=\"1.0\"?><QuenlowData>"
          + pelm ("\xc3\xa4") + "<!-- encoding=\"ISO-8859-1\" ?> --></QuenlowData>", "\xc3\xa4" },
        { "a declaration with a byte no encoding name has", "<?xml version=\"1.0\" encoding=\"\xf4\"?><QuenlowData>"
          + pelm ("\xc3\xa4") + "</QuenlowData>", "\xc3\xa4" },
        { "edited in two editors: UTF-8 beside Windows-1252", document (pelm ("\xc3\xa4\xf6")), "\xc3\xa4\xc3\xb6" },
        { "a UTF-8 mark wins over the declaration", "\xef\xbb\xbf" + latin1Document (pelm ("B\xc3\xa4ss")), "B\xc3\xa4ss" },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (c.file);
        ASSERT_EQ (classesOf (result), (std::vector<std::string> { "Pelm" })) << c.what;
        EXPECT_TRUE (result.loaded) << c.what;
        EXPECT_FALSE (result.rejected) << c.what;
        EXPECT_TRUE (result.warnings.isEmpty()) << c.what << ": " << result.warnings.joinIntoString ("|");
        EXPECT_EQ (result.stores[0]->m_Name, c.name) << c.what;
    }

    // The old text form, as an older program wrote it on Windows.
    const auto text = loadText ("Quenlow Data\r\n" + pelmLine ("B\xe4ss") + "\r\n" + drelLine ("\xc3\xa4q") + "\r\n");
    ASSERT_EQ (classesOf (text), (std::vector<std::string> { "Pelm", "Drel" }));
    EXPECT_TRUE (text.warnings.isEmpty());
    EXPECT_EQ (text.stores[0]->m_Name, "B\xc3\xa4ss");
    EXPECT_EQ (text.stores[1]->m_Name, "\xc3\xa4q");
}

TEST (XmlStoreLoading, MissingAndRepeatedElementsGiveDefinedObjects)
{
    // A Tumo without its channel container keeps the channels of a new object;
    // the last of two unit elements wins; a short container fills from channel 1.
    const auto result = loadXml (document (
        snapshotOf ("<VorlTumo Model=\"Tumo\" Master=\"1\"/>")
        + snapshotOf ("<VorlKovo Name=\"first\" Limit_Level=\"3\"/><VorlKovo Name=\"second\"/>")
        + snapshotOf ("<VorlFask Model=\"Fask\"/><ChannelFask><ChannelFask Level=\"7\"/></ChannelFask>")));

    ASSERT_EQ (classesOf (result), (std::vector<std::string> { "Tumo", "Kovo", "Fask" }));
    EXPECT_TRUE (result.warnings.isEmpty());

    const auto& tumo = dynamic_cast<const CTumo&> (*result.stores[0]);
    const CTumo fresh;
    for (size_t c = 0; c < 16; ++c)
    {
        EXPECT_EQ (tumo.m_Channels[c].Level, fresh.m_Channels[c].Level);
        EXPECT_EQ (tumo.m_Channels[c].Channel, c + 1);
    }
    EXPECT_EQ (tumo.m_Master, 1);
    EXPECT_EQ (tumo.PotHP, 0);   // a missing attribute reads as 0

    const auto& kovo = dynamic_cast<const CKovo&> (*result.stores[1]);
    EXPECT_EQ (kovo.m_Name, "second");
    EXPECT_EQ (kovo.m_Pots[CKovo::LimitLevel], 0);

    const auto& fask = dynamic_cast<const CFask&> (*result.stores[2]);
    EXPECT_EQ (fask.m_Channels[0].Level, 7);
    EXPECT_EQ (fask.m_Channels[1].Level, 0);
    EXPECT_EQ (fask.m_Channels[15].Channel, 16);
}

TEST (XmlStoreLoading, ChangedNumbersAreReportedAsTheyWereRead)
{
    // A number is kept as its low byte and a Kovo position at its last detent;
    // the warning names the unit, the attribute, the file's value and the value read.
    std::string seventeenChannels = "<VorlTumo/><Channels>";
    for (int i = 0; i < 16; ++i)
        seventeenChannels += "<Channel/>";
    seventeenChannels += "<Channel Level=\"999\"/></Channels>";

    const struct { const char* what; const char* snapshot; std::vector<juce::String> lines; } cases[] = {
        { "channel level wider than a byte",
          "<VorlTumo Name=\"Main\"/><Channels><Channel/><Channel/><Channel Level=\"300\" Pan=\"-1\"/></Channels>",
          { "Tumo \"Main\" channel 3: Level 300 read as 44", "Tumo \"Main\" channel 3: Pan -1 read as 255" } },
        { "pot wider than a byte", "<VorlPelm Name=\"Vox\" IpGain=\"300\"/>", { "Pelm \"Vox\": IpGain 300 read as 44" } },
        { "negative pot", "<VorlDrel CH1_InputTrim=\" -1\"/>", { "Drel: CH1_InputTrim -1 read as 255" } },
        { "kovo position past its last detent", "<VorlKovo Name=\"Bus\" Limit_Level=\"17\" Meter=\"9\"/>",
          { "Kovo \"Bus\": Limit_Level 17 read as 16", "Kovo \"Bus\": Meter 9 read as 2" } },
        { "kovo byte then detent", "<VorlKovo Limit_Level=\"300\"/>", { "Kovo: Limit_Level 300 read as 16" } },
        { "switch given a number", "<VorlTumo SwINS_On=\"256\"/>", { "Tumo: SwINS_On 256 read as 0" } },
        { "fask channel number", "<VorlFask/><ChannelFask><ChannelFask Channel=\"257\" Level=\"7\"/></ChannelFask>",
          { "Fask channel 1: Channel 257 read as 1" } },
        { "attribute no unit reads", "<VorlPelm Unknown=\"300\"/>", {} },
        { "element overridden by a later one", "<VorlKovo Limit_Level=\"300\"/><VorlKovo Limit_Level=\"3\"/>", {} },
        { "channel past the sixteenth", seventeenChannels.c_str(), {} },
        { "largest values", "<VorlKovo Limit_Level=\"16\" Fast_Attack=\"255\" Meter=\"2\"/>", {} },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (document (snapshotOf (c.snapshot)));
        ASSERT_EQ (result.stores.size(), 1u) << c.what;
        EXPECT_TRUE (result.loaded) << c.what;
        if (c.lines.empty())
        {
            EXPECT_TRUE (result.warnings.isEmpty()) << c.what << ": " << result.warnings.joinIntoString ("|");
            continue;
        }
        ASSERT_EQ (result.warnings.size(), 1) << c.what;
        juce::StringArray expected (ReadingReport::headingText);
        for (const auto& line : c.lines)
            expected.add (line);
        EXPECT_EQ (result.warnings[0], expected.joinIntoString ("\n")) << c.what;
    }
}

TEST (XmlStoreLoading, ReportOfAnElementWithManyAttributes)
{
    // Made by the framework's parser from the test's own text: a store parser may
    // refuse so many attributes, but the report must read any tree as the unit does.
    const auto numbered = [] (const std::string& attribute, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += " " + juce::String (attribute).replace ("#", juce::String (i)).toStdString();
        return text;
    };
    const auto unread = numbered ("a#=\"300\"", 20000);

    const struct { const char* what; std::string tumo; std::vector<juce::String> lines; } cases[] = {
        { "many the unit does not read, then one it does", unread + " PotHP=\"300\"", { "Tumo: PotHP 300 read as 44" } },
        { "one the unit reads, then many it does not", " PotHP=\"300\"" + unread, { "Tumo: PotHP 300 read as 44" } },
        { "one name many times: the first is read", " PotHP=\"300\"" + numbered ("PotHP=\"#\"", 20000),
          { "Tumo: PotHP 300 read as 44" } },
        { "a name under the framework's binary prefix", " base64:PotHP=\"AQ==\" PotHP=\"300\"", { "Tumo: PotHP 300 read as 44" } },
    };
    for (const auto& c : cases)
    {
        const auto snapshot = juce::parseXML ("<VorlSnapshot><VorlTumo" + c.tumo + "/></VorlSnapshot>");
        ASSERT_NE (snapshot, nullptr) << c.what;
        auto store = StoreLoader::readSnapshot (*snapshot);
        ASSERT_NE (store, nullptr) << c.what;
        const ReadingReport report (*store);
        StoreLoader::limitToRange (*store);
        EXPECT_EQ (report.changes (*snapshot, *store), juce::StringArray (c.lines.data(), (int) c.lines.size())) << c.what;
    }
}

TEST (XmlStoreLoading, ChangedValuesAreKeptAsRead)
{
    const auto tumo = loadXml (document (snapshotOf ("<VorlTumo/><Channels><Channel Level=\"300\" Pan=\"-1\"/></Channels>")));
    const auto& channel = dynamic_cast<const CTumo&> (*tumo.stores[0]).m_Channels[0];
    EXPECT_EQ (channel.Level, 44);
    EXPECT_EQ (channel.Pan, 255);

    const auto kovo = loadXml (document (snapshotOf ("<VorlKovo Limit_Level=\"200\" Limit_Recovery=\"4\" Comp_Ratio=\"5\" "
                                                     "Comp_Threshold=\"16\" Gain_Makeup=\"11\" Comp_Recovery=\"4\" Meter=\"3\"/>")));
    const auto& limited = dynamic_cast<const CKovo&> (*kovo.stores[0]);
    const uint8_t last[] = { 16, 3, 0, 4, 15, 10, 3, 2 };
    for (int i = 0; i < CKovo::numControls; ++i)
        EXPECT_EQ (limited.m_Pots[i], last[i]) << i;
    EXPECT_EQ (kovo.warnings.size(), 1);
}

TEST (XmlStoreLoading, AFileAsSavedLoadsWithoutAWord)
{
    const auto rack = fullRack();
    auto root = StoreWriter::createRoot();
    for (size_t i = 0; i < rack.size(); ++i)
        StoreWriter::addSnapshot (*root, static_cast<int> (i), *rack[i]);
    const auto text = StoreWriter::toText (*root).toStdString();

    const auto result = loadXml (text);
    EXPECT_EQ (result.stores.size(), rack.size());
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("|");
}

TEST (XmlStoreLoading, ALongListOfChangesIsCutToFitTheMessage)
{
    const auto threeChanges = snapshotOf ("<VorlPelm IpGain=\"999\" HPF=\"999\" LPF=\"999\"/>");
    const auto fourChanges = snapshotOf ("<VorlPelm IpGain=\"999\" HPF=\"999\" LPF=\"999\" GainMakeUp=\"999\"/>");
    const struct { std::string snapshots; juce::String third; } cases[] = {
        { threeChanges, "Pelm: LPF 999 read as 231" },
        { fourChanges + fourChanges + fourChanges + fourChanges + fourChanges, "(and 18 more)" },
    };
    for (const auto& c : cases)
    {
        const auto result = loadXml (document (c.snapshots));
        ASSERT_EQ (result.warnings.size(), 1);
        const auto lines = juce::StringArray::fromLines (result.warnings[0]);
        ASSERT_EQ (lines.size(), 1 + ReadingReport::maxLines) << result.warnings[0];
        EXPECT_EQ (lines[0], ReadingReport::headingText);
        EXPECT_EQ (lines[1], "Pelm: IpGain 999 read as 231");
        EXPECT_EQ (lines[2], "Pelm: HPF 999 read as 231");
        EXPECT_EQ (lines[3], c.third);
    }
}

TEST (TextStoreLoading, LineEndsOfEveryKind)
{
    const std::string lines[] = { tumoLine (true), pelmLine ("VOX1"), faskLine (false), drelLine ("EQ") };
    for (const std::string end : { "\n", "\r", "\r\n" })
    {
        std::string file = "Quenlow Data" + end;
        for (const auto& line : lines)
            file += line + end;

        const auto result = loadText (file);
        SCOPED_TRACE (juce::String (end).replace ("\r", "CR").replace ("\n", "LF"));
        EXPECT_TRUE (result.loaded);
        EXPECT_TRUE (result.warnings.isEmpty());
        ASSERT_EQ (classesOf (result), (std::vector<std::string> { "Tumo", "Pelm", "Fask", "Drel" }));
        EXPECT_EQ (result.stores[0]->m_Master, 1);
        EXPECT_EQ (result.stores[1]->m_Name, "VOX1");
        EXPECT_EQ (result.stores[2]->m_Master, 0);
        EXPECT_EQ (result.stores[3]->m_Name, "EQ");
    }
}

TEST (TextStoreLoading, MixedLineEndsAndByteOrderMark)
{
    const auto file = "\xef\xbb\xbfQuenlow Data\r\n" + pelmLine ("A") + "\n" + drelLine ("B") + "\r" + pelmLine ("C");
    const auto result = loadText (file);
    EXPECT_TRUE (result.loaded);
    EXPECT_TRUE (result.warnings.isEmpty());
    EXPECT_EQ (classesOf (result), (std::vector<std::string> { "Pelm", "Drel", "Pelm" }));
}

TEST (TextStoreLoading, BadFilesAndLines)
{
    const auto bad = juce::String (StoreLoader::badFormatText);
    const struct
    {
        const char* what;
        std::string file;
        bool loaded;
        int stores;
        int messages;
    } cases[] = {
        { "empty file", "", false, 0, 1 },
        { "wrong first line", "Quenlow data\n" + pelmLine ("A") + "\n", false, 0, 1 },
        { "first line with blank", "Quenlow Data \n" + pelmLine ("A") + "\n", false, 0, 1 },
        { "only the first line", "Quenlow Data\n", false, 0, 0 },
        { "only the first line, no end", "Quenlow Data", false, 0, 0 },
        { "unknown line between", "Quenlow Data\n" + pelmLine ("A") + "\nKovoX,1,\n" + drelLine ("B") + "\n", true, 2, 1 },
        { "blank last line", "Quenlow Data\n" + pelmLine ("A") + "\n\n", true, 1, 0 },
        { "blanks and CR LF last", "Quenlow Data\n" + pelmLine ("A") + "\r\n \t \r\n", true, 1, 0 },
        { "blank line between", "Quenlow Data\n" + pelmLine ("A") + "\n\n" + drelLine ("B"), true, 2, 0 },
        { "only blank lines", "Quenlow Data\n\n  \n", false, 0, 0 },
        { "bad last unit line, then blank", "Quenlow Data\n" + pelmLine ("A") + "\nKovoX,1,\n\n", false, 1, 1 },
        { "short line", "Quenlow Data\nPelmA,0,0,\n", false, 0, 1 },
        { "nul ends a line", "Quenlow Data\n" + pelmLine ("A") + std::string (1, '\0') + "junk", false, 1, 1 },
        { "not utf-8", "Quenlow Data\n" + pelmLine ("\xff") + "\n", true, 1, 0 },
    };
    for (const auto& c : cases)
    {
        const auto result = loadText (c.file);
        EXPECT_EQ (result.loaded, c.loaded) << c.what;
        EXPECT_EQ (static_cast<int> (result.stores.size()), c.stores) << c.what;
        EXPECT_EQ (result.warnings.size(), c.messages) << c.what;
        EXPECT_EQ (result.rejected, c.file.rfind ("Quenlow Data\n", 0) != 0 && c.file != "Quenlow Data") << c.what;
        for (const auto& w : result.warnings)
            EXPECT_EQ (w, bad) << c.what;
    }
}

TEST (StoreLoadFiles, TheExtensionDecidesTheFormInAnyLetterCase)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    const auto xml = document (snapshotOf ("<VorlPelm Model=\"Pelm\" Name=\"A\"/>"));
    const auto text = "Quenlow Data\r\n" + pelmLine ("A") + "\r\n";
    const auto bad = juce::StringArray (StoreLoader::badFormatText);
    const struct { const char* name; std::string content; bool loaded; } cases[] = {
        { "a.xml", xml, true }, { "SESSION.XML", xml, true }, { "a.Xml", xml, true },
        { "a.txt", text, true }, { "OLD.TXT", text, true },
        { "a.txt", xml, false },          // read as the text form: wrong first line
        { "empty.xml", "", false }, { "empty.txt", "", false },
        { "picture.png", xml, false }, { "a", xml, false }, { "a.xml.bak", xml, false } };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        file.replaceWithData (c.content.data(), c.content.size());   // no bytes leave no file
        if (c.content.empty())
            file.create();
        const auto result = StoreLoader::loadFile (file);
        EXPECT_EQ (result.loaded, c.loaded) << c.name;
        EXPECT_EQ (result.rejected, ! c.loaded) << c.name;
        EXPECT_EQ (result.warnings, c.loaded ? juce::StringArray() : bad) << c.name;
        EXPECT_EQ (result.stores.size(), c.loaded ? 1u : 0u) << c.name;
        file.deleteFile();
    }

    // A name typed into the dialog that is no file, or a folder: refused with a word.
    const auto subFolder = folder.getChildFile ("folder.xml");
    subFolder.createDirectory();
    for (const auto& missing : { folder.getChildFile ("missing.xml"), subFolder })
    {
        const auto result = StoreLoader::loadFile (missing);
        EXPECT_EQ (result.warnings.size(), 1) << missing.getFileName();
        EXPECT_TRUE (result.rejected) << missing.getFileName();
    }

    const auto large = folder.getChildFile ("large.xml");
    large.replaceWithData (juce::MemoryBlock (static_cast<size_t> (StoreLoader::maxFileBytes) + 1, true).getData(),
                           static_cast<size_t> (StoreLoader::maxFileBytes) + 1);
    const auto tooLarge = StoreLoader::loadFile (large);
    EXPECT_EQ (tooLarge.warnings, juce::StringArray (StoreLoader::tooLargeText));
    EXPECT_TRUE (tooLarge.rejected);
    folder.deleteRecursively();
}

TEST (StoreListOwnership, EarlierLoadsStayAliveWhileTheListMovesOn)
{
    StoreList list;
    std::vector<std::unique_ptr<Outboard>> first;
    first.push_back (makeStore (4, "Pelm", "FIRST"));
    list.adopt (std::move (first));
    const Outboard* pairedEarlier = list.current().at (0);

    list.clearCurrent();
    EXPECT_TRUE (list.current().empty());

    std::vector<std::unique_ptr<Outboard>> second;
    second.push_back (makeStore (5, "Drel", "SECOND"));
    second.push_back (makeStore (5, "Drel", "THIRD"));
    list.adopt (std::move (second));

    ASSERT_EQ (list.current().size(), 2u);
    EXPECT_EQ (list.current()[0]->m_Name, "SECOND");
    EXPECT_EQ (list.ownedCount(), 3u);
    EXPECT_EQ (pairedEarlier->m_Name, "FIRST");
}
