// The cut/solo link: timer 10404 keeps the cut and solo switches of the Tumo
// and the Fask of each role equal, whatever page is open.

#include "Quenlow.h"

#include "CFask.h"
#include "CTumo.h"
#include "UnitProtocol.h"

namespace
{
// A reader whose frame count stands still is asked to stream again.
void restartTumo (PacketReader& reader)
{
    protocol::queueStartStreaming (reader);
    reader.requestCommand15();
    reader.requestCommand3();
}

void restartFask (PacketReader& reader)
{
    reader.requestCommand15();
    reader.requestCommand3();
    protocol::queueStartStreaming (reader);
}

/** Decodes the reader's latest frame into the unit when a new one came since
    the last look, else asks again. */
void followFrames (PacketReader& reader, Outboard& unit, int& lastCount, void (*restart) (PacketReader&))
{
    const int count = reader.frameCount();
    if (count == lastCount)
    {
        restart (reader);
        return;
    }
    lastCount = count;
    const auto block = reader.latestData();
    unit.parseHid (block.data());
}

/** True while the unit has not yet sent frames made after the command that
    gave it the linked state; gives up after a second, when the command
    failed or the unit stopped answering. */
bool awaitingEcho (Quenlow::CutSoloPair::Echo& echo, const PacketReader& reader)
{
    constexpr int maxTicks = 10;
    constexpr int freshFrames = 2;   // the first may have been on its way already
    if (echo.command == 0)
        return false;
    if (++echo.ticks > maxTicks)
    {
        echo = {};
        return false;
    }
    if (reader.commandsSettled() < echo.command)
        return true;
    if (echo.frameMark < 0)
        echo.frameMark = reader.frameCount();
    if (reader.frameCount() < echo.frameMark + freshFrames)
        return true;
    echo = {};
    return false;
}

void expectEcho (Quenlow::CutSoloPair::Echo& echo, const PacketReader& reader)
{
    echo = {};
    echo.command = reader.commandsQueued();
}
}

void Quenlow::linkCutSolo()
{
    if (m_Scanning || scanRequestCount == 0)
        return;
    linkPair (m_CutSoloPairs[0], m_TumoReader.get(), m_FaskReader.get());
    linkPair (m_CutSoloPairs[1], m_TumoReaderS.get(), m_FaskReaderS.get());
}

void Quenlow::linkPair (CutSoloPair& pair, PacketReader* tumoReader, PacketReader* faskReader)
{
    if (faskReader == nullptr)
        return;
    auto* fask = dynamic_cast<CFask*> (unitOfReader (*faskReader));
    if (fask == nullptr)
        return;

    if (tumoReader == nullptr)
    {
        followFrames (*faskReader, *fask, pair.loneFaskFrames, restartFask);
        return;
    }
    auto* tumo = dynamic_cast<CTumo*> (unitOfReader (*tumoReader));
    if (tumo == nullptr)
        return;

    followFrames (*tumoReader, *tumo, pair.tumoFrames, restartTumo);
    followFrames (*faskReader, *fask, pair.faskFrames, restartFask);

    // Both are asked, so that each gives up on its own bound.
    const bool tumoBehind = awaitingEcho (pair.tumoEcho, *tumoReader);
    const bool faskBehind = awaitingEcho (pair.faskEcho, *faskReader);
    if (tumoBehind || faskBehind)
        return;

    const auto outcome = CutSoloLink::step (*tumo, *fask, pair.linked, isTimerRunning (holdOffTimer));
    if (outcome.winner == CutSoloLink::Winner::tumo)
    {
        fask->makeSwitchPacket (faskReader->m_command);
        if (outcome.send)
        {
            faskReader->queueCommand (protocol::kSwitchLength, faskReader->m_command);
            expectEcho (pair.faskEcho, *faskReader);
        }
    }
    else if (outcome.winner == CutSoloLink::Winner::fask)
    {
        tumo->makeSwitchPacket (tumoReader->m_command);
        if (outcome.send)
        {
            tumoReader->queueCommand (protocol::kLongSwitchLength, tumoReader->m_command);
            expectEcho (pair.tumoEcho, *tumoReader);
        }
    }
}

Outboard* Quenlow::unitOfReader (const PacketReader& reader) const
{
    for (const auto& entry : m_Units)
        if (entry.rackIndex == reader.m_unitIndex)
            return entry.unit.get();
    return nullptr;
}
