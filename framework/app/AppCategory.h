#pragma once

#include <juce_graphics/juce_graphics.h>

class Layer;

//==============================================================================
/** One application category: a named group of effect prototypes with an icon. The prototypes are
    registered layers, owned by the layer registry, not by the category. Message thread.
*/
struct AppCategory
{
    juce::String name;
    juce::Image icon;
    juce::Array<Layer*> effects;
};
