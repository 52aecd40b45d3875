#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class PacketReader;

/** The units' command protocol: identities, command numbers, report kinds and
    the builders of the commands every caller queues the same way (byte 1 the
    command, byte 2 the reader's sequence counter plus one, arguments from 3). */
namespace protocol
{

constexpr uint16_t kUnitVendorId = 0x04D8;

/** USB product id of a unit: its model, or 0 while it waits for new firmware. */
enum ModelCode : uint16_t
{
    firmwareUpdateMode = 0,
    tumoModel = 1,
    kovoModel = 2,
    faskModel = 3,
    pelmModel = 4,
    drelModel = 5
};

enum Command : uint8_t
{
    setSwitches = 1,
    dataRequest = 3,
    secondHalfRequest = 4,
    infoRequest = 5,
    startStreaming = 7,
    stopStreaming = 8,
    firmwareRequest = 11,
    firmwareData = 12,
    firmwareEnd = 14,
    unitCommand = 15
};

/** Byte 3 of command 15. */
enum SubCommand : uint8_t
{
    modeFlag = 1,
    directOutputs = 3,
    rename = 4,
    identify = 5
};

/** Byte 0 of an input report. */
enum ReportKind : uint8_t
{
    dataReport = 3,
    secondHalfReport = 4,
    replyReport = 5
};

/** Queued lengths. */
constexpr int kStandardLength = 19;
constexpr int kSwitchLength = 18;       // set switches of Kovo, Pelm and Fask, Fask direct outputs
constexpr int kLongSwitchLength = 19;   // set switches of Drel and Tumo
constexpr int kRenameLength = 16;

/** Bytes written per command: 15, or 19 by the Tumo readers. */
constexpr int kCommandBytes = 15;
constexpr int kTumoCommandBytes = 19;

/** Characters of a unit name. */
constexpr int kNameLength = 8;

/** Commands that carry no argument: 5, 7, 8. */
void queueInfoRequest (PacketReader& reader);
void queueStartStreaming (PacketReader& reader);
void queueStopStreaming (PacketReader& reader);

/** 15/1: mode flag on or off. */
void queueModeFlag (PacketReader& reader, bool on);

/** 15/4: the low 8 bits of the first eight characters, zeros after a shorter name. */
void queueRename (PacketReader& reader, const juce::String& name);

/** 15/5: the unit makes itself known. */
void queueIdentify (PacketReader& reader);

/** Queues a command the caller has built in m_command (sequence already counted). */
void queueBuilt (PacketReader& reader, int length);

} // namespace protocol
