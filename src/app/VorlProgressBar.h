#pragma once

#include "FirmwareUpload.h"

#include <ProgressBarLnF.h>

#include <juce_gui_basics/juce_gui_basics.h>

class HexFile;
class Quenlow;

/** The firmware update's modal progress window and its worker thread: either
    a timed wait of about 4 s while the unit restarts or erases (waiting mode),
    or the upload of the firmware image through the owner's packet I/O.
    The window has no cancel button; every wait of the run is bounded, so it
    always closes by itself. A quit that arrives meanwhile ends the run early. */
class VorlProgressBar : public juce::ThreadWithProgressWindow
{
public:
    VorlProgressBar (const juce::String& title, juce::Component* centreAround);
    ~VorlProgressBar() override;

    void run() override;

    /** Shows the window modally until the run has ended. A quit that arrives
        meanwhile (a signal, the end of a session) stops the run at its next
        check and waits for it, without dispatching: the framework's own loop
        (runThread) would spin for ever, since once the quit message has come its
        dispatch returns at once and the timer that ends the loop never fires. */
    void runModal();

    bool m_WaitOnly = true;
    Quenlow* m_Owner = nullptr;
    HexFile* m_File = nullptr;
    /** How the run ended; read after the window has closed. */
    FirmwareUpload::Result m_Result = FirmwareUpload::Result::stopped;

    /** How long a stop waits for the run: until it ends (the framework's -1), so
        the thread is never killed. Every wait of the run is bounded and it checks
        for a stop between packets, so the wait is finite. */
    static constexpr int kStopTimeoutMs = -1;

private:
    FirmwareUpload::Io io();

    ProgressBarLnF m_BarLook;   // the window lets go of it in the destructor

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlProgressBar)
};
