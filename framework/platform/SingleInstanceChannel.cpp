#include "framework/platform/SingleInstanceChannel.h"

#include "core/platform/AppSupport.h"
#include "core/platform/PlainFileName.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr char magic[4] = { 'G', 'W', 'I', 'C' };
    constexpr size_t headerBytes = 8;
    constexpr char answerTaken = 'A';
    constexpr char answerRefused = 'R';

    // A sender waits this long for the running instance's answer: enough for the listener to finish
    // with one slow sender before it (defaultReadTimeoutMs) and then read this one.
    constexpr int answerTimeoutMs = 3 * SingleInstanceChannel::defaultReadTimeoutMs;

    // How long a sender waits for an instance that holds the lock but is not listening yet.
    constexpr int startingInstanceWaitMs = 2000;

    const char* const socketFileName = "instance.socket";
    const char* const lockFileName = "instance.lock";

    int millisecondsUntil (Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        return left > 0 ? (int) left : 0;
    }

    // Waits until the descriptor is ready for the events or the deadline passes.
    bool waitFor (int fd, short events, Clock::time_point deadline)
    {
        for (;;)
        {
            pollfd entry { fd, events, 0 };
            const int result = ::poll (&entry, 1, millisecondsUntil (deadline));

            if (result > 0)
                return true;

            if (result == 0 || errno != EINTR)
                return false;
        }
    }

    // Whole reads and writes on a non-blocking socket, within a deadline. MSG_NOSIGNAL: a peer that hangs
    // up must not kill the process with SIGPIPE.
    bool sendAll (int fd, const char* data, size_t size, Clock::time_point deadline)
    {
        while (size > 0)
        {
            const auto sent = ::send (fd, data, size, MSG_NOSIGNAL);

            if (sent > 0)
            {
                data += sent;
                size -= (size_t) sent;
            }
            else if (sent < 0 && errno == EINTR)
            {
                continue;
            }
            else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            {
                if (! waitFor (fd, POLLOUT, deadline))
                    return false;
            }
            else
            {
                return false;
            }
        }

        return true;
    }

    bool receiveAll (int fd, char* data, size_t size, Clock::time_point deadline)
    {
        while (size > 0)
        {
            const auto received = ::recv (fd, data, size, 0);

            if (received > 0)
            {
                data += received;
                size -= (size_t) received;
            }
            else if (received == 0)
            {
                return false;   // the peer hung up early
            }
            else if (errno == EINTR)
            {
                continue;
            }
            else if (errno == EAGAIN || errno == EWOULDBLOCK)
            {
                if (! waitFor (fd, POLLIN, deadline))
                    return false;
            }
            else
            {
                return false;
            }
        }

        return true;
    }

    bool peerIsSameUser (int fd)
    {
        ucred credentials {};
        socklen_t length = sizeof (credentials);

        return ::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
            && length == sizeof (credentials)
            && credentials.uid == ::geteuid();
    }

    // A socket address for a path. A path too long for sockaddr_un (deep home folders) is reached through
    // the folder's descriptor, "/proc/self/fd/<n>/<name>", which the kernel resolves like the real path.
    class SocketAddress
    {
    public:
        explicit SocketAddress (const juce::File& socketFile)
        {
            address.sun_family = AF_UNIX;
            auto path = socketFile.getFullPathName().toStdString();

            if (path.size() >= sizeof (address.sun_path))
            {
                folderFd = ::open (socketFile.getParentDirectory().getFullPathName().toRawUTF8(),
                                   O_PATH | O_DIRECTORY | O_CLOEXEC);

                if (folderFd < 0)
                    return;

                path = "/proc/self/fd/" + std::to_string (folderFd) + "/"
                         + socketFile.getFileName().toStdString();

                if (path.size() >= sizeof (address.sun_path))
                    return;
            }

            std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
            valid = true;
        }

        ~SocketAddress()
        {
            if (folderFd >= 0)
                ::close (folderFd);
        }

        bool isValid() const                { return valid; }
        const sockaddr* get() const         { return reinterpret_cast<const sockaddr*> (&address); }
        socklen_t size() const              { return (socklen_t) sizeof (address); }

    private:
        sockaddr_un address {};
        int folderFd = -1;
        bool valid = false;

        JUCE_DECLARE_NON_COPYABLE (SocketAddress)
    };

    // The lock is an open-file-description lock over the whole file: like flock it belongs to one open of
    // the file (two channels of one process exclude each other) and dies with the process, and unlike
    // flock it can be tested without being taken, so a sender's look never makes a starting instance fail.
    flock wholeFileWriteLock()
    {
        flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0;
        return lock;
    }

    bool isOwnPrivateFolder (const juce::File& folder)
    {
        struct stat info {};

        return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0
            && S_ISDIR (info.st_mode)
            && info.st_uid == ::geteuid()
            && (info.st_mode & 077) == 0;
    }

    enum class SendAttempt { taken, refused, noListener, noAnswer };

    SendAttempt sendOnce (const juce::File& socketFile, const char* text, size_t textBytes)
    {
        SocketAddress address (socketFile);

        if (! address.isValid())
            return SendAttempt::noListener;

        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);

        if (fd < 0)
            return SendAttempt::noListener;

        auto result = SendAttempt::noAnswer;

        // On a local socket connect never waits: it succeeds, is refused (a stale file), finds no file, or
        // finds the listener's queue full (EAGAIN: the instance is stuck).
        if (::connect (fd, address.get(), address.size()) != 0)
        {
            result = (errno == EAGAIN) ? SendAttempt::noAnswer : SendAttempt::noListener;
        }
        else if (! peerIsSameUser (fd))
        {
            result = SendAttempt::refused;
        }
        else
        {
            const auto deadline = Clock::now() + std::chrono::milliseconds (answerTimeoutMs);
            char header[headerBytes];
            std::memcpy (header, magic, sizeof (magic));
            header[4] = (char) ((textBytes >> 24) & 0xff);
            header[5] = (char) ((textBytes >> 16) & 0xff);
            header[6] = (char) ((textBytes >> 8) & 0xff);
            header[7] = (char) (textBytes & 0xff);

            char answer = 0;

            if (sendAll (fd, header, headerBytes, deadline)
                 && sendAll (fd, text, textBytes, deadline)
                 && receiveAll (fd, &answer, 1, deadline))
                result = (answer == answerTaken) ? SendAttempt::taken : SendAttempt::refused;
        }

        ::close (fd);
        return result;
    }
}

