/*
 * Checks that resources are found in the Resources folder beside the running executable, and that
 * a missing or malformed name or type gives an empty juce::File. The first test also needs the
 * content archive to be in place on disk.
 */
#include "core/platform/BundleResource.h"

#include <gtest/gtest.h>

namespace
{
    TEST (BundleResource, LivesInTheResourcesFolderBesideTheProgram)
    {
        const auto programFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        EXPECT_EQ (getMainBundleResourceFolder(), programFolder.getChildFile ("Resources"));

        // The build copies the application's content archive beside this test program.
        const auto archive = getMainBundleResource ("Glintwood", "bin");
        EXPECT_EQ (archive, programFolder.getChildFile ("Resources/Glintwood.bin"));
        EXPECT_TRUE (archive.existsAsFile());
    }

    TEST (BundleResource, MissingOrUnsafeNamesGiveNoFile)
    {
        // The archive exists, so "../Resources/Glintwood" with "bin" would reach a real file if
        // simply joined to the folder. An empty result there shows that the name itself was
        // refused.
        const struct { const char* name; const char* type; } cases[] = {
            { "NoSuchResource", "bin" },
            { "Glintwood",      "nothere" },
            { "",               "bin" },
            { "Glintwood",      "" },
            { "..",             "bin" },
            { "../Resources/Glintwood", "bin" },
            { "Glintwood",      "bin/../bin" },
            { "sub\\Glintwood", "bin" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (getMainBundleResource (c.name, c.type), juce::File()) << c.name << "." << c.type;
    }
}
