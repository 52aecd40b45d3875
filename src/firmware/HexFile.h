#pragma once

#include "HexRecord.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

/** A unit firmware image read from an Intel HEX file.

    The whole file is checked before anything may be sent: every record's
    length, digits, type and checksum, an end-of-file record, data within the
    16-bit range the firmware packets address, data at or above the loader's
    end (0x1100) and an address span that one erase request can count. A file
    that fails any check is refused with a reason naming its line, and then
    holds no records.

    Data below 0x1100 belongs to the unit's loader and is left out. The records
    kept are data records of at most 16 bytes, the most one data packet carries:
    longer lines are split. */
class HexFile
{
public:
    /** Data below this address is the unit's loader, never sent. */
    static constexpr uint16_t kFirstAddress = 0x1100;
    /** Data bytes in one firmware packet. */
    static constexpr int kBytesPerPacket = 16;
    /** The erase request counts blocks of 64 bytes in one byte. */
    static constexpr int kEraseBlockSize = 64;
    static constexpr int kMaxEraseBlocks = 255;
    /** Firmware packet length: report id, command and 25 bytes. */
    static constexpr int kPacketLength = 27;
    /** Longest line read; a sound record needs at most 521 characters. */
    static constexpr int kMaxLineLength = 4094;

    explicit HexFile (const juce::File& file);
    ~HexFile();

    /** Reads and checks the whole file; false when it cannot be read or is refused. */
    bool readAll();

    /** Why the file cannot be used; empty when it can. */
    const juce::String& refusal() const noexcept { return m_refusal; }
    bool isUsable() const noexcept { return m_refusal.isEmpty(); }

    /** The record at the cursor; the cursor moves on. An empty record past the end. */
    HexRecord nextRecord();
    void rewind() noexcept { cursor = 0; }
    int size() const noexcept { return (int) records.size(); }

    /** Erase blocks of 64 bytes the image spans, as the erase request counts them
        (not wrapped); 0 for an image without records. */
    int eraseBlockCount() const noexcept;

    /** Fills the 27-byte erase request from minAddress and maxAddress. False,
        leaving the buffer alone, when there is nothing to erase or the count does
        not fit its byte. */
    bool makeStartPacket (uint8_t* buffer) const;

    uint16_t minAddress = 0xFFFF;   // lowest record address
    uint16_t maxAddress = 0;        // highest record start address
    std::string path;
    std::unique_ptr<juce::FileInputStream> stream;
    std::vector<HexRecord> records;
    int32_t cursor = 0;
    bool noLowRecords = true;       // no line addressed below 0x1100

private:
    bool refuse (const juce::String& reason);
    bool takeData (const HexRecord& record, uint32_t base, int lineNumber);
    void addPiece (uint32_t address, const uint8_t* bytes, int count, const std::string& line);

    juce::String m_refusal;
    uint32_t m_dataEnd = 0;   // one past the highest data byte kept

    JUCE_DECLARE_NON_COPYABLE (HexFile)
};
