/*
 * Runs StoreSave::run against a whole emulated rack on sim::Bus. The rack has seven units with
 * fixed panel values, four persistent packet readers for the Tumo and Fask roles, and a temporary
 * reader built on demand for the Drel, Pelm or Kovo. The fixture's acquire callback wraps the
 * right reader for each table index in a ReaderFetchPort, and release drops the temporary reader.
 * Tests compare the saved XML with a golden file and load it back, check the command numbers each
 * emulated unit logged, and check that a silent or unplugged unit abandons the save with a
 * warning.
 */
#include "DeviceSlot.h"
#include "HidLayer.h"
#include "Rack.h"
#include "Readers.h"
#include "ReaderFetchPort.h"
#include "StoreLoader.h"
#include "StoreSave.h"
#include "StoreTestSupport.h"
#include "StoreWriter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StoreTestSupport;

namespace
{
/** A whole emulated rack with fixed panels, its persistent readers and the live
    objects discovery would have made, saved the way the main component saves. */
class EmulatedRackSave : public ::testing::Test
{
protected:
    // The bus is a process-wide singleton, so TearDown must unplug every unit for the next test to
    // start empty.
    sim::Bus& bus = sim::Bus::instance();
    std::shared_ptr<sim::EmulatedTumo> tumoP, tumoS;
    std::shared_ptr<sim::EmulatedFask> faskP, faskS;
    std::shared_ptr<sim::EmulatedDrel> drel;
    std::shared_ptr<sim::EmulatedPelm> pelm;
    std::shared_ptr<sim::EmulatedKovo> kovo;

    juce::Array<hid::DeviceInfo> devices;
    // The four role readers live for the whole test. temporary holds at most one reader at a time,
    // for indices 4 to 6.
    std::unique_ptr<PacketReader> tumoReader, tumoReaderS, faskReader, faskReaderS, temporary;
    // port is rebuilt over whichever reader acquire last chose.
    std::unique_ptr<ReaderFetchPort> port;

    // live, paths and units are parallel: index i in each is table position i, as acquire's switch
    // expects.
    std::vector<std::unique_ptr<Outboard>> live;
    std::vector<std::string> paths;
    std::vector<StoreSave::Unit> units;
    // These are the indices passed to release, in call order.
    std::vector<int> releases;

    void SetUp() override
    {
        tumoP = bus.plug<sim::EmulatedTumo> ("MIXA", true);
        tumoS = bus.plug<sim::EmulatedTumo> ("MIXB", false);
        faskP = bus.plug<sim::EmulatedFask> ("", true);
        faskS = bus.plug<sim::EmulatedFask> ("", false);
        drel = bus.plug<sim::EmulatedDrel> ("EQ1");
        pelm = bus.plug<sim::EmulatedPelm> ("VOX1");
        kovo = bus.plug<sim::EmulatedKovo> ("BUS");
        // The panels are set before the devices are listed and the readers start.
        setPanels();
        // This enumerates the devices after plugging so that each reader can find its unit's path
        // in the list.
        devices = hid::getDevices();

        tumoReader = startReader<ReaderTumo> (*tumoP);
        tumoReaderS = startReader<ReaderTumoS> (*tumoS);
        faskReader = startReader<ReaderFask> (*faskP);
        faskReaderS = startReader<ReaderFaskS> (*faskS);

        // In table order, as discovery builds it.
        addLive (std::make_unique<CTumo>(), "Tumo", "MIXA", 1, *tumoP);
        addLive (std::make_unique<CTumo>(), "Tumo", "MIXB", 0, *tumoS);
        addLive (std::make_unique<CFask>(), "Fask", "", 1, *faskP);
        addLive (std::make_unique<CFask>(), "Fask", "", 0, *faskS);
        addLive (std::make_unique<CDrel>(), "Drel", "EQ1", 2, *drel);
        addLive (std::make_unique<CPelm>(), "Pelm", "VOX1", 2, *pelm);
        addLive (std::make_unique<CKovo>(), "Kovo/R", "BUS", 2, *kovo);
    }

    void TearDown() override
    {
        // port goes first because it was built over one of the readers. The readers stop before
        // the slots close and the units are unplugged.
        port.reset();
        temporary.reset();
        tumoReader.reset();
        tumoReaderS.reset();
        faskReader.reset();
        faskReaderS.reset();
        for (auto* slot : { &hid::secondaryFaskSlot(), &hid::primaryFaskSlot(), &hid::secondaryTumoSlot(),
                            &hid::primaryTumoSlot(), &hid::activeUnitSlot() })
            slot->close();
        bus.unplugAll();
    }

    template <class Reader>
    std::unique_ptr<PacketReader> startReader (const sim::EmulatedDevice& unit)
    {
        // The reader is given the unit's path and the enumerated device list, then its loop thread
        // is started.
        auto reader = std::make_unique<Reader> (juce::String (unit.path()), devices);
        reader->startThread();
        return reader;
    }

