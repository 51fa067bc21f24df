/*
 * Keeps one JUCE timer per id, made at the id's first start and reused until the owner is
 * destroyed. A start records a deadline in the timer; a tick compares the clock with it, then
 * either waits out the rest or moves the deadline on and calls the owner's timerCallback. The list
 * and the deadlines have no lock.
 */
#include "framework/juce-additions/RestartableMultiTimer.h"

#include <cmath>

struct RestartableMultiTimer::IdTimer : public juce::Timer
{
    IdTimer (RestartableMultiTimer& ownerToUse, int idToUse) : owner (ownerToUse), id (idToUse) {}

    void arm (int intervalMs)
    {
        interval = juce::jmax (1, intervalMs);
        due = juce::Time::getMillisecondCounterHiRes() + interval;
        juce::Timer::startTimer (interval);
    }

    void timerCallback() override
    {
        // Restarted at 1000 ms with an interval of 100, the deadline is 1100; a tick at 1040
        // leaves 60 and waits that long. Less than 1 ms left counts as due.
        const auto remaining = due - juce::Time::getMillisecondCounterHiRes();

        if (remaining >= 1.0)
        {
            // An early tick: wait for the rest only.
            juce::Timer::startTimer ((int) std::ceil (remaining));
            return;
        }

        // The next firing of an id left running: one interval on, at the full interval again.
        due += interval;

        // Undoes the short wait of an early tick. It comes before the callback so that a stop or
        // restart made there has the last word.
        if (juce::Timer::getTimerInterval() != interval)
            juce::Timer::startTimer (interval);

        owner.timerCallback (id);     // may stop or restart this id, never delete it
    }

    RestartableMultiTimer& owner;
    const int id;
    int interval = 0;
    double due = 0.0;
};

RestartableMultiTimer::RestartableMultiTimer() = default;

RestartableMultiTimer::~RestartableMultiTimer()
{
    for (auto& timer : timers)
        timer->stopTimer();
}

RestartableMultiTimer::IdTimer* RestartableMultiTimer::find (int timerID) const
{
    for (auto& timer : timers)
        if (timer->id == timerID)
            return timer.get();

    return nullptr;
}

void RestartableMultiTimer::startTimer (int timerID, int intervalInMilliseconds)
{
    auto* timer = find (timerID);

    if (timer == nullptr)
    {
        // Held by pointer, so a callback that starts a new id can grow the vector without moving
        // the timer that is still running.
        timers.push_back (std::make_unique<IdTimer> (*this, timerID));
        timer = timers.back().get();
    }

    timer->arm (intervalInMilliseconds);
}

void RestartableMultiTimer::stopTimer (int timerID)
{
    if (auto* timer = find (timerID))
        timer->stopTimer();
}

bool RestartableMultiTimer::isTimerRunning (int timerID) const
{
    auto* timer = find (timerID);
    return timer != nullptr && timer->isTimerRunning();
}

int RestartableMultiTimer::getTimerInterval (int timerID) const
{
    auto* timer = find (timerID);
    // The requested interval, since JUCE's own value may be the short rest of a wait.
    return timer != nullptr && timer->isTimerRunning() ? timer->interval : 0;
}
