#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

//==============================================================================
/**
    Holds renders on a worker thread, for tests of what must wait for a running render. While toHold is
    above zero, the next render that a test layer passes through holdIfAsked on a thread other than the
    message thread counts itself in (inside), signals arrived and waits until its thread is asked to stop.
*/
struct HeldRenders
{
    /** True when this render was held; by then its thread has been asked to stop. */
    bool holdIfAsked()
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread()
             || toHold.load() <= 0 || toHold.fetch_sub (1) <= 0)
            return false;

        ++inside;
        arrived.signal();

        while (! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);

        ++stopped;
        --inside;
        return true;
    }

    /** Holds nothing and forgets earlier holds. */
    void reset()
    {
        toHold = 0;
        inside = 0;
        stopped = 0;
        arrived.reset();
    }

    std::atomic<int> toHold { 0 }, inside { 0 }, stopped { 0 };
    juce::WaitableEvent arrived { false };
};
