/*
 * Checks the store writer from tree to disk: snapshots built with createRoot and addSnapshot, the
 * text toText renders from that tree, the round trip back through StoreLoader, and how writeFile
 * handles existing, missing and unwritable targets. Most tests build a fresh root, add one
 * snapshot per store at a chosen position, and then compare either the tree's tags and attributes
 * or the rendered text. The file-name helpers are checked against fixed path cases. StoreFileTest
 * gives each file test its own scratch directory, which is created before the test and removed
 * after it.
 */
#include "StoreLoader.h"
#include "StoreTestSupport.h"
#include "StoreWriter.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace
{
// Collects the tag names of the element's direct children in document order, so a snapshot's
// layout can be compared with a vector of expected tags in one assertion; an element with no
// children gives an empty vector.
std::vector<juce::String> childTags (const juce::XmlElement& element)
{
    std::vector<juce::String> tags;
    for (const auto* child : element.getChildIterator())
        tags.push_back (child->getTagName());
    return tags;
}

// Fixture giving each file test an empty scratch directory: SetUp turns the path of a
// TemporaryFile into a directory, and TearDown deletes it with everything inside, so files left by
// one test cannot change the file counts of another.
class StoreFileTest : public ::testing::Test
{
protected:
    // Only supplies a unique path; a directory is created at that path instead of a file.
    juce::TemporaryFile folderName;
    juce::File folder;

    void SetUp() override
    {
        folder = folderName.getFile();
        // If the directory cannot be created, the test stops here, before any write is checked
        // against a folder that is not there.
        ASSERT_TRUE (folder.createDirectory());
    }

    // Runs after every test, even one whose write left files behind.
    void TearDown() override { folder.deleteRecursively(); }

    // Builds a minimal document with one snapshot at position 0, holding a store made by makeStore
    // with model 4, so file tests have small, known content whose rendered text can be compared
    // with what ends up on disk.
    static std::unique_ptr<juce::XmlElement> pelmDocument (const std::string& name)
    {
        auto root = StoreWriter::createRoot();
        auto pelm = makeStore (4, "Pelm", name);
        StoreWriter::addSnapshot (*root, 0, *pelm);
        return root;
    }
};
}

// Seven stores are placed at positions that skip some numbers; each must become a VorlSnapshot
// whose index attribute is its position and whose children are the model element, plus a channel
// container for the first four stores.
TEST (StoreDocument, SnapshotsCarryTablePositionsModelElementAndChannelContainers)
{
    const auto rack = fullRack();
    auto root = StoreWriter::createRoot();
    // Positions 3 and 5 stand for excluded entries: they are counted, not written.
    const int positions[] = { 0, 1, 2, 4, 6, 7, 8 };
    // positions is indexed by rack order, so it needs one entry per store; the seven children
    // asserted below rely on that count.
    for (size_t i = 0; i < rack.size(); ++i)
        ASSERT_TRUE (StoreWriter::addSnapshot (*root, positions[i], *rack[i]));

    // The root carries no attributes; all data sits in its snapshot children.
    EXPECT_EQ (root->getTagName(), "QuenlowData");
    EXPECT_EQ (root->getNumAttributes(), 0);
    ASSERT_EQ (root->getNumChildElements(), 7);

    // Expected child tags per snapshot, in rack order: the first four stores also get a channel
    // container, and the last three get only their model element.
    const std::vector<std::vector<juce::String>> expected = {
        { "VorlTumo", "Channels" }, { "VorlTumo", "Channels" }, { "VorlFask", "ChannelFask" },
        { "VorlFask", "ChannelFask" }, { "VorlDrel" }, { "VorlPelm" }, { "VorlKovo" } };

    for (int i = 0; i < 7; ++i)
    {
        const auto* snapshot = root->getChildElement (i);
        SCOPED_TRACE (i);
        EXPECT_EQ (snapshot->getTagName(), "VorlSnapshot");
        EXPECT_EQ (snapshot->getStringAttribute ("VorlSnapshotIndex"), juce::String (positions[i]));
        EXPECT_EQ (childTags (*snapshot), expected[static_cast<size_t> (i)]);

        // Only snapshots with a container are checked further; the container's tag decides which
        // tag its sixteen children must carry.
        if (snapshot->getNumChildElements() == 2)
        {
            const auto* container = snapshot->getChildElement (1);
            const juce::String channelTag = container->getTagName() == "Channels" ? "Channel" : "ChannelFask";
            ASSERT_EQ (container->getNumChildElements(), 16);
            for (int c = 0; c < 16; ++c)
            {
                EXPECT_EQ (container->getChildElement (c)->getTagName(), channelTag);
                // Channel attributes count from 1, so the child at index c carries c + 1: the
                // first carries 1 and the sixteenth carries 16.
                EXPECT_EQ (container->getChildElement (c)->getIntAttribute ("Channel"), c + 1);
            }
        }
    }
}

