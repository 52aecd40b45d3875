#pragma once

#include "DeviceSlot.h"
#include "PacketReader.h"

/** How one reader class talks to its unit. */
struct ReaderKind
{
    hid::DeviceSlot& slot;
    int commandBytes;         // bytes written per command: 15, or 19 for the Tumo
    bool twoHalves;           // a frame is a kind-3 half followed by a kind-4 half
    bool discardAtStart;      // drop the older half of the commands waiting at start
    int minDataReport;        // shortest data report that carries the model's payload
};

/** The loop shared by every reader class: open the unit's slot on construction,
    send one queued command per pass, store what comes back, close on deletion.
    A device that failed (see hid::Device::hasFailed) is opened anew. */
class UnitReader : public PacketReader
{
public:
    ~UnitReader() override;

    void run() override;

    /** True while the reader's slot holds its unit open. */
    bool isDeviceOpen() const noexcept { return m_kind.slot.isConnected(); }

protected:
    /** Opens the slot with the record whose path equals path (an empty record
        when none does), and once more when that fails. */
    UnitReader (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName, ReaderKind kind);

    /** Stops the thread, waiting for its pass to end, then closes the slot when
        it is connected. Each reader class calls it first thing in its destructor. */
    void shutDown();

private:
    void reopenFailedDevice();
    void discardStartupBacklog();
    void sendNextCommand();
    void handleReport (uint8_t* report, int n);

    ReaderKind m_kind;
    // The Tumo's first half waits here until its second half completes the frame.
    uint8_t m_frame[kDataSize] {};
    // A second half completes only a first half received since the last frame.
    bool m_haveFirstHalf = false;
};
