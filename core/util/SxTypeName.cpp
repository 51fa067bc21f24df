/*
 * Finds the digit count from the total length alone: a 9-letter class makes 10 characters, so one
 * goes; 10 letters make 12, two go.
 */
#include "core/util/SxTypeName.h"

juce::String getClassNameFromTypeName (const juce::String& typeName)
{
    const int length = typeName.length();
    const int digits = length < 11 ? 1 : (length <= 101 ? 2 : 3);

    if (length <= digits)
        return {};

    return typeName.substring (digits);
}

juce::String getClassNameFromTypeName (const char* typeName)
{
    if (typeName == nullptr)
        return {};

    return getClassNameFromTypeName (juce::String (typeName));
}
