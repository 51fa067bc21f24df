/*
 * Creates a temporary home, saves two environment variables and points them into it; the
 * destructor restores them before deleting the folder.
 */
#include "tests/support/TempDataFolder.h"

#include <cstdlib>

static bool readEnvironment (const char* name, juce::String& value)
{
    // The result tells an unset variable from an empty one, so restoring can unset it again.
    if (const char* v = std::getenv (name))
    {
        value = juce::String::fromUTF8 (v);
        return true;
    }
    return false;
}

static void restoreEnvironment (const char* name, bool had, const juce::String& value)
{
    if (had)
        ::setenv (name, value.toRawUTF8(), 1);
    else
        ::unsetenv (name);
}

TempDataFolder::TempDataFolder()
{
    // createTempFile only picks an unused name; the folder is made by the next call.
    home = juce::File::createTempFile ("glintwood-test");
    home.createDirectory();
    getDataHome().createDirectory();

    hadHome = readEnvironment ("HOME", oldHome);
    hadDataHome = readEnvironment ("XDG_DATA_HOME", oldDataHome);

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", getDataHome().getFullPathName().toRawUTF8(), 1);
}

TempDataFolder::~TempDataFolder()
{
    restoreEnvironment ("HOME", hadHome, oldHome);
    restoreEnvironment ("XDG_DATA_HOME", hadDataHome, oldDataHome);
    home.deleteRecursively();
}
