// A multi-timer whose restart really restarts. Message thread.
#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

//==============================================================================
/**
    Numbered timers like juce::MultiTimer, each with its own interval, with one difference: an id fires no
    earlier than its interval after its latest start. JUCE's timer thread counts down only when it wakes and
    then takes off all the time since its previous wake, so an id started again before that wake (same
    interval) keeps its first deadline, and a fresh start can fire early. Here every start records its own
    deadline, and a JUCE tick that comes before it only arms the rest of the wait.

    Starting a running id restarts it with the new interval; stopping an id that does not run does nothing.
    An id that is not stopped fires again one interval after its deadline. Message thread only.
*/
class RestartableMultiTimer
{
public:
    RestartableMultiTimer();
    virtual ~RestartableMultiTimer();

    /** Called on the message thread when the id's interval has passed since its latest start. */
    virtual void timerCallback (int timerID) = 0;

    void startTimer (int timerID, int intervalInMilliseconds);
    void stopTimer (int timerID);
    bool isTimerRunning (int timerID) const;

    /** The interval of a running id; 0 for an id that does not run. */
    int getTimerInterval (int timerID) const;

private:
    struct IdTimer;
    IdTimer* find (int timerID) const;

    std::vector<std::unique_ptr<IdTimer>> timers;

    JUCE_DECLARE_NON_COPYABLE (RestartableMultiTimer)
};
