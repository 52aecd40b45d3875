#pragma once

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "StorePairing.h"
#include "UnitFetch.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/** Shared pieces of the recall store tests. */
namespace StoreTestSupport
{
/** Units of every model, both roles for Tumo and Fask, filled with distinct values
    the way a rack would report them (all within the models' ranges). */
std::vector<std::unique_ptr<Outboard>> fullRack();

/** The unit's snapshot as the writer builds it, as text, for comparing objects. */
juce::String snapshotText (const Outboard& unit);

/** Old text-store lines, every token "0" except the head (and Tumo/Fask role). */
std::string tumoLine (bool primary);
std::string faskLine (bool primary);
std::string pelmLine (const std::string& name);
std::string drelLine (const std::string& name);

/** A store object of the given class with model text, name and role. */
std::unique_ptr<Outboard> makeStore (int modelCode, const std::string& model, const std::string& name = {},
                                     int master = 0);

/** A live unit object and its table entry, the way discovery makes them. */
struct Rack
{
    std::vector<std::unique_ptr<Outboard>> live;
    std::vector<PairingUnit> units;

    Rack& add (int modelCode, const std::string& name = {}, bool primary = false, bool excluded = false);
};

/** Store objects and the const view the pairing takes. */
struct Stores
{
    std::vector<std::unique_ptr<Outboard>> owned;
    std::vector<const Outboard*> view;

    Stores& add (std::unique_ptr<Outboard> store);
};

/** The model word discovery gives a model code. */
std::string modelWord (int modelCode);

/** A reader stand-in: records every queued command, counts polls and delivers a
    frame once a given number of polls have passed. */
class FakePort : public FetchPort
{
public:
    uint8_t* commandStaging() override { return staging.data(); }
    void queueStaged (int length) override;
    int frameCount() const override;
    int queueLength() const override;
    void copyLatestData (uint8_t* block) const override;

    std::array<uint8_t, 32> staging {};
    std::vector<std::array<uint8_t, 24>> sent;
    std::vector<int> lengths;

    int framesAtStart = 0;          // frames received before the fetch
    int framePolls = -1;            // polls before a new frame arrives; -1: never
    int queuePolls = 0;             // polls before the queue reads empty; -1: never
    std::array<uint8_t, kDataBlockSize> data {};

    mutable int frameCountCalls = 0;
    mutable int queueLengthCalls = 0;
};
}
