/*
 * Checks how an application identifier becomes a folder path below the data home, and that
 * identifiers able to lead elsewhere give an empty File.
 */
#include "framework/platform/ContainerDocumentsFolder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

TEST (ContainerDocumentsFolder, LiesInTheApplicationSupportFolder)
{
    TempDataFolder data;

    EXPECT_EQ (getContainerDocumentsFolder ("com.seriflabs.affinityphoto2").getFullPathName(),
               data.getDataHome().getFullPathName() + "/Containers/com.seriflabs.affinityphoto2/Data/Documents");

    // Leading dots alone are no reason to refuse. Two levels up from Data/Documents is the folder
    // named after the identifier.
    EXPECT_EQ (getContainerDocumentsFolder ("...x").getParentDirectory().getParentDirectory().getFileName(), "...x");
    EXPECT_FALSE (getContainerDocumentsFolder ("com.example.app").exists()) << "the folder is not created";
}

TEST (ContainerDocumentsFolder, RefusesIdentifiersThatWouldMoveThePath)
{
    TempDataFolder data;

    for (const char* identifier : { "", ".", "..", "../..", "a/b", "/etc", "com.example/../../x", "a\\b", "~", "~root" })
        EXPECT_EQ (getContainerDocumentsFolder (identifier), juce::File()) << "identifier: " << identifier;
}
