// Unit selection and page switching: opening a unit's page, going home, the
// view size of the pages, the "(Reset)" mark, and what the pages use of the
// main component (PageHost).

#include "Quenlow.h"

#include <QueueWait.h>
#include <UnitProtocol.h>

namespace
{
constexpr int modelTumo = 1, modelKovo = 2, modelFask = 3, modelPelm = 4, modelDrel = 5;
}

//==============================================================================
void Quenlow::selectUnit (int itemId)
{
    selectInUnitSelectors (itemId);
    stopOpenUnit();

    m_CurrentUnit = m_OpenUnit = itemId - 1;
    if (m_OpenUnit >= 0 && m_OpenUnit < (int) m_Units.size())
    {
        const auto& entry = m_Units[(size_t) m_OpenUnit];
        switch (entry.productId)
        {
            case modelTumo:
                openTumoPage (entry.primary);
                break;
            case modelKovo:
                deleteUnitReader();
                openReaderPage (*m_KovoPage, true, false);
                break;
            case modelPelm:
                deleteUnitReader();
                openReaderPage (*m_PelmPage, false, true);
                break;
            case modelFask:
                openFaskPage (entry.primary);
                break;
            case modelDrel:
                deleteUnitReader();
                openReaderPage (*m_DrelPage, false, true);
                break;
            default:
                break;   // the other models' pages come with their own feature
        }
    }

    applySizeToPages();
}

void Quenlow::stopOpenUnit()
{
    if (m_OpenUnit < 0 || m_OpenUnit >= (int) m_Units.size())
        return;

    const auto& open = m_Units[(size_t) m_OpenUnit];
    if (open.productId == modelTumo || open.productId == modelFask)
    {
        if (auto* reader = persistentReader (open))
            protocol::queueStopStreaming (*reader);
        return;
    }
    if (m_Reader != nullptr)
    {
        // Let the stop command leave before its reader goes, or the unit would
        // stream on; the wait is bounded as after every stop.
        protocol::queueStopStreaming (*m_Reader);
        auto* reader = m_Reader.get();
        QueueWait::drain ([reader] { return reader->queueLength(); });
        deleteUnitReader();
    }
}

PacketReader* Quenlow::persistentReader (const UnitEntry& entry) const
{
    if (entry.productId == modelTumo)
        return entry.primary ? m_TumoReader.get() : m_TumoReaderS.get();
    if (entry.productId == modelFask)
        return entry.primary ? m_FaskReader.get() : m_FaskReaderS.get();
    return nullptr;
}

void Quenlow::openReaderPage (UnitPage& page, bool hidesHome, bool requestsStreamMode)
{
    // The Pelm and Drel pages cover the home controls without hiding them.
    if (hidesHome)
        hideHomeControls();
    hidePages();
    m_CurrentModel = m_Units[(size_t) m_CurrentUnit].productId;

    deleteUnitReader();
    createUnitReader (m_CurrentUnit);
    if (m_Reader != nullptr)
    {
        if (requestsStreamMode)
            m_Reader->requestCommand15();
        m_Reader->requestCommand3();
        protocol::queueStartStreaming (*m_Reader);
    }

    page.setBounds (getLocalBounds());
    page.setVisible (true);
    page.resetPage();
}

void Quenlow::openTumoPage (bool primary)
{
    hideHomeControls();
    stopTimer (pageRefreshTimer);
    stopTimer (scanRequestTimer);
    hidePages();
    m_TumoPage->setBounds (getLocalBounds());
    m_CurrentModel = m_Units[(size_t) m_CurrentUnit].productId;

    // The persistent reader of the unit's role; a unit whose reader is gone
    // (a failed open, an earlier exit) still gets its page, showing the store.
    if (auto* reader = primary ? m_TumoReader.get() : m_TumoReaderS.get())
    {
        protocol::queueStartStreaming (*reader);
        reader->requestCommand15();
        reader->requestCommand3();
    }

    m_TumoPage->setVisible (true);
    m_TumoPage->m_Primary = primary ? 1 : 0;
    m_TumoPage->resetPage();
}

void Quenlow::openFaskPage (bool primary)
{
    hidePages();
    m_CurrentModel = modelFask;

    // The persistent reader of the unit's role; no reader of its own.
    if (auto* reader = primary ? m_FaskReader.get() : m_FaskReaderS.get())
    {
        reader->requestCommand15();
        reader->requestCommand3();
        protocol::queueStartStreaming (*reader);
    }

    m_FaskPage->setBounds (getLocalBounds());
    m_FaskPage->setVisible (true);
    m_FaskPage->m_Primary = primary;
    m_FaskPage->resetPage();
}

