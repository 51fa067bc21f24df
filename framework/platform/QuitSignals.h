#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The system's quit requests by signal: SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the controlling terminal or the session went away). While installed, each such signal
// reaches the callback on the message thread instead of ending the process (or, for SIGINT, instead of
// JUCE's own handler, which would stop the message loop and run every destructor).
//
// The signal handler only writes the signal number into a pipe (async-signal-safe); the pipe is watched
// by JUCE's Linux event loop, which calls back on the message thread. One object may be installed at a
// time. Message thread; the message manager must exist.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void (int signalNumber)> onQuitRequest);

    /** Uninstalls. */
    ~QuitSignals();

    /** Takes over the signals. False when another QuitSignals is installed, there is no message manager,
        or the pipe cannot be made.
        Installing twice is harmless (true).
    */
    bool install();

    /** Gives the signals back to the handlers that were there before install(). Signals already
        received but not yet delivered are dropped.
    */
    void uninstall();

    bool isInstalled() const                                { return installed; }

    /** The signals taken over: SIGTERM, SIGINT, SIGHUP. */
    static juce::Array<int> getHandledSignals();

private:
    void deliverPending (int fd);   // fd < 0: only empty the pipe

    std::function<void (int)> callback;
    bool installed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignals)
};
