#include "StoreLoader.h"

#include "ReadingReport.h"
#include "StoreText.h"
#include "XmlReader.h"

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"

#include <string>

namespace
{
constexpr const char* readFailedText = "The file could not be read.";

/** One line the way the framework's line reader splits them: it ends at LF, at CR
    (with an LF right after it taken along), at a NUL byte or at the end. */
std::string readLine (const uint8_t* bytes, size_t size, size_t& pos)
{
    std::string line;
    while (pos < size)
    {
        const uint8_t c = bytes[pos++];
        if (c == '\n' || c == 0)
            break;
        if (c == '\r')
        {
            if (pos < size && bytes[pos] == '\n')
                ++pos;
            break;
        }
        line.push_back (static_cast<char> (c));
    }
    return line;
}

juce::String lineText (const std::string& line)
{
    return StoreText::decodeMixed (reinterpret_cast<const uint8_t*> (line.data()), line.size());
}
}

bool StoreLoader::isTextForm (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".txt");
}

bool StoreLoader::hasStoreExtension (const juce::File& file)
{
    // Windows tools write "SESSION.XML"; on the program's own platform that is one file type.
    return isTextForm (file) || file.getFileExtension().equalsIgnoreCase (".xml");
}

StoreLoader::Result StoreLoader::loadFile (const juce::File& file)
{
    if (! hasStoreExtension (file))
        return rejectedAsBadFormat();

    Result result;
    result.rejected = true;
    if (file.getSize() > maxFileBytes)
    {
        result.warnings.add (tooLargeText);
        return result;
    }

    // Read no further than the limit, even from a file that grew since its size was taken.
    juce::MemoryBlock data;
    juce::FileInputStream in (file);
    if (in.openedOk())
        in.readIntoMemoryBlock (data, maxFileBytes + 1);
    if (! in.openedOk() || in.getStatus().failed())
    {
        result.warnings.add (readFailedText);
        return result;
    }
    if ((juce::int64) data.getSize() > maxFileBytes)
    {
        result.warnings.add (tooLargeText);
        return result;
    }
    return isTextForm (file) ? loadText (data.getData(), data.getSize())
                             : loadXml (data.getData(), data.getSize());
}

StoreLoader::Result StoreLoader::rejectedAsBadFormat()
{
    Result result;
    result.rejected = true;
    result.warnings.add (badFormatText);
    return result;
}

StoreLoader::Result StoreLoader::loadXml (const void* data, size_t size)
{
    Result result;
    juce::String text;
    if (! StoreText::decodeXml (static_cast<const uint8_t*> (data), size, text))
        return rejectedAsBadFormat();

    const auto root = XmlReader::parse (text);
    if (root == nullptr)
        return rejectedAsBadFormat();

    // Another program's XML is no store: refused like a broken one.
    if (! root->getTagName().equalsIgnoreCase ("QuenlowData"))
        return rejectedAsBadFormat();

    juce::StringArray changed;
    for (const auto* snapshot : root->getChildIterator())
    {
        auto store = readSnapshot (*snapshot);
        if (store == nullptr)
            continue;

        const ReadingReport report (*store);
        limitToRange (*store);
        changed.addArray (report.changes (*snapshot, *store));
        result.stores.push_back (std::move (store));
    }

    result.loaded = ! result.stores.empty();
    if (! changed.isEmpty())
        result.warnings.add (ReadingReport::warningText (changed));
    return result;
}

StoreLoader::Result StoreLoader::loadText (const void* data, size_t size)
{
    Result result;
    const auto* bytes = static_cast<const uint8_t*> (data);
    size_t pos = StoreText::hasUtf8Bom (bytes, size) ? 3 : 0;

    if (lineText (readLine (bytes, size, pos)) != "Quenlow Data")
        return rejectedAsBadFormat();

    juce::StringArray changed;
    // Each bad line adds a warning; they share one text, as a file may hold millions.
    const juce::String badFormat (badFormatText);
    while (pos < size)
    {
        const auto line = lineText (readLine (bytes, size, pos));
        // Editors end files with an empty line; it holds no unit and is no fault.
        if (line.trim().isEmpty())
            continue;

        auto store = importLine (line);
        result.loaded = store != nullptr;
        if (store == nullptr)
        {
            result.warnings.add (badFormat);
            continue;
        }

        const ReadingReport report (*store);
        limitToRange (*store);
        changed.addArray (report.changes (*store));
        result.stores.push_back (std::move (store));
    }

    if (! changed.isEmpty())
        result.warnings.add (ReadingReport::warningText (changed));
    return result;
}

std::unique_ptr<Outboard> StoreLoader::readSnapshot (const juce::XmlElement& snapshot)
{
    const auto holds = [&snapshot] (const char* tag)
    {
        for (const auto* child : snapshot.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return true;
        return false;
    };

    std::unique_ptr<Outboard> store;
    if      (holds ("VorlTumo")) store = std::make_unique<CTumo>();
    else if (holds ("VorlPelm")) store = std::make_unique<CPelm>();
    else if (holds ("VorlDrel")) store = std::make_unique<CDrel>();
    else if (holds ("VorlFask")) store = std::make_unique<CFask>();
    else if (holds ("VorlKovo")) store = std::make_unique<CKovo>();
    else return nullptr;

    if (! store->readXml (snapshot))
        return nullptr;
    return store;
}

std::unique_ptr<Outboard> StoreLoader::importLine (const juce::String& line)
{
    // The text form has no Kovo lines.
    std::unique_ptr<Outboard> candidates[] = { std::make_unique<CTumo>(), std::make_unique<CPelm>(),
                                               std::make_unique<CFask>(), std::make_unique<CDrel>() };
    for (auto& candidate : candidates)
        if (candidate->importTxtLine (line))
            return std::move (candidate);
    return nullptr;
}

bool StoreLoader::limitToRange (Outboard& store)
{
    // Kovo positions index the knob skins' detent tables; a decode never reports more.
    if (auto* kovo = dynamic_cast<CKovo*> (&store))
    {
        static constexpr uint8_t lastPosition[CKovo::numControls] = { 16, 3, 255, 4, 15, 10, 3, 2 };
        bool inRange = true;
        for (int i = 0; i < CKovo::numControls; ++i)
        {
            if (kovo->m_Pots[i] > lastPosition[i])
            {
                kovo->m_Pots[i] = lastPosition[i];
                inRange = false;
            }
        }
        return inRange;
    }
    return true;
}
