#include "framework/platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int handledSignals[] = { SIGTERM, SIGINT, SIGHUP };
    constexpr int handledSignalCount = (int) (sizeof (handledSignals) / sizeof (handledSignals[0]));

    // The pipe lives as long as the process: a handler already running on another thread while the
    // signals are given back may still write to it, and must never hit a closed (or reused) descriptor.
    int pipeReadFd = -1;
    std::atomic<int> pipeWriteFd { -1 };

    QuitSignals* installedObject = nullptr;
    struct sigaction previousActions[handledSignalCount];

    void writeSignalNumber (int signalNumber)
    {
        const int savedErrno = errno;
        const int fd = pipeWriteFd.load (std::memory_order_relaxed);

        if (fd >= 0)
        {
            const auto byte = (unsigned char) signalNumber;
            // Non-blocking: with a full pipe, requests are waiting anyway and this one may be dropped.
            [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
        }

        errno = savedErrno;
    }

    bool makePipe()
    {
        if (pipeReadFd >= 0)
            return true;

        int fds[2];

        if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;

        pipeReadFd = fds[0];
        pipeWriteFd.store (fds[1]);
        return true;
    }
}

QuitSignals::QuitSignals (std::function<void (int)> onQuitRequest)
    : callback (std::move (onQuitRequest))
{
}

QuitSignals::~QuitSignals()
{
    uninstall();
}

juce::Array<int> QuitSignals::getHandledSignals()
{
    return juce::Array<int> (handledSignals, handledSignalCount);
}

bool QuitSignals::install()
{
    if (installed)
        return true;

    // Without a message manager JUCE's event loop does not exist, and registering would silently do nothing.
    if (installedObject != nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr || ! makePipe())
        return false;

    // Nothing left over from an earlier installation may be taken for a new request.
    deliverPending (-1);

    // JUCE may still call a callback that was unregistered during the same dispatch round, so the
    // callback finds the installed object afresh rather than keeping a pointer.
    juce::LinuxEventLoop::registerFdCallback (pipeReadFd, [] (int fd)
    {
        if (installedObject != nullptr)
            installedObject->deliverPending (fd);
    });

    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (int i = 0; i < handledSignalCount; ++i)
        sigaction (handledSignals[i], &action, &previousActions[i]);

    installedObject = this;
    installed = true;
    return true;
}

void QuitSignals::uninstall()
{
    if (! installed)
        return;

    for (int i = 0; i < handledSignalCount; ++i)
        sigaction (handledSignals[i], &previousActions[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (pipeReadFd);
    installedObject = nullptr;
    installed = false;
}

void QuitSignals::deliverPending (int fd)
{
    // Read everything first: the callback may quit the process or uninstall this object.
    unsigned char received[64];
    int count = 0;

    for (;;)
    {
        unsigned char byte = 0;
        const auto result = ::read (pipeReadFd, &byte, 1);

        if (result == 1)
        {
            if (count < (int) sizeof (received))
                received[count++] = byte;

            continue;
        }

        if (result < 0 && errno == EINTR)
            continue;

        break;
    }

    if (fd < 0 || ! callback)
        return;

    // The callback may uninstall or even delete this object: keep a copy, and stop once it is gone.
    const auto self = this;
    const auto deliver = callback;

    for (int i = 0; i < count && installedObject == self; ++i)
        deliver ((int) received[i]);
}
