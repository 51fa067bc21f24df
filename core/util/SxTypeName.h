#pragma once

#include <juce_core/juce_core.h>

// Class names for the "ClassName" values of a saved layer stack. Any thread.

/** The class name in a type-information name (typeid (X).name()): the text without its leading length
    digits. One character is dropped when the whole text is shorter than 11 characters, two when it is at
    most 101, else three, which is exact for classes in the global namespace (the layer classes stay there).
    A text too short to hold the digits gives an empty name.
*/
juce::String getClassNameFromTypeName (const char* typeName);

juce::String getClassNameFromTypeName (const juce::String& typeName);
