/*
 * Checks how a second launch hands its command line to the instance already running, with several
 * channel objects in one process playing the separate launches. A channel takes a lock file and
 * listens on a Unix socket in a private folder; a sender writes a header and the text, and gets a
 * one-byte answer. The listener answers by itself, but the callback runs when messages are pumped,
 * so tests send first, pump next and then look at the received texts. RawPeer goes round the
 * sending side to feed the listener broken input.
 */
#include "framework/platform/SingleInstanceChannel.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/MessagePump.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
    // Reserves the whole length and the closing zero at once, since some texts are as long as the
    // message limit. With times at 0 the result is empty, which happens when the limit divides
    // evenly.
    juce::String repeated (const juce::String& unit, int times)
    {
        juce::String text;
        text.preallocateBytes ((size_t) (unit.getNumBytesAsUTF8() * (size_t) times + 1));

        for (int i = 0; i < times; ++i)
            text += unit;

        return text;
    }

    // A client that speaks the wire form by hand (or not at all), as a careless or hostile peer would.
    struct RawPeer
    {
        // Reports a failed connection through connected, for the test to assert. The path and its
        // closing zero must fit sun_path, 108 bytes on Linux. The 3-second receive limit keeps
        // answer() from hanging on a listener that stays silent.
        explicit RawPeer (const juce::File& socketFile)
        {
            fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const auto path = socketFile.getFullPathName().toStdString();
            std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
            connected = ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;

            timeval wait { 3, 0 };
            ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));
        }

        ~RawPeer()                                  { ::close (fd); }

        // MSG_NOSIGNAL turns a send to a listener that has already hung up into an error. Without
        // it SIGPIPE would end the test process.
        void send (const std::string& bytes)        { ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

        // The listener's one-byte answer, or 0 when it hung up without one (or said nothing in 3 s).
        char answer()
        {
            // A hang-up and 3 seconds of silence both give 0, so a test that has to tell them
            // apart measures the time as well.
            char byte = 0;
            return ::recv (fd, &byte, 1, 0) == 1 ? byte : 0;
        }

        int fd = -1;
        bool connected = false;
    };

    // Four fixed letters, then the text's length in bytes as four bytes, highest first: 100
    // becomes 00 00 00 64 in hex. The length is not checked against any text, so tests can
    // announce more than they send.
    std::string header (juce::uint32 length)
    {
        return std::string ("GWIC") + (char) (length >> 24) + (char) ((length >> 16) & 0xff)
                 + (char) ((length >> 8) & 0xff) + (char) (length & 0xff);
    }
}

class SingleInstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("glintwood-channel");
        ASSERT_TRUE (root.createDirectory());
        ::chmod (root.getFullPathName().toRawUTF8(), 0700);
        // Not created here, so tests can see whether a channel makes the folder itself and with
        // which permissions.
        folder = root.getChildFile ("Glintwood");
    }

    void TearDown() override
    {
        // The test's channels are destroyed by now. Deliveries they left in the queue are run here
        // and don't reach the next test.
        pumpMessagesFor (1);
        root.deleteRecursively();
    }

    std::unique_ptr<SingleInstanceChannel> makeChannel() const
    {
        // All channels made here share one name and folder, so they compete for the same lock and
        // socket as separate launches would.
        return std::make_unique<SingleInstanceChannel> ("Glintwood", folder);
    }

    // A listening channel that records every text it is handed.
    std::unique_ptr<SingleInstanceChannel> makeListener (int readTimeoutMs = SingleInstanceChannel::defaultReadTimeoutMs)
    {
        auto channel = makeChannel();
        channel->setReadTimeoutMs (readTimeoutMs);
        // The callback appends to a fixture member while the test pumps messages, so received
        // needs no lock. The fixture outlives the channels, which are locals of the tests. EXPECT
        // is used because ASSERT can't be in a function that returns a value.
        EXPECT_TRUE (channel->startListening ([this] (const juce::String& text) { received.add (text); }));
        return channel;
    }

    juce::File root, folder;
    juce::StringArray received;
};

