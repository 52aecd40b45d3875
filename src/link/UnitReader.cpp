#include "UnitReader.h"
#include "UnitProtocol.h"

#include <cstring>

namespace
{
constexpr int kHalf = PacketReader::kDataSize / 2;   // payload of one data report
constexpr int kBufferSize = 64;
}

UnitReader::UnitReader (const juce::String& path, const juce::Array<hid::DeviceInfo>& devices,
                        const juce::String& threadName, ReaderKind kind)
    : PacketReader (threadName), m_kind (kind)
{
    hid::DeviceInfo record;
    for (const auto& device : devices)
    {
        if (device.path == path)
        {
            record = device;
            break;
        }
    }

    m_kind.slot.access (true, record, false);
    if (! m_kind.slot.isConnected())
        m_kind.slot.access (true, record, false);
}

UnitReader::~UnitReader()
{
    shutDown();
}

void UnitReader::shutDown()
{
    // Waits for the pass under way to end, however long the thread waits for a
    // CPU: a thread killed mid-pass aborts the process (Linux) or leaves the
    // device's locks held for ever (Windows). The wait is finite because no call
    // of a pass blocks without bound:
    //  - a write returns by its 100 ms bound; the transfer runs on the device's
    //    writer thread (see hid::Device);
    //  - a read waits at most 100 ms, first for a write in flight, then in
    //    hid_read_timeout: on hidraw (Linux) poll() with the time-out, and read()
    //    only once poll() saw a report, which no other read of the handle can
    //    take; on Windows a wait for the overlapped read's event with the
    //    time-out, the read left pending when it runs out;
    //  - the slot's lock is held briefly, or while a device opens or closes; a
    //    close is bounded as Device::close says.
    stopThread (-1);
    if (m_kind.slot.isConnected())
        m_kind.slot.close();
}

void UnitReader::run()
{
    // A unit that did not open: the thread ends, queued commands stay unsent.
    if (! m_kind.slot.isConnected())
        return;

    m_kind.slot.query().setBlocking();

    if (m_kind.discardAtStart)
        discardStartupBacklog();

    uint8_t report[kBufferSize];
    do
    {
        if (queueLength() > 0)
            sendNextCommand();

        int64_t n = 0;
        const auto result = m_kind.slot.query().readReport (report, &n);
        if (n < 0)
            reopenFailedDevice();
        if (result.failed() || n <= 0)
            juce::Thread::sleep (1);
        else
            handleReport (report, (int) n);
    }
    while (! threadShouldExit());
}

void UnitReader::reopenFailedDevice()
{
    // A device given up after a write that may still be pending takes no more
    // calls: the unit is opened anew, on a handle of its own.
    if (m_kind.slot.reopenIfFailed())
        m_kind.slot.query().setBlocking();
}

void UnitReader::discardStartupBacklog()
{
    // Drops the older half (rounded up) of what waits: the creators of these
    // readers queue their last, data-starting command expecting it to be sent.
    int dropped = 0;
    while (dropped < queueLength())
    {
        popCommand();
        settleCommand (false);
        ++dropped;
    }
}

void UnitReader::sendNextCommand()
{
    const auto record = popCommand();
    // A failed write is not retried: the command is gone, and counted as such.
    const auto result = m_kind.slot.query().writeReport (record.data(), (size_t) m_kind.commandBytes);
    settleCommand (result.wasOk());
}

void UnitReader::handleReport (uint8_t* report, int n)
{
    // Nothing past what was read is ever taken from an earlier report.
    std::memset (report + n, 0, (size_t) (kBufferSize - n));

    switch (report[0])
    {
        case protocol::dataReport:
            if (n < m_kind.minDataReport)
                return;
            std::memcpy (m_frame, report + 2, kHalf);
            m_haveFirstHalf = true;
            if (! m_kind.twoHalves)
                publishFrame (m_frame);
            return;

        case protocol::secondHalfReport:
            // A second half whose first half never came (a reader opened
            // mid-frame) would complete an older or an empty first half.
            if (! m_kind.twoHalves || n < m_kind.minDataReport || ! m_haveFirstHalf)
                return;
            std::memcpy (m_frame + kHalf, report + 2, kHalf);
            m_haveFirstHalf = false;
            publishFrame (m_frame);
            return;

        case protocol::replyReport:
            publishReply (report, n);
            return;

        default:
            return;
    }
}
