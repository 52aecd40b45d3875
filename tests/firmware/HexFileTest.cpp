// Reading and checking firmware files: a table of small files, a file written
// by a real tool, and the erase requests built from what was read.

#include "FirmwarePackets.h"
#include "HexFile.h"
#include "HexText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
using Bytes = std::vector<uint8_t>;

// One expected record: its address and its bytes.
struct Piece { int address; Bytes bytes; };

struct Case
{
    const char* name;
    std::string text;               // the file's bytes
    // Listed in the order nextRecord must give them, which is file order, not address order.
    std::vector<Piece> records;     // expected records when the file is usable
    // Non-null marks a refused file; this text need only appear somewhere in the refusal message.
    const char* refusal = nullptr;  // expected part of the refusal otherwise
};

// Joins l with end between lines; finalEnd false leaves the last line unterminated, e.g. lines ({
// a, b }, "\r\n", false) gives "a\r\nb".
std::string lines (std::initializer_list<juce::String> l, const char* end = "\n", bool finalEnd = true)
{
    juce::StringArray a (l.begin(), (int) l.size());
    return (a.joinIntoString (end) + (finalEnd ? end : "")).toStdString();
}

const Bytes sixteen = HexText::pattern (16);
const Bytes thirtyTwo = HexText::pattern (32, 2);

// Copies n bytes from index from; from + n must not exceed b.size().
Bytes slice (const Bytes& b, size_t from, size_t n) { return Bytes (b.begin() + (long) from, b.begin() + (long) (from + n)); }

