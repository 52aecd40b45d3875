/*
 * Holds builders shared by the store tests. fullRack fills one live object per model and role with
 * distinct values, and snapshotText renders an object through StoreWriter so two objects compare
 * as text. The line builders produce old text-store lines. makeStore and modelWord map the model
 * codes 1 to 5 to classes and model words. Rack and Stores own their objects and keep the pointer
 * views the pairing takes, while FakePort scripts a reader's answers poll by poll.
 */
#include "StoreTestSupport.h"

#include "StoreWriter.h"

namespace StoreTestSupport
{
namespace
{
// Writes the head and then count - 1 zeros, with a comma after every token. lineOf("TumoM", 257)
// therefore holds 257 tokens, and a count of 1 gives just "head,".
std::string lineOf (const std::string& head, int count)
{
    std::string line = head + ",";
    for (int i = 1; i < count; ++i)
        line += "0,";
    return line;
}
}

std::vector<std::unique_ptr<Outboard>> fullRack()
{
    std::vector<std::unique_ptr<Outboard>> rack;

    for (const bool primary : { true, false })
    {
        auto tumo = std::make_unique<CTumo>();
        tumo->m_Model = "Tumo";
        tumo->m_Name = primary ? "MIXA" : "MIXB";
        tumo->m_Master = primary ? 1 : 0;
        for (int c = 0; c < CTumo::kNumChannels; ++c)
        {
            auto& channel = tumo->m_Channels[static_cast<size_t> (c)];
            // Cue toggles every channel, Cut every two and Solo every four, so channels 0 to 7
            // cover every combination. Pan starts at 25 and rises by 13, and level starts at 238
            // and falls by 11.
            channel.Cue = static_cast<uint8_t> (c % 2);
            channel.Cut = static_cast<uint8_t> ((c / 2) % 2);
            channel.Solo = static_cast<uint8_t> ((c / 4) % 2);
            channel.Pan = static_cast<uint8_t> (25 + 13 * c);
            channel.Level = static_cast<uint8_t> (238 - 11 * c);
        }
        tumo->PotHP = 100;
        tumo->PotMon = 200;
        tumo->SwINS_On = 1;
        tumo->Monitor_12_On = 1;
        rack.push_back (std::move (tumo));
    }

    for (const bool primary : { true, false })
    {
        auto fask = std::make_unique<CFask>();
        fask->m_Model = "Fask";
        fask->m_Master = primary ? 1 : 0;
        for (int c = 0; c < CFask::kNumChannels; ++c)
        {
            auto& channel = fask->m_Channels[static_cast<size_t> (c)];
            channel.Cut = static_cast<uint8_t> (c % 2);
            channel.Solo = static_cast<uint8_t> ((c / 2) % 2);
            channel.Pfl = static_cast<uint8_t> ((c / 4) % 2);
            // DO toggles every eight channels, on top of the same cycling as the Tumo.
            channel.DO = static_cast<uint8_t> ((c / 8) % 2);
            channel.Level = static_cast<uint8_t> (13 * c);
        }
        // CutSoloIn is set only on the primary, so the two Fask roles differ.
        fask->CutSoloIn = primary ? 1 : 0;
        fask->MainMixL = 200;
        fask->MainMixR = 214;
        rack.push_back (std::move (fask));
    }

    auto drel = std::make_unique<CDrel>();
    drel->m_Model = "Drel";
    drel->m_Name = "EQ1";
    drel->m_Master = 2;
    rack.push_back (std::move (drel));

    auto pelm = std::make_unique<CPelm>();
    pelm->m_Model = "Pelm";
    pelm->m_Name = "VOX1";
    pelm->m_SwMic = 1;
    pelm->m_SwEQ = 1;
    pelm->m_ProcOrder[0] = 4;
    pelm->m_ProcOrder[1] = 3;
    pelm->m_ProcOrder[2] = 5;
    rack.push_back (std::move (pelm));

    auto kovo = std::make_unique<CKovo>();
    kovo->m_Model = "Kovo/R";
    kovo->m_Name = "BUS";
    kovo->m_Master = 2;
    static constexpr uint8_t positions[CKovo::numControls] = { 16, 3, 177, 4, 15, 10, 2, 1 };
    for (int i = 0; i < CKovo::numControls; ++i)
        kovo->m_Pots[i] = positions[i];
    kovo->SwLimit = 1;
    rack.push_back (std::move (kovo));
    return rack;
}

juce::String snapshotText (const Outboard& unit)
{
    auto root = StoreWriter::createRoot();
    // The snapshot index is fixed at 0 so that texts compare regardless of table position.
    StoreWriter::addSnapshot (*root, 0, unit);
    return StoreWriter::toText (*root);
}

std::string tumoLine (bool primary) { return lineOf (primary ? "TumoM" : "TumoS", 257); }
std::string faskLine (bool primary) { return lineOf (primary ? "FaskM" : "FaskS", 257); }
std::string pelmLine (const std::string& name) { return lineOf ("Pelm" + name, 72); }
std::string drelLine (const std::string& name) { return lineOf ("Drel" + name, 257); }

std::string modelWord (int modelCode)
{
    switch (modelCode)
    {
        case 1: return "Tumo";
        case 2: return "Kovo/R";
        case 3: return "Fask";
        case 4: return "Pelm";
        case 5: return "Drel";
        // An unknown code gives an empty model word.
        default: return {};
    }
}

std::unique_ptr<Outboard> makeStore (int modelCode, const std::string& model, const std::string& name, int master)
{
    std::unique_ptr<Outboard> store;
    switch (modelCode)
    {
        case 1: store = std::make_unique<CTumo>(); break;
        case 2: store = std::make_unique<CKovo>(); break;
        case 3: store = std::make_unique<CFask>(); break;
        case 4: store = std::make_unique<CPelm>(); break;
        // Every code other than 1 to 4 builds a CDrel, including invalid codes.
        default: store = std::make_unique<CDrel>(); break;
    }
    store->m_Model = model;
    store->m_Name = name;
    store->m_Master = master;
    return store;
}

Rack& Rack::add (int modelCode, const std::string& name, bool primary, bool excluded)
{
    // Tumo (1) and Fask (3) take master 1 or 0 by role, and other models take 2, as discovery
    // does.
    auto unit = makeStore (modelCode, modelWord (modelCode), name, modelCode == 1 || modelCode == 3 ? (primary ? 1 : 0) : 2);
    PairingUnit entry;
    entry.productId = modelCode;
    entry.model = modelWord (modelCode);
    entry.name = name;
    entry.primary = primary;
    entry.excluded = excluded;
    // entry.live points at the object that live owns; moving the unique_ptr into the vector keeps
    // that address.
    entry.live = unit.get();
    live.push_back (std::move (unit));
    units.push_back (entry);
    return *this;
}

Stores& Stores::add (std::unique_ptr<Outboard> store)
{
    // The pointer is taken before the move, and moving a unique_ptr does not relocate the object.
    view.push_back (store.get());
    owned.push_back (std::move (store));
    return *this;
}

void FakePort::queueStaged (int length)
{
    std::array<uint8_t, 24> record {};
    // Records the first 24 of the 32 staging bytes for each queued command, along with its length.
    std::copy (staging.begin(), staging.begin() + 24, record.begin());
    sent.push_back (record);
    lengths.push_back (length);
}

int FakePort::frameCount() const
{
    // With framePolls at 1, calls 0 and 1 return framesAtStart and call 2 on returns one more.
    // With -1, the count never rises.
    const int call = frameCountCalls++;
    return framesAtStart + (framePolls >= 0 && call > framePolls ? 1 : 0);
}

int FakePort::queueLength() const
{
    const int call = queueLengthCalls++;
    // The queue reads 1 until queuePolls calls have passed. The default of 0 means it reads empty
    // from the first call, and -1 means it never empties.
    return queuePolls >= 0 && call >= queuePolls ? 0 : 1;
}

void FakePort::copyLatestData (uint8_t* block) const
{
    // Copies the whole kDataBlockSize block into the caller's buffer.
    std::copy (data.begin(), data.end(), block);
}
}
