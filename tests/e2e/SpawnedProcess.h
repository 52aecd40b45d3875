#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

#include <sys/types.h>

/** A program run as a child process, and the way it really ended.

    juce::ChildProcess reaps the child itself and reports one killed by a signal
    as exit code 0, so a test reading that code passes a program that crashed.
    This keeps the wait status and names the signal.
*/
class SpawnedProcess
{
public:
    enum class Output { inherited, captured };

    /** Starts the command (the program first, found on PATH when it has no
        slash) with this process's environment. Captured, the child's stdout and
        stderr go to one pipe for readAllOutput; inherited, to the test's own.

        The child starts as from an interactive shell, whatever the test was
        started with: no signal blocked, SIGINT, SIGTERM and SIGHUP at their
        defaults, but for those named in startIgnoring, which it starts with
        ignored (as nohup starts a program with SIGHUP). */
    explicit SpawnedProcess (const juce::StringArray& command, Output output = Output::inherited,
                             std::initializer_list<int> startIgnoring = {});
    /** Kills and reaps a child still running. */
    ~SpawnedProcess();

    bool started() const noexcept { return m_pid > 0; }

    /** The child has a handler of its own for the signal (not ignored, not the default). */
    bool catchesSignal (int signalNumber) const;
    /** The child ignores the signal. */
    bool ignoresSignal (int signalNumber) const;

    /** What the child writes until it closes its output (captured only). */
    juce::String readAllOutput();

    bool isRunning();
    /** Polls until the child has ended or timeoutMs have passed; true when it ended. */
    bool waitForEnd (int timeoutMs);
    void kill();
    /** Sends the signal (SIGINT, SIGTERM) to a child still running, as a terminal
        or the system would; false when it has ended. */
    bool sendSignal (int signalNumber);

    /** The child has ended by exiting with code 0. */
    bool exitedWithCodeZero() const;
    /** The code the child exited with; -1 while it runs, or when a signal ended it. */
    int exitCode() const;
    /** "exit code 3", "killed by SIGSEGV (Segmentation fault)", "still running" or "not started". */
    juce::String howItEnded() const;

private:
    /** Whether the signal is in the mask the kernel shows for the child under that name ("SigCgt:"). */
    bool signalInMask (const char* mask, int signalNumber) const;
    /** Reaps the child when it has ended (waiting for that when asked); true once it has. */
    bool reap (bool wait);

    pid_t m_pid = -1;
    int m_output = -1;   // read end of the captured output's pipe
    bool m_ended = false;
    int m_status = 0;    // the wait status, once ended

    JUCE_DECLARE_NON_COPYABLE (SpawnedProcess)
};
