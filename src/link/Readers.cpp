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

ReaderKind single (hid::DeviceSlot& slot, bool discard, int minReport)
{
    return { slot, protocol::kCommandBytes, false, discard, minReport };
}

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

ReaderPelm::ReaderPelm (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kPelmReport))
{
}

ReaderDrel::ReaderDrel (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kDrelReport))
{
}

ReaderFask::ReaderFask (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::primaryFaskSlot(), true, kFaskReport))
{
}

ReaderFaskS::ReaderFaskS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::secondaryFaskSlot(), true, kFaskReport))
{
}

ReaderFaskD::ReaderFaskD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, single (hid::activeUnitSlot(), true, kFaskReport))
{
}

ReaderTumo::ReaderTumo (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::primaryTumoSlot()))
{
}

ReaderTumoS::ReaderTumoS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::secondaryTumoSlot()))
{
}

ReaderTumoD::ReaderTumoD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                          const juce::String& threadName)
    : UnitReader (path, devices, threadName, halves (hid::activeUnitSlot()))
{
}