void Quenlow::applySizeToPages()
{
    setPagesViewSize (m_LargeView ? largeViewCode : regularViewCode);
}

std::vector<UnitPage*> Quenlow::unitPages() const
{
    std::vector<UnitPage*> pages;
    for (UnitPage* page : { (UnitPage*) m_TumoPage.get(), (UnitPage*) m_PelmPage.get(), (UnitPage*) m_DrelPage.get(), (UnitPage*) m_FaskPage.get(), (UnitPage*) m_KovoPage.get() })
        if (page != nullptr)
            pages.push_back (page);
    return pages;
}

UnitPage* Quenlow::pageOfModel (int modelCode) const
{
    switch (modelCode)
    {
        case modelTumo: return m_TumoPage.get();
        case modelKovo: return m_KovoPage.get();
        case modelPelm: return m_PelmPage.get();
        case modelFask: return m_FaskPage.get();
        case modelDrel: return m_DrelPage.get();
        default:        return nullptr;
    }
}

void Quenlow::setPagesViewSize (int sizeCode)
{
    for (auto* page : unitPages())
        page->setViewSize (sizeCode);
}

void Quenlow::hidePages()
{
    for (auto* page : unitPages())
        page->setVisible (false);
}

void Quenlow::refreshOpenPage()
{
    if (m_State == nullptr)
        return;
    // The Fask page is a live monitor of its unit: it refreshes in every state.
    auto* page = pageOfModel (m_CurrentModel);
    if (page == nullptr)
        return;
    if ((*m_State == stateRecall && m_OpenUnit >= 0) || (*m_State != stateRecall && m_CurrentModel == modelFask))
        page->handleUpdate();
}

void Quenlow::markUnitReset (int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= (int) m_UnitSelectorItems.size())
        return;

    const auto text = RecallEngine::withResetMark (m_UnitSelectorItems[(size_t) itemIndex].second);
    m_UnitSelectorItems[(size_t) itemIndex].second = text;   // for selectors made later
    for (auto* selector : m_UnitSelectors)
    {
        const int id = selector->getItemId (itemIndex);
        if (id != 0)
            selector->changeItemText (id, text);
    }
}

//==============================================================================
int Quenlow::getRecallState() const
{
    return m_State != nullptr ? *m_State : stateHome;
}

void Quenlow::setRecallState (int state)
{
    if (m_State != nullptr)
        *m_State = state;
}

Outboard* Quenlow::currentStore()
{
    return m_CurrentUnit >= 0 && m_CurrentUnit < (int) m_Units.size() ? m_Units[(size_t) m_CurrentUnit].store : nullptr;
}

Outboard* Quenlow::currentLive()
{
    return m_CurrentUnit >= 0 && m_CurrentUnit < (int) m_Units.size() ? m_Units[(size_t) m_CurrentUnit].unit.get() : nullptr;
}

PacketReader* Quenlow::unitReader()
{
    return m_Reader.get();
}

PacketReader* Quenlow::pairReader()
{
    if (m_CurrentUnit < 0 || m_CurrentUnit >= (int) m_Units.size())
        return nullptr;
    return persistentReader (m_Units[(size_t) m_CurrentUnit]);
}

void Quenlow::deleteUnitReader()
{
    // Nobody may reach the reader while its thread is being stopped.
    auto doomed = std::move (m_Reader);
    doomed.reset();
}

void Quenlow::deletePairReader()
{
    if (m_CurrentUnit < 0 || m_CurrentUnit >= (int) m_Units.size())
        return;
    const auto& entry = m_Units[(size_t) m_CurrentUnit];
    std::unique_ptr<PacketReader>* slot = nullptr;
    if (entry.productId == modelTumo)
        slot = entry.primary ? &m_TumoReader : &m_TumoReaderS;
    else if (entry.productId == modelFask)
        slot = entry.primary ? &m_FaskReader : &m_FaskReaderS;
    if (slot == nullptr)
        return;
    // Nobody may reach the reader while its thread is being stopped.
    auto doomed = std::move (*slot);
    doomed.reset();
}

bool Quenlow::hasTumoReader (bool primary) const
{
    return (primary ? m_TumoReader : m_TumoReaderS) != nullptr;
}

void Quenlow::startPageRefresh()
{
    startTimer (pageRefreshTimer, 20);
}

void Quenlow::stopPageRefresh()
{
    stopTimer (pageRefreshTimer);
}
