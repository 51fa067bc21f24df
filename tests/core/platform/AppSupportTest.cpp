/*
 * Checks which folder application data goes to and which name is used when no application
 * component exists. The lookup is steered through environment variables, which the whole process
 * shares, so each override here lives in a scoped object that puts the old state back when it is
 * destroyed.
 */
#include "core/app/GlobalAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AppSupport.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    /** Sets or unsets one environment variable for the lifetime of the object. */
    struct ScopedEnvironment
    {
        ScopedEnvironment (const char* n, const char* value) : name (n)
        {
            // Copied before the change, since setenv may invalidate the pointer getenv returned.
            // hadPrevious separates a variable that was empty from one that was unset.
            if (const char* old = std::getenv (name))
                previous = std::string (old), hadPrevious = true;

            if (value != nullptr)
                ::setenv (name, value, 1);
            else
                ::unsetenv (name);
        }

        ~ScopedEnvironment()
        {
            if (hadPrevious)
                ::setenv (name, previous.c_str(), 1);
            else
                ::unsetenv (name);
        }

        const char* name;
        std::string previous;
        bool hadPrevious = false;
    };
}

TEST (AppSupport, TheFolderIsXdgDataHomeOrHomesLocalShare)
{
    TempDataFolder folder;
    EXPECT_EQ (getApplicationSupportFolder(), folder.getDataHome());

    const auto home = folder.getHome().getFullPathName();

    // Unset, empty and relative values all count as no setting, so each falls back to the home
    // folder.
    for (const char* ignored : { (const char*) nullptr, "", "relative/path" })
    {
        ScopedEnvironment xdg ("XDG_DATA_HOME", ignored);
        EXPECT_EQ (getApplicationSupportFolder(), juce::File (home + "/.local/share")) << (ignored ? ignored : "unset");
    }
}

TEST (AppSupport, WithoutAnApplicationComponentTheFallbackNameIsUsed)
{
    TempDataFolder folder;
    ASSERT_EQ (getGlobalAppComponent(), nullptr);
    EXPECT_EQ (getCurrentAppName(), "Glintwood");
    EXPECT_EQ (getAppDataFolder(), folder.getDataHome().getChildFile ("Glintwood"));
}
