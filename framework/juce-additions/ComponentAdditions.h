#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Free operations the program adds to JUCE's components and animator. Message thread.

/** Calls dismiss() on the current modal component when it is a hooked component (ComponentHooks);
    nothing when no component is modal or the modal one is not hooked.
*/
void dismissModalComponent();

/** The same as dismissModalComponent(). */
inline void dismissCurrentModalComponent()      { dismissModalComponent(); }

/** The whole subtree below root: its direct children from the last to the first, then, for each direct
    child from the last to the first, that child's subtree collected the same way. root itself is not in it.
    For children [A, B] with A holding [a1, a2]: B, A, a2, a1.
*/
juce::Array<juce::Component*> collectSubtree (const juce::Component& root);

/** Fades the component in place: nothing when it is already visible at alpha 1; otherwise alpha 0 first
    (unless keepCurrentAlpha), visible, then alpha animated to 1 over milliseconds, without a proxy image.
*/
void fadeIn (juce::ComponentAnimator& animator, juce::Component& component, int milliseconds, bool keepCurrentAlpha);