    void addLive (std::unique_ptr<Outboard> unit, const char* model, const char* name, int master,
                  const sim::EmulatedDevice& device)
    {
        unit->m_Model = model;
        unit->m_Name = name;
        unit->m_Master = master;
        // Every entry is included; none is excluded.
        units.push_back ({ unit.get(), false });
        live.push_back (std::move (unit));
        paths.push_back (device.path());
    }

    void setPanels()
    {
        for (auto* tumo : { tumoP.get(), tumoS.get() })
        {
            auto panel = tumo->panel();
            for (int c = 0; c < 16; ++c)
            {
                // Channel 0 gets level 40 and pan 230, and channel 15 gets level 205 and pan 95,
                // all inside uint8_t. Cue is set on every third channel, and cut on channels 1, 5,
                // 9 and 13.
                panel.levels[static_cast<size_t> (c)] = static_cast<uint8_t> (40 + 11 * c);
                panel.pans[static_cast<size_t> (c)] = static_cast<uint8_t> (230 - 9 * c);
                panel.cue[static_cast<size_t> (c)] = c % 3 == 0;
                panel.cut[static_cast<size_t> (c)] = c % 4 == 1;
            }
            panel.monitorPots = { 30, 60, 90, 120, 150, 180, 210 };
            tumo->setPanel (panel);
        }
        for (auto* fask : { faskP.get(), faskS.get() })
        {
            auto panel = fask->panel();
            for (int c = 0; c < 16; ++c)
            {
                // Levels run from 22 to 217; PFL is on the even channels and solo only on channel
                // 5.
                panel.levels[static_cast<size_t> (c)] = static_cast<uint8_t> (22 + 13 * c);
                panel.pfl[static_cast<size_t> (c)] = c % 2 == 0;
                panel.solo[static_cast<size_t> (c)] = c == 5;
            }
            panel.cutSoloIn = true;
            panel.mainMixL = 200;
            panel.mainMixR = 150;
            fask->setPanel (panel);
        }
        auto drelPanel = drel->panel();
        for (int p = 0; p < 26; ++p)
            drelPanel.pots[static_cast<size_t> (p)] = static_cast<uint8_t> (30 + 7 * p);
        drelPanel.channel1 = 0x05;
        drelPanel.channel2 = 0x42;
        drel->setPanel (drelPanel);

        auto pelmPanel = pelm->panel();
        for (int p = 0; p < 22; ++p)
            pelmPanel.pots[static_cast<size_t> (p)] = static_cast<uint8_t> (25 + 9 * p);
        pelmPanel.switches = { 0x11, 0x82, 0x41 };
        pelmPanel.input = sim::EmulatedPelm::mic;
        pelmPanel.processingOrder = { 4, 3, 5 };
        pelm->setPanel (pelmPanel);

        auto kovoPanel = kovo->panel();
        kovoPanel.controls = { 139, 85, 200, 121, 63, 47, 255, 128 };
        kovoPanel.limiter = true;
        kovoPanel.meterLink = true;
        kovo->setPanel (kovoPanel);
    }

    StoreSave::Outcome save()
    {
        // Tumo and Fask indices choose their persistent reader by the live m_Master, so index 0
        // (master 1) gets tumoReader and index 1 (master 0) gets tumoReaderS. Other indices build
        // a fresh reader and reset the previous one first, so only one temporary reader exists.
        const auto acquire = [this] (int i) -> FetchPort*
        {
            PacketReader* reader = nullptr;
            const auto path = juce::String (paths[static_cast<size_t> (i)]);
            const bool primary = live[static_cast<size_t> (i)]->m_Master != 0;
            switch (i)
            {
                case 0: case 1: reader = primary ? tumoReader.get() : tumoReaderS.get(); break;
                case 2: case 3: reader = primary ? faskReader.get() : faskReaderS.get(); break;
                default:
                    temporary.reset();
                    if (i == 4)      temporary = std::make_unique<ReaderDrel> (path, devices);
                    else if (i == 5) temporary = std::make_unique<ReaderPelm> (path, devices);
                    else             temporary = std::make_unique<ReaderKovo> (path, devices);
                    temporary->startThread();
                    reader = temporary.get();
                    break;
            }
            // The returned pointer stays valid until the next acquire or TearDown replaces port.
            port = std::make_unique<ReaderFetchPort> (*reader);
            return port.get();
        };
        const auto release = [this] (int i)
        {
            releases.push_back (i);
            // The persistent readers for indices 0 to 3 are kept; only the temporary reader is
            // dropped.
            if (i >= 4)
                temporary.reset();
        };
        // Real sleeps are used here, so a silent unit costs wall-clock time, which the silent-Pelm
        // test measures.
        return StoreSave::run (units, acquire, release, UnitFetch::sleepOnThisThread);
    }
};

// Returns the command numbers the emulated unit logged, in arrival order.
std::vector<int> commandNumbers (const sim::EmulatedDevice& unit)
{
    std::vector<int> numbers;
    for (const auto& entry : unit.commands())
        numbers.push_back (entry.command());
    return numbers;
}
}