// A one-byte data record is ':' plus count, address, type, data and checksum, 13 characters, so
// dropping one makes it truncated. replaceSection (10, ...) and insert (5, ...) count from zero,
// while the refusals count characters from one, giving 11 and 6.
std::vector<Case> cases()
{
    using namespace HexText;
    // A usable file needs this record last: none at all, or any record after it, is refused.
    const auto eof = endOfFile();
    return {
        { "OneRecordAt0x1100", lines ({ data (0x1100, sixteen), eof }), { { 0x1100, sixteen } } },
        { "AddressRecordsAndEndAreDropped", lines ({ extendedLinear (0), data (0x1100, sixteen), eof }),
          { { 0x1100, sixteen } } },
        { "CrLfLineEnds", lines ({ extendedLinear (0), data (0x1100, sixteen), data (0x1110, { 1, 2 }), eof }, "\r\n"),
          { { 0x1100, sixteen }, { 0x1110, { 1, 2 } } } },
        { "NoFinalLineEnd", lines ({ data (0x1100, sixteen), data (0x1110, { 1, 2 }), eof }, "\n", false),
          { { 0x1100, sixteen }, { 0x1110, { 1, 2 } } } },
        { "CrLfWithoutFinalLineEnd", lines ({ data (0x1100, { 9 }), eof }, "\r\n", false), { { 0x1100, { 9 } } } },
        { "BlankLinesAndStartAddressesAreIgnored",
          lines ({ "", data (0x1100, { 5 }), "  ", line (3, 0, { 0, 0, 0x11, 0 }), line (5, 0, { 0, 0, 0x11, 0 }), eof }),
          { { 0x1100, { 5 } } } },
        { "ThirteenCharacterLineIsARecord", lines ({ data (0x1100, { 0xAA }), eof }), { { 0x1100, { 0xAA } } } },
        { "StartAndHighRecordSpanMinAndMax", lines ({ data (0x1100, sixteen), data (0x4000, { 1 }), eof }),
          { { 0x1100, sixteen }, { 0x4000, { 1 } } } },
        { "WholeApplicationSpace", lines ({ data (0x1100, sixteen), data (0x7FF0, sixteen), eof }),
          { { 0x1100, sixteen }, { 0x7FF0, sixteen } } },
        { "LongRecordsAreSplitIntoSixteens", lines ({ data (0x1100, thirtyTwo), data (0x1120, slice (thirtyTwo, 0, 20)), eof }),
          { { 0x1100, slice (thirtyTwo, 0, 16) }, { 0x1110, slice (thirtyTwo, 16, 16) },
            { 0x1120, slice (thirtyTwo, 0, 16) }, { 0x1130, slice (thirtyTwo, 16, 4) } } },
        { "LoaderPartOfARecordIsLeftOut", lines ({ data (0x10F0, thirtyTwo), eof }),
          { { 0x1100, slice (thirtyTwo, 16, 16) } } },
        { "SegmentBaseIsHonoured", lines ({ line (2, 0, { 0x01, 0x10 }), data (0x0000, { 7, 8 }), eof }),
          { { 0x1100, { 7, 8 } } } },
        { "LowercaseDigits", lines ({ data (0x1100, { 0xAB }).toLowerCase(), eof }), { { 0x1100, { 0xAB } } } },
        { "RecordsThatTouchOutOfOrderKeepTheirOrder", lines ({ data (0x2010, { 1 }), data (0x2000, sixteen), eof }),
          { { 0x2010, { 1 } }, { 0x2000, sixteen } } },
        { "OverlapWithinTheLoaderIsLeftOutWithIt", lines ({ data (0x1000, { 1 }), data (0x1000, { 2 }), data (0x1100, { 5 }), eof }),
          { { 0x1100, { 5 } } } },
        { "EmptyDataRecordCoversNoByte", lines ({ data (0x2000, { 1 }), data (0x2000, {}), eof }), { { 0x2000, { 1 } } } },

        // Refused: nothing may be sent.
        { "NoDataAbove0x1100", lines ({ extendedLinear (0), data (0x0100, sixteen), eof }), {}, "no data at or above 0x1100" },
        { "EmptyFile", "", {}, "without its end-of-file record" },
        { "BadChecksum", lines ({ data (0x1100, sixteen), line (0, 0x1110, { 1, 2, 3 }, 1), eof }), {}, "Line 2: checksum" },
        { "TruncatedRecord", lines ({ data (0x1100, sixteen), data (0x1110, sixteen).dropLastCharacters (6), eof }), {},
          "Line 2: the record is truncated" },
        { "TwelveCharacterLine", lines ({ data (0x1100, { 1 }).dropLastCharacters (1), eof }), {}, "Line 1: the record is truncated" },
        { "RecordLongerThanDeclared", lines ({ data (0x1100, { 1 }) + "00", eof }), {}, "Line 1: the record is longer" },
        { "NotHexadecimal", lines ({ data (0x1100, { 1, 2 }).replaceSection (10, 1, "G"), eof }), {},
          "Line 1: character 11 is not a hexadecimal digit" },
        { "MissingColon", lines ({ data (0x1100, { 1 }).substring (1), eof }), {}, "Line 1: the line does not start with ':'" },
        { "UnknownRecordType", lines ({ data (0x1100, { 1 }), line (6, 0, { 1 }), eof }), {}, "Line 2: record type 06" },
        { "AddressRecordOfWrongSize", lines ({ line (4, 0, { 0 }), data (0x1100, { 1 }), eof }), {}, "Line 1: a record of type 04" },
        { "DataPastTheSixteenBitRange", lines ({ data (0x1100, { 1 }), data (0xFFF8, sixteen), eof }), {},
          "Line 2: data at 0xFFF8 lies beyond 0xFFFF" },
        { "NonZeroLinearBase", lines ({ extendedLinear (1), data (0x1100, sixteen), eof }), {}, "Line 2: data at 0x11100" },
        { "SegmentBasePastTheRange", lines ({ line (2, 0, { 0x10, 0x00 }), data (0x1100, { 1 }), eof }), {}, "Line 2: data at 0x11100" },
        { "DataWrappingPastTheTopOfTheLinearRange", lines ({ extendedLinear (0xFFFF), data (0xFFF0, sixteen), eof }), {},
          "Line 2: data at 0xFFFFFFF0 lies beyond 0xFFFF" },
        { "DataPastTheFirstLinearStep", lines ({ extendedLinear (1), data (0xFFF0, sixteen), eof }), {},
          "Line 2: data at 0x1FFF0 lies beyond 0xFFFF" },
        // Bytes that are no ASCII are refused as they stand, never decoded as text.
        { "SingleNonAsciiByte", "\xEC", {}, "Line 1: the line does not start with ':'" },
        { "BlanksAndAUtf8LeadByte", " \t\xE9", {}, "Line 1: the line does not start with ':'" },
        { "Utf8LeadByteInARecord", lines ({ data (0x1100, { 1 }), eof }).insert (5, "\xED"), {},
          "Line 1: character 6 is not a hexadecimal digit" },
        { "NoEndOfFileRecord", lines ({ data (0x1100, sixteen), data (0x1110, sixteen) }), {},
          "ends at line 2 without its end-of-file record" },
        { "RecordAfterEndOfFile", lines ({ data (0x1100, sixteen), eof, data (0x1110, sixteen) }), {},
          "Line 3: a record follows the end-of-file record" },
        // Two records giving the same byte: of two images the unit would keep neither.
        { "RecordsAtTheSameAddress", lines ({ data (0x2000, { 1, 2 }), data (0x2000, { 3, 4 }), eof }), {},
          "Line 2: data at 0x2000 overlaps line 1" },
        { "SameBytesTwice", lines ({ data (0x1100, sixteen), data (0x1100, sixteen), eof }), {},
          "Line 2: data at 0x1100 overlaps line 1" },
        { "RecordInsideAnEarlierOne", lines ({ data (0x2000, thirtyTwo), data (0x2011, { 1 }), eof }), {},
          "Line 2: data at 0x2011 overlaps line 1" },
        { "RecordReachingIntoAnEarlierOne", lines ({ data (0x2010, sixteen), data (0x2008, sixteen), eof }), {},
          "Line 2: data at 0x2010 overlaps line 1" },
        { "OverlapNamesTheLowestSharedByte", lines ({ data (0x2004, { 1 }), data (0x2000, { 2 }), data (0x1FF8, sixteen), eof }), {},
          "Line 3: data at 0x2000 overlaps line 2" },
        { "OverlapThroughABaseAfterBlankLines", lines ({ data (0x2000, { 1 }), "", line (2, 0, { 0x01, 0x00 }), data (0x1000, { 1 }), eof }),
          {}, "Line 4: data at 0x2000 overlaps line 1" },
        { "OverlapWithTheSentPartOfALoaderRecord", lines ({ data (0x10F0, thirtyTwo), data (0x1108, { 1 }), eof }), {},
          "Line 2: data at 0x1108 overlaps line 1" },
    };
}

