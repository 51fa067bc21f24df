/*
 * Keeps single text values by key in an XML properties file, and the last used folder as one of
 * them. No state is held between calls: each read or write opens the file anew through getOptions,
 * and the folder functions go through readUserDefault and writeUserDefault.
 */
#include "core/platform/UserDefaults.h"

#include "core/platform/AppSupport.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    juce::PropertiesFile::Options getOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "UserDefaults";
        options.filenameSuffix = "plist";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = -1;  // saved explicitly, at once
        return options;
    }
}

juce::File getUserDefaultsFile()
{
    return getAppDataFolder().getChildFile ("UserDefaults.plist");
}

juce::String readUserDefault (const juce::String& key)
{
    const auto file = getUserDefaultsFile();
    if (! file.existsAsFile())
        return {};

    juce::PropertiesFile defaults (file, getOptions());
    return defaults.getValue (key);
}

bool writeUserDefault (const juce::String& key, const juce::String& value)
{
    const auto file = getUserDefaultsFile();
    if (! file.getParentDirectory().createDirectory())
        return false;

    // Loading the present contents first keeps the other keys when the whole file is written back.
    juce::PropertiesFile defaults (file, getOptions());
    defaults.setValue (key, value);
    return defaults.save();
}

juce::File getLastDirectory()
{
    const auto stored = readUserDefault (lastDirectoryKey);

    if (stored.startsWithIgnoreCase ("file:"))
    {
        const auto folder = juce::URL (stored).getLocalFile();
        // A folder deleted or unmounted since it was stored fails this test, and the home folder
        // is used instead.
        if (folder.isDirectory())
            return folder;
    }

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

bool setLastDirectory (const juce::File& folder)
{
    return writeUserDefault (lastDirectoryKey, juce::URL (folder).toString (false));
}
