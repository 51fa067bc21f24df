#pragma once

#include <juce_core/juce_core.h>

// Where a sandboxed application's documents live: the Linux place of "~/Library/Containers/<id>/Data/
// Documents/", which is "<application support>/Containers/<id>/Data/Documents/". Any thread.

/** The documents folder of the application container with this identifier (not created), or an empty
    juce::File when the identifier is not a plain file name (isPlainFileName: empty, ".", "..", or holding
    "/" or "\"), so that outside text never moves the path.
*/
juce::File getContainerDocumentsFolder (const juce::String& containerIdentifier);