// Makes gtest print a Case by its name instead of dumping its bytes.
void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

class HexFileCases : public ::testing::TestWithParam<Case> {};

// Writes raw bytes, so the non-ASCII cases reach HexFile exactly as given.
juce::File writeTemp (const std::string& bytes)
{
    auto file = juce::File::createTempFile (".hex");
    file.create();
    file.replaceWithData (bytes.data(), bytes.size());   // no bytes leave no file
    // Recreates the file, so the EmptyFile case reads an existing empty file and is refused for
    // its missing end record, not as unreadable.
    if (bytes.empty())
        file.create();
    return file;
}

juce::File writeTemp (const juce::String& text) { return writeTemp (text.toStdString()); }
}

TEST_P (HexFileCases, ReadsOrRefuses)
{
    const auto& c = GetParam();
    const auto file = writeTemp (c.text);
    HexFile hex (file);
    // Deleted at once: HexFile must have read the whole file in its constructor.
    file.deleteFile();

    if (c.refusal != nullptr)
    {
        EXPECT_FALSE (hex.isUsable());
        EXPECT_TRUE (hex.refusal().contains (c.refusal)) << hex.refusal();
        // A refused file offers no record and no erase request.
        EXPECT_EQ (hex.size(), 0) << "a refused file offers nothing to send";
        uint8_t packet[HexFile::kPacketLength] {};
        EXPECT_FALSE (hex.makeStartPacket (packet));
        return;
    }

    ASSERT_TRUE (hex.isUsable()) << hex.refusal();
    ASSERT_EQ (hex.size(), (int) c.records.size());
    // These start values match what an unread file keeps (see UnreadableFileIsRefused), so one
    // record gives a minimum and maximum equal to its address.
    int lowest = 0xFFFF, highest = 0;
    for (const auto& expected : c.records)
    {
        // Each call moves cursor on by one, so after the loop it must equal size().
        const auto r = hex.nextRecord();
        EXPECT_EQ (r.address, expected.address);
        EXPECT_EQ (r.data, expected.bytes);
        EXPECT_EQ (r.count, expected.bytes.size());
        // Only data records are kept; address, start-address and end records leave nothing behind.
        EXPECT_EQ (r.type, HexRecord::typeData);
        lowest = std::min (lowest, expected.address);
        highest = std::max (highest, expected.address);
    }
    EXPECT_EQ (hex.minAddress, lowest);
    EXPECT_EQ (hex.maxAddress, highest);
    EXPECT_EQ (hex.cursor, hex.size());
}