TEST_F (SingleInstanceChannelTest, TextArrivesIntactOnTheMessageThread)
{
    auto listener = makeListener();
    auto sender = makeChannel();

    // The last two texts fill the limit exactly. The mixed one repeats a 5-byte pair (3 + 2) and
    // tops it up with single bytes: a limit of 12 would give two pairs and two letters. The
    // literal is split before the "e" because a hex escape takes in all hex digits that follow, so
    // the letter would become part of it.
    const juce::String cases[] = {
        "",
        "/tmp/a.jpg",
        "\"/tmp/My Photos/a.jpg\"",
        "\"\\\"C:\\\\odd\\\\name\" 'single' \"",
        juce::String::fromUTF8 ("/home/m\xc3\xa4rta/Gr\xc3\xbc\xc3\x9f" "e \xe2\x9d\x84 \xe9\x9b\xaa.jpg"),
        "line one\nline two\ttab",
        repeated ("a", SingleInstanceChannel::maxMessageBytes),
        repeated (juce::String::fromUTF8 ("\xe2\x9d\x84\xc3\xa4"), SingleInstanceChannel::maxMessageBytes / 5)
            + repeated ("b", SingleInstanceChannel::maxMessageBytes % 5),
    };

    for (const auto& text : cases)
    {
        received.clear();
        ASSERT_TRUE (SingleInstanceChannel::fitsMessageLimit (text));
        // Succeeds before any message has been pumped, so the listener reads and answers away from
        // the message thread. Just the call to the callback waits for the pump below.
        ASSERT_TRUE (sender->sendToRunningInstance (text)) << text.substring (0, 40);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() > 0; }));
        ASSERT_EQ (received.size(), 1);
        EXPECT_TRUE (received[0] == text) << "sent " << text.getNumBytesAsUTF8() << " bytes, got "
                                          << received[0].getNumBytesAsUTF8();
    }
}

TEST_F (SingleInstanceChannelTest, TextOverTheLimitIsRefusedWholeAndNothingArrives)
{
    auto listener = makeListener();
    auto sender = makeChannel();

    const auto oneByteTooMany = repeated ("a", SingleInstanceChannel::maxMessageBytes + 1);
    // Each character takes 3 bytes, so the text has far fewer characters than the limit but more
    // bytes: a limit of 12 would give 5 characters and 15 bytes. This shows that bytes are
    // counted.
    const auto multiByteOver = repeated (juce::String::fromUTF8 ("\xe2\x9d\x84"), SingleInstanceChannel::maxMessageBytes / 3 + 1);

    for (const auto& text : { oneByteTooMany, multiByteOver })
    {
        EXPECT_FALSE (SingleInstanceChannel::fitsMessageLimit (text));
        EXPECT_FALSE (sender->sendToRunningInstance (text));
        // The length is judged even though a listener is ready, and an over-long text neither goes
        // out nor makes this channel a listener.
        EXPECT_EQ (sender->forwardOrStartListening (text, nullptr), SingleInstanceChannel::Outcome::textTooLong);
    }

    pumpMessagesFor (50);
    EXPECT_TRUE (received.isEmpty());
}

