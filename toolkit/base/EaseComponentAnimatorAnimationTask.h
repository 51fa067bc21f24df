#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    One animation of one component for EaseComponentAnimator: moves its bounds and alpha from where they
    were at the last reset to a destination along one easing curve. Message thread.

    The component is held weakly: when it is deleted mid-move, the task finishes at its next tick. The
    proxy (a snapshot that moves in place of the hidden component) is owned by the task but lives in the
    component's parent, which may delete it first, so the task holds it weakly too and deletes it only
    while it exists.
*/
class EaseComponentAnimatorAnimationTask
{
public:
    explicit EaseComponentAnimatorAnimationTask (juce::Component& componentToAnimate);
    virtual ~EaseComponentAnimatorAnimationTask();

    /** Starts over from the component's present bounds and alpha: elapsed 0, the new duration (at least
        1 ms), destination and curve. With useProxy a fresh snapshot replaces any earlier proxy and the
        component is hidden; without, any proxy goes and the component is shown. The speeds are accepted
        and unused.
    */
    virtual void reset (juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds, bool useProxy,
                        int easingType, double startSpeed, double endSpeed);

    /** Advances by elapsedMilliseconds; false once the task has finished (the component then sits at its
        destination).
    */
    virtual bool useTimeslice (int elapsedMilliseconds);

    /** Puts a component that still exists at the destination alpha and bounds; when it moved by proxy, shows
        it exactly when that alpha is above 0.
    */
    virtual void moveToFinalDestination();

    //==============================================================================
    /** A snapshot of the animated component, shown in its place and ignoring the mouse. */
    class ProxyComponent : public juce::Component
    {
    public:
        explicit ProxyComponent (juce::Component& source);

        void paint (juce::Graphics&) override;

    private:
        juce::Image image;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProxyComponent)
    };

    //==============================================================================
    juce::Component::SafePointer<juce::Component> component;

    /** Owned; null when the task moves the component itself, or once its parent deleted it. */
    juce::Component::SafePointer<ProxyComponent> proxy;

    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    int msElapsed = 0;
    int msTotal = 1;
    double startLeft = 0.0, startTop = 0.0, startRight = 0.0, startBottom = 0.0;
    double startAlpha = 1.0;
    bool isMoving = false;
    bool isChangingAlpha = false;
    int easingType = 0;

    /** Whether the last reset asked for a proxy (the component is hidden while it moves). */
    bool movesByProxy = false;

protected:
    /** What a tick moves: the proxy when there is one, else the component; null when both are gone. */
    juce::Component* getTarget() const noexcept;

    /** Where a moving component is at the task's current time: left and top cut towards zero, right and
        bottom rounded up, so the moving box never loses a pixel row.
    */
    virtual juce::Rectangle<int> getEasedBounds() const;

    /** The curve's value at the task's current time. */
    double ease (double start, double end) const;

    /** Deletes the proxy if it still exists. */
    void deleteProxy();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorAnimationTask)
};