// Pins the exact start of the serialisation: the declaration, a blank line and then the root tag,
// all with CRLF line ends.
TEST (StoreDocument, TextIsTheFrameworksDefaultForm)
{
    auto root = StoreWriter::createRoot();
    StoreWriter::addSnapshot (*root, 0, *fullRack()[0]);
    const auto text = StoreWriter::toText (*root);

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuenlowData>\r\n"));
    // Removing every CRLF pair must leave no lone LF, which means every line end in the text is
    // CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // Long attribute lists are wrapped.
    EXPECT_TRUE (text.contains ("\"\r\n              S"));
}

// A full rack written at consecutive positions and read back must give the same number of stores,
// each of the same dynamic type with identical snapshotText, and no warnings.
TEST (StoreDocument, EveryModelSurvivesSaveAndLoad)
{
    const auto rack = fullRack();
    auto root = StoreWriter::createRoot();
    for (size_t i = 0; i < rack.size(); ++i)
        StoreWriter::addSnapshot (*root, static_cast<int> (i), *rack[i]);
    const auto text = StoreWriter::toText (*root);

    // The loader takes a raw byte pointer and a UTF-8 byte count rather than a character count, so
    // multi-byte characters are measured in bytes.
    const auto result = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    EXPECT_TRUE (result.loaded);
    EXPECT_TRUE (result.warnings.isEmpty());
    ASSERT_EQ (result.stores.size(), rack.size());
    for (size_t i = 0; i < rack.size(); ++i)
    {
        SCOPED_TRACE (rack[i]->m_Model);
        // typeid on the dereferenced objects compares dynamic types, so a store loaded as the
        // wrong subclass fails here even when its text matches.
        EXPECT_EQ (typeid (*result.stores[i]), typeid (*rack[i]));
        EXPECT_EQ (snapshotText (*result.stores[i]), snapshotText (*rack[i]));
    }
}

TEST (StoreDocument, ANameWithCharactersXmlCannotHoldStillLoadsBack)
{
    // Such names come from old text stores and from XML the framework's parser once took.
    const struct { const char* what; std::string name; std::string loaded; } cases[] = {
        { "control characters", "A\x01" "B\x08\x0b\x0c\x1b\x1f" "C", "ABC" },
        { "only control characters", "\x01\x02", "" },
        { "non-characters", "A\xef\xbf\xbe" "B\xef\xbf\xbf", "AB" },
        { "a surrogate", "A\xed\xa0\x80" "B", "AB" },
        { "tab and line ends are kept", "A\tB\r\nC\nD\rE", "A\tB\r\nC\nD\rE" },
        { "delete, C1 controls and the last characters are kept", "\x7f\xc2\x85\xef\xbf\xbd\xf4\x8f\xbf\xbf",
          "\x7f\xc2\x85\xef\xbf\xbd\xf4\x8f\xbf\xbf" },
    };
    for (const auto& c : cases)
    {
        // The model string is the same name with a prefix, so both Name and Model are checked to
        // be filtered the same way; with only control characters, the model comes back as the bare
        // prefix Kovo.
        const auto kovo = makeStore (2, "Kovo" + c.name, c.name);
        auto root = StoreWriter::createRoot();
        StoreWriter::addSnapshot (*root, 0, *kovo);
        const auto text = StoreWriter::toText (*root);

        const auto result = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_EQ (result.stores.size(), 1u) << c.what;
        // The filtered name must come back: the first case loads as ABC and the second as an empty
        // name.
        EXPECT_EQ (result.stores[0]->m_Name, c.loaded) << c.what;
        EXPECT_EQ (result.stores[0]->m_Model, "Kovo" + c.loaded) << c.what;
    }

    // The same check for a name from the older line-based format: it is loaded from text, written
    // as XML and read back with the control character gone.
    const auto textStore = "Quenlow Data\n" + pelmLine ("A\x01" "B");
    const auto old = StoreLoader::loadText (textStore.data(), textStore.size());
    ASSERT_EQ (old.stores.size(), 1u);
    auto root = StoreWriter::createRoot();
    StoreWriter::addSnapshot (*root, 0, *old.stores[0]);
    const auto text = StoreWriter::toText (*root);
    const auto result = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_EQ (result.stores.size(), 1u);
    EXPECT_EQ (result.stores[0]->m_Name, "AB");
}

// Compares the rendered text of a full rack with a checked-in file, so any change in attribute
// order, wrapping or line ends shows up as a difference.
TEST (StoreDocument, GoldenRackFile)
{
    const auto rack = fullRack();
    auto root = StoreWriter::createRoot();
    for (size_t i = 0; i < rack.size(); ++i)
        StoreWriter::addSnapshot (*root, static_cast<int> (i), *rack[i]);

    const juce::File golden (QUENLOW_STORES_TEST_DATA "/rack.xml");
    // QUENLOW_UPDATE_GOLDEN=1 rewrites the file after a deliberate format change.
    if (juce::SystemStats::getEnvironmentVariable ("QUENLOW_UPDATE_GOLDEN", {}) == "1")
        golden.replaceWithText (StoreWriter::toText (*root));
    // When the variable is set, the file is rewritten first, so the comparison below then holds
    // against the new output.
    ASSERT_TRUE (golden.existsAsFile());
    juce::MemoryBlock expected;
    golden.loadFileAsData (expected);
    // The comparison is of whole strings, so a single differing byte, a line end included, fails
    // it.
    EXPECT_EQ (StoreWriter::toText (*root), expected.toString());
}

