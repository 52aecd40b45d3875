// Loads files of 1 KB to 10 MB through each reader of outside files (recall stores
// in both forms, the settings file, firmware HEX files), plain and hostile, and
// prints the time per megabyte: a reader that takes linear time keeps that figure
// flat as the size grows. Only the load is timed; the files are written first.
// An argument runs only the rows whose reader and shape hold it ("files_bench hex").

#include "FileShapes.h"

#include "HexFile.h"
#include "SettingsFile.h"
#include "StoreLoader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace
{
constexpr size_t KB = 1024, MB = 1024 * KB;
constexpr size_t sizes[] = { KB, 10 * KB, 100 * KB, MB, 10 * MB };
constexpr int sizeCount = (int) std::size (sizes);

/** What a reader made of a file, in a few words. */
using Load = std::function<juce::String (const juce::File&)>;

juce::String storeOutcome (const StoreLoader::Result& result)
{
    if (result.rejected)
        return "refused: " + result.warnings.joinIntoString (" ");
    juce::String text = "loaded " + juce::String ((int) result.stores.size()) + " units";
    if (! result.warnings.isEmpty())
        text << ", " << result.warnings.size() << " warnings";
    return text;
}

juce::String settingsOutcome (const juce::File& file)
{
    const SettingsFile settings (file);
    const bool kept = settings.getPath ({}).isNotEmpty();
    const bool scale = settings.getPrefScale (false);
    juce::String text = kept ? "loaded: Path kept" : (scale ? "loaded: PrefScale kept" : "refused: defaults");
    if (file.getSize() > SettingsFile::maxBytes)
        text << " (over the size cap)";
    return text;
}

juce::String hexOutcome (const juce::File& file)
{
    const HexFile hex (file);
    return hex.isUsable() ? "loaded " + juce::String (hex.size()) + " records" : "refused: " + hex.refusal();
}

struct Reader
{
    const char* name;
    const char* extension;
    const std::vector<FileShapes::Shape>& shapes;
    Load load;
    juce::int64 maxBytes;   // larger files are refused unread
};

/** The processor time of this thread: the readers do all their work on the
    caller's thread, and unlike the clock it does not count time the machine gave
    to other programs, so a busy build machine still measures the reader. */
double threadMilliseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e3 + (double) t.tv_nsec / 1e6;
}

/** The best of repeated loads: as many as fit in about 300 ms, at least three,
    but one alone when it takes over two seconds. */
double timeLoad (const Load& load, const juce::File& file, juce::String& outcome)
{
    double best = 0, spent = 0;
    for (int runs = 0; runs == 0 || (runs < 3 && best < 2000) || (spent < 300 && runs < 50); ++runs)
    {
        const double start = threadMilliseconds();
        outcome = load (file);
        const double ms = threadMilliseconds() - start;
        best = runs == 0 ? ms : std::min (best, ms);
        spent += ms;
    }
    return best;
}

juce::String sizeText (size_t bytes)
{
    return bytes >= MB ? juce::String (bytes / MB) + " MB" : juce::String (bytes / KB) + " KB";
}

void printHeader()
{
    std::printf ("Load time per file through the program's readers of outside files.\n"
                 "  reader   store.xml, store.txt: StoreLoader::loadFile; settings: SettingsFile's constructor,\n"
                 "           getPath and getPrefScale; hex: HexFile's constructor (reads and checks the whole file)\n"
                 "  shape    what the file holds; \"plain\" is what the program or a HEX writer makes, the rest hostile\n"
                 "  size     target size (1 KB = 1024 bytes); bytes: the file, the largest whole repetition that fits\n"
                 "  outcome  what the reader made of it: loaded, or refused and why\n"
                 "  ms       processor time of one load, the best of as many as fit in about 300 ms (at least three)\n"
                 "  ms/MB    ms per megabyte of the file: flat down the sizes means linear time\n\n");
    std::printf ("%-10s %-36s %6s %9s %10s %9s  %s\n", "reader", "shape", "size", "bytes", "ms", "ms/MB", "outcome");
}