// Each case's name becomes its test name, so names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P (Files, HexFileCases, ::testing::ValuesIn (cases()),
                          [] (const ::testing::TestParamInfo<Case>& info) { return std::string (info.param.name); });

TEST (HexFile, UnreadableFileIsRefused)
{
    // A path in the temporary folder that is never created.
    HexFile hex (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no such firmware.hex"));
    EXPECT_FALSE (hex.isUsable());
    EXPECT_TRUE (hex.refusal().contains ("cannot be read"));
    // With nothing read, the bounds keep their starting values, the minimum above the maximum.
    EXPECT_EQ (hex.minAddress, 0xFFFF);
    EXPECT_EQ (hex.maxAddress, 0);
}

namespace
{
/** A file of size bytes that holds no data: made by moving its end, not by writing. */
juce::File sparseFile (juce::int64 size)
{
    auto file = juce::File::createTempFile (".hex");
    juce::FileOutputStream out (file);
    // Truncating at a position past the end sets the length, so getSize reports size without any
    // byte being written.
    out.setPosition (size);
    out.truncate();
    return file;
}

/** The whole application space in one-byte records, each after an address record
    and a start address record: megabytes of sound records, none of them blank. */
Case oneByteRecords()
{
    using namespace HexText;
    Case c { "OneByteRecordsAmongAddressRecords", {}, {} };
    // One byte for every address from kFirstAddress up to kAddressSpaceEnd.
    const auto bytes = pattern (HexFile::kAddressSpaceEnd - HexFile::kFirstAddress);
    // An extended linear address record of 0 and a start-address record go before each data line;
    // neither may move the data or add a record.
    const auto between = (extendedLinear (0) + "\r\n" + line (5, 0, { 0, 0, 0x11, 0 }) + "\r\n").toStdString();
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const int address = HexFile::kFirstAddress + (int) i;
        // The expected records follow in the same order, one per data line.
        c.text += between + (data (address, { bytes[i] }) + "\r\n").toStdString();
        c.records.push_back ({ address, { bytes[i] } });
    }
    c.text += (endOfFile() + "\r\n").toStdString();
    return c;
}

/** The whole application space in records of 16, with blank lines of every kind
    between them up to exactly the size limit. */
Case imageAmongBlankLinesUpToTheLimit()
{
    using namespace HexText;
    Case c { "ImageAmongBlankLinesUpToTheLimit", {}, {} };
    const auto bytes = pattern (HexFile::kAddressSpaceEnd - HexFile::kFirstAddress);
    // The image's lines are the records to be spread among blank lines.
    const auto records = juce::StringArray::fromLines (image (HexFile::kFirstAddress, bytes));
    size_t recordBytes = 0;
    for (const auto& r : records)
        recordBytes += (size_t) r.length() + 1;
    const std::string blanks[] = { "\n", "\r\n", "\r", " \t \n", std::string (1, '\0'), "\v\f\r" };
    // The room left under kMaxFileBytes is shared equally, one gap before each record line.
    const size_t perGap = ((size_t) HexFile::kMaxFileBytes - recordBytes) / (size_t) records.size();
    std::string gap;
    // The loop cycles through the blank kinds, NUL included, while the gap is more than 8 bytes
    // short. The longest kind is 4 bytes, so it never passes perGap.
    for (size_t k = 0; gap.size() + 8 < perGap; ++k)
        gap += blanks[k % std::size (blanks)];
    gap.append (perGap - gap.size(), '\n');

    c.text.reserve ((size_t) HexFile::kMaxFileBytes);
    for (const auto& r : records)
        c.text += gap + r.toStdString() + "\n";
    // The remainder of the division is made up with trailing newlines, so the text is exactly
    // kMaxFileBytes long.
    c.text.append ((size_t) HexFile::kMaxFileBytes - c.text.size(), '\n');
    for (size_t i = 0; i < bytes.size(); i += 16)
        c.records.push_back ({ HexFile::kFirstAddress + (int) i, slice (bytes, i, 16) });
    return c;
}
}

