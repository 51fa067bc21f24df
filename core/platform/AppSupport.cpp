/*
 * Builds the program's data path from the environment, trying XDG_DATA_HOME, then HOME, then
 * JUCE's own home lookup, and appends the application's name last.
 */
#include "core/platform/AppSupport.h"

#include "core/app/GlobalAppComponent.h"

#include <cstdlib>

namespace
{
    juce::File absoluteFolderFromEnvironment (const char* variableName)
    {
        const char* value = std::getenv (variableName);

        // Unset, empty and relative values all become an empty File, so callers have one case to
        // test.
        if (value == nullptr || *value == 0 || ! juce::File::isAbsolutePath (value))
            return {};

        return juce::File (value);
    }
}

juce::File getApplicationSupportFolder()
{
    auto xdgDataHome = absoluteFolderFromEnvironment ("XDG_DATA_HOME");

    if (xdgDataHome != juce::File())
        return xdgDataHome;

    auto home = absoluteFolderFromEnvironment ("HOME");

    if (home == juce::File())
        home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // With HOME=/home/u and no usable XDG_DATA_HOME the result is /home/u/.local/share.
    return home.getChildFile (".local").getChildFile ("share");
}

juce::String getCurrentAppName()
{
    return getGlobalAppName (fallbackAppName);
}

juce::File getAppDataFolder()
{
    return getApplicationSupportFolder().getChildFile (getCurrentAppName());
}
