/*
 * Holds a temporary data folder in an inner scope, checks that XDG_DATA_HOME names its directory,
 * then checks after the scope that HOME has its earlier value again.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/TempDataFolder.h"

TEST (TestEnvironment, TemporaryDataFolderReplacesHome)
{
    juce::String before = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    {
        TempDataFolder folder;
        EXPECT_TRUE (folder.getDataHome().isDirectory());
        EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}),
                   folder.getDataHome().getFullPathName());
    }
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("HOME", {}), before);
}