// Read whole however large, in time that grows with the size alone; a file past the
// limit is refused before it is read.
TEST (HexFile, LargeFiles)
{
    // kMaxFileBytes + 1 is the smallest size that must be refused.
    for (const juce::int64 size : { HexFile::kMaxFileBytes + 1, 4 * HexFile::kMaxFileBytes })
    {
        SCOPED_TRACE (size);
        const auto file = sparseFile (size);
        ASSERT_EQ (file.getSize(), size);
        HexFile hex (file);
        file.deleteFile();
        // The exact tooLargeText, not a parse message about the zero bytes, shows the contents
        // played no part.
        EXPECT_EQ (hex.refusal(), HexFile::tooLargeText);
        EXPECT_EQ (hex.size(), 0);
    }

    // ASSERT stops at the first wrong record instead of reporting thousands of them.
    for (const auto& c : { oneByteRecords(), imageAmongBlankLinesUpToTheLimit() })
    {
        SCOPED_TRACE (c.name);
        const auto file = writeTemp (c.text);
        HexFile hex (file);
        file.deleteFile();
        ASSERT_TRUE (hex.isUsable()) << hex.refusal();
        ASSERT_EQ (hex.size(), (int) c.records.size());
        for (const auto& expected : c.records)
        {
            const auto r = hex.nextRecord();
            ASSERT_EQ (r.address, expected.address);
            ASSERT_EQ (r.data, expected.bytes);
        }
    }
}

TEST (HexFile, EraseRequestCountsBlocksFromTheLowestAddress)
{
    // 0x1100 to 0x1FF0: 61 blocks announced from 0x1100.
    const auto file = writeTemp (HexText::image (0x1100, HexText::pattern (0xF00)));
    HexFile hex (file);
    file.deleteFile();
    ASSERT_TRUE (hex.isUsable()) << hex.refusal();
    // maxAddress is where the last record starts, 0x1FF0, not its last byte.
    EXPECT_EQ (hex.maxAddress, 0x1FF0);

    // Filled with 0xEE, so every byte must be written for the comparison to pass.
    uint8_t packet[HexFile::kPacketLength];
    std::fill (std::begin (packet), std::end (packet), (uint8_t) 0xEE);
    ASSERT_TRUE (hex.makeStartPacket (packet));
    uint8_t expected[HexFile::kPacketLength] {};
    expected[1] = 0x0B;
    expected[3] = 0x80;
    // 0x3D is 61. The data runs 0x1100 to 0x1FFF, 0xF00 bytes or 60 blocks of 64, and the count
    // expected is one more.
    expected[5] = 0x3D;
    expected[7] = 0x00;
    // The start 0x1100, stored low byte first.
    expected[8] = 0x11;
    EXPECT_TRUE (std::equal (std::begin (packet), std::end (packet), std::begin (expected)));
}

