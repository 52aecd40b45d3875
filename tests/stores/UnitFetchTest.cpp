/*
 * Drives UnitFetch::fetch against a FakePort and a sleeper that only records, so the command
 * sequence, the sequence bytes, the wait loops and the decoding of a returned frame can be checked
 * with no hardware and no real delays. Each test sets how many polls the fake needs before a frame
 * arrives or its queue drains, then runs one fetch into a live model object. It then inspects the
 * commands sent, the sleeps asked for and the object's fields.
 */
#include "StoreTestSupport.h"
#include "UnitFetch.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace
{
// Stands in for the real delay: each requested sleep is only recorded, so a test runs at once and
// can assert how many waits of what length were asked for.
struct SleepLog
{
    std::vector<int> sleeps;
    UnitFetch::Sleep sleeper()
    {
        // Captures this, so the log must outlive the returned function; each test keeps it on the
        // stack around the fetch call.
        return [this] (int ms) { sleeps.push_back (ms); };
    }
    int total() const
    {
        int sum = 0;
        for (const int ms : sleeps)
            sum += ms;
        return sum;
    }
};

/** Command number, argument bytes 3 and 4 of each command sent. */
std::vector<std::array<int, 3>> commandsOf (const FakePort& port)
{
    std::vector<std::array<int, 3>> commands;
    for (const auto& record : port.sent)
        commands.push_back ({ record[1], record[3], record[4] });
    return commands;
}
}

TEST (UnitFetchSequence, CommandsOfEachModel)
{
    using Commands = std::vector<std::array<int, 3>>;
    // Expected commands per model: models 3, 4 and 5 share one three-command sequence, while
    // models 1 and 2 each send a fourth command that differs between them.
    const struct { int model; Commands commands; } cases[] = {
        { 1, { { 15, 1, 1 }, { 3, 1, 1 }, { 4, 1, 0 }, { 8, 1, 0 } } },
        { 3, { { 15, 1, 1 }, { 3, 1, 1 }, { 8, 1, 1 } } },
        { 2, { { 15, 1, 1 }, { 3, 1, 1 }, { 15, 1, 0 }, { 8, 1, 0 } } },
        { 4, { { 15, 1, 1 }, { 3, 1, 1 }, { 8, 1, 1 } } },
        { 5, { { 15, 1, 1 }, { 3, 1, 1 }, { 8, 1, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (modelWord (c.model));
        auto live = makeStore (c.model, modelWord (c.model));
        FakePort port;
        port.staging[2] = 0xfe;   // the sequence byte wraps
        port.framePolls = 0;
        SleepLog log;

        EXPECT_TRUE (UnitFetch::fetch (port, *live, log.sleeper()));
        EXPECT_EQ (commandsOf (port), c.commands);
        for (size_t i = 0; i < port.sent.size(); ++i)
        {
            // With 0xfe staged, the first command carries 0xff and the next carries 0x00: for i =
            // 1, 0xff + 1 is 0x100, and the cast to uint8_t truncates it to 0.
            EXPECT_EQ (port.sent[i][2], static_cast<uint8_t> (0xff + i));
            EXPECT_EQ (port.lengths[i], 19);
        }
        // A framePolls of 0 makes the fake answer at once, so no step of the sequence has to wait.
        EXPECT_TRUE (log.sleeps.empty());
    }
}

TEST (UnitFetchSequence, FetchedFrameIsDecodedIntoTheLiveObject)
{
    CKovo live;
    FakePort port;
    // Three polls before the frame plus two before the queue drains make five waits, each of 50
    // ms, as the last check expects.
    port.framePolls = 3;
    port.queuePolls = 2;
    port.data[4] = 0x02;   // limiter switch on
    SleepLog log;

    EXPECT_TRUE (UnitFetch::fetch (port, live, log.sleeper()));
    EXPECT_EQ (live.SwLimit, 1);
    EXPECT_EQ (log.sleeps, std::vector<int> (5, 50));
}

TEST (UnitFetchWaits, GiveUpAfterTwentyOneSleeps)
{
    // A value of -1 means never. A wait that needs twenty sleeps succeeds and one that needs
    // twenty-one fails. A missing frame stops the fetch after two commands, and a queue that never
    // drains stops it after three.
    const struct { const char* what; int framePolls; int queuePolls; bool ok; int sleeps; size_t commands; } cases[] = {
        { "frame after 20 sleeps", 20, 0, true, 20, 3 },
        { "no frame", -1, 0, false, 21, 2 },
        { "frame too late", 21, 0, false, 21, 2 },
        { "queue never drains", 0, -1, false, 21, 3 },
        { "queue drains after 20 sleeps", 0, 20, true, 20, 3 },
    };
    for (const auto& c : cases)
    {
        CPelm live;
        FakePort port;
        port.framePolls = c.framePolls;
        port.queuePolls = c.queuePolls;
        SleepLog log;
        EXPECT_EQ (UnitFetch::fetch (port, live, log.sleeper()), c.ok) << c.what;
        EXPECT_EQ (static_cast<int> (log.sleeps.size()), c.sleeps) << c.what;
        EXPECT_EQ (port.sent.size(), c.commands) << c.what;
    }
}

TEST (UnitFetchWaits, AFrameFromBeforeTheRequestDoesNotCount)
{
    // A persistent reader that streamed before but whose unit has gone silent.
    CTumo live;
    live.m_Master = 1;
    FakePort port;
    port.framesAtStart = 41;
    port.framePolls = -1;
    // Filling the data with 0xff would visibly change the object if decoded; the level check below
    // shows it was not.
    port.data.fill (0xff);
    SleepLog log;

    EXPECT_FALSE (UnitFetch::fetch (port, live, log.sleeper()));
    // All twenty-one waits of 50 ms were spent, 1050 ms in total, before the fetch gave up.
    EXPECT_EQ (log.total(), 21 * 50);
    // Nothing was decoded from the stale frame.
    EXPECT_EQ (live.m_Channels[0].Level, CTumo().m_Channels[0].Level);
}

// The message puts the model word of the object passed in front of one fixed sentence.
TEST (UnitFetchMessages, ModelWordsOfTheAbandonMessage)
{
    EXPECT_EQ (UnitFetch::notRespondingText (CTumo()), "Tumo not responding to file save!");
    EXPECT_EQ (UnitFetch::notRespondingText (CFask()), "Fask not responding to file save!");
    EXPECT_EQ (UnitFetch::notRespondingText (CKovo()), "Kovo not responding to file save!");
    EXPECT_EQ (UnitFetch::notRespondingText (CPelm()), "Pelm not responding to file save!");
    EXPECT_EQ (UnitFetch::notRespondingText (CDrel()), "Drel not responding to file save!");
}
