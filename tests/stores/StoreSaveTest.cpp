#include "StoreSave.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace StoreTestSupport;

namespace
{
class StoreSaveTest : public ::testing::Test
{
protected:
    std::vector<std::unique_ptr<Outboard>> live;
    std::vector<StoreSave::Unit> units;
    // The map is keyed by table index; ports[i] creates a port on first use, and its address stays
    // stable for acquire to return.
    std::map<int, FakePort> ports;
    std::vector<int> acquired, released;
    int sleeps = 0;

    void add (int modelCode, bool excluded = false, bool answers = true)
    {
        live.push_back (makeStore (modelCode, modelWord (modelCode)));
        units.push_back ({ live.back().get(), excluded });
        auto& port = ports[static_cast<int> (units.size()) - 1];
        // With framePolls at 1, a new frame appears from the third frameCount call on. With -1, no
        // frame ever arrives.
        port.framePolls = answers ? 1 : -1;
    }

    StoreSave::Outcome run (bool withReaders = true)
    {
        return StoreSave::run (
            units,
            [this, withReaders] (int i) -> FetchPort*
            {
                acquired.push_back (i);
                // Without readers, acquire returns nullptr for every index.
                return withReaders ? &ports[i] : nullptr;
            },
            [this] (int i) { released.push_back (i); },
            [this] (int) { ++sleeps; });
    }
};
}

TEST_F (StoreSaveTest, ExcludedEntriesAreSkippedButCounted)
{
    add (1);
    add (4, true);
    add (5);
    const auto outcome = run();

    ASSERT_NE (outcome.document, nullptr);
    EXPECT_EQ (outcome.savedUnits, 2);
    EXPECT_TRUE (outcome.warning.isEmpty());
    EXPECT_EQ (acquired, (std::vector<int> { 0, 2 }));
    EXPECT_EQ (released, (std::vector<int> { 0, 2 }));
    ASSERT_EQ (outcome.document->getNumChildElements(), 2);
    EXPECT_EQ (outcome.document->getChildElement (0)->getStringAttribute ("VorlSnapshotIndex"), "0");
    // VorlSnapshotIndex keeps the table index, so after index 1 is skipped the second element
    // reads "2".
    EXPECT_EQ (outcome.document->getChildElement (1)->getStringAttribute ("VorlSnapshotIndex"), "2");
    EXPECT_TRUE (ports[1].sent.empty());
}

TEST_F (StoreSaveTest, ASilentUnitAbandonsEverything)
{
    add (1);
    add (4, false, false);
    add (5);
    const auto outcome = run();

    EXPECT_EQ (outcome.document, nullptr);
    EXPECT_EQ (outcome.warning, "Pelm not responding to file save!");
    EXPECT_EQ (acquired, (std::vector<int> { 0, 1 }));
    // The silent unit's temporary reader is kept; the next unit is never asked.
    EXPECT_EQ (released, (std::vector<int> { 0 }));
    // This counts the waits across both fetches, so any change to StoreSave's polling or timeout
    // shows up here.
    EXPECT_EQ (sleeps, 1 + 21);
}

TEST_F (StoreSaveTest, NothingIncludedWritesNothing)
{
    add (2, true);
    const auto outcome = run();
    EXPECT_EQ (outcome.document, nullptr);
    EXPECT_TRUE (outcome.warning.isEmpty());
    // When everything is excluded, nothing is acquired and no warning is given.
    EXPECT_TRUE (acquired.empty());
}

TEST_F (StoreSaveTest, AUnitWithoutAReaderCannotAnswer)
{
    add (3);
    const auto outcome = run (false);
    EXPECT_EQ (outcome.document, nullptr);
    // The warning names the unit by its model word, "Fask".
    EXPECT_EQ (outcome.warning, "Fask not responding to file save!");
}
