#pragma once

#include <juce_core/juce_core.h>

// Names that come from outside (settings, command lines, other programs) and become one part of a path.
// Any thread.

/** True when the name can only name something inside the folder it is joined to: not empty, not "." or
    "..", holding no path separator ("/", or "\" which other systems treat as one), and not starting with
    "~" (juce::File::getChildFile takes "~" and "~user" for home folders).
*/
bool isPlainFileName (const juce::String& name);
