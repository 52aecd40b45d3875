#pragma once

#include "FaskRecall.h"

#include <CFask.h>

#include <array>
#include <cstdint>

/** The direct-output settings the "Direct Output Controls" dialog edits, free of
    widgets: per channel whether the direct output is taken after the fader
    ("POST") and whether the cut acts on it too ("Post Cut"), loaded once from
    the unit and sent to it in one command.

    The flags start cleared. The load fills only what the user has not set yet,
    so an edit made before the load survives it; a send before the load loads
    first, so the unit never gets cleared flags it did not have. */
class DirectOutputs
{
public:
    static constexpr int kNumChannels = CFask::kNumChannels;
    static constexpr int kCommandLength = 18;

    /** Takes the unit's Pfl and DO flags for every flag not edited yet. */
    void load (const CFask& unit) noexcept;
    bool isLoaded() const noexcept       { return m_Loaded; }

    void setPost (int channel, bool post) noexcept;
    void toggleCut (int channel) noexcept;
    void setAllPost (bool post) noexcept;
    void setAllCut (bool cut) noexcept;

    bool isPost (int channel) const noexcept    { return m_FaderPost[index (channel)] != 0; }
    bool isCut (int channel) const noexcept     { return m_CutPost[index (channel)] != 0; }

    /** A setting changed since construction or since the last send. */
    bool hasChanges() const noexcept     { return m_Changed; }
    void markSent() noexcept             { m_Changed = false; }

    /** The look of a channel's PRE, POST or CUT button. */
    FaskRecall::MatrixCell cell (int channel, FaskRecall::Row row) const noexcept;

    /** Writes command 15, sub-command 3, into bytes 1 to 13 of a reader's
        command buffer (the sequence byte incremented first); bytes 0 and 14 on
        keep what they hold. */
    void writeCommand (uint8_t* buffer) const noexcept;

private:
    static size_t index (int channel) noexcept;
    static uint8_t bank (const std::array<uint8_t, kNumChannels>& flags, int first) noexcept;

    std::array<uint8_t, kNumChannels> m_FaderPost {};
    std::array<uint8_t, kNumChannels> m_CutPost {};
    std::array<bool, kNumChannels> m_PostEdited {};
    std::array<bool, kNumChannels> m_CutEdited {};
    bool m_Loaded = false;
    bool m_Changed = false;
};
