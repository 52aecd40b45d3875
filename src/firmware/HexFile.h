#pragma once

#include "HexRecord.h"

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

/** A unit firmware image read from an Intel HEX file.

    The whole file is checked before anything may be sent: its size, every
    record's length, digits, type and checksum, an end-of-file record, data
    within the 16-bit range the firmware packets address, no byte given twice
    and data at or above the loader's end (0x1100). A file that fails any check
    is refused with a reason naming its line, and then holds no records.

    The file is read into memory once, and only when it is no larger than
    kMaxFileBytes: a writer's file for the whole 64 KB address space is under
    200 KB, and the limit bounds what a file can cost in memory and time.

    Two records that give the same address are refused even with equal bytes:
    no writer makes such a file, and of two different images the unit would
    keep neither. Only bytes that are sent are checked; the loader's part is
    left out unread.

    The span from minAddress is erased in blocks of 64 bytes. One erase request
    counts at most 255 of them in its count byte, so a wider span is erased by
    several requests, each starting where the previous one ended.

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
    /** An erase request counts blocks of 64 bytes in one byte. */
    static constexpr int kEraseBlockSize = 64;
    static constexpr int kMaxEraseBlocks = 255;
    /** One past the highest address a packet reaches. */
    static constexpr uint32_t kAddressSpaceEnd = 0x10000;
    /** Firmware packet length: report id, command and 25 bytes. */
    static constexpr int kPacketLength = 27;
    /** Longest line read; a sound record needs at most 521 characters. */
    static constexpr int kMaxLineLength = 4094;
    /** Largest file read. */
    static constexpr juce::int64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr const char* tooLargeText = "The file is too large to be a firmware file (more than 16 MB)";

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

    /** Erase blocks of 64 bytes from minAddress the image spans: one more than
        the whole blocks up to the end of a full record at maxAddress, no more
        than reach the end of the address space; 0 for an image without records. */
    int eraseBlockCount() const noexcept;

    struct EraseRequest
    {
        uint16_t start;   // first address erased
        int blocks;       // 1 to kMaxEraseBlocks
    };

    /** The erase requests that together cover eraseBlockCount() blocks from
        minAddress, in address order, each starting where the previous one ended;
        one request when the span needs 255 blocks or fewer. None reaches past
        0xFFFF: where the blocks would, the last request ends at 0xFFFF and
        overlaps the one before it. Empty without records. */
    std::vector<EraseRequest> eraseRequests() const;

    /** Fills the 27-byte erase request number index of eraseRequests(). False,
        leaving the buffer alone, when there is no such request. */
    bool makeStartPacket (uint8_t* buffer, size_t index = 0) const;

    uint16_t minAddress = 0xFFFF;   // lowest record address
    uint16_t maxAddress = 0;        // highest record start address
    std::string path;
    std::vector<HexRecord> records;
    int32_t cursor = 0;
    bool noLowRecords = true;       // no line addressed below 0x1100

private:
    struct GivenBytes;

    bool refuse (const juce::String& reason);
    bool readRecords (std::string_view bytes);
    bool takeData (const HexRecord& record, uint32_t base, int lineNumber, GivenBytes& given);
    void addPiece (uint32_t address, const uint8_t* bytes, int count, const std::string& line);

    juce::String m_refusal;

    JUCE_DECLARE_NON_COPYABLE (HexFile)
};
