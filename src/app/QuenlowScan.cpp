#include "Quenlow.h"

#include "DiscoveryRules.h"

void Quenlow::scanForUnits()
{
    m_ScanList.clear();
    for (auto& rack : m_RackButtons)
        rack->setModelText ({});
    stopTimer (holdOffTimer);

    if (m_State == nullptr || *m_State != stateHome)
        return;

    m_Scanning = true;
    m_DevicePaths.clear();
    m_ScanInfo.clear();

    for (auto& rack : m_RackButtons)
        rack->setVisible (rack->getModelText().isNotEmpty());
    m_RescanButton->state = 0;
    m_RescanButton->repaint();

    m_Scanning = false;

    if (m_Units.empty())
        showMessageDialog ("Warning", DiscoveryRules::noRacksFound, {});

    startTimer (holdOffTimer, 300);
}

void Quenlow::stopAndDeleteReaders() {}
void Quenlow::stopAndDeleteReadersWithoutCommand() {}
void Quenlow::startHidLibrary() {}
void Quenlow::stopHidLibrary() {}
