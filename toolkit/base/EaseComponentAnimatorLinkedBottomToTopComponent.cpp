/*
 * Runs moves whose bottom edge comes from a second component's current top instead of from the
 * easing curve. animateComponentLinked finds or creates the component's task, resets it to the new
 * destination and starts the ticking; the task's two overrides then supply the box during the
 * motion and at its end. Both read the linked component afresh on each call, so its own movement
 * is followed.
 */
#include "toolkit/base/EaseComponentAnimatorLinkedBottomToTopComponent.h"

#include <cmath>

EaseComponentAnimatorLinkedBottomToTopComponent::~EaseComponentAnimatorLinkedBottomToTopComponent()
{
}

void EaseComponentAnimatorLinkedBottomToTopComponent::animateComponentLinked (juce::Component* component,
                                                                              const juce::Rectangle<int>& finalBounds,
                                                                              float finalAlpha, int milliseconds,
                                                                              bool useProxy, int easingType,
                                                                              double startSpeed, double endSpeed,
                                                                              juce::Component* linkedComponent)
{
    if (component == nullptr)
        return;

    auto* task = findTaskFor (component);

    // addTask takes over the unique_ptr and hands back a plain pointer, so the reset below serves
    // new and running tasks alike.
    if (task == nullptr)
        task = addTask (std::make_unique<EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask> (*component,
                                                                                                        linkedComponent));

    task->reset (finalBounds, finalAlpha, milliseconds, useProxy, easingType, startSpeed, endSpeed);
    startTicking();
}

//==============================================================================
EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask (
    juce::Component& componentToAnimate, juce::Component* linkedComponent)
    : EaseComponentAnimatorAnimationTask (componentToAnimate),
      linked (linkedComponent)
{
}

juce::Rectangle<int> EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::getEasedBounds() const
{
    const auto left = (int) ease (startLeft, destination.getX());
    const auto top = (int) ease (startTop, destination.getY());
    const auto right = (int) ease (startRight, destination.getRight());
    // The linked top is used as it stands, in its own parent's coordinates, so the edges meet only
    // when both parents share an origin. A linked top of 412 gives a bottom of 412 whatever the
    // curve says; without a link, an eased 300.2 becomes 301.
    const auto bottom = linked != nullptr ? linked->getY()
                                          : (int) std::ceil (ease (startBottom, destination.getBottom()));

    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

void EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::moveToFinalDestination()
{
    auto* c = component.getComponent();

    if (c == nullptr)
        return;

    c->setAlpha ((float) destAlpha);

    // Measured from the destination's top, so the bottom lands on the linked edge: a linked top of
    // 400 and a destination top of 150 give a height of 250.
    const auto height = linked != nullptr ? linked->getY() - destination.getY() : destination.getHeight();
    c->setBounds (destination.withHeight (height));

    // A move without a proxy leaves the visibility as it was.
    if (movesByProxy)
        c->setVisible (destAlpha > 0.0);
}
