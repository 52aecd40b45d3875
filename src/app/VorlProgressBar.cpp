/*
 * Runs the firmware step on the progress window's worker thread. run chooses between a timed wait
 * and a full upload, and io binds FirmwareUpload's callbacks to the owner's DFU packet calls, the
 * progress bar and the thread's stop flag. The window appears only through runModal, which
 * launches the thread and pumps messages until the window leaves its modal state.
 */
#include "VorlProgressBar.h"

#include "Quenlow.h"

VorlProgressBar::VorlProgressBar (const juce::String& title, juce::Component* centreAround)
    : juce::ThreadWithProgressWindow (title, true, false, kStopTimeoutMs, {}, centreAround)
{
    auto* window = getAlertWindow();
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xFF8B0000));
    window->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xFFFFFFFF));
    // The skin is a member, so the destructor must detach it before the base deletes the window.
    window->setLookAndFeel (&m_BarLook);
}

VorlProgressBar::~VorlProgressBar()
{
    // Stopping first guarantees the worker no longer touches the owner or the window while members
    // are destroyed.
    stopThread (kStopTimeoutMs);
    // The base deletes the window after this object's members are gone.
    getAlertWindow()->setLookAndFeel (nullptr);
}

FirmwareUpload::Io VorlProgressBar::io()
{
    FirmwareUpload::Io io;
    io.send = [this] (const uint8_t* packet) { return m_Owner->sendDfuPacket (packet); };
    // The read gets the stop check so that a blocked read can give up once the thread is asked to
    // exit.
    io.read = [this] (uint8_t* buffer) { return m_Owner->readDfuPacket (buffer, [this] { return threadShouldExit(); }); };
    io.wait = [] (int ms) { Quenlow::waitMilliseconds (ms); };
    io.progress = [this] (double p) { setProgress (p); };
    io.shouldStop = [this] { return threadShouldExit(); };
    return io;
}

void VorlProgressBar::runModal()
{
    launchThread();
    auto* messages = juce::MessageManager::getInstance();
    while (getAlertWindow()->isCurrentlyModal (false))
    {
        // A false return means the message loop is quitting; the thread is then stopped and the
        // window closed here rather than left to the framework.
        if (! messages->runDispatchLoopUntil (5))
        {
            stopThread (kStopTimeoutMs);
            getAlertWindow()->exitModalState (0);
            getAlertWindow()->setVisible (false);
            return;
        }
    }
}

void VorlProgressBar::run()
{
    // Without both an owner and a file the run falls back to the wait, so an upload never starts
    // half-wired.
    if (m_WaitOnly || m_Owner == nullptr || m_File == nullptr)
        m_Result = FirmwareUpload::waitSteps (io());
    else
        m_Result = FirmwareUpload::upload (*m_File, m_Owner->m_dfuPacket.data(), io());
}
