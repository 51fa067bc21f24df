#pragma once

#include <juce_core/juce_core.h>

// The program's own read-only resources (the content archive, and any later one). Any thread.
//
// A resource lives in the folder "Resources" beside the running program: the build copies each resource
// there, next to the application and next to every test program that reads one.

/** The folder that holds the program's resources: <folder of the running program>/Resources. */
juce::File getMainBundleResourceFolder();

/** The resource file <folder of the running program>/Resources/<name>.<type>, or File() when it does not
    exist or the name or type is not a plain file-name part (empty, ".", "..", or holding a path separator).
*/
juce::File getMainBundleResource (const juce::String& name, const juce::String& type);
