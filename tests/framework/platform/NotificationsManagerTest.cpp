// The cross-process notification helper on a private D-Bus session bus (this test's own dbus-daemon), and
// the machine identifier.
#include "framework/platform/NotificationsManager.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // Runs a bus for the lifetime of the object and points the session address at it, keeping the
    // tests off the user's own bus. When the daemon cannot be started, running stays false and the
    // environment is left alone.
    class PrivateSessionBus
    {
    public:
        PrivateSessionBus()
        {
            const auto socket = folder.getHome().getChildFile ("bus");
            const auto address = "unix:path=" + socket.getFullPathName();

            // --nofork keeps the daemon as the direct child, so that kill reaches it. The 0 asks
            // for no captured output, as nothing here would read it.
            if (juce::File ("/usr/bin/dbus-daemon").existsAsFile()
                 && daemon.start (juce::StringArray { "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                                      "--address=" + address }, 0))
            {
                // The socket file shows that the daemon is listening. It is waited for up to about
                // ten seconds.
                for (int i = 0; i < 1000 && ! socket.exists(); ++i)
                    juce::Thread::sleep (10);

                running = socket.exists();
                busAddress.emplace ("DBUS_SESSION_BUS_ADDRESS", address);
            }
        }

        ~PrivateSessionBus()
        {
            if (daemon.isRunning())
                daemon.kill();

            daemon.waitForProcessToFinish (5000);
        }

        bool running = false;

    private:
        // Members go in reverse order: the address is restored first, and the folder with the
        // socket is removed last, after the daemon has ended.
        TempDataFolder folder;
        juce::ChildProcess daemon;
        std::optional<ScopedEnvironment> busAddress;
    };
}

TEST (NotificationsManagerTest, ATextPostedOnOneConnectionReachesTheCallbackOfAnotherUnchanged)
{
    PrivateSessionBus bus;
    ASSERT_TRUE (bus.running) << "dbus-daemon is missing: run scripts/setup-deps.sh";

    // Declared after the bus, so both connections are gone before the daemon is stopped.
    NotificationsManager listener, sender;
    juce::StringArray received;
    // Starts true and stays false after one call on another thread, so a later correct call cannot
    // hide it.
    bool onMessageThread = true;

    ASSERT_TRUE (listener.registerForNotificationName ("CardSaved", [&] (const juce::String& text)
    {
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        received.add (text);
    }));

    // The literal is split before "e" because e is a hex digit and would be read as part of the
    // \x9f escape. Umlauts, percent signs, quotes and a line break are what a careless conversion
    // would change.
    const auto text = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e: 50% off %s \"quoted\"\nsecond line");
    // Sent before the real one, so a listener that ignored names would have this text in its list
    // first.
    EXPECT_TRUE (sender.postNotificationWithName ("OtherName", "not for us"));
    ASSERT_TRUE (sender.postNotificationWithName ("CardSaved", text));

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! received.isEmpty(); }, 20000));
    // A little more pumping after the first arrival catches a text delivered twice.
    pumpMessagesFor (100);
    EXPECT_EQ (received, juce::StringArray (text));
    EXPECT_TRUE (onMessageThread);

    // The callback refers to received and onMessageThread, which are destroyed before the
    // listener, so it is taken off while they still exist.
    listener.unregister();
}

TEST (NotificationsManagerTest, NamesThatAreNoMemberNamesAreRefused)
{
    NotificationsManager manager;

    // D-Bus member names consist of letters, digits and underscores, are not empty and do not
    // start with a digit. Each entry breaks one of these rules, and the check, the post and the
    // registration all have to refuse it.
    for (auto* name : { "", "1abc", "a.b", "a b", "a-b" })
    {
        EXPECT_FALSE (NotificationsManager::isValidName (name)) << name;
        EXPECT_FALSE (manager.postNotificationWithName (name, "x")) << name;
        EXPECT_FALSE (manager.registerForNotificationName (name, nullptr)) << name;
    }

    EXPECT_TRUE (NotificationsManager::isValidName ("Card_Saved2"));
}

TEST (UIDeviceHardwareTest, ThePlatformIsTheMachineUnameReports)
{
    juce::ChildProcess uname;
    ASSERT_TRUE (uname.start (juce::StringArray { "uname", "-m" }));
    EXPECT_EQ (UIDeviceHardware::platform(), uname.readAllProcessOutput().trim());

    struct Row { const char* identifier; const char* name; };

    // Known identifiers map to a product name, and both PC processor names map to the simulator.
    // An identifier without a mapping comes back as it is, including the empty one.
    const Row rows[] = {
        { "iPhone1,1", "iPhone 2G" }, { "iPhone1,2", "iPhone 3G" }, { "iPhone3,3", "iPhone 4" },
        { "iPod1,1", "iPod Touch 1G" }, { "x86_64", "Simulator" }, { "i386", "Simulator" },
        { "aarch64", "aarch64" }, { "", "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (UIDeviceHardware::platformString (row.identifier), row.name) << row.identifier;
}
