#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Layer;

//==============================================================================
/** A named sub-list of a category's effects, shown as a sub-menu of the add-layer menu. */
struct AppStyleGroup
{
    juce::String name;
    juce::Array<Layer*> prototypes;
};

//==============================================================================
/**
    One application category: the effects the user can add as layers, with the category's name (a header
    of the add-layer menu, the browser's title) and its icon (the browser's category tabs).

    The prototypes are never shown themselves, only cloned, and are owned by whoever registered them (the
    layer registry): neither the category nor any stack owns them. Message thread.
*/
struct AppCategory
{
    juce::Array<Layer*> prototypes;
    juce::String name;
    juce::Image icon;
    std::vector<AppStyleGroup> styleGroups;
};