//==============================================================================
// Shared between the channel and the deliveries it queued, so a delivery that runs after the channel is
// gone finds it marked inactive. Both sides run on the message thread.
struct SingleInstanceChannel::Delivery
{
    std::function<void (const juce::String&)> onMessage;
    bool active = true;
};

SingleInstanceChannel::SingleInstanceChannel (const juce::String& applicationName)
    : SingleInstanceChannel (applicationName, getDefaultChannelFolder (applicationName))
{
}

SingleInstanceChannel::SingleInstanceChannel (const juce::String& applicationName, const juce::File& channelFolder)
    : folder (isPlainFileName (applicationName) ? channelFolder : juce::File())
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    stopListening();
}

juce::File SingleInstanceChannel::getDefaultChannelFolder (const juce::String& applicationName)
{
    if (! isPlainFileName (applicationName))
        return {};

    // The runtime folder is the user's own and emptied at logout; one that is not an absolute path, not
    // ours or open to others is not used (the base-directory rules say so).
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"))
    {
        const auto runtimePath = juce::String::fromUTF8 (runtime);

        if (juce::File::isAbsolutePath (runtimePath) && isOwnPrivateFolder (juce::File (runtimePath)))
            return juce::File (runtimePath).getChildFile (applicationName);
    }

    return getApplicationSupportFolder().getChildFile (applicationName).getChildFile (".instance");
}