namespace
{
// One erase case: a single image and the requests expected for it.
struct Span
{
    const char* name;
    int first;                 // first data address
    int bytes;                 // data bytes from first, in records of 16
    std::vector<std::pair<int, int>> requests;   // (start, blocks) expected in order
};

void PrintTo (const Span& s, std::ostream* os) { *os << s.name; }

class EraseSpans : public ::testing::TestWithParam<Span> {};
}

TEST_P (EraseSpans, RequestsCoverTheSpanInOrderWithoutAGap)
{
    const auto& s = GetParam();
    const auto file = writeTemp (HexText::image (s.first, HexText::pattern ((size_t) s.bytes)));
    HexFile hex (file);
    file.deleteFile();
    ASSERT_TRUE (hex.isUsable()) << hex.refusal();

    const auto requests = hex.eraseRequests();
    std::vector<std::pair<int, int>> got;
    for (const auto& r : requests)
        got.emplace_back (r.start, r.blocks);
    EXPECT_EQ (got, s.requests);

    // Each request's bytes. Each starts where the one before ended, but a last one
    // that would reach past 0xFFFF ends there instead, over the end of the one before.
    uint32_t next = hex.minAddress;
    int blocks = 0;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE (i);
        uint8_t packet[HexFile::kPacketLength];
        std::fill (std::begin (packet), std::end (packet), (uint8_t) 0xEE);
        ASSERT_TRUE (hex.makeStartPacket (packet, i));
        uint8_t expected[HexFile::kPacketLength] {};
        expected[1] = 0x0B;
        expected[3] = 0x80;
        expected[5] = (uint8_t) requests[i].blocks;
        expected[7] = (uint8_t) (requests[i].start & 0xff);
        expected[8] = (uint8_t) (requests[i].start >> 8);
        EXPECT_TRUE (std::equal (std::begin (packet), std::end (packet), std::begin (expected)));
        EXPECT_GE (requests[i].blocks, 1);
        EXPECT_LE (requests[i].blocks, 255);

        // A block is 64 bytes, so 255 blocks cover 0x3FC0 bytes; that is why each second request
        // in the table starts 0x3FC0 past the first, e.g. at 0x50C0 after 0x1100.
        const uint32_t end = requests[i].start + (uint32_t) requests[i].blocks * 64;
        EXPECT_LE (requests[i].start, next) << "no gap";
        EXPECT_GE (requests[i].start, (uint32_t) HexFile::kFirstAddress) << "never the loader";
        // 0x10000 is one past the last address, 0xFFFF.
        EXPECT_LE (end, 0x10000u) << "never past the address space";
        if (i + 1 < requests.size())
        {
            EXPECT_EQ (requests[i].start, next) << "only the last may move";
        }
        // max keeps next from moving back after a last request that was moved down.
        next = std::max (next, end);
        blocks += requests[i].blocks;
    }
    uint8_t beyond[HexFile::kPacketLength] {};
    // An index one past the last request builds no packet.
    EXPECT_FALSE (hex.makeStartPacket (beyond, requests.size()));

    // Together they reach past the last data byte.
    EXPECT_GE (next, (uint32_t) (s.first + s.bytes));
    // The blocks of all requests add up to eraseBlockCount.
    EXPECT_EQ (blocks, hex.eraseBlockCount());
}

