/*
 * Keeps a list of tasks, one per animated component, and advances them from a single timer that
 * stops itself once a tick leaves the list empty. The fades choose a destination, an alpha and a
 * curve and go through animateComponent, which reuses the component's task or adds one, resets it
 * and starts the timer. Each tick measures the time since the last one and hands it to the tasks,
 * which do the moving and report when they are done. Cancelling removes tasks directly and leaves
 * the timer to the next tick.
 */
#include "toolkit/base/EaseComponentAnimator.h"

#include "toolkit/base/SxEasing.h"

namespace
{
    constexpr int tickMilliseconds = 10;
}

EaseComponentAnimator::EaseComponentAnimator (std::function<juce::uint32()> clockToUse)
    : clock (clockToUse != nullptr ? std::move (clockToUse)
                                   : std::function<juce::uint32()> (&juce::Time::getMillisecondCounter))
{
}

void EaseComponentAnimator::setClock (std::function<juce::uint32()> newClock)
{
    clock = newClock != nullptr ? std::move (newClock)
                                : std::function<juce::uint32()> (&juce::Time::getMillisecondCounter);
    // 0 stands for no earlier reading, so the next tick counts as zero time instead of subtracting
    // readings of two different clocks.
    lastTickTime = 0;
}

EaseComponentAnimator::~EaseComponentAnimator()
{
    stopTimer();
    // Deleting the tasks deletes their proxies; proxied components stay hidden where they are.
    tasks.clear();
}

EaseComponentAnimatorAnimationTask* EaseComponentAnimator::findTaskFor (juce::Component* component) const
{
    if (component == nullptr)
        return nullptr;

    for (int i = tasks.size(); --i >= 0;)
        if (auto* task = tasks.getUnchecked (i); task->component != nullptr && task->component == component)
            return task;

    return nullptr;
}

EaseComponentAnimatorAnimationTask* EaseComponentAnimator::addTask (std::unique_ptr<EaseComponentAnimatorAnimationTask> task)
{
    auto* added = tasks.add (task.release());
    sendChangeMessage();
    return added;
}

void EaseComponentAnimator::startTicking()
{
    if (! isTimerRunning())
    {
        // Read afresh so that the first step is measured from now, not from the end of the
        // previous animation. A timer already running keeps its reading, so the other tasks lose
        // no time.
        lastTickTime = clock();
        startTimer (tickMilliseconds);
    }
}

void EaseComponentAnimator::animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                              float finalAlpha, int milliseconds, bool useProxy, int easingType,
                                              double startSpeed, double endSpeed)
{
    if (component == nullptr)
        return;

    // Drops only the positioner: the expression's text stays with the component for callers to re-apply.
    component->setPositioner (nullptr);

    auto* task = findTaskFor (component);

    if (task == nullptr)
        task = addTask (std::make_unique<EaseComponentAnimatorAnimationTask> (*component));

    task->reset (finalBounds, finalAlpha, milliseconds, useProxy, easingType, startSpeed, endSpeed);
    startTicking();
}

void EaseComponentAnimator::fadeOut (juce::Component* component, int milliseconds)
{
    if (component == nullptr)
        return;

    // A component that is not showing, or a duration of 0 or less, needs no snapshot and is just
    // hidden.
    if (component->isShowing() && milliseconds > 0)
    {
        // A component still sliding keeps its destination, so the fade carries the motion on
        // instead of freezing it halfway.
        const auto* task = findTaskFor (component);
        const auto bounds = task != nullptr ? task->destination : component->getBounds();
        animateComponent (component, bounds, 0.0f, milliseconds, true, easeSineOut, 1.0, 1.0);
    }

    // The proxy carries the visible fade.
    component->setVisible (false);
}

void EaseComponentAnimator::fadeIn (juce::Component* component, int milliseconds)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() == 1.0f))
        return;

    // Set before the component becomes visible so that it cannot flash at its old alpha; the task
    // then reads 0 as its starting alpha.
    component->setAlpha (0.0f);
    component->setVisible (true);

    const auto* task = findTaskFor (component);
    const auto bounds = task != nullptr ? task->destination : component->getBounds();
    animateComponent (component, bounds, 1.0f, milliseconds, false, easeSineIn, 1.0, 1.0);
}

void EaseComponentAnimator::cancelAllAnimations (bool moveComponentsToFinalPositions)
{
    if (tasks.isEmpty())
        return;

    if (moveComponentsToFinalPositions)
        for (int i = tasks.size(); --i >= 0;)
            if (auto* task = tasks[i])       // a component's move may have cancelled others
                task->moveToFinalDestination();

    tasks.clear();
    sendChangeMessage();
}

void EaseComponentAnimator::cancelAnimation (juce::Component* component, bool moveComponentToFinalPosition)
{
    auto* task = findTaskFor (component);

    if (task == nullptr)
        return;

    if (moveComponentToFinalPosition)
        task->moveToFinalDestination();

    tasks.removeObject (task);
    sendChangeMessage();
}

bool EaseComponentAnimator::isAnimating (juce::Component* component) const
{
    return findTaskFor (component) != nullptr;
}

void EaseComponentAnimator::timerCallback()
{
    const auto now = clock();

    // Without an earlier reading the step becomes 0 ms; otherwise a last tick at 1000 and a
    // reading of 1012 give 12.
    if (lastTickTime == 0 || lastTickTime == now)
        lastTickTime = now;

    // Unsigned, so a counter that wraps still gives the right step.
    const auto elapsed = (int) (now - lastTickTime);

    // Backwards, so that removing a finished task leaves the indexes still to be visited
    // unchanged.
    for (int i = tasks.size(); --i >= 0;)
    {
        auto* task = tasks[i];   // null when a moved component's callbacks cancelled tasks meanwhile

        if (task != nullptr && ! task->useTimeslice (elapsed))
        {
            tasks.removeObject (task);
            sendChangeMessage();
        }
    }

    lastTickTime = now;

    if (tasks.isEmpty())
        stopTimer();
}