juce::File SingleInstanceChannel::getSocketFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (socketFileName);
}

juce::File SingleInstanceChannel::getLockFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (lockFileName);
}

bool SingleInstanceChannel::fitsMessageLimit (const juce::String& text)
{
    return text.getNumBytesAsUTF8() <= (size_t) maxMessageBytes;
}

//==============================================================================
bool SingleInstanceChannel::prepareFolder() const
{
    if (folder == juce::File())
        return false;

    if (! folder.getParentDirectory().createDirectory())
        return false;

    const auto path = folder.getFullPathName();

    if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;

    // A folder of ours that others may enter is closed; one that is someone else's (or a link) is refused.
    struct stat info {};

    if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return false;

    if ((info.st_mode & 077) != 0 && ::chmod (path.toRawUTF8(), 0700) != 0)
        return false;

    return true;
}

bool SingleInstanceChannel::tryLock()
{
    const auto path = getLockFile().getFullPathName();

    // The lock file may be removed between our open and our lock (someone cleaning the folder); a lock on
    // a file no longer under that name protects nothing, so check and start again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

        if (fd < 0)
            return false;

        auto lock = wholeFileWriteLock();

        if (::fcntl (fd, F_OFD_SETLK, &lock) != 0)
        {
            ::close (fd);
            return false;
        }

        struct stat opened {}, named {};

        if (::fstat (fd, &opened) == 0 && ::stat (path.toRawUTF8(), &named) == 0
             && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        {
            lockFd = fd;
            return true;
        }

        ::close (fd);
    }

    return false;
}

void SingleInstanceChannel::releaseLock()
{
    if (lockFd >= 0)
    {
        ::close (lockFd);
        lockFd = -1;
    }
}

