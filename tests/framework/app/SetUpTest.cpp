/*
 * Starts a layer-mode component on a temporary data folder and checks what it stores, installs and
 * deletes. Tests make the TempDataFolder first, then lay out files and perhaps a stored version,
 * and only then run setupAndDetectHost() or deleteAppDataFolder(), since both depend on what is on
 * disk. A probe supplies the application name and the reset version that steer the deletion. Files
 * next to the application's folder serve as witnesses that a reset stays inside it.
 */
#include "framework/app/GenericAppComponentLayers.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    // A layer-mode component with a chosen name and data-reset version that counts the installer's runs.
    struct SetUpProbe : public GenericAppComponentLayers
    {
        juce::String getAppName() override              { return name; }
        int getDataResetVersion() override              { return resetVersion; }
        bool usesLayers() override                      { return true; }
        void installStockPresets (bool refresh) override { installs.add (refresh); }

        juce::String name { "Probe" };
        int resetVersion = -1;
        juce::Array<bool> installs;
    };

    // The environment is read on each call, so this needs the test's TempDataFolder to be in place
    // already.
    juce::File support()                                { return juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})); }

    // A folder of the application holding a file and a sub-folder, and a sibling application's file.
    struct Folders
    {
        explicit Folders (const juce::String& name)
        {
            own = support().getChildFile (name);
            // create() also makes missing parent folders, so own and Notifications appear along
            // with their files.
            own.getChildFile ("origBeforeEdit.tmp").create();
            own.getChildFile ("Notifications/notification.plist").create();
            sibling = support().getChildFile ("Other/keep.txt");
            sibling.create();
            topLevel = support().getChildFile ("top.txt");
            topLevel.create();
        }

        juce::File own, sibling, topLevel;
    };

    // For "Probe" this writes Probe/Probe.plist. It has to run before setupAndDetectHost(), which
    // takes storedVersion from there.
    void storeVersion (const juce::String& name, int version)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (support().getChildFile (name + "/" + name + ".plist"), options);
        file.setValue ("lastVersionNumber", version);
        file.saveIfNeeded();
    }
}

TEST (GenericAppComponentSetUp, FirstStartWritesTheVersionAndInstallsWithoutRefresh)
{
    TempDataFolder data;
    SetUpProbe probe;
    probe.setupAndDetectHost();

    EXPECT_EQ (probe.storedVersion, 0);
    EXPECT_EQ (probe.currentVersion, 65536);
    EXPECT_TRUE (probe.useImageLocation);
    EXPECT_EQ (probe.settings->getIntValue ("lastVersionNumber"), 65536);
    EXPECT_EQ (probe.installs, juce::Array<bool> ({ false })) << "the installer runs once, without refresh";
    EXPECT_NE (probe.layerManager, nullptr);
    EXPECT_NE (probe.document, nullptr);
}

// The reset runs because the stored 65536 is below the reset version 70000. storedVersion keeps
// the old number although the folder is emptied, as it was read beforehand.
TEST (GenericAppComponentSetUp, DataResetEmptiesOnlyTheApplicationsFolder)
{
    TempDataFolder data;
    Folders folders ("Probe");
    storeVersion ("Probe", 65536);

    SetUpProbe probe;
    probe.resetVersion = 70000;
    probe.setupAndDetectHost();

    EXPECT_FALSE (folders.own.getChildFile ("origBeforeEdit.tmp").exists());
    EXPECT_FALSE (folders.own.getChildFile ("Notifications").exists());
    EXPECT_TRUE (folders.own.isDirectory()) << "the folder itself stays";
    EXPECT_TRUE (folders.sibling.existsAsFile()) << "another application's data";
    EXPECT_TRUE (folders.topLevel.existsAsFile());
    EXPECT_EQ (probe.storedVersion, 65536);
    EXPECT_EQ (probe.settings->getIntValue ("lastVersionNumber"), 65536) << "written again afterwards";
}

// -1 turns the reset off; 65536 equals the stored version, so the store counts as current. Each
// pass has its own data folder.
TEST (GenericAppComponentSetUp, NoResetWithoutAResetVersionOrWithACurrentStore)
{
    for (int resetVersion : { -1, 65536 })
    {
        TempDataFolder data;
        Folders folders ("Probe");
        storeVersion ("Probe", 65536);

        SetUpProbe probe;
        probe.resetVersion = resetVersion;
        probe.setupAndDetectHost();

        EXPECT_TRUE (folders.own.getChildFile ("origBeforeEdit.tmp").existsAsFile()) << resetVersion;
    }
}

// A name that is not one plain folder name would point the reset at the support folder or elsewhere.
class DataResetRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P (DataResetRefusal, DeletesNothing)
{
    TempDataFolder data;
    Folders folders ("Probe");

    SetUpProbe probe;
    probe.name = GetParam();

    EXPECT_FALSE (probe.deleteAppDataFolder());
    EXPECT_TRUE (folders.own.getChildFile ("origBeforeEdit.tmp").existsAsFile());
    EXPECT_TRUE (folders.sibling.existsAsFile());
    EXPECT_TRUE (folders.topLevel.existsAsFile());
}

// "." and "Probe/.." lead back to the support folder, ".." and "../Probe" lead out of it, and the
// last name holds a backslash, a path separator on Windows.
INSTANTIATE_TEST_SUITE_P (Names, DataResetRefusal, ::testing::Values ("", ".", "..", "Probe/..", "../Probe", "a\\b"));

TEST (GenericAppComponentSetUp, DataResetKeepsTheInstanceChannelAndRemovesLinksWithoutFollowing)
{
    TempDataFolder data;
    Folders folders ("Probe");
    const auto channel = folders.own.getChildFile (".instance/socket");
    ASSERT_TRUE (support().getChildFile ("Other").isDirectory());
    ASSERT_TRUE (channel.create());
    // createSymbolicLink() is called on the target and takes the link's place as argument, so link
    // inside Probe points at Other.
    ASSERT_TRUE (support().getChildFile ("Other").createSymbolicLink (folders.own.getChildFile ("link"), true));

    SetUpProbe probe;
    EXPECT_TRUE (probe.deleteAppDataFolder());

    EXPECT_TRUE (channel.existsAsFile());
    // exists() follows links, and the target is still there, so false means that the link itself
    // is gone.
    EXPECT_FALSE (folders.own.getChildFile ("link").exists());
    EXPECT_TRUE (folders.sibling.existsAsFile()) << "the link's target stays";
}
