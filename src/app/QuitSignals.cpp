#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace QuitSignals
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    // Written by the handler, read by the message loop's poll: a write is all a
    // signal handler may safely do to reach that thread.
    int wakePipe[2] = { -1, -1 };

    void onSignal (int)
    {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);   // a full pipe already wakes it
        errno = savedErrno;
    }

    void drain (int fd)
    {
        char bytes[64];
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}
    }

    constexpr int quitSignals[] = { SIGINT, SIGTERM, SIGHUP };

    sigset_t ignoredNow()
    {
        sigset_t ignored;
        sigemptyset (&ignored);
        for (int signal : quitSignals)
        {
            struct sigaction current {};
            if (sigaction (signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
                sigaddset (&ignored, signal);
        }
        return ignored;
    }

    // The quit signals the program was started with ignored (nohup ignores SIGHUP,
    // a shell's background job SIGINT): they stay ignored. Read before main, as the
    // framework puts a SIGINT handler of its own in place while it starts.
    const sigset_t ignoredAtStart = ignoredNow();
}

void install (std::function<void()> onQuit)
{
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [onQuit = std::move (onQuit)] (int fd)
    {
        drain (fd);
        onQuit();
    });

    struct sigaction action {};
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : quitSignals)
    {
        action.sa_handler = sigismember (&ignoredAtStart, signal) == 1 ? SIG_IGN : onSignal;
        sigaction (signal, &action, nullptr);
    }
}
#else
void install (std::function<void()>) {}
#endif
}
