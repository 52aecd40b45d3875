/*
 * Builds benchmark input files of any requested size for four readers: XML and text recall stores,
 * the settings file and HEX firmware. Each Shape pairs a name with a Maker that takes a target
 * byte count. Most makers go through fill, which puts a Part generator's pieces between a fixed
 * head and tail. Plain shapes reuse StoreWriter output, the old text line form or HexText records.
 * The other shapes repeat malformed or costly fragments. The four tables are built during static
 * initialisation, and the accessors at the end return them by reference.
 */
#include "FileShapes.h"

#include "HexText.h"
#include "StoreTestSupport.h"
#include "StoreWriter.h"

#include "CTumo.h"

#include <functional>
#include <memory>

namespace FileShapes
{
namespace
{
using Part = std::function<std::string (size_t index)>;

/** head, then part (0), part (1), ... while the next one still fits with tail. */
std::string fill (std::string text, const Part& part, const std::string& tail, size_t target)
{
    // Index 0 is appended unchecked, so a first part larger than the target still yields one
    // repetition. Later parts stop when one more would overflow. Example: head "<QuenlowData>" (13
    // bytes), part "&", empty tail and target 1024 give 1011 ampersands and exactly 1024 bytes.
    for (size_t i = 0;; ++i)
    {
        auto next = part (i);
        if (i > 0 && text.size() + next.size() + tail.size() > target)
            break;
        text += next;
    }
    return text + tail;
}

// The part is moved into the closure, and every index returns the same string.
Part same (std::string part)
{
    return [part = std::move (part)] (size_t) { return part; };
}

// Index i picks parts[i % size], so the parts repeat in their given order.
Part cycle (std::vector<std::string> parts)
{
    return [parts = std::move (parts)] (size_t i) { return parts[i % parts.size()]; };
}

/** The format with its one %d filled in. */
std::string numbered (const char* format, size_t i)
{
    // The index is cast to int to match the %d in the printf-style format.
    return juce::String::formatted (format, (int) i).toStdString();
}

//==============================================================================
// Stores

/** The writer's document of one snapshot, cut into what precedes, the snapshot and what follows. */
struct Document
{
    // head ends just after the root's opening tag and its line break, and tail starts at the
    // closing root tag.
    std::string head, snapshot, tail;
};

Document documentOf (const Outboard& unit, int tableIndex)
{
    // A root holding one snapshot at the given table index is serialised. The text is cut after
    // the first "<QuenlowData>\r\n" and before the last "</QuenlowData>".
    auto root = StoreWriter::createRoot();
    StoreWriter::addSnapshot (*root, tableIndex, unit);
    const auto text = StoreWriter::toText (*root).toStdString();
    const std::string open = "<QuenlowData>\r\n", close = "</QuenlowData>";
    const auto from = text.find (open) + open.size(), to = text.rfind (close);
    return { text.substr (0, from), text.substr (from, to - from), text.substr (to) };
}

/** Snapshots of the rack's units in turn, as the writer writes a store. */
std::string writerStore (size_t target)
{
    // From the rack's last unit, a Kovo, the smallest snapshot: a 1 KB file holds it.
    const auto units = StoreTestSupport::fullRack();
    std::vector<std::string> snapshots;
    // The loop runs from the last unit to the first, each with its own table index, so the cycle
    // starts with the Kovo snapshot.
    for (size_t i = units.size(); i-- > 0;)
        snapshots.push_back (documentOf (*units[i], (int) i).snapshot);
    // Only the head and tail of this document are used, and they frame the cycled snapshots.
    const auto document = documentOf (*units.back(), 0);
    return fill (document.head, cycle (snapshots), document.tail, target);
}

/** The writer's store of the rack's Kovo (named "BUS") with its name grown to fill
    the file. */
std::string longName (size_t target)
{
    const auto document = documentOf (*StoreTestSupport::fullRack().back(), 0);
    const auto text = document.head + document.snapshot + document.tail;
    // The cut lands just after the opening quote of "BUS". The "a" repetitions therefore go in
    // front of BUS, and the name becomes "aaa…BUS".
    const auto name = text.find ("\"BUS\"") + 1;
    return fill (text.substr (0, name), same ("a"), text.substr (name), target);
}

/** A Tumo snapshot of 200 attributes: every one the model reads, out of range,
    and more of no meaning. */
std::string wideSnapshot()
{
    auto root = StoreWriter::createRoot();
    StoreWriter::addSnapshot (*root, 0, CTumo());
    // The writer's own Tumo element supplies the attribute names the model writes.
    const auto* tumo = root->getChildByName ("VorlSnapshot")->getChildByName ("VorlTumo");

    std::string text = "<VorlSnapshot><VorlTumo";
    int count = 0;
    // Each of the writer's attribute names gets "300". The count then carries on, so the filler
    // names x<n> continue from the writer's count up to 199.
    for (; count < tumo->getNumAttributes(); ++count)
        text += " " + tumo->getAttributeName (count).toStdString() + "=\"300\"";
    for (; count < 200; ++count)
        text += numbered (" x%d=\"1\"", (size_t) count);
    return text + "/></VorlSnapshot>\r\n";
}

constexpr const char* storeRoot = "<QuenlowData>";

const std::vector<Shape> xmlStoreShapes {
    { "plain: the writer's snapshots", writerStore },
    { "one long unit name", longName },
    { "& flood", [] (size_t n) { return fill (storeRoot, same ("&"), "", n); } },
    { "one element, many attributes",
      [] (size_t n) { return fill ("<QuenlowData><VorlSnapshot><VorlTumo", [] (size_t i) { return numbered (" a%d=\"1\"", i); },
                                   "/></VorlSnapshot></QuenlowData>", n); } },
    { "snapshots of 200 attributes", [] (size_t n) { return fill (storeRoot, same (wideSnapshot()), "</QuenlowData>", n); } },
    { "nesting: <b>&#x</b>", [] (size_t n) { return fill (storeRoot, same ("<b>&#x</b>"), "", n); } },
    { "nesting: <a'> <b>...", [] (size_t n) { return fill ("<QuenlowData><a'>", same ("<b>"), "", n); } },
    { "nesting: <a <!--/>-->>", [] (size_t n) { return fill (storeRoot, same ("<a <!--/>-->>"), "", n); } },
    { "nesting: <a v=\"&#x\"> </a>...", [] (size_t n) { return fill ("<QuenlowData><a v=\"&#x\">", same ("</a>"), "", n); } },
    { "distinct names", [] (size_t n) { return fill (storeRoot, [] (size_t i) { return numbered ("<n%d/>", i); }, "</QuenlowData>", n); } },
    { "nesting to depth 31, repeated",
      [] (size_t n)
      {
          // Thirty <a> tags inside the root give depth 31 at the peak. Each part closes them all,
          // so the depth does not accumulate across repetitions.
          std::string part;
          for (int i = 0; i < 30; ++i) part += "<a>";
          for (int i = 0; i < 30; ++i) part += "</a>";
          return fill (storeRoot, same (part), "</QuenlowData>", n);
      } },
};

/** An old text store line: the head, then count - 1 tokens of switch and pot
    readings, each token ended by a comma as the old program wrote them. */
std::string textLine (const std::string& head, int count)
{
    // Token i takes readings[i % 4], starting from i = 1 with "0". textLine ("PelmVOX1", 72)
    // therefore gives the head and 71 readings, each ending in a comma.
    static const char* const readings[] = { "1", "0", "32768", "12800" };
    std::string line = head + ",";
    for (int i = 1; i < count; ++i)
        line += std::string (readings[i % 4]) + ",";
    return line + "\r\n";
}

constexpr const char* textHead = "Quenlow Data\r\n";

const std::vector<Shape> textStoreShapes {
    { "plain: unit lines",
      [] (size_t n)
      {
          // Six unit lines repeat in this order, until the next line would pass the target.
          return fill (textHead, cycle ({ textLine ("PelmVOX1", 72), textLine ("DrelEQ1", 257), textLine ("TumoM", 257),
                                          textLine ("TumoS", 257), textLine ("FaskM", 257), textLine ("FaskS", 257) }),
                       "", n);
      } },
    { "one enormous line", [] (size_t n) { return fill ("Quenlow Data\r\nTumoM,", same ("1,"), "\r\n", n); } },
    { "blank lines", [] (size_t n) { return fill (textHead, same ("\r\n"), "", n); } },
    { "bad lines", [] (size_t n) { return fill (textHead, same ("Tumo,1,2\r\n"), "", n); } },
};

//==============================================================================
// Settings

const std::string settingsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";

std::string settingsValue (const std::string& name, const std::string& value)
{
    // The name and value are inserted as they are, with no escaping. The "&amp;" flood below
    // relies on this to reach the file unchanged.
    return "  <VALUE name=\"" + name + "\" val=\"" + value + "\"/>\r\n";
}

std::string ownSettings (size_t target)
{
    // The Path and PrefScale values settingsOutcome checks come first. Recent0, Recent1 and onward
    // then fill the file until the closing PROPERTIES line no longer fits.
    return fill (settingsHead + settingsValue ("Path", settingsPath) + settingsValue ("PrefScale", "1"),
                 [] (size_t i) { return settingsValue (numbered ("Recent%d", i), numbered ("/srv/sessions/take %d", i)); },
                 "</PROPERTIES>\r\n", target);
}

const std::vector<Shape> settingsShapes {
    { "plain: own form, other keys", ownSettings },
    { "one long folder name",
      [] (size_t n) { return fill (settingsHead + "  <VALUE name=\"Path\" val=\"/srv/", same ("a"), "\"/>\r\n</PROPERTIES>\r\n", n); } },
    { "one value of &amp; flood",
      [] (size_t n) { return fill (settingsHead + "  <VALUE name=\"Path\" val=\"/srv/", same ("&amp;"), "\"/>\r\n</PROPERTIES>\r\n", n); } },
    { "& flood", [] (size_t n) { return fill (settingsHead, same ("&"), "", n); } },
    { "nesting: <b>&#x</b>", [] (size_t n) { return fill (settingsHead, same ("<b>&#x</b>"), "", n); } },
    { "nesting: <a'> <b>...", [] (size_t n) { return fill (settingsHead + "<a'>", same ("<b>"), "", n); } },
    { "nesting: <a <!--/>-->>", [] (size_t n) { return fill (settingsHead, same ("<a <!--/>-->>"), "", n); } },
    { "nesting: <a v=\"&#x\"> </a>...", [] (size_t n) { return fill (settingsHead + "<a v=\"&#x\">", same ("</a>"), "", n); } },
};

//==============================================================================
// Firmware

/** A record line as the tests write them, with a line end. */
std::string record (int type, uint32_t address, const std::vector<uint8_t>& bytes)
{
    // Only the low 16 bits of the address go into the line. Higher bits need a type 4 extended
    // linear address record, as the Intel HEX format defines.
    return HexText::line (type, (int) (address & 0xFFFF), bytes).toStdString() + "\n";
}

std::string dataRecord (uint32_t address)
{
    // Byte i is (address * 7 + i) mod 256. At 0x1100 this gives 0x00 to 0x0F, because 0x1100 * 7 =
    // 30464 = 119 * 256.
    std::vector<uint8_t> bytes (16);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) (address * 7 + i);
    return record (0, address, bytes);
}

// Holds the upper 16 address bits as two bytes, high byte first.
std::string linearAddress (uint32_t upper) { return record (4, 0, { (uint8_t) (upper >> 8), (uint8_t) upper }); }

const std::string endOfFile = record (1, 0, {});
constexpr uint32_t firstAddress = 0x1100;
// (0x10000 - 0x1100) / 16 = 3824 records fill the first 64 KB from 0x1100.
constexpr uint32_t imageRecords = (0x10000 - firstAddress) / 16;

const std::vector<Shape> hexShapes {
    { "plain: image, then address records",
      [] (size_t n)
      {
          return fill (linearAddress (0),
                       [] (size_t i) { return i < imageRecords ? dataRecord (firstAddress + 16 * (uint32_t) i) : linearAddress (0); },
                       endOfFile, n);
      } },
    { "image running past 0xFFFF",
      [] (size_t n)
      {
          return fill (linearAddress (0),
                       [] (size_t i)
                       {
                           const auto address = firstAddress + 16 * (uint32_t) i;
                           // At the 64 KB boundary, a linear address record for the new upper bits
                           // goes in front of the data record. For example, i = 3824 reaches
                           // 0x10000 and emits linearAddress (1) first.
                           return ((address & 0xFFFF) == 0 ? linearAddress (address >> 16) : std::string()) + dataRecord (address);
                       },
                       endOfFile, n);
      } },
    { "empty data records", [] (size_t n) { return fill (dataRecord (firstAddress), same (record (0, firstAddress, {})), endOfFile, n); } },
    { "blank lines", [] (size_t n) { return fill ("", same ("\n"), "", n); } },
    { "one enormous line", [] (size_t n) { return fill (":", same ("0"), "\n", n); } },
    { "records overlapping", [] (size_t n) { return fill ("", same (dataRecord (0x2000)), endOfFile, n); } },
};
}

// Each accessor returns a reference to a namespace-scope table that lives for the whole program.
const std::vector<Shape>& xmlStore()  { return xmlStoreShapes; }
const std::vector<Shape>& textStore() { return textStoreShapes; }
const std::vector<Shape>& settings()  { return settingsShapes; }
const std::vector<Shape>& hex()       { return hexShapes; }
}