TEST_F (SingleInstanceChannelTest, OneInstanceListensAndLaterLaunchesForwardToIt)
{
    auto first = makeChannel();
    EXPECT_FALSE (first->sendToRunningInstance ("nobody listens"));
    ASSERT_EQ (first->forwardOrStartListening ("first launch", [this] (const juce::String& t) { received.add (t); }),
               SingleInstanceChannel::Outcome::listening);
    EXPECT_TRUE (first->isListening());

    auto second = makeChannel();
    EXPECT_FALSE (second->startListening (nullptr)) << "the first instance holds the channel";
    EXPECT_EQ (second->forwardOrStartListening ("second launch", nullptr), SingleInstanceChannel::Outcome::forwarded);
    EXPECT_FALSE (second->isListening());

    EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; }));
    EXPECT_EQ (received, juce::StringArray ("second launch")) << "a process's own command line is not sent";

    // When the first instance ends, the next launch takes over.
    const auto socketFile = first->getSocketFile();
    // The path was copied beforehand because the channel is gone after this. Destroying it removes
    // the socket file and frees the lock.
    first.reset();
    EXPECT_FALSE (socketFile.exists());
    // Sending alone doesn't take the channel over when nobody listens. The combined call below
    // does.
    EXPECT_FALSE (second->sendToRunningInstance ("after the end"));
    EXPECT_EQ (second->forwardOrStartListening ("third launch", nullptr), SingleInstanceChannel::Outcome::listening);
}

TEST_F (SingleInstanceChannelTest, AStaleSocketFileIsReplaced)
{
    // What a crashed instance leaves: a socket file nobody listens on, and a lock file nobody holds.
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    const auto socketFile = makeChannel()->getSocketFile();
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
        // Binding creates the socket file, and closing the descriptor doesn't remove it. As
        // listen() was not called, a connection to it is refused.
        ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        ::close (fd);
    }
    ASSERT_TRUE (makeChannel()->getLockFile().replaceWithText (""));
    ASSERT_TRUE (socketFile.exists());

    auto sender = makeChannel();
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (sender->sendToRunningInstance ("anyone?"));
    // The lock file exists but nobody holds its lock, so the sender can tell that no instance is
    // about to start and gives up early. The next test holds the lock and expects the opposite.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 500u) << "a dead channel is not waited for";

    auto listener = makeListener();
    ASSERT_TRUE (listener->isListening());
    EXPECT_TRUE (sender->sendToRunningInstance ("new instance"));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; }));
}

TEST_F (SingleInstanceChannelTest, ALaunchWaitsForAnInstanceThatIsStillStarting)
{
    // An instance that has taken the lock but does not listen yet, as between its two steps.
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    const int starting = ::open (makeChannel()->getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600);
    // An F_OFD_SETLK lock belongs to the open descriptor and not to the process, so it stands in
    // the way of the channels in this same process. A classic fcntl lock would not. The zeroed
    // fields make it cover the whole file and set l_pid to the 0 that this kind of lock demands.
    flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ (::fcntl (starting, F_OFD_SETLK, &lock), 0);

    auto sender = makeChannel();
    std::atomic<bool> delivered { false };
    // Sending blocks until the listener answers, so it needs a thread of its own while this one
    // plays the starting instance.
    std::thread launch ([&] { delivered = sender->sendToRunningInstance ("while starting"); });

    // Time for the sender to find the lock held and no socket yet. Closing the descriptor then
    // releases the lock, so that makeListener() can take it.
    juce::Thread::sleep (200);
    ::close (starting);
    auto listener = makeListener();
    ASSERT_TRUE (listener->isListening());
    launch.join();

    EXPECT_TRUE (delivered);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; }));
}

