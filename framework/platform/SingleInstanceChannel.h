#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// One running instance per user: a later launch hands its command-line text to the running one over a
// UNIX-domain socket and ends.
//
// The socket and its lock file lie in a folder of the user's own (0700): "$XDG_RUNTIME_DIR/<name>" when
// that runtime folder is usable (absolute, ours, closed to others), else "<application support>/<name>/
// .instance". Whoever holds the lock file (flock) is the running instance; the kernel drops the lock when
// that process ends, so a socket left behind by a crash is replaced by the next instance, and two
// processes starting together can never both listen. Both ends check that the peer runs as the same user
// (SO_PEERCRED).
//
// Wire form: "GWIC", the text's UTF-8 byte count as 4 bytes big-endian, the bytes; the running instance
// answers one byte, 'A' (taken) or 'R' (refused).
//
// Threads: construct, use and destroy on the message thread. The listener reads each connection on a
// background thread, within readTimeoutMs, and delivers the text through MessageManager::callAsync; a
// delivery still queued when the channel is destroyed is dropped.
class SingleInstanceChannel
{
public:
    /** The longest text handed over, in UTF-8 bytes. Longer text is refused whole, never cut. */
    static constexpr int maxMessageBytes = 64 * 1024;

    /** How long the running instance waits for one sender's whole message by default. */
    static constexpr int defaultReadTimeoutMs = 2000;

    /** The channel of an application name (a plain file name: no path separator, not "." or "..";
        otherwise every operation fails) in its usual folder (see above).
    */
    explicit SingleInstanceChannel (const juce::String& applicationName);

    /** The channel in a given folder (tests, or callers with a folder of their own). */
    SingleInstanceChannel (const juce::String& applicationName, const juce::File& channelFolder);

    /** Stops listening: the socket file is removed and the lock released. */
    ~SingleInstanceChannel();

    //==============================================================================
    /** True when a running instance answered and took the text. False when nobody listens (also when
        the socket file is left from a crashed instance), when the running instance does not answer in
        time, when it refuses, or when the text is longer than maxMessageBytes (then nothing is sent).
        While another process holds the lock but is not listening yet (it is starting), this waits up to
        about two seconds for it.
    */
    bool sendToRunningInstance (const juce::String& commandLineText);

    /** Becomes the running instance: takes the lock, replaces a stale socket file and listens. Each text
        received reaches onMessage on the message thread. False (and nothing changes) when another
        instance holds the lock, when already listening, or when the folder or socket cannot be made.
    */
    bool startListening (std::function<void (const juce::String&)> onMessage);

    /** What forwardOrStartListening did. */
    enum class Outcome
    {
        forwarded,      // a running instance took the text: this process should end (status 0)
        listening,      // this process is now the running instance
        textTooLong,    // a running instance exists, but the text exceeds maxMessageBytes: nothing sent
        unavailable     // no channel could be made or reached: run on as a separate instance
    };

    /** The start-up sequence of a launch, free of races between processes starting together: listen
        when nobody holds the channel, else hand the text to the instance that does (waiting for it to
        listen), retrying a few times when the holder goes away in between.
    */
    Outcome forwardOrStartListening (const juce::String& commandLineText,
                                     std::function<void (const juce::String&)> onMessage);

    /** Stops listening (as the destructor does). Nothing happens when not listening. */
    void stopListening();

    bool isListening() const                                { return listenFd >= 0; }

    /** True when the text is short enough to be handed over. */
    static bool fitsMessageLimit (const juce::String& text);

    //==============================================================================
    /** The time the running instance gives one sender for its whole message. Set before startListening. */
    void setReadTimeoutMs (int milliseconds)                { readTimeoutMs = juce::jmax (1, milliseconds); }

    /** The folder chosen at construction (not created until needed); empty when the name is refused. */
    juce::File getChannelFolder() const                     { return folder; }
    juce::File getSocketFile() const;
    juce::File getLockFile() const;

    /** The usual folder of an application's channel (see above); empty for a refused name. */
    static juce::File getDefaultChannelFolder (const juce::String& applicationName);

private:
    struct Delivery;

    bool prepareFolder() const;
    bool tryLock();
    void releaseLock();
    bool lockIsHeldElsewhere() const;
    void listenLoop();
    void serveConnection (int connectionFd);

    juce::File folder;
    int readTimeoutMs = defaultReadTimeoutMs;
    int lockFd = -1;
    int listenFd = -1;
    int wakeReadFd = -1, wakeWriteFd = -1;
    std::thread listener;
    std::shared_ptr<Delivery> delivery;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstanceChannel)
};
