/*
 * Builds unit commands in the reader's shared m_command buffer and queues them. begin writes the
 * command number into byte 1 and advances the sequence counter in byte 2; each builder then fills
 * its arguments from byte 3, and queueBuilt hands the buffer and a length to the reader's queue.
 */
#include "UnitProtocol.h"
#include "PacketReader.h"

namespace protocol
{

namespace
{
uint8_t* begin (PacketReader& reader, uint8_t command)
{
    auto* bytes = reader.m_command;
    bytes[1] = command;
    // The counter is a uint8_t, so it wraps from 255 to 0.
    ++bytes[2];
    return bytes;
}
}

void queueBuilt (PacketReader& reader, int length)
{
    reader.queueCommand (length, reader.m_command);
}

void queueInfoRequest (PacketReader& reader)
{
    begin (reader, infoRequest);
    queueBuilt (reader, kStandardLength);
}

void queueStartStreaming (PacketReader& reader)
{
    begin (reader, startStreaming);
    queueBuilt (reader, kStandardLength);
}

void queueStopStreaming (PacketReader& reader)
{
    begin (reader, stopStreaming);
    queueBuilt (reader, kStandardLength);
}

void queueModeFlag (PacketReader& reader, bool on)
{
    auto* bytes = begin (reader, unitCommand);
    bytes[3] = modeFlag;
    bytes[4] = on ? 1 : 0;
    queueBuilt (reader, kStandardLength);
}

void queueRename (PacketReader& reader, const juce::String& name)
{
    auto* bytes = begin (reader, unitCommand);
    bytes[3] = rename;
    auto chars = name.getCharPointer();
    for (int i = 0; i < kNameLength; ++i)
    {
        // Once the name runs out, isEmpty stays true. So "Mix" fills bytes 4 to 6 and leaves zeros
        // in 7 to 11, and a longer name is cut after eight characters.
        const auto c = chars.isEmpty() ? (juce::juce_wchar) 0 : chars.getAndAdvance();
        // Only the low byte of each code point is kept, so characters above 0xFF lose their high
        // bits.
        bytes[4 + i] = (uint8_t) (c & 0xff);
    }
    queueBuilt (reader, kRenameLength);
}

void queueIdentify (PacketReader& reader)
{
    auto* bytes = begin (reader, unitCommand);
    bytes[3] = identify;
    bytes[4] = 0;
    queueBuilt (reader, kStandardLength);
}

} // namespace protocol
