/*
 * Tests a string by its characters alone, without touching the disk.
 */
#include "core/platform/PlainFileName.h"

bool isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
        && ! juce::File::isAbsolutePath (name);
}