// Stranger derives from CKovo and adds nothing, so the writer accepts it and tags it exactly as a
// Kovo.
TEST (StoreDocument, UnknownObjectAddsNothing)
{
    struct Stranger : CKovo {};
    auto root = StoreWriter::createRoot();
    // A subclass of a model is still that model; only objects of no model are refused.
    EXPECT_TRUE (StoreWriter::addSnapshot (*root, 0, Stranger()));
    EXPECT_STREQ (StoreWriter::elementTagOf (Stranger()), "VorlKovo");
}

// The extension is added only when the name has none or ends in a bare dot, so rack. becomes
// rack.xml and not rack..xml; an existing extension of any case or kind is kept, and only the last
// dot counts.
TEST (StoreFileNames, ExtensionAddedOnlyWhenMissing)
{
    const juce::File folder ("/tmp/stores");
    const struct { const char* chosen; const char* target; } cases[] = {
        { "rack", "rack.xml" }, { "rack.", "rack.xml" }, { "rack.xml", "rack.xml" },
        { "rack.XML", "rack.XML" }, { "rack.txt", "rack.txt" }, { "my.rack.xml", "my.rack.xml" } };
    for (const auto& c : cases)
        EXPECT_EQ (StoreWriter::withStoreExtension (folder.getChildFile (c.chosen)).getFileName(), c.target) << c.chosen;
}

// fileNamePart splits on both slash and backslash, so a Windows path gives its last component as
// well; a bare name comes back unchanged, and the title puts the program name and a dash before
// it.
TEST (StoreFileNames, NamePartAndTitle)
{
    EXPECT_EQ (StoreWriter::fileNamePart ("/home/a/rack.xml"), "rack.xml");
    EXPECT_EQ (StoreWriter::fileNamePart ("C:\\Stores\\rack.xml"), "rack.xml");
    EXPECT_EQ (StoreWriter::fileNamePart ("rack.xml"), "rack.xml");
    EXPECT_EQ (StoreWriter::windowTitleFor ("/home/a/rack.xml"), "Quenlow - rack.xml");
}

// Starts from a longer existing file, so any bytes left over from an in-place overwrite would show
// in the comparison.
TEST_F (StoreFileTest, WriteReplacesAnExistingFileWhole)
{
    const auto target = folder.getChildFile ("rack.xml");
    ASSERT_TRUE (target.replaceWithText ("old contents that are longer than nothing"));

    const auto root = pelmDocument ("NEW");
    const auto result = StoreWriter::writeFile (*root, target);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    // Equality with toText shows the file holds exactly the rendered document, with nothing of the
    // old contents after its end.
    EXPECT_EQ (target.loadFileAsString(), StoreWriter::toText (*root));
    // No temporary file is left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counted again with hidden files included, since a temporary file beside the target could be
    // a hidden file that the first count skips.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (StoreFileTest, FailedWriteIsReportedAndLeavesNoTrace)
{
    const auto root = pelmDocument ("NEW");

    // The target lies inside a folder that does not exist, so the write must fail, name the full
    // path in its message and create nothing.
    const auto missingFolder = folder.getChildFile ("missing").getChildFile ("rack.xml");
    const auto noFolder = StoreWriter::writeFile (*root, missingFolder);
    EXPECT_TRUE (noFolder.failed());
    EXPECT_TRUE (noFolder.getErrorMessage().contains (missingFolder.getFullPathName()));
    EXPECT_FALSE (missingFolder.exists());

    // A directory with a store file's name: the write must fail and leave the directory in place.
    const auto aFolder = folder.getChildFile ("folder.xml");
    ASSERT_TRUE (aFolder.createDirectory());
    EXPECT_TRUE (StoreWriter::writeFile (*root, aFolder).failed());
    EXPECT_TRUE (aFolder.isDirectory());
}

TEST_F (StoreFileTest, FailedWriteKeepsThePreviousFileByteForByte)
{
    // A name so long that the temporary file beside it cannot be created.
    const auto target = folder.getChildFile (juce::String::repeatedString ("r", 240) + ".xml");
    // Written in place: the usual replace would itself need a temporary file.
    ASSERT_TRUE (target.appendText ("previous\r\ncontents", false, false, nullptr));

    // The write must fail, and the earlier bytes, the CRLF pair included, must stay exactly as
    // they were.
    const auto result = StoreWriter::writeFile (*pelmDocument ("NEW"), target);
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (target.loadFileAsString(), "previous\r\ncontents");
}
