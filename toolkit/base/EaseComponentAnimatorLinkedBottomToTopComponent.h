#pragma once

#include "toolkit/base/EaseComponentAnimator.h"

//==============================================================================
/**
    An animator that can keep a moving component's bottom edge on another component's top edge throughout
    the motion: the right-hand column over the preset browser below it. Message thread.
*/
class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    using EaseComponentAnimator::EaseComponentAnimator;
    ~EaseComponentAnimatorLinkedBottomToTopComponent() override;

    /** As animateComponent, except that the component keeps its layout positioner and its bottom edge
        follows linkedComponent's top at every tick. A running task for the component is restarted as it
        is, linked or not, with the link it already has.
    */
    virtual void animateComponentLinked (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                         float finalAlpha, int milliseconds, bool useProxy, int easingType,
                                         double startSpeed, double endSpeed, juce::Component* linkedComponent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorLinkedBottomToTopComponent)
};

//==============================================================================
/**
    The task of a linked animation: left, top and right ease as usual, the bottom edge is the linked
    component's current top. Message thread.

    The linked component is held weakly; once it is deleted, the bottom edge eases to the destination as in
    a plain task and the final height is the destination's.
*/
class EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask : public EaseComponentAnimatorAnimationTask
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask (juce::Component& componentToAnimate,
                                                                  juce::Component* linkedComponent);

    /** Alpha and bounds at the destination, the bottom edge on the linked component's top while it exists. */
    void moveToFinalDestination() override;

    juce::Component::SafePointer<juce::Component> linked;

protected:
    /** Left, top and right eased and cut towards zero; the bottom on the linked component's top, or eased and
        rounded up as in a plain task once the linked component is gone.
    */
    juce::Rectangle<int> getEasedBounds() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask)
};
