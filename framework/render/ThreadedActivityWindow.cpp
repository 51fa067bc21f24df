/*
 * Keeps the caller of runThread waiting in a modal loop while a worker thread does the job and a
 * card shows its status. The constructor puts the card up and makes it modal; runThread then
 * starts the worker and a timer and pumps messages. The timer copies the message into the card
 * until it sees that the worker has ended, then ends the modal state, which lets the loop return
 * and the clean-up run.
 */
#include "framework/render/ThreadedActivityWindow.h"

#include "core/app/GlobalAppComponent.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "toolkit/dialogs/SxActivityContainer.h"

namespace
{
    // How often the message thread looks at the job.
    constexpr int pollIntervalMs = 50;
}

ThreadedActivityWindow::ThreadedActivityWindow (const juce::String& messageToShow, int stopTimeout)
    : juce::Thread ("Activity Window"),
      stopTimeoutMs (stopTimeout)
{
    JUCE_ASSERT_MESSAGE_THREAD

    container = new SxActivityContainer();

    auto* app = getGlobalAppComponent();

    // A preview render's "Rendering..." card would otherwise stay under this one.
    if (app != nullptr)
        app->hideActivityMessage();

    if (app != nullptr && app->document != nullptr)
    {
        app->document->addAndMakeVisible (container);
        container->toFront (false);
        container->setCentreRelative (0.5f, 0.5f);
    }

    message = messageToShow;
    container->setTitle (message);

    if (app != nullptr)
        app->showModalOverlay (container, true);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    // The timer goes first because its callback uses the card, which is deleted below.
    stopTimer();
    stopThread (stopTimeoutMs);

    // Without this a window destroyed before runThread would leave the controls disabled for good.
    if (container->isCurrentlyModal (false))
    {
        if (auto* app = getGlobalAppComponent())
            app->hideModalOverlay (container);
        else
            container->exitModalState (0);
    }

    delete container;
    container = nullptr;
}

//==============================================================================
juce::Thread::Priority ThreadedActivityWindow::priorityForLevel (int level) noexcept
{
    // The old scale ran from 0 to 10 with 5 as normal; JUCE's five priorities sit at 0, 2.5, 5, 7.5 and 10.
    if (level <= 1)     return juce::Thread::Priority::background;
    // The limits round to the nearest step: level 2 is 0.5 away from 2.5 but 2 away from 0, so it
    // is low, while level 4 is nearer to 5 and becomes normal.
    if (level <= 3)     return juce::Thread::Priority::low;
    if (level <= 6)     return juce::Thread::Priority::normal;
    if (level <= 8)     return juce::Thread::Priority::high;
    return juce::Thread::Priority::highest;
}

bool ThreadedActivityWindow::startThread()
{
    return juce::Thread::startThread();
}

bool ThreadedActivityWindow::startThreadWithPriority (int priority)
{
    return juce::Thread::startThread (priorityForLevel (priority));
}

//==============================================================================
void ThreadedActivityWindow::setStatusMessage (const juce::String& newMessage)
{
    JUCE_ASSERT_MESSAGE_THREAD

    {
        const juce::ScopedLock lock (messageLock);
        message = newMessage;
    }

    container->setTitle (newMessage);
}

void ThreadedActivityWindow::showMessageInContainer()
{
    juce::String text;

    {
        // The lock covers the copy alone, so a worker that sets the message does not have to wait
        // for the title to be updated.
        const juce::ScopedLock lock (messageLock);
        text = message;
    }

    container->setTitle (text);
}

bool ThreadedActivityWindow::runThread (int priority)
{
    JUCE_ASSERT_MESSAGE_THREAD

    startThreadWithPriority (priority);
    // Started after the worker, so the first tick finds it running or already ended. If the worker
    // could not be started, that tick closes the card.
    startTimer (pollIntervalMs);
    container->startActivity();
    showMessageInContainer();

    // Needed when there was no application component to make the card modal in the constructor.
    if (! container->isCurrentlyModal (false))
        container->enterModalState (true, nullptr, false);

    const int result = container->runModalLoop();

    stopTimer();
    // After a normal end the worker has already stopped and this returns at once; otherwise it
    // waits up to stopTimeoutMs.
    stopThread (stopTimeoutMs);

    container->stopActivity();
    container->setVisible (false);

    if (auto* app = getGlobalAppComponent())
        app->hideModalOverlay (container);
    else if (container->isCurrentlyModal (false))
        container->exitModalState (0);

    return result != 0;
}

void ThreadedActivityWindow::timerCallback()
{
    if (isThreadRunning())
    {
        showMessageInContainer();
        return;
    }

    container->stopActivity();

    if (auto* app = getGlobalAppComponent())
        app->hideModalOverlay (container);
    else
        container->exitModalState (0);

    container->setVisible (false);
    stopTimer();
}
