/*
 * Feeds StoreLoader thousands of damaged store files built from two valid seeds: a full rack saved
 * as XML and a rack in the text form. Each result is checked by expectSound. Mutator applies a
 * repeatable run of edits from its seeded generator, so the index from SCOPED_TRACE is enough to
 * rebuild a failing file. Text loads are repeated with blank lines appended and must give the same
 * result, and the last test feeds each seed's mutations to the other loader.
 */
#include "ReadingReport.h"
#include "StoreLoader.h"
#include "StoreTestSupport.h"
#include "StoreWriter.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace
{
/** Deterministic mutations of a valid file: byte flips, insertions, deletions,
    copied runs and cuts, the mix that malformed and truncated files are made of. */
class Mutator
{
public:
    explicit Mutator (juce::int64 seed) : random (seed) {}

    // Applies 1 to 8 edits at random positions and stops early once the text is empty, since a
    // position must fall inside it. erase and substr clamp their counts at the end of the string,
    // so long runs near the end take only what remains.
    std::string mutate (std::string text)
    {
        const int edits = 1 + random.nextInt (8);
        for (int e = 0; e < edits && ! text.empty(); ++e)
        {
            const auto at = static_cast<size_t> (random.nextInt (static_cast<int> (text.size())));
            switch (random.nextInt (7))
            {
                case 0: text[at] = static_cast<char> (random.nextInt (256)); break;
                case 1: text.insert (at, 1, interesting()); break;
                case 2: text.erase (at, 1 + static_cast<size_t> (random.nextInt (16))); break;
                // Cuts the file at the position, as a file written only in part would be.
                case 3: text.resize (at); break;
                case 4:
                {
                    const auto from = static_cast<size_t> (random.nextInt (static_cast<int> (text.size())));
                    text.insert (at, text.substr (from, static_cast<size_t> (random.nextInt (64))));
                    break;
                }
                case 5: text.insert (at, number()); break;
                // Runs of commas shift the fields of a text-form line.
                default: text.insert (at, 1 + static_cast<size_t> (random.nextInt (4)), ','); break;
            }
        }
        return text;
    }

private:
    char interesting()
    {
        // sizeof gives exactly the 15 listed characters, because a braced list adds no terminating
        // nul; the nul inside the list is one of the choices.
        static const char chars[] = { '<', '>', '/', '"', '\'', '=', '&', ';', '\r', '\n', '\0', ',', '-', '\xef', '\xff' };
        return chars[random.nextInt (static_cast<int> (sizeof (chars)))];
    }

    std::string number()
    {
        // Covers a sign, a value wider than a byte, overflow past 64 bits, the smallest 64-bit
        // value, and hexadecimal and exponent spellings; the 7 passed to nextInt matches the
        // count.
        static const char* numbers[] = { "-1", "256", "99999999999999999999", "-9223372036854775808", "17", "0x10", "1e9" };
        return numbers[random.nextInt (7)];
    }

    juce::Random random;
};

std::string rackXml()
{
    // Each unit goes in as its own snapshot, numbered by its position in the rack.
    const auto rack = fullRack();
    auto root = StoreWriter::createRoot();
    for (size_t i = 0; i < rack.size(); ++i)
        StoreWriter::addSnapshot (*root, static_cast<int> (i), *rack[i]);
    return StoreWriter::toText (*root).toStdString();
}

std::string rackText()
{
    // The seed already mixes CR LF, a blank line, a bare LF and a last line holding only a space,
    // so mutations start from varied line ends.
    return "Quenlow Data\r\n" + tumoLine (true) + "\r\n" + faskLine (true) + "\r\n\r\n" + pelmLine ("VOX1") + "\n"
           + drelLine ("EQ") + "\r \n";
}

/** What every load must give, whatever the file: objects the pages can take. */
void expectSound (const StoreLoader::Result& result, bool xml)
{
    // Every loaded store must be non-null, and each Kovo control must stay at or below its entry
    // in last.
    for (const auto& store : result.stores)
    {
        ASSERT_NE (store, nullptr);
        if (auto* kovo = dynamic_cast<const CKovo*> (store.get()))
        {
            const uint8_t last[] = { 16, 3, 255, 4, 15, 10, 3, 2 };
            for (int i = 0; i < CKovo::numControls; ++i)
                ASSERT_LE (kovo->m_Pots[i], last[i]);
        }
    }
    if (xml)
    {
        // For XML, loaded must hold exactly when some store was read and rejected exactly when the
        // bad-format message is present, and a rejected file must bring no stores.
        ASSERT_EQ (result.loaded, ! result.stores.empty());
        // Not well-formed: refused whole with the one message, so the title stays.
        const bool badFormat = result.warnings.contains (StoreLoader::badFormatText);
        ASSERT_EQ (result.rejected, badFormat);
        if (badFormat)
        {
            ASSERT_TRUE (result.stores.empty());
        }
    }
    for (const auto& w : result.warnings)
    {
        ASSERT_FALSE (w.isEmpty());
        if (w == StoreLoader::badFormatText)
            continue;
        // Every changed number is named with the byte it was read as.
        const auto lines = juce::StringArray::fromLines (w);
        ASSERT_EQ (lines[0], ReadingReport::headingText);
        // Each line after the heading either starts the cut-off summary or ends in " read as " and
        // a number of at most 255.
        for (int i = 1; i < lines.size(); ++i)
        {
            if (lines[i].startsWith ("(and "))
                continue;
            const auto readAs = lines[i].fromLastOccurrenceOf (" read as ", false, false);
            ASSERT_TRUE (lines[i].contains (" read as ")) << lines[i];
            ASSERT_TRUE (readAs.containsOnly ("0123456789") && readAs.getIntValue() <= 255) << lines[i];
        }
    }
}

/** Blank lines at the end of a text store are what editors write: they change nothing. */
void expectBlankTailIgnored (const std::string& file, const StoreLoader::Result& plain)
{
    // Appends LF, CR LF and a whitespace-only line; loaded, the store count and the warnings must
    // all match the plain load.
    const auto tailed = file + "\n\r\n \t\n";
    const auto result = StoreLoader::loadText (tailed.data(), tailed.size());
    ASSERT_EQ (result.loaded, plain.loaded);
    ASSERT_EQ (result.stores.size(), plain.stores.size());
    ASSERT_EQ (result.warnings, plain.warnings);
}

// The first two tests each load this many mutations; the cross test runs a quarter as many rounds,
// with two loads in each.
constexpr int corpusSize = 3000;
}

