/*
 * Walks and changes component trees through JUCE's public calls, keeping no state between calls.
 */
#include "framework/juce-additions/ComponentAdditions.h"

#include "framework/juce-additions/ComponentHooks.h"

void dismissModalComponent()
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        if (auto* hooked = dynamic_cast<ComponentHooks*> (modal))
            hooked->dismiss();
}

static void collectSubtreeInto (const juce::Component& root, juce::Array<juce::Component*>& list)
{
    const int first = list.size();

    for (int i = root.getNumChildComponents(); --i >= 0;)
        list.add (root.getChildComponent (i));

    // Fixed before recursing, because the recursion appends to this same list. Indexes stay valid
    // when the array reallocates, and the bound keeps grandchildren from being expanded twice.
    const int last = list.size();

    for (int i = first; i < last; ++i)
        collectSubtreeInto (*list.getUnchecked (i), list);
}

juce::Array<juce::Component*> collectSubtree (const juce::Component& root)
{
    juce::Array<juce::Component*> list;
    collectSubtreeInto (root, list);
    return list;
}

void fadeIn (juce::ComponentAnimator& animator, juce::Component& component, int milliseconds, bool keepCurrentAlpha)
{
    if (component.isVisible() && component.getAlpha() >= 1.0f)
        return;

    // Keeping the current alpha lets a half-finished fade carry on from where it is instead of
    // flashing back to transparent.
    if (! keepCurrentAlpha)
        component.setAlpha (0.0f);

    component.setVisible (true);
    animator.animateComponent (&component, component.getBounds(), 1.0f, milliseconds, false, 1.0, 1.0);
}
