/*
 * Implements the helpers that PageTestSupport.h declares for driving pages in tests.
 * RecordingReader logs every queued command with a timestamp, and only forwards it to the real
 * queue when draining is off. StandInHost answers the page's requests from fields the test sets,
 * and logs questions, messages and reset marks. It deletes its reader in an order a test can
 * check. The free helpers build Kovo data blocks and pump the message loop until a condition
 * holds, and GuiEnvironment brings the GUI framework and the HID layer up once for the whole test
 * binary.
 */
#include "PageTestSupport.h"

#include <HidLayer.h>

#include <cstdlib>

namespace PageTestSupport
{
RecordingReader::RecordingReader (bool drains)
    : PacketReader ("RecordingReader"), m_Drains (drains)
{
}

void RecordingReader::queueCommand (int length, const uint8_t* bytes)
{
    // Copies exactly `length` bytes, with a high-resolution timestamp, so tests can check both the
    // order of commands and their spacing.
    sent.push_back ({ std::vector<uint8_t> (bytes, bytes + length), juce::Time::getMillisecondCounterHiRes() });
    // With draining on, the command is only recorded. With it off, the command is forwarded and
    // stays queued, because this reader's thread never runs to send it.
    if (! m_Drains)
        PacketReader::queueCommand (length, bytes);
}

std::vector<int> RecordingReader::commandNumbers() const
{
    std::vector<int> numbers;
    for (const auto& s : sent)
        numbers.push_back (s.bytes.size() > 1 ? s.bytes[1] : -1);
    return numbers;
}

StandInHost::StandInHost (ReaderRole r) : role (r)
{
}

void StandInHost::deleteReader()
{
    auto doomed = std::move (reader);   // the pointer is cleared before the reader goes
    // Moving out of a unique_ptr leaves it null, so this is true while the old reader still
    // exists.
    readerGoneBeforeDelete = reader == nullptr;
    readerDeleted = true;
    if (doomed != nullptr)
        deletedReaderCommands = doomed->commandNumbers();
    doomed.reset();
}

void StandInHost::markUnitReset (int index)
{
    resetMarks.push_back (index);
    // Only renames an item that exists, since getItemId gives 0 for a bad index. The suffix is
    // added once, so repeated marks on one unit do not stack.
    if (selector != nullptr && selector->getItemId (index) != 0
        && ! selector->getItemText (index).contains ("(Reset)"))
        selector->changeItemText (selector->getItemId (index), selector->getItemText (index) + "(Reset)");
}

bool StandInHost::askYesNo (juce::String title, juce::String text, juce::String text2)
{
    questions.push_back ({ title, text, text2 });
    // Every question gets the same reply, false unless a test sets it.
    return answer;
}

int StandInHost::showMessageDialog (juce::String title, juce::String text, juce::String text2)
{
    messages.push_back ({ title, text, text2 });
    return 1;
}

juce::StringArray StandInHost::questionTexts() const
{
    juce::StringArray texts;
    for (const auto& q : questions)
        texts.add (q.text);
    return texts;
}

std::vector<uint8_t> kovoBlock (const std::array<uint8_t, 8>& readings, uint8_t switches)
{
    std::vector<uint8_t> block (kDataBlockSize, 0);
    // Switch byte at offset 4. Readings go at even offsets 6 to 20, so readings[3] lands in byte
    // 12, and the odd bytes between them stay zero.
    block[4] = switches;
    for (size_t i = 0; i < readings.size(); ++i)
        block[6 + 2 * i] = readings[i];
    return block;
}

void runMessageLoop (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

bool runUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // Polls in 5 ms slices. The final done() is checked again so a condition met right at the
    // deadline still counts.
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        runMessageLoop (5);
    return done();
}

void GuiEnvironment::SetUp()
{
    // Run as an application does: only then does the framework make Xlib
    // thread-safe for the OpenGL render thread and install its X error handlers.
    setenv ("LP_NUM_THREADS", "2", 0);
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    // HID starts after the GUI framework, and TearDown stops them in the reverse order.
    hid::initHid();
}

void GuiEnvironment::TearDown()
{
    hid::exitHid();
    gui.reset();
}

// Registered during static initialisation. gtest takes ownership and runs SetUp before the first
// test.
const auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment);
}
