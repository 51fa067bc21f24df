#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The parent's direct children of the given type, in child order (alerts, sheets and panels that the
    application component puts over the window). Message thread.
*/
template <typename ComponentType>
juce::Array<ComponentType*> findChildrenOfType (juce::Component& parent)
{
    juce::Array<ComponentType*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            found.add (typed);

    return found;
}