TEST_F (SingleInstanceChannelTest, FilesAreClosedToOthers)
{
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);

    auto listener = makeListener();
    ASSERT_TRUE (listener->isListening());

    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The folder was set to 0755 above, so 0700 shows that the listener narrowed an existing
    // folder and doesn't just create new ones privately.
    EXPECT_EQ (info.st_mode & 0777, 0700u) << "an open folder of ours is closed";
    ASSERT_EQ (::stat (listener->getSocketFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISSOCK (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    ASSERT_EQ (::stat (listener->getLockFile().getFullPathName().toRawUTF8(), &info), 0);
    // For the lock file just the group and other bits matter, so the owner's bits are left
    // unchecked.
    EXPECT_EQ (info.st_mode & 0077, 0u);
}

TEST_F (SingleInstanceChannelTest, SilentSlowAndMalformedPeersAreDroppedWithinTheTimeLimit)
{
    auto listener = makeListener (200);
    const auto socketFile = listener->getSocketFile();

    struct BadPeer { const char* what; std::string bytes; bool closeAfterSending; char expectedAnswer; };
    // Input that stops early or isn't the protocol gets no answer, while a complete but
    // unacceptable request gets 'R'. The text cut short announces 100 bytes and sends 9. The two
    // excessive lengths come without any text, so the header alone must be enough to refuse them.
    // The string with a NUL needs its length given, or it would end after the "a".
    const BadPeer peers[] = {
        { "silent",                    "",                                   false, 0 },
        { "header cut short",          "GWI",                                false, 0 },
        { "text cut short",            header (100) + "only part",          false, 0 },
        { "hangs up mid-text",         header (100) + "only part",          true,  0 },
        { "garbage",                   "GET / HTTP/1.1\r\nHost: x\r\n\r\n",  false, 0 },
        { "length over the limit",     header (0x7fffffff),                  false, 'R' },
        { "length just over",          header (SingleInstanceChannel::maxMessageBytes + 1), false, 'R' },
        { "invalid UTF-8",             header (3) + "a\xff" "b",             false, 'R' },
        { "NUL inside",                header (3) + std::string ("a\0b", 3), false, 'R' },
    };

    auto sender = makeChannel();

    for (const auto& peer : peers)
    {
        RawPeer raw (socketFile);
        ASSERT_TRUE (raw.connected) << peer.what;
        raw.send (peer.bytes);

        // Closes the sending half, so the listener sees the end of the data while answer() can
        // still read from the socket.
        if (peer.closeAfterSending)
            ::shutdown (raw.fd, SHUT_WR);

        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_EQ (raw.answer(), peer.expectedAnswer) << peer.what;
        // The bound lies between the listener's 200 ms limit and the 3-second receive limit of
        // RawPeer, so an expected 0 has to come from a hang-up and not from a listener that is
        // still waiting.
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1500u) << peer.what << ": held the listener too long";

        // The next sender is served as usual.
        received.clear();
        // The bad peer's socket stays open until the end of the round, so this send succeeds
        // because the listener has let go of that peer, not because the peer left.
        EXPECT_TRUE (sender->sendToRunningInstance (juce::String ("after ") + peer.what)) << peer.what;
        EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; })) << peer.what;
        EXPECT_EQ (received[0], juce::String ("after ") + peer.what);
    }
}

TEST_F (SingleInstanceChannelTest, ASenderWaitsOnlyAsLongAsTheListenerSpendsOnASilentPeer)
{
    auto listener = makeListener (300);
    RawPeer silent (listener->getSocketFile());
    ASSERT_TRUE (silent.connected);
    juce::Thread::sleep (20);   // the listener is now waiting for the silent peer

    auto sender = makeChannel();
    const auto start = juce::Time::getMillisecondCounter();
    // The listener spends up to 300 ms on the silent peer and then turns to this sender, which has
    // to wait that long without giving up.
    EXPECT_TRUE (sender->sendToRunningInstance ("queued behind a silent peer"));
    const auto took = juce::Time::getMillisecondCounter() - start;
    EXPECT_LT (took, 1500u);

    EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; }));
}

TEST_F (SingleInstanceChannelTest, TextQueuedForAChannelThatIsGoneIsDropped)
{
    auto listener = makeListener();
    auto sender = makeChannel();

    // Success tells the sender that the text was taken over, not that the callback has run. That
    // leaves a delivery in the queue when the channel is destroyed.
    ASSERT_TRUE (sender->sendToRunningInstance ("late"));
    listener.reset();   // before the message loop delivered it

    pumpMessagesFor (50);
    EXPECT_TRUE (received.isEmpty());
}

