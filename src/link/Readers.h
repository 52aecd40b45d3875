#pragma once

#include "UnitReader.h"

/* The nine reader classes, one per model, role and use. Each takes the unit's
   device path, the current device list and a thread name; the creator starts
   the thread. Each stops its thread in its own destructor, before the
   object stops being a complete reader under the running thread. */

/** The Kovo unit on the active-unit slot. */
class ReaderKovo final : public UnitReader
{
public:
    ReaderKovo (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName = "ReaderKovo");
    ~ReaderKovo() override;
};

/** The Pelm unit on the active-unit slot. */
class ReaderPelm final : public UnitReader
{
public:
    ReaderPelm (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName = "ReaderPelm");
    ~ReaderPelm() override;
};

/** The Drel unit on the active-unit slot. */
class ReaderDrel final : public UnitReader
{
public:
    ReaderDrel (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName = "ReaderDrel");
    ~ReaderDrel() override;
};

/** The primary Fask unit (persistent). */
class ReaderFask final : public UnitReader
{
public:
    ReaderFask (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName = "ReaderFask");
    ~ReaderFask() override;
};

/** The secondary Fask unit (persistent). */
class ReaderFaskS final : public UnitReader
{
public:
    ReaderFaskS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                 const juce::String& threadName = "ReaderFaskS");
    ~ReaderFaskS() override;
};

/** A Fask unit during discovery's handshake, on the active-unit slot. */
class ReaderFaskD final : public UnitReader
{
public:
    ReaderFaskD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                 const juce::String& threadName = "ReaderFask");
    ~ReaderFaskD() override;
};

/** The primary Tumo unit (persistent). */
class ReaderTumo final : public UnitReader
{
public:
    ReaderTumo (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                const juce::String& threadName = "ReaderTumo");
    ~ReaderTumo() override;
};

/** The secondary Tumo unit (persistent). */
class ReaderTumoS final : public UnitReader
{
public:
    ReaderTumoS (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                 const juce::String& threadName = "ReaderTumoS");
    ~ReaderTumoS() override;
};

/** A Tumo unit during discovery's handshake, on the active-unit slot. */
class ReaderTumoD final : public UnitReader
{
public:
    ReaderTumoD (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                 const juce::String& threadName = "ReaderTumo");
    ~ReaderTumoD() override;
};
