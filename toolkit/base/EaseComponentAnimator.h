#pragma once

#include "toolkit/base/EaseComponentAnimatorAnimationTask.h"

#include <functional>

//==============================================================================
/**
    Moves and fades components along the easing curves (see computeEasedValue) on a 10 ms timer, one task
    per component. Message thread.

    Panels slide in with curve 10 and out with 9, fades use 0 (in) and 1 (out). A change message
    (asynchronous) goes out whenever a task is created, finishes or is cancelled; owners that act after an
    animation listen for it and ask isAnimating.

    Moving a component drops its layout expression's positioner so the layout does not fight the motion;
    the expression's text stays with the component, and callers re-apply it once the motion has ended.
*/
class EaseComponentAnimator : public juce::ChangeBroadcaster,
                              public juce::Timer
{
public:
    /** The clock answers milliseconds; JUCE's millisecond counter unless a test passes its own. */
    explicit EaseComponentAnimator (std::function<juce::uint32()> clock = nullptr);
    ~EaseComponentAnimator() override;

    /** Starts or restarts the animation of component towards finalBounds and finalAlpha over milliseconds
        (0 or less counts as 1) along easingType. A running animation of the same component is restarted
        from where the component is now, so it never jumps. With useProxy a snapshot moves in place of the
        component, which stays hidden until the end. The speeds are accepted and have no effect.
        Nothing for null.
    */
    virtual void animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                   float finalAlpha, int milliseconds, bool useProxy, int easingType,
                                   double startSpeed, double endSpeed);

    /** Hides the component at once; when it was showing (and milliseconds > 0) a snapshot fades out in its
        place along curve 1. Nothing for null.
    */
    void fadeOut (juce::Component* component, int milliseconds);

    /** Shows the component and fades it in place from alpha 0 to 1 along curve 0, without a proxy.
        Nothing for null or for a component already visible at alpha 1.
    */
    void fadeIn (juce::Component* component, int milliseconds);

    /** Ends every animation, first putting each component at its destination when asked to. */
    void cancelAllAnimations (bool moveComponentsToFinalPositions);

    /** Ends the component's animation, first putting it at its destination when asked to. */
    void cancelAnimation (juce::Component* component, bool moveComponentToFinalPosition);

    /** True while a task for the component exists. */
    bool isAnimating (juce::Component* component) const;

    /** The number of running tasks. */
    int getNumAnimations() const noexcept              { return tasks.size(); }

    /** The component's running task (destination, duration, curve), or null. For owners and tests that
        need to know where a component is heading.
    */
    const EaseComponentAnimatorAnimationTask* getTaskFor (juce::Component* component) const
    {
        return findTaskFor (component);
    }

    /** Replaces the clock (null: JUCE's millisecond counter). Owners that make their animator themselves
        let tests drive it this way; call it while no task runs.
    */
    void setClock (std::function<juce::uint32()> newClock);

    /** One tick: advances every task by the time since the last tick, newest first, and removes the
        finished ones. Public so tests can drive it with their own clock.
    */
    void timerCallback() override;

protected:
    /** The component's task, searching newest first and skipping tasks whose component is gone. */
    EaseComponentAnimatorAnimationTask* findTaskFor (juce::Component* component) const;

    /** Appends a new task and announces it. */
    EaseComponentAnimatorAnimationTask* addTask (std::unique_ptr<EaseComponentAnimatorAnimationTask> task);

    /** Starts the 10 ms timer, from now, unless it runs. */
    void startTicking();

private:
    std::function<juce::uint32()> clock;
    juce::OwnedArray<EaseComponentAnimatorAnimationTask> tasks;
    juce::uint32 lastTickTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimator)
};
