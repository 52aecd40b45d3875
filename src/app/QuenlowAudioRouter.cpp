// The Pelm "Audio Router" dialog, opened from the rack pop-up menu: a reader of
// its own for the unit, streaming while the dialog is open.

#include "Quenlow.h"

#include <OrderPelm.h>
#include <QueueWait.h>
#include <UnitProtocol.h>

namespace
{
constexpr int modelPelm = 4;
constexpr int settleMs = 200;
}

void Quenlow::showAudioRouter()
{
    if (m_CurrentUnit < 0 || m_CurrentUnit >= (int) m_Units.size()
        || m_Units[(size_t) m_CurrentUnit].productId != modelPelm)
        return;   // only a Pelm has an audio router

    deleteUnitReader();
    createUnitReader (m_CurrentUnit);
    if (m_Reader == nullptr)
        return;

    juce::Thread::sleep (settleMs);
    m_Reader->requestCommand3();
    juce::Thread::sleep (settleMs);
    protocol::queueStartStreaming (*m_Reader);

    runUnitDialog ("Audio Router", new OrderPelm (*this, m_LargeView));

    // The exit sequence may have taken the reader while the dialog was open.
    if (m_Reader == nullptr)
        return;
    protocol::queueStopStreaming (*m_Reader);
    // Let the stop leave before its reader goes, or the unit would stream on.
    auto* reader = m_Reader.get();
    QueueWait::drain ([reader] { return reader->queueLength(); });
    deleteUnitReader();
}
