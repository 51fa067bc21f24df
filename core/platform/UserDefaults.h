#pragma once

#include <juce_core/juce_core.h>

// The user defaults: a small JUCE properties file of the program's own ("UserDefaults" with the suffix
// "plist", in the application's folder), apart from the settings files. Each write is saved at once.
// Message thread.

/** The key of the folder the picture choosers last used. */
constexpr const char* lastDirectoryKey = "LastDirectory";

/** getAppDataFolder() / "UserDefaults.plist". */
juce::File getUserDefaultsFile();

/** The value stored under key, or an empty string. */
juce::String readUserDefault (const juce::String& key);

/** Stores value under key and saves the file at once; false when it could not be saved. */
bool writeUserDefault (const juce::String& key, const juce::String& value);

/** The folder stored under "LastDirectory" (its URL text read back), or the user's home folder when
    nothing usable is stored.
*/
juce::File getLastDirectory();

/** Stores folder under "LastDirectory" as its URL text (juce::URL (folder).toString (false): "file://"
    and the path with spaces and other reserved characters escaped).
*/
bool setLastDirectory (const juce::File& folder);
