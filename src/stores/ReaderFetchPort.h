/*
 * Adapts a PacketReader to the FetchPort a save fetches through by forwarding each call; the port
 * holds only a reference, so the reader must outlive it.
 */
#pragma once

#include "PacketReader.h"
#include "UnitFetch.h"

/** A unit's reader as the port a save fetches through. */
class ReaderFetchPort final : public FetchPort
{
public:
    explicit ReaderFetchPort (PacketReader& reader) : m_Reader (reader) {}

    uint8_t* commandStaging() override     { return m_Reader.m_command; }
    /* Queues the first length bytes of the reader's m_command, the buffer that commandStaging
       hands out. */
    void queueStaged (int length) override { m_Reader.queueCommand (length, m_Reader.m_command); }
    int frameCount() const override        { return m_Reader.frameCount(); }
    int queueLength() const override       { return m_Reader.queueLength(); }
    void copyLatestData (uint8_t* block) const override;

private:
    PacketReader& m_Reader;
};
