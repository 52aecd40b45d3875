#pragma once

#include <functional>

/** SIGINT, SIGTERM and SIGHUP (Ctrl+C in a terminal; kill, systemd and the end
    of a session; the terminal closing) reach the program as a quit the system
    asks for, the way the end of a session does on Windows: on the message thread,
    so that the exit sequence runs and a firmware update in progress stops at its
    next step.

    Left alone, SIGTERM and SIGHUP end the process at once, and the framework
    answers SIGINT only when it next dispatches, with a quit that bypasses the
    application. */
namespace QuitSignals
{
    /** Catches the signals from now on; each calls onQuit on the message thread
        (from whatever loop is dispatching there, a modal one included), the first
        time it dispatches if the signal came before. A signal the program was
        started with ignored stays ignored. Call once, on the message thread, as
        soon as the message loop exists. Does nothing where the platform has no
        such signals. */
    void install (std::function<void()> onQuit);
}