/** ms/MB per size, for the summary. */
using Row = std::array<double, sizeCount>;

/** Growth is judged against the least time per MB of these sizes (10 KB to 100 KB):
    a load of 1 KB is mostly opening the file. */
constexpr int baseFrom = 1, baseTo = 2;

/** The largest size a reader reads rather than refusing it for its size. */
int largestRead (const Reader& reader)
{
    int s = sizeCount - 1;
    while (s > 0 && (juce::int64) sizes[s] > reader.maxBytes)
        --s;
    return s;
}

struct SummaryRow
{
    juce::String name;
    Row msPerMB;
    int largest;
};

/** Writes the shape at each size, loads it and prints the row; ms/MB per size. */
Row runShape (const Reader& reader, const FileShapes::Shape& shape, const juce::File& folder)
{
    Row row {};
    const auto file = folder.getChildFile (juce::String ("file") + reader.extension);
    for (int s = 0; s < sizeCount; ++s)
    {
        const auto text = shape.make (sizes[s]);
        file.replaceWithData (text.data(), text.size());

        juce::String outcome;
        const double ms = timeLoad (reader.load, file, outcome);
        row[(size_t) s] = ms / ((double) text.size() / MB);
        std::printf ("%-10s %-36s %6s %9d %10.3f %9.2f  %s\n", reader.name, shape.name, sizeText (sizes[s]).toRawUTF8(),
                     (int) text.size(), ms, row[(size_t) s], outcome.substring (0, 90).toRawUTF8());
        std::fflush (stdout);
    }
    file.deleteFile();
    return row;
}

/** ms/MB of every shape by size, and whether it stays flat. */
void printSummary (const std::vector<SummaryRow>& summary)
{
    std::printf ("\nms/MB by size (cap: refused unread for its size); ratio: the largest size read against the\n"
                 "least of 10 KB and 100 KB; over 3: not flat\n%-48s", "reader  shape");
    for (auto size : sizes)
        std::printf (" %9s", sizeText (size).toRawUTF8());
    std::printf (" %7s\n", "ratio");

    int steep = 0;
    for (const auto& row : summary)
    {
        const auto& v = row.msPerMB;
        std::printf ("%-48s", row.name.toRawUTF8());
        for (int s = 0; s < sizeCount; ++s)
        {
            if (s <= row.largest)
                std::printf (" %9.2f", v[(size_t) s]);
            else
                std::printf (" %9s", "cap");
        }
        const double ratio = v[(size_t) row.largest] / *std::min_element (v.begin() + baseFrom, v.begin() + baseTo + 1);
        std::printf (" %7.2f%s\n", ratio, ratio > 3 ? "  NOT FLAT" : "");
        steep += ratio > 3 ? 1 : 0;
    }
    std::printf ("\n%d of %d shapes not flat\n", steep, (int) summary.size());
}
}

int main (int argc, char* argv[])
{
    const juce::String only = argc > 1 ? argv[1] : "";
    const Reader readers[] = {
        { "store.xml", ".xml", FileShapes::xmlStore(), [] (const juce::File& f) { return storeOutcome (StoreLoader::loadFile (f)); },
          StoreLoader::maxFileBytes },
        { "store.txt", ".txt", FileShapes::textStore(), [] (const juce::File& f) { return storeOutcome (StoreLoader::loadFile (f)); },
          StoreLoader::maxFileBytes },
        { "settings", ".settings", FileShapes::settings(), settingsOutcome, SettingsFile::maxBytes },
        { "hex", ".hex", FileShapes::hex(), hexOutcome, HexFile::kMaxFileBytes },
    };

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("files_bench", {});
    folder.createDirectory();
    printHeader();

    std::vector<SummaryRow> summary;
    for (const auto& reader : readers)
    {
        for (const auto& shape : reader.shapes)
        {
            const auto name = juce::String (reader.name) + "  " + shape.name;
            if (name.contains (only))
                summary.push_back ({ name, runShape (reader, shape, folder), largestRead (reader) });
        }
    }
    folder.deleteRecursively();
    printSummary (summary);
    return 0;
}