TEST_F (SingleInstanceChannelTest, NamesThatCouldLeaveTheFolderMakeNoChannel)
{
    // Joined to a folder, these would mean the folder itself, its parent, or a path with further
    // levels. Each gives an empty File as its folder, and every way to start or send fails without
    // creating anything on disk.
    for (const char* name : { "", ".", "..", "a/b", "../Glintwood" })
    {
        SingleInstanceChannel channel (name, folder);
        EXPECT_EQ (channel.getChannelFolder(), juce::File()) << name;
        EXPECT_EQ (SingleInstanceChannel::getDefaultChannelFolder (name), juce::File()) << name;
        EXPECT_FALSE (channel.startListening (nullptr)) << name;
        EXPECT_FALSE (channel.sendToRunningInstance ("x")) << name;
        EXPECT_EQ (channel.forwardOrStartListening ("x", nullptr), SingleInstanceChannel::Outcome::unavailable) << name;
    }

    EXPECT_FALSE (folder.exists());
}

TEST_F (SingleInstanceChannelTest, APathTooLongForASocketAddressStillWorks)
{
    auto deep = root;

    // Six levels of 40 letters and a slash add 246 characters to the root, beyond the 108 bytes of
    // sun_path, while each single name stays within what file systems accept.
    for (int i = 0; i < 6; ++i)
        deep = deep.getChildFile (juce::String::repeatedString ("d", 40));

    ASSERT_TRUE (deep.createDirectory());
    SingleInstanceChannel listener ("Glintwood", deep.getChildFile ("Glintwood"));
    ASSERT_GT (listener.getSocketFile().getFullPathName().length(), 108);

    ASSERT_TRUE (listener.startListening ([this] (const juce::String& text) { received.add (text); }));
    SingleInstanceChannel sender ("Glintwood", deep.getChildFile ("Glintwood"));
    EXPECT_TRUE (sender.sendToRunningInstance ("deep"));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return received.size() == 1; }));
}

TEST_F (SingleInstanceChannelTest, AnotherUsersSenderIsNotHeard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to send as another user";

    auto listener = makeListener (300);

    // Even with the files opened to everyone, the listener checks who is sending.
    ::chmod (root.getFullPathName().toRawUTF8(), 0755);
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    ::chmod (listener->getSocketFile().getFullPathName().toRawUTF8(), 0777);

    const auto path = listener->getSocketFile().getFullPathName().toStdString();
    // A well-formed message, as "intro" is 5 bytes long, so the sender's user is the one thing
    // left to refuse. It is built before the fork, because the child must not allocate.
    const auto message = header (5) + "intro";

    // Only system calls in the child: other threads may hold the allocator's lock.
    const pid_t child = ::fork();

    if (child == 0)
    {
        // The group has to change first: once the user id is given up, the process has no right
        // left to change its group. _exit() ends the child without running the test program's own
        // clean-up.
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            ::_exit (3);

        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);

        if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
            ::_exit (2);

        ::send (fd, message.data(), message.size(), MSG_NOSIGNAL);
        char answer = 0;
        ::_exit (::recv (fd, &answer, 1, 0) == 1 ? 1 : 0);
    }

    ASSERT_GT (child, 0);
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: answered, 2: could not connect, 3: could not change user";

    pumpMessagesFor (50);
    EXPECT_TRUE (received.isEmpty());
}

