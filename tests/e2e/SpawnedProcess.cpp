/*
 * Runs a command as a child process through posix_spawnp and keeps its raw wait status, so a test
 * can tell an exit code from a death by signal. The constructor sets the child's signal mask and
 * dispositions, can join its stdout and stderr onto one pipe whose read end readAllOutput drains,
 * and records the pid. isRunning, waitForEnd, kill and sendSignal all check the child through
 * reap, which waits on it once and caches m_ended and m_status. exitCode and howItEnded read only
 * that cached result, while signalInMask reads the live child's dispositions from /proc.
 */
#include "SpawnedProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so that the child gets this process's environment.
extern char** environ;

namespace
{
// m_status takes this marker when waitpid fails, and it is checked before any wait-status macro is
// applied.
constexpr int kStatusLost = -1;   // someone else reaped the child

/** Ignores the signals in this process while it lives, so that a child spawned
    meanwhile starts with them ignored (a spawn keeps what is ignored). */
class ScopedIgnoredSignals
{
public:
    explicit ScopedIgnoredSignals (std::initializer_list<int> signals)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        for (const int signal : signals)
        {
            // The entry is added before sigaction so that back() is the slot that receives the
            // previous action, which the destructor puts back.
            m_before.push_back ({ signal, {} });
            sigaction (signal, &ignore, &m_before.back().second);
        }
    }
    ~ScopedIgnoredSignals()
    {
        for (const auto& [signal, action] : m_before)
            sigaction (signal, &action, nullptr);
    }

private:
    std::vector<std::pair<int, struct sigaction>> m_before;
};
}

SpawnedProcess::SpawnedProcess (const juce::StringArray& command, Output output, std::initializer_list<int> startIgnoring)
{
    if (command.isEmpty())
        return;

    // argv points into these strings, so words must stay alive and unchanged until posix_spawnp
    // returns.
    std::vector<std::string> words;
    for (const auto& word : command)
        words.push_back (word.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    int ends[2] = { -1, -1 };
    // O_CLOEXEC keeps both original ends out of the child after exec, so only the dup2 copies on
    // descriptors 1 and 2 survive there. A failed pipe leaves the process not started.
    if (output == Output::captured && pipe2 (ends, O_CLOEXEC) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    if (output == Output::captured)
    {
        posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, ends[1], STDERR_FILENO);
    }
    // A test run from a shell's background job has SIGINT ignored, one under nohup
    // SIGHUP, and a spawn would pass that on.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t none, defaults;
    sigemptyset (&none);
    sigemptyset (&defaults);
    // Example: startIgnoring {SIGHUP} puts only SIGINT and SIGTERM in defaults, so SIGHUP is not
    // reset and the child keeps the ignored disposition set up around the spawn.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        if (std::find (startIgnoring.begin(), startIgnoring.end(), signal) == startIgnoring.end())
            sigaddset (&defaults, signal);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    {
        // This process ignores those signals only during the spawn call, because the old actions
        // come back when this block ends.
        const ScopedIgnoredSignals ignored (startIgnoring);
        if (posix_spawnp (&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0)
            m_pid = pid;
    }
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);

    if (output == Output::captured)
    {
        ::close (ends[1]);   // the child's copy alone keeps the pipe open
        if (started())
            m_output = ends[0];
        else
            ::close (ends[0]);
    }
}

SpawnedProcess::~SpawnedProcess()
{
    kill();
    if (m_output >= 0)
        ::close (m_output);
}

juce::String SpawnedProcess::readAllOutput()
{
    juce::MemoryOutputStream text;
    char buffer[4096];
    // Blocks until every holder of the pipe's write end has closed it, including any descendant
    // that inherited the child's stdout. EINTR is retried and any other error ends the read.
    // Output that is not captured gives an empty string.
    while (m_output >= 0)
    {
        const auto n = ::read (m_output, buffer, sizeof (buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.write (buffer, (size_t) n);
    }
    return text.toString();
}

bool SpawnedProcess::reap (bool wait)
{
    if (m_ended || ! started())
        return m_ended;

    int status = 0;
    pid_t result;
    do
        result = waitpid (m_pid, &status, wait ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);

    // A result of 0 comes only from WNOHANG while the child runs. Any other failure, such as the
    // child having been reaped elsewhere, still counts as ended, with kStatusLost as its status.
    if (result == 0)
        return false;
    m_ended = true;
    m_status = result == m_pid ? status : kStatusLost;
    return true;
}

bool SpawnedProcess::isRunning()
{
    return started() && ! reap (false);
}

bool SpawnedProcess::waitForEnd (int timeoutMs)
{
    // Example: timeoutMs 500 sets the deadline 500 ms ahead, which at one poll every 10 ms means
    // about 50 checks.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (isRunning())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (10);
    }
    // Reached once isRunning is false, which is also the case for a child that never started; that
    // case returns false.
    return started();
}

void SpawnedProcess::kill()
{
    if (isRunning())
    {
        ::kill (m_pid, SIGKILL);
        // SIGKILL cannot be caught, so this blocking reap returns and records the kill as the
        // status.
        reap (true);
    }
}

bool SpawnedProcess::sendSignal (int signalNumber)
{
    return isRunning() && ::kill (m_pid, signalNumber) == 0;
}

bool SpawnedProcess::signalInMask (const char* mask, int signalNumber) const
{
    if (! started())
        return false;
    // The kernel's masks of signals, in hexadecimal: signal n is bit n - 1.
    const auto status = juce::File ("/proc/" + juce::String (m_pid) + "/status").loadFileAsString();
    const auto bits = status.fromFirstOccurrenceOf (mask, false, false).trim().upToFirstOccurrenceOf ("\n", false, false);
    // Example: SIGINT is 2, so a SigCgt value of 0000000000000002 has the hex value 2, and
    // shifting it right by 1 leaves bit 1 set, so catchesSignal (SIGINT) is true. A missing file
    // or line gives false.
    return bits.isNotEmpty() && ((bits.getHexValue64() >> (signalNumber - 1)) & 1) != 0;
}

bool SpawnedProcess::catchesSignal (int signalNumber) const
{
    return signalInMask ("SigCgt:", signalNumber);
}

bool SpawnedProcess::ignoresSignal (int signalNumber) const
{
    return signalInMask ("SigIgn:", signalNumber);
}

int SpawnedProcess::exitCode() const
{
    return m_ended && m_status != kStatusLost && WIFEXITED (m_status) ? WEXITSTATUS (m_status) : -1;
}

bool SpawnedProcess::exitedWithCodeZero() const
{
    return exitCode() == 0;
}

juce::String SpawnedProcess::howItEnded() const
{
    if (! started())
        return "not started";
    if (! m_ended)
        return "still running";
    if (m_status == kStatusLost)
        return "ended, its status lost";
    if (WIFEXITED (m_status))
        return "exit code " + juce::String (WEXITSTATUS (m_status));
    if (WIFSIGNALED (m_status))
    {
        const int signal = WTERMSIG (m_status);
        // sigabbrev_np gives the name without its SIG prefix, or null for a number it has no name
        // for, in which case the number is shown instead.
        const char* name = sigabbrev_np (signal);
        return "killed by " + (name != nullptr ? "SIG" + juce::String (name) : "signal " + juce::String (signal))
               + " (" + juce::String (strsignal (signal)) + ")";
    }
    // Reached for a status that reports neither an exit nor a signal.
    return "wait status " + juce::String (m_status);
}
