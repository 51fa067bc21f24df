/*
 * Raises real termination signals in the test process and checks when, where and to whom they are
 * delivered. A signal handler takes note of the signal, and the callback runs later, when the
 * message loop is pumped, so each test raises first and pumps afterwards. One object at a time can
 * hold the signals, and uninstalling it puts the earlier handlers back. Received collects the
 * deliveries, while PlainHandlers stands in for the handlers that were there before.
 */
#include "framework/platform/QuitSignals.h"
#include "tests/support/MessagePump.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace
{
    // Records what reached the callback and on which thread.
    struct Received
    {
        std::vector<int> signals;
        bool allOnMessageThread = true;

        std::function<void (int)> callback()
        {
            // The callback keeps a pointer to this object, so the Received must outlive the
            // QuitSignals using it. The tests declare it first, which destroys it last.
            return [this] (int signalNumber)
            {
                signals.push_back (signalNumber);
                allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            };
        }
    };

    // Plain handlers put in place by a test, so that it can see which handler a signal reaches after
    // QuitSignals gave the signals back. Restores what was there before.
    volatile sig_atomic_t plainHandlerCount = 0;

    // A volatile sig_atomic_t is a type that a signal handler may write. The tests raise these
    // signals on their own thread, so the additions don't overlap.
    void plainHandler (int) { plainHandlerCount = plainHandlerCount + 1; }

    struct PlainHandlers
    {
        PlainHandlers()
        {
            struct sigaction action {};
            action.sa_handler = plainHandler;
            sigemptyset (&action.sa_mask);

            // Each saved action sits at the index of its signal in getHandledSignals(), and the
            // destructor walks the same three indexes to put them back.
            for (int i = 0; i < 3; ++i)
                sigaction (QuitSignals::getHandledSignals()[i], &action, &saved[i]);

            plainHandlerCount = 0;
        }

        ~PlainHandlers()
        {
            for (int i = 0; i < 3; ++i)
                sigaction (QuitSignals::getHandledSignals()[i], &saved[i], nullptr);
        }

        struct sigaction saved[3];
    };
}

TEST (QuitSignals, EachQuitSignalReachesTheCallbackOnTheMessageThread)
{
    ASSERT_EQ (QuitSignals::getHandledSignals(), juce::Array<int> ({ SIGTERM, SIGINT, SIGHUP }));

    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        Received received;
        // Made anew in each round and destroyed at its end, which frees the signals for the next
        // install().
        QuitSignals signals (received.callback());
        ASSERT_TRUE (signals.install());

        ASSERT_EQ (::raise (signalNumber), 0);
        EXPECT_TRUE (received.signals.empty()) << "the handler itself calls nothing";

        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! received.signals.empty(); })) << signalNumber;
        EXPECT_EQ (received.signals, std::vector<int> { signalNumber });
        EXPECT_TRUE (received.allOnMessageThread);
    }
}

TEST (QuitSignals, SignalsSentFromOtherThreadsArriveInOrder)
{
    Received received;
    QuitSignals signals (received.callback());
    ASSERT_TRUE (signals.install());

    std::thread sender ([]
    {
        ::kill (::getpid(), SIGTERM);
        // Two signals pending together have no promised order. The pause lets SIGTERM be handled
        // before SIGHUP is sent.
        juce::Thread::sleep (20);
        ::kill (::getpid(), SIGHUP);
    });
    sender.join();

    EXPECT_TRUE (pumpMessagesUntil ([&] { return received.signals.size() >= 2; }));
    EXPECT_EQ (received.signals, (std::vector<int> { SIGTERM, SIGHUP }));
    EXPECT_TRUE (received.allOnMessageThread);
}

TEST (QuitSignals, UninstallGivesTheSignalsBackAndDropsUndeliveredOnes)
{
    // Has to be in place before QuitSignals installs, so that these are the handlers it gives
    // back. Without them, the signals raised after the uninstall would end the test process.
    PlainHandlers plain;
    Received first, second;

    {
        QuitSignals signals (first.callback());
        ASSERT_TRUE (signals.install());
        EXPECT_TRUE (signals.install()) << "a second install of the same object is harmless";
        ASSERT_EQ (::raise (SIGTERM), 0);
    }   // uninstalled before the message loop ran

    EXPECT_EQ (plainHandlerCount, 0);

    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        ASSERT_EQ (::raise (signalNumber), 0);

    EXPECT_EQ (plainHandlerCount, 3) << "the earlier handlers are back";

    QuitSignals later (second.callback());
    ASSERT_TRUE (later.install());
    // Gives a SIGTERM left over from the first object the chance to show up in the second one.
    pumpMessagesFor (50);
    later.uninstall();

    EXPECT_TRUE (first.signals.empty());
    EXPECT_TRUE (second.signals.empty()) << "a request from before must not quit a later installation";
}

TEST (QuitSignals, OnlyOneObjectTakesTheSignalsAtATime)
{
    Received first, second;
    QuitSignals a (first.callback()), b (second.callback());

    ASSERT_TRUE (a.install());
    EXPECT_FALSE (b.install());
    EXPECT_FALSE (b.isInstalled());

    a.uninstall();
    ASSERT_TRUE (b.install());
    ASSERT_EQ (::raise (SIGINT), 0);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! second.signals.empty(); }));
    EXPECT_TRUE (first.signals.empty());
}

TEST (QuitSignals, TheCallbackMayDeleteItsObject)
{
    int calls = 0;
    auto signals = std::make_unique<QuitSignals> (nullptr);

    signals = std::make_unique<QuitSignals> ([&] (int)
    {
        ++calls;
        // Deletes the QuitSignals while its own callback is running, so nothing of it may be
        // touched after this statement.
        signals.reset();
    });

    ASSERT_TRUE (signals->install());
    ASSERT_EQ (::raise (SIGTERM), 0);
    // Both signals are raised before any pumping, so the second is still waiting when the first
    // one's callback deletes the object.
    ASSERT_EQ (::raise (SIGTERM), 0);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return signals == nullptr; }));
    pumpMessagesFor (20);
    EXPECT_EQ (calls, 1) << "nothing is delivered to an object that is gone";
}
