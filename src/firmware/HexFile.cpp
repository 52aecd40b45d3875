#include "HexFile.h"

#include "FirmwarePackets.h"

namespace
{
juce::String hex4 (uint64_t value) { return "0x" + juce::String::toHexString ((juce::int64) value).paddedLeft ('0', 4).toUpperCase(); }
juce::String onLine (int lineNumber) { return "Line " + juce::String (lineNumber) + ": "; }

bool isBlank (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/** A line of bytes from..to in a file's text. */
struct Span
{
    size_t from, to;
    size_t size() const noexcept { return to - from; }
};

/** The next line from pos without its blanks at either end; pos moves past its end.
    A line ends at LF, at CR (with an LF right after it taken along), at a NUL byte or
    at the end. The bytes stay bytes: Intel HEX is ASCII, and whatever else a file
    holds must only ever be refused, never decoded as text. */
Span nextLine (std::string_view text, size_t& pos)
{
    const size_t start = pos;
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != 0)
        ++end;
    pos = end;
    if (pos < text.size() && text[pos++] == '\r' && pos < text.size() && text[pos] == '\n')
        ++pos;

    Span line { start, end };
    while (line.from < line.to && isBlank (text[line.from]))   ++line.from;
    while (line.to > line.from && isBlank (text[line.to - 1])) --line.to;
    return line;
}

enum class Reading { done, unreadable, tooLarge };

/** The whole file, read once; one byte past the limit is enough to refuse it. The
    size is asked first, but a file can grow, and a device or pipe has none. */
Reading readFile (const juce::File& file, juce::int64 limit, juce::MemoryBlock& bytes)
{
    if (file.getSize() > limit)
        return Reading::tooLarge;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return Reading::unreadable;
    in.readIntoMemoryBlock (bytes, limit + 1);
    if (in.getStatus().failed())
        return Reading::unreadable;
    return (juce::int64) bytes.getSize() > limit ? Reading::tooLarge : Reading::done;
}
}

/** The bytes a file's data records have given so far, and the span of each record. */
struct HexFile::GivenBytes
{
    struct Span
    {
        uint32_t from, end;
        int line;
    };

    std::vector<bool> bytes = std::vector<bool> (kAddressSpaceEnd, false);
    std::vector<Span> spans;

    /** The line whose data holds the address; looked up only to refuse a file. */
    int lineOf (uint32_t address) const
    {
        for (const auto& span : spans)
            if (address >= span.from && address < span.end)
                return span.line;
        return 0;
    }
};

HexFile::HexFile (const juce::File& file)
    : path (file.getFullPathName().toStdString())
{
    readAll();
}

HexFile::~HexFile() = default;

bool HexFile::refuse (const juce::String& reason)
{
    m_refusal = reason;
    records.clear();
    minAddress = 0xFFFF;
    maxAddress = 0;
    cursor = 0;
    return false;
}

bool HexFile::readAll()
{
    noLowRecords = true;
    minAddress = 0xFFFF;
    maxAddress = 0;
    records.clear();
    m_refusal.clear();

    juce::MemoryBlock bytes;
    switch (readFile (juce::File (juce::String::fromUTF8 (path.c_str())), kMaxFileBytes, bytes))
    {
        case Reading::unreadable: return refuse ("The file cannot be read");
        case Reading::tooLarge:   return refuse (tooLargeText);
        case Reading::done:       break;
    }
    return readRecords ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
}

bool HexFile::readRecords (std::string_view bytes)
{
    GivenBytes given;
    uint32_t base = 0;   // from the latest extended address record
    bool ended = false;
    int lineNumber = 0;
    for (size_t pos = 0; pos < bytes.size();)
    {
        const auto line = nextLine (bytes, pos);
        ++lineNumber;
        if (line.size() == 0)
            continue;
        if (line.size() > (size_t) kMaxLineLength)
            return refuse (onLine (lineNumber) + "the line is too long for a record");
        if (ended)
            return refuse (onLine (lineNumber) + "a record follows the end-of-file record");

        const HexRecord record (std::string (bytes.substr (line.from, line.size())));
        if (! record.isSound())
            return refuse (onLine (lineNumber) + record.problem);
        if (record.address < kFirstAddress)
            noLowRecords = false;

        switch (record.type)
        {
            case HexRecord::typeData:
                if (! takeData (record, base, lineNumber, given))
                    return false;
                break;
            case HexRecord::typeEndOfFile:              ended = true; break;
            case HexRecord::typeExtendedSegmentAddress: base = record.value() << 4; break;
            case HexRecord::typeExtendedLinearAddress:  base = record.value() << 16; break;
            default:                                break;   // start addresses mean nothing to the unit
        }
    }

    if (! ended)
        return refuse ("The file ends at line " + juce::String (lineNumber) + " without its end-of-file record");
    if (records.empty())
        return refuse ("The file holds no data at or above " + hex4 (kFirstAddress));
    cursor = 0;
    return true;
}