TEST (StoreFuzz, MutatedXmlFiles)
{
    const auto seed = rackXml();
    Mutator mutator (0x5eed);
    for (int i = 0; i < corpusSize; ++i)
    {
        const auto file = mutator.mutate (seed);
        SCOPED_TRACE (i);
        expectSound (StoreLoader::loadXml (file.data(), file.size()), true);
    }
}

TEST (StoreFuzz, MutatedTextFiles)
{
    const auto seed = rackText();
    Mutator mutator (0x7e47);
    for (int i = 0; i < corpusSize; ++i)
    {
        const auto file = mutator.mutate (seed);
        SCOPED_TRACE (i);
        const auto result = StoreLoader::loadText (file.data(), file.size());
        expectSound (result, false);
        expectBlankTailIgnored (file, result);
    }
}

TEST (StoreFuzz, EachFormThroughTheOtherLoader)
{
    Mutator mutator (0xc0ffee);
    const std::string seeds[] = { rackXml(), rackText() };
    for (int i = 0; i < corpusSize / 4; ++i)
    {
        // The text seed's mutations go to the XML loader and the XML seed's mutations to the text
        // loader, both from one shared Mutator.
        const auto xml = mutator.mutate (seeds[1]);
        const auto text = mutator.mutate (seeds[0]);
        SCOPED_TRACE (i);
        expectSound (StoreLoader::loadXml (xml.data(), xml.size()), true);
        expectSound (StoreLoader::loadText (text.data(), text.size()), false);
    }
}