TEST (SingleInstanceChannelFolder, TheRuntimeFolderWhenItIsPrivateElseTheDataFolder)
{
    TempDataFolder data;
    const auto runtime = data.getHome().getChildFile ("run");
    ASSERT_TRUE (runtime.createDirectory());

    const char* old = std::getenv ("XDG_RUNTIME_DIR");
    // Copied at once, because the setenv() calls below may change or free the memory that getenv()
    // pointed to.
    const juce::String saved = old != nullptr ? juce::String (old) : juce::String();
    const auto dataFallback = data.getDataHome().getChildFile ("Glintwood/.instance");

    struct Case { const char* what; juce::String value; int mode; juce::File expected; };
    // The mode is applied to the real runtime folder in each round, also when the variable names
    // something else. The last three cases keep it at 0700, so that the variable's value alone can
    // cause the fallback.
    const Case cases[] = {
        { "private runtime folder", runtime.getFullPathName(),       0700, runtime.getChildFile ("Glintwood") },
        { "open to others",         runtime.getFullPathName(),       0755, dataFallback },
        { "relative",               "run",                           0700, dataFallback },
        { "missing",                runtime.getFullPathName() + "x", 0700, dataFallback },
        { "empty",                  "",                              0700, dataFallback },
    };

    for (const auto& c : cases)
    {
        ::chmod (runtime.getFullPathName().toRawUTF8(), (mode_t) c.mode);
        ::setenv ("XDG_RUNTIME_DIR", c.value.toRawUTF8(), 1);
        EXPECT_EQ (SingleInstanceChannel::getDefaultChannelFolder ("Glintwood"), c.expected) << c.what;
    }

    ::unsetenv ("XDG_RUNTIME_DIR");
    EXPECT_EQ (SingleInstanceChannel::getDefaultChannelFolder ("Glintwood"), dataFallback) << "unset";

    // The fallback works as well: its folders are made on first use.
    ::chmod (runtime.getFullPathName().toRawUTF8(), 0755);
    ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
    {
        // Given a name but no folder, the channel picks the default one itself. The runtime folder
        // is open to others at this point, so that is the fallback.
        SingleInstanceChannel listener ("Glintwood");
        EXPECT_TRUE (listener.startListening (nullptr));
        EXPECT_TRUE (dataFallback.getChildFile ("instance.socket").exists());
        EXPECT_TRUE (SingleInstanceChannel ("Glintwood").sendToRunningInstance ("x"));
    }

    // A variable that was unset is removed again and not set to an empty string, since the two are
    // different states for later tests.
    if (old != nullptr)
        ::setenv ("XDG_RUNTIME_DIR", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("XDG_RUNTIME_DIR");

    // Runs the delivery of "x", whose channel is already gone, so that it doesn't stay in the
    // queue.
    pumpMessagesFor (1);
}

TEST (SingleInstanceChannelThreads, LaunchesStartingTogetherMakeExactlyOneInstance)
{
    const auto root = juce::File::createTempFile ("glintwood-channel-race");
    ASSERT_TRUE (root.createDirectory());
    const auto folder = root.getChildFile ("Glintwood");

    constexpr int launches = 8;
    std::vector<std::unique_ptr<SingleInstanceChannel>> channels;

    // All channels exist before the first thread starts, and each thread uses the one at its own
    // index, so the vector needs no lock.
    for (int i = 0; i < launches; ++i)
        channels.push_back (std::make_unique<SingleInstanceChannel> ("Glintwood", folder));

    std::atomic<int> forwarded { 0 }, listening { 0 }, other { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;

    for (int i = 0; i < launches; ++i)
    {
        threads.emplace_back ([&, i]
        {
            // Holds the threads until all have been created, so the calls overlap as much as
            // possible. The index is captured by value because the loop goes on changing it.
            while (! go)
                std::this_thread::yield();

            switch (channels[(size_t) i]->forwardOrStartListening ("launch " + juce::String (i), nullptr))
            {
                case SingleInstanceChannel::Outcome::forwarded:  ++forwarded; break;
                case SingleInstanceChannel::Outcome::listening:  ++listening; break;
                default:                                         ++other; break;
            }
        });
    }

    go = true;

    for (auto& t : threads)
        t.join();

    // The three counts add up to the 8 launches: 1 listens, 7 forward to it, and none ends as
    // unavailable or too long.
    EXPECT_EQ (listening.load(), 1);
    EXPECT_EQ (forwarded.load(), launches - 1);
    EXPECT_EQ (other.load(), 0);

    // The listener may go now that all forwarding threads have been joined. The loop then clears
    // what they left queued, and the folder is deleted once no channel uses it.
    channels.clear();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    root.deleteRecursively();
}
