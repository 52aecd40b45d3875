/*
 * Defines each unit model's reader by handing UnitReader a ReaderKind. The ReaderKind names the
 * device slot, the command byte table, whether data comes in two halves, the discard flag and the
 * shortest data report the model's decoder reads. The persistent Fask and Tumo readers get a
 * primary or secondary slot of their own. Kovo, Pelm, Drel and the D variants all share the active
 * unit slot. Each destructor calls shutDown itself, before UnitReader's destructor runs.
 */
#include "Readers.h"
#include "UnitProtocol.h"

namespace
{
// Shortest data report of each model: the last byte its decoder reads, plus one.
constexpr int kKovoReport = 23;
constexpr int kPelmReport = 62;
constexpr int kDrelReport = 59;
constexpr int kFaskReport = 50;
constexpr int kTumoReport = 62;

// Single-report models use the common command bytes and no halves; Kovo passes discard false, and
// every other single model passes true.
ReaderKind single (hid::DeviceSlot& slot, bool discard, int minReport)
{
    return { slot, protocol::kCommandBytes, false, discard, minReport };
}

// Every Tumo model uses the Tumo command bytes, two halves, no discard and the 62-byte minimum;
// the models differ only in slot.
ReaderKind halves (hid::DeviceSlot& slot)
{
    return { slot, protocol::kTumoCommandBytes, true, false, kTumoReport };
}
}

ReaderKovo::ReaderKovo (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), false, kKovoReport))
{
}

ReaderKovo::~ReaderKovo()
{
    // Stops the reader while the derived object is still whole, before the base part is destroyed.
    shutDown();
}

ReaderPelm::ReaderPelm (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kPelmReport))
{
}

ReaderPelm::~ReaderPelm()
{
    shutDown();
}

ReaderDrel::ReaderDrel (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kDrelReport))
{
}

ReaderDrel::~ReaderDrel()
{
    shutDown();
}

// ReaderFask and ReaderFaskS differ only in slot, so neither one's open closes the other's device,
// since opening a slot closes the device it holds.
ReaderFask::ReaderFask (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::primaryFaskSlot(), true, kFaskReport))
{
}

ReaderFask::~ReaderFask()
{
    shutDown();
}

ReaderFaskS::ReaderFaskS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::secondaryFaskSlot(), true, kFaskReport))
{
}

ReaderFaskS::~ReaderFaskS()
{
    shutDown();
}

// FaskD uses the shared active slot, so opening it closes any device that another short-lived
// reader or the firmware update left there.
ReaderFaskD::ReaderFaskD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kFaskReport))
{
}

ReaderFaskD::~ReaderFaskD()
{
    shutDown();
}

ReaderTumo::ReaderTumo (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::primaryTumoSlot()))
{
}

ReaderTumo::~ReaderTumo()
{
    shutDown();
}

ReaderTumoS::ReaderTumoS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::secondaryTumoSlot()))
{
}

ReaderTumoS::~ReaderTumoS()
{
    shutDown();
}

// Like FaskD, TumoD takes the shared active slot in turn with the other short-lived readers.
ReaderTumoD::ReaderTumoD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::activeUnitSlot()))
{
}

ReaderTumoD::~ReaderTumoD()
{
    shutDown();
}