bool HexFile::takeData (const HexRecord& record, uint32_t base, int lineNumber, GivenBytes& given)
{
    // In 64 bits: a linear base of 0xFFFF0000 would wrap the end round to 0 in 32.
    const uint64_t start = (uint64_t) base + record.address;
    const uint64_t end = start + record.count;   // one past the last byte
    if (end > kAddressSpaceEnd)
        return refuse (onLine (lineNumber) + "data at " + hex4 (start) + " lies beyond " + hex4 (0xFFFF)
                       + ", the highest address a firmware packet reaches");

    // The loader's part is left out; what lies at 0x1100 and above goes in packets of 16.
    uint32_t from = (uint32_t) std::max<uint64_t> (start, kFirstAddress);
    if (from > start)
        noLowRecords = false;

    // A byte is marked once and a second mark refuses the file, so the check's work
    // is bounded by the address space however many records overlap.
    for (auto a = from; a < end; ++a)
        if (given.bytes[a])
            return refuse (onLine (lineNumber) + "data at " + hex4 (a) + " overlaps line " + juce::String (given.lineOf (a)));
    for (auto a = from; a < end; ++a)
        given.bytes[a] = true;
    if (from < end)
        given.spans.push_back ({ from, (uint32_t) end, lineNumber });

    while (from < end)
    {
        const int n = (int) std::min<uint64_t> (end - from, (uint64_t) kBytesPerPacket);
        addPiece (from, record.data.data() + (from - start), n, record.line);
        from += (uint32_t) n;
    }
    return true;
}

void HexFile::addPiece (uint32_t address, const uint8_t* bytes, int count, const std::string& line)
{
    records.push_back (HexRecord::dataRecord ((uint16_t) address, bytes, count, line));
    minAddress = std::min (minAddress, (uint16_t) address);
    maxAddress = std::max (maxAddress, (uint16_t) address);
}

HexRecord HexFile::nextRecord()
{
    if (cursor < 0 || cursor >= (int) records.size())
        return {};
    return records[(size_t) cursor++];
}

int HexFile::eraseBlockCount() const noexcept
{
    if (records.empty())
        return 0;
    const int counted = (maxAddress - minAddress + kBytesPerPacket) / kEraseBlockSize + 1;
    // The count's extra block stops at the end of the address space: an erase
    // past 0xFFFF would wrap round to the loader at 0x0000.
    const int toTheEnd = (int) ((kAddressSpaceEnd - minAddress + kEraseBlockSize - 1) / kEraseBlockSize);
    return std::min (counted, toTheEnd);
}

std::vector<HexFile::EraseRequest> HexFile::eraseRequests() const
{
    std::vector<EraseRequest> requests;
    uint32_t start = minAddress;
    for (int left = eraseBlockCount(); left > 0;)
    {
        const int blocks = std::min (left, kMaxEraseBlocks);
        requests.push_back ({ (uint16_t) start, blocks });
        start += (uint32_t) (blocks * kEraseBlockSize);
        left -= blocks;
    }

    // Blocks counted from an address off a block edge may end up to 63 bytes past
    // 0xFFFF, where a unit wraps round into its loader. The last request then ends
    // at the top instead: it still starts at or below the first byte it must
    // erase, and erasing again what the request before erased is harmless.
    if (! requests.empty() && start > kAddressSpaceEnd)
        requests.back().start = (uint16_t) (kAddressSpaceEnd - (uint32_t) (requests.back().blocks * kEraseBlockSize));
    return requests;
}

bool HexFile::makeStartPacket (uint8_t* buffer, size_t index) const
{
    const auto requests = eraseRequests();
    if (index >= requests.size())
        return false;
    FirmwarePackets::makeEraseRequest (buffer, requests[index].start, requests[index].blocks);
    return true;
}