TEST_F (EmulatedRackSave, WholeRackMatchesTheGoldenFileAndLoadsBack)
{
    const auto outcome = save();
    ASSERT_NE (outcome.document, nullptr) << outcome.warning;
    EXPECT_EQ (outcome.savedUnits, 7);
    const auto text = StoreWriter::toText (*outcome.document);

    // With QUENLOW_UPDATE_GOLDEN=1 the golden file is rewritten from this output before the
    // comparison, so the comparison then passes.
    const juce::File golden (QUENLOW_STORES_TEST_DATA "/emulated-rack.xml");
    if (juce::SystemStats::getEnvironmentVariable ("QUENLOW_UPDATE_GOLDEN", {}) == "1")
        golden.replaceWithText (text);
    juce::MemoryBlock expected;
    ASSERT_TRUE (golden.loadFileAsData (expected));
    EXPECT_EQ (text, expected.toString());

    // For the round trip, each loaded store must be the same class as its live object and write
    // back to the same snapshot text.
    const auto loaded = StoreLoader::loadXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_EQ (loaded.stores.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
    {
        EXPECT_EQ (typeid (*loaded.stores[i]), typeid (*live[i]));
        // The Fask element carries no name back; the emulated Fasks have none.
        EXPECT_EQ (snapshotText (*loaded.stores[i]), snapshotText (*live[i])) << i;
    }
}

TEST_F (EmulatedRackSave, EachModelGetsItsCommandSequence)
{
    // Only these logs are cleared and checked; the secondary Tumo and Fask are not.
    for (auto* unit : std::initializer_list<sim::EmulatedDevice*> { tumoP.get(), faskP.get(), drel.get(), pelm.get(), kovo.get() })
        unit->clearLog();
    ASSERT_NE (save().document, nullptr);

    // The persistent readers keep what they were told; the temporary ones are gone.
    EXPECT_EQ (commandNumbers (*tumoP), (std::vector<int> { 15, 3, 4, 8 }));
    EXPECT_EQ (commandNumbers (*faskP), (std::vector<int> { 15, 3, 8 }));
    // A new Pelm or Drel reader drops the older half of what was queued before
    // its loop started, so the mode command may never reach the unit.
    for (auto* unit : std::initializer_list<sim::EmulatedDevice*> { pelm.get(), drel.get() })
    {
        const auto numbers = commandNumbers (*unit);
        EXPECT_TRUE (numbers == (std::vector<int> { 15, 3, 8 }) || numbers == (std::vector<int> { 3, 8 }));
    }
    EXPECT_EQ (commandNumbers (*kovo), (std::vector<int> { 15, 3, 15, 8 }));
    // release is called once per unit, in table order.
    EXPECT_EQ (releases, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
    // The last release, for index 6, reset the temporary reader.
    EXPECT_EQ (temporary, nullptr);
    EXPECT_FALSE (tumoP->isStreaming());
}

TEST_F (EmulatedRackSave, SilentPelmAbandonsTheSave)
{
    auto faults = pelm->faults();
    // A silent emulated Pelm never answers, so its fetch can only time out.
    faults.silent = true;
    pelm->setFaults (faults);

    const auto started = juce::Time::getMillisecondCounter();
    const auto outcome = save();
    EXPECT_EQ (outcome.document, nullptr);
    EXPECT_EQ (outcome.warning, "Pelm not responding to file save!");
    // The save waits at least a second of real sleeps before giving up on the Pelm.
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 1000u);
    // The Pelm's temporary reader is left in place; the Kovo was never asked.
    EXPECT_NE (temporary, nullptr);
    // Kovo is index 6, after the failed Pelm at index 5, so it is never acquired.
    EXPECT_EQ (kovo->commands().size(), 0u);
}

TEST_F (EmulatedRackSave, UnpluggedStreamingTumoIsReportedNotSavedStale)
{
    // The persistent reader has frames from before; the unit then goes away.
    ASSERT_NE (save().document, nullptr);
    // The first save leaves the persistent reader with a frame count above zero.
    ASSERT_GT (tumoReader->frameCount(), 0);
    bus.unplug (tumoP);

    // Those earlier frames must not pass for an answer; with no new frames arriving, the save
    // warns instead.
    const auto outcome = save();
    EXPECT_EQ (outcome.document, nullptr);
    EXPECT_EQ (outcome.warning, "Tumo not responding to file save!");
}
