#pragma once

#include <juce_core/juce_core.h>

// Where the program keeps its files. Every path of the program (raw image files, settings, presets, caches)
// comes from getApplicationSupportFolder(). Any thread.

/** The application's name used for its folder when no application component exists (tests, tools). */
constexpr const char* fallbackAppName = "Glintwood";

/** The user's "Application Support": ${XDG_DATA_HOME:-$HOME/.local/share}. An XDG_DATA_HOME that is empty
    or not an absolute path is ignored, as the XDG base-directory rules say.
*/
juce::File getApplicationSupportFolder();

/** The application's getAppName() (core/app/AppServices.h), or fallbackAppName while there is no application component. */
juce::String getCurrentAppName();

/** The application's own folder: getApplicationSupportFolder() / getCurrentAppName(). It holds the raw image
    files and the settings. Not created here.
*/
juce::File getAppDataFolder();
