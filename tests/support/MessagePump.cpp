/*
 * Runs JUCE's message loop for a fixed time, or in 5 ms turns between checks of a condition.
 */
#include "tests/support/MessagePump.h"

#include <juce_events/juce_events.h>

void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        // The condition is asked once more, as it may have come true since the last check.
        if (juce::Time::getMillisecondCounter() > end)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
