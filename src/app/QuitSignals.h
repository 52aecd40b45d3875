#pragma once

#include <functional>

/** SIGINT and SIGTERM (Ctrl+C in a terminal; kill, systemd and the end of a
    session) reach the program as a quit the system asks for, the way the end of
    a session does on Windows: on the message thread, so that the exit sequence
    runs and a firmware update in progress stops at its next step.

    Left alone, SIGTERM ends the process at once, and the framework answers SIGINT
    only when it next dispatches, with a quit that bypasses the application. */
namespace QuitSignals
{
    /** Catches both signals from now on; each calls onQuit on the message thread
        (from whatever loop is dispatching there, a modal one included). Call once,
        on the message thread, once the message loop exists. Does nothing where the
        platform has no such signals. */
    void install (std::function<void()> onQuit);
}