bool SingleInstanceChannel::lockIsHeldElsewhere() const
{
    const auto lockFile = getLockFile();

    if (lockFile == juce::File())
        return false;

    const int fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return false;

    auto lock = wholeFileWriteLock();
    const bool held = ::fcntl (fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close (fd);
    return held;
}

//==============================================================================
bool SingleInstanceChannel::sendToRunningInstance (const juce::String& commandLineText)
{
    if (folder == juce::File() || ! fitsMessageLimit (commandLineText))
        return false;

    const auto waitEnd = Clock::now() + std::chrono::milliseconds (startingInstanceWaitMs);

    for (;;)
    {
        const auto result = sendOnce (getSocketFile(), commandLineText.toRawUTF8(),
                                      commandLineText.getNumBytesAsUTF8());

        if (result == SendAttempt::taken)
            return true;

        // Only an instance that is still starting is worth waiting for: it holds the lock, and its
        // socket is not there yet or is still the stale one it is about to replace.
        if (result != SendAttempt::noListener || Clock::now() >= waitEnd || ! lockIsHeldElsewhere())
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

bool SingleInstanceChannel::startListening (std::function<void (const juce::String&)> onMessage)
{
    if (isListening() || ! prepareFolder() || ! tryLock())
        return false;

    const auto socketPath = getSocketFile().getFullPathName();

    // Holding the lock, any socket file is a dead instance's.
    if (::unlink (socketPath.toRawUTF8()) != 0 && errno != ENOENT)
    {
        releaseLock();
        return false;
    }

    SocketAddress address (getSocketFile());
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int wakeFds[2] = { -1, -1 };

    const bool ready = address.isValid() && fd >= 0
                    && ::bind (fd, address.get(), address.size()) == 0
                    && ::chmod (socketPath.toRawUTF8(), 0600) == 0
                    && ::listen (fd, 16) == 0
                    && ::pipe2 (wakeFds, O_CLOEXEC) == 0;

    if (! ready)
    {
        if (fd >= 0)
        {
            ::close (fd);
            ::unlink (socketPath.toRawUTF8());
        }

        releaseLock();
        return false;
    }

    listenFd = fd;
    wakeReadFd = wakeFds[0];
    wakeWriteFd = wakeFds[1];
    delivery = std::make_shared<Delivery>();
    delivery->onMessage = std::move (onMessage);
    listener = std::thread ([this] { listenLoop(); });
    return true;
}

SingleInstanceChannel::Outcome SingleInstanceChannel::forwardOrStartListening (const juce::String& commandLineText,
                                                                               std::function<void (const juce::String&)> onMessage)
{
    if (isListening())
        return Outcome::listening;

    // Each round either becomes the instance or hands the text to the one holding the lock. A holder that
    // ends between our two steps makes the round fail, and the next one listens.
    for (int round = 0; round < 3; ++round)
    {
        if (startListening (onMessage))
            return Outcome::listening;

        if (! lockIsHeldElsewhere())
            continue;

        if (! fitsMessageLimit (commandLineText))
            return Outcome::textTooLong;

        if (sendToRunningInstance (commandLineText))
            return Outcome::forwarded;
    }

    return Outcome::unavailable;
}

void SingleInstanceChannel::stopListening()
{
    if (! isListening())
        return;

    const char wake = 1;
    [[maybe_unused]] const auto written = ::write (wakeWriteFd, &wake, 1);
    listener.join();

    ::close (listenFd);
    ::close (wakeReadFd);
    ::close (wakeWriteFd);
    listenFd = wakeReadFd = wakeWriteFd = -1;

    // Still holding the lock, the socket file is ours to remove.
    ::unlink (getSocketFile().getFullPathName().toRawUTF8());
    releaseLock();

    delivery->active = false;
    delivery.reset();
}

//==============================================================================
void SingleInstanceChannel::listenLoop()
{
    for (;;)
    {
        pollfd entries[2] = { { listenFd, POLLIN, 0 }, { wakeReadFd, POLLIN, 0 } };

        if (::poll (entries, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;

            return;
        }

        if (entries[1].revents != 0)
            return;

        if (entries[0].revents != 0)
        {
            const int connection = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

            if (connection >= 0)
            {
                serveConnection (connection);
                ::close (connection);
            }
        }
    }
}

void SingleInstanceChannel::serveConnection (int connectionFd)
{
    // Another user's process gets no answer at all.
    if (! peerIsSameUser (connectionFd))
        return;

    const auto deadline = Clock::now() + std::chrono::milliseconds (readTimeoutMs);
    char header[headerBytes];

    if (! receiveAll (connectionFd, header, headerBytes, deadline) || std::memcmp (header, magic, sizeof (magic)) != 0)
        return;

    const auto textBytes = ((size_t) (unsigned char) header[4] << 24) | ((size_t) (unsigned char) header[5] << 16)
                         | ((size_t) (unsigned char) header[6] << 8) | (size_t) (unsigned char) header[7];

    auto refuse = [connectionFd, deadline]
    {
        sendAll (connectionFd, &answerRefused, 1, deadline);
    };

    if (textBytes > (size_t) maxMessageBytes)
    {
        refuse();
        return;
    }

    juce::HeapBlock<char> text (textBytes + 1, true);

    if (! receiveAll (connectionFd, text.get(), textBytes, deadline))
        return;

    // Text reaches the program as a juce::String: a NUL would cut it, bad UTF-8 would garble it.
    if (std::memchr (text.get(), 0, textBytes) != nullptr
         || ! juce::CharPointer_UTF8::isValidString (text.get(), (int) textBytes))
    {
        refuse();
        return;
    }

    auto message = juce::String::fromUTF8 (text.get(), (int) textBytes);

    const bool queued = juce::MessageManager::callAsync ([target = delivery, message]
    {
        if (target->active && target->onMessage)
            target->onMessage (message);
    });

    if (queued)
        sendAll (connectionFd, &answerTaken, 1, deadline);
    else
        refuse();
}
