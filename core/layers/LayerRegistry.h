#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Layer;

// The prototype registries from which saved stacks are rebuilt by class name. Filled at start-up before
// any other thread exists, read afterwards from the message thread; the prototypes live until exit.
//
// A layer's class name is derived from its type information (getClassNameFromTypeName). That is exact
// only for classes declared at global namespace scope: a class inside a namespace (an anonymous one
// included) is spelled differently and never matches. Every layer class that is registered or saved is
// therefore declared at global scope with exactly its saved name.

/** The registered layer prototypes, in registration order (searched first). */
std::vector<Layer*>& getLayerEffectRegistry();

/** The registered sub-layer prototypes (searched second; nothing registers one in this product). */
std::vector<Layer*>& getSubLayerEffectRegistry();

/** Appends a prototype (one default instance of a layer class); it is kept for the whole run. */
void registerLayerEffect (Layer* prototype);

/** Appends a sub-layer prototype. */
void registerSubLayerEffect (Layer* prototype);

/** The class name of a layer as saved in "ClassName" values. */
juce::String getLayerClassName (const Layer& layer);
