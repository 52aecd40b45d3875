// What the view's screen shows against its fields: a frame is asked for
// whenever what was drawn is not what the fields show now.

#include "GLFrameLedger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** One step of the message and render threads, in the order they happen. */
struct Step
{
    enum Kind { write, ask, frame, check } kind;
    int value = 0;          // write: the live value the page writes
    bool needs = false;     // check: whether a frame must be asked for
};

Step writes (int value)    { return { Step::write, value }; }
Step needs (bool expected) { return { Step::check, 0, expected }; }
const Step asks { Step::ask };
const Step draws { Step::frame };   // a frame starts and copies the fields

struct Case
{
    const char* what;
    std::vector<Step> steps;
};

TEST (FrameLedger, AsksWheneverTheScreenIsNotTheFields)
{
    const Case cases[] = {
        { "a value drawn between two looks is drawn again",
          { writes (40), needs (true), asks, writes (60), draws, writes (40), needs (true), asks, draws, needs (false) } },
        { "a frame the framework drew by itself counts too",
          { writes (40), asks, draws, needs (false), writes (60), draws, writes (40), needs (true) } },
        { "nothing written since the frame",
          { writes (40), asks, draws, needs (false), writes (40), needs (false) } },
        { "a frame still to come is not asked for again",
          { writes (40), asks, needs (false), writes (40), needs (false) } },
        { "a frame that started before the last ask does not answer it",
          { writes (40), asks, draws, writes (60), needs (true), asks, needs (false) } },
        { "a value written after the ask is asked for",
          { writes (40), asks, writes (60), needs (true) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GLViewFields fields;
        fields.drawEnabled = 1;
        fields.setViewSize (400, 400);
        GLFrameLedger ledger;

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            switch (step.kind)
            {
                case Step::write: fields.liveValue = (std::uint8_t) step.value; break;
                case Step::ask:   ledger.asked (fields.snapshot()); break;
                case Step::frame: ledger.take (fields); break;
                case Step::check: EXPECT_EQ (ledger.needsFrame (fields.snapshot()), step.needs) << "step " << i; break;
            }
        }
    }
}
}