// In OffABlockEdgeUpToTheTop the fourth request would start at 0x91B4 + 0x3FC0 = 0xD174. It starts
// at 0xD140 instead, so 187 × 64 = 0x2EC0 bytes end exactly at 0x10000. Likewise 0xFFC0 + 64 =
// 0x10000 for a single record at 0xFFF0.
INSTANTIATE_TEST_SUITE_P (Spans, EraseSpans, ::testing::Values (
    Span { "OneBlock", 0x1100, 16, { { 0x1100, 1 } } },
    Span { "OneRequestOfAsManyBlocksAsItCounts", 0x1100, 1019 * 16, { { 0x1100, 255 } } },
    Span { "OneBlockMoreTakesASecondRequest", 0x1100, 1020 * 16, { { 0x1100, 255 }, { 0x50C0, 1 } } },
    Span { "WholeApplicationSpace", 0x1100, 0x8000 - 0x1100, { { 0x1100, 255 }, { 0x50C0, 190 } } },
    Span { "EndingOnABlockEdge", 0x1100, 0x4000, { { 0x1100, 255 }, { 0x50C0, 2 } } },
    Span { "StartingOffABlockEdge", 0x1108, 0x4000 - 8, { { 0x1108, 255 }, { 0x50C8, 2 } } },
    Span { "LargestSpanThePacketsAddress", 0x1100, 0x10000 - 0x1100,
           { { 0x1100, 255 }, { 0x50C0, 255 }, { 0x9080, 255 }, { 0xD040, 191 } } },
    Span { "LastBlocksOfTheAddressSpace", 0xF000, 0x1000, { { 0xF000, 64 } } },
    Span { "OneRecordAtTheTopOffABlockEdge", 0xFFF0, 16, { { 0xFFC0, 1 } } },
    Span { "OffABlockEdgeUpToTheTop", 0x1234, 0x10000 - 0x1234,
           { { 0x1234, 255 }, { 0x51F4, 255 }, { 0x91B4, 255 }, { 0xD140, 187 } } }),
    [] (const ::testing::TestParamInfo<Span>& info) { return std::string (info.param.name); });

TEST (HexFile, FileWrittenByObjcopy)
{
   #ifndef QUENLOW_OBJCOPY
    // Runs only when the build supplies a path to an objcopy it can execute.
    GTEST_SKIP() << "no objcopy this program can run (a Windows build under wine)";
   #else
    // A binary image placed at 0x1100 by GNU objcopy, as a firmware build would write it.
    const auto folder = juce::File::createTempFile ("objcopy");
    folder.createDirectory();
    const auto binary = folder.getChildFile ("image.bin");
    const auto hexFile = folder.getChildFile ("down_Kovo_5.hex");
    // A fixed seed gives the same bytes every run. 3001 = 187 × 16 + 9, so the image does not end
    // on a 16-byte boundary.
    juce::Random random (1234);
    juce::MemoryBlock image (3001);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) random.nextInt (256);
    binary.replaceWithData (image.getData(), image.getSize());

    // Reads the file as raw binary and writes Intel HEX with every address moved up by 0x1100.
    // Paths are quoted in case they hold spaces.
    const juce::String command = juce::String (QUENLOW_OBJCOPY) + " -I binary -O ihex --change-addresses 0x1100 "
                                 + binary.getFullPathName().quoted() + " " + hexFile.getFullPathName().quoted();
    // A nonzero exit status fails here and prints the command.
    ASSERT_EQ (std::system (command.toRawUTF8()), 0) << command;

    HexFile hex (hexFile);
    // The folder goes before the checks; the HexFile has already read everything.
    folder.deleteRecursively();
    ASSERT_TRUE (hex.isUsable()) << hex.refusal();
    EXPECT_EQ (hex.minAddress, 0x1100);

    // The records put back together give the binary, byte for byte.
    std::vector<uint8_t> rebuilt (image.getSize(), 0);
    // rebuilt starts as zeros, so written is what shows an uncovered byte whose value happens to
    // be zero.
    std::vector<bool> written (image.getSize(), false);
    for (int i = 0; i < hex.size(); ++i)
    {
        const auto r = hex.nextRecord();
        ASSERT_LE (r.data.size(), 16u);
        for (size_t k = 0; k < r.data.size(); ++k)
        {
            // The record address less the 0x1100 the image was moved by gives the offset into the
            // binary.
            const size_t at = (size_t) r.address - 0x1100 + k;
            ASSERT_LT (at, rebuilt.size());
            rebuilt[at] = r.data[k];
            written[at] = true;
        }
    }
    // Every byte of the binary came from some record.
    EXPECT_TRUE (std::all_of (written.begin(), written.end(), [] (bool w) { return w; }));
    EXPECT_EQ (0, std::memcmp (rebuilt.data(), image.getData(), rebuilt.size()));
   #endif
}
