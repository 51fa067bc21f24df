// Finding the applications the save menu's "Send To..." offers, in temporary XDG folders, and opening a
// file with one of them through gio.
#include "framework/platform/ApplicationOpener.h"
#include "framework/platform/DesktopEntryFinder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
    // Writes an entry as applications/<id>.desktop below a data folder. "Type=Application" is put
    // in front unless the body holds "Type=" itself, so "Name=Beta\n" becomes a group line, a type
    // line and a name line, while a body that starts with "Type=Link" keeps its own type.
    void writeEntry (const juce::File& folder, const juce::String& id, const juce::String& body)
    {
        folder.getChildFile ("applications").createDirectory();
        folder.getChildFile ("applications/" + id + ".desktop")
              .replaceWithText ("[Desktop Entry]\n" + juce::String (body.contains ("Type=") ? "" : "Type=Application\n") + body,
                                false, false, "\n");
    }

    // Use it once per path: a FileOutputStream on an existing file starts at its end, so a second
    // picture would be appended to the first.
    void writePngIcon (const juce::File& file, int size)
    {
        file.getParentDirectory().createDirectory();
        juce::Image image (juce::Image::ARGB, size, size, true);
        // The temporary Graphics ends with this statement, so the fill is complete before the
        // image is encoded below.
        juce::Graphics (image).fillAll (juce::Colours::orange);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // Turns the result into rows of id and quoted name, so that one comparison checks order, ids,
    // names and the absence of extra entries. Icons are left out and are compared separately.
    juce::StringArray describe (const std::vector<DesktopApplication>& found)
    {
        juce::StringArray rows;

        for (const auto& application : found)
            rows.add (application.id + " \"" + application.name + "\"");

        return rows;
    }
}

class DesktopEntryFinderTest : public ::testing::Test
{
protected:
    // Must stay the first member: the two folders below are initialised from it, and members are
    // built in the order they are declared.
    TempDataFolder home;
    juce::File dataHome { home.getDataHome() };
    juce::File systemData { home.getHome().getChildFile ("system-share") };

    // Builds a search with explicit folders, viewer and own id, so a test using it does not depend
    // on the desktop it runs on. The user's folder stands before the system one, and that order
    // decides which of two entries with the same id counts.
    DesktopEntrySearch search (const juce::String& viewer = "org.example.Viewer.desktop")
    {
        DesktopEntrySearch s;
        s.dataFolders = { dataHome, systemData };
        s.defaultViewerId = viewer;
        s.ownId = "com.corvane.GlintwoodMac";
        return s;
    }
};

// Eleven files with ten ids shrink to three rows. The viewer leads although its id lacks the
// maker's prefix, while Editor, which lacks it too and is not the viewer, is dropped. The rest
// drop out as a repeated name, the program's own entry, hidden entries, a link and an entry
// without a name.
TEST_F (DesktopEntryFinderTest, TheViewerComesFirstThenTheMakersProgramsByNameOncePerName)
{
    writeEntry (systemData, "org.example.Viewer", "Name=Picture Viewer\nExec=viewer %f\n");
    writeEntry (systemData, "org.example.Editor", "Name=Editor\n");
    writeEntry (systemData, "com.corvane.Beta", "Name=Beta\n");
    writeEntry (systemData, "com.corvane.AlphaTwo", "Name=Alpha\n");
    // This id differs from the prefix in case and shares its name with the entry above. It is the
    // one expected to stay, so the prefix has to match without regard to case.
    writeEntry (systemData, "com.Corvane.Alpha", "Name=Alpha\n");
    // The program's own id in capitals: it has to be recognised as our own all the same, or the
    // menu would offer the program to itself.
    writeEntry (systemData, "COM.CORVANE.GLINTWOODMAC", "Name=Glintwood\n");
    writeEntry (systemData, "com.corvane.Hidden", "Name=Hidden One\nNoDisplay=true\n");
    writeEntry (systemData, "com.corvane.Gamma", "Name=Gamma\n");
    // The same id in the user's folder overrides the system entry, and Hidden=true there counts as
    // deleted. If the finder skipped this file and read on, the visible Gamma from the system
    // folder would come back.
    writeEntry (dataHome, "com.corvane.Gamma", "Name=Gamma\nHidden=true\n");
    writeEntry (systemData, "com.corvane.Link", "Type=Link\nName=A Link\n");
    writeEntry (systemData, "com.corvane.Nameless", "Exec=x\n");

    const auto found = findSendToApplications (search());

    EXPECT_EQ (describe (found), juce::StringArray ({ "org.example.Viewer \"Picture Viewer\"",
                                                      "com.Corvane.Alpha \"Alpha\"",
                                                      "com.corvane.Beta \"Beta\"" }));
}

TEST_F (DesktopEntryFinderTest, TheViewerSlotIsFilledOnceAndNeverWithOurOwnEntry)
{
    writeEntry (systemData, "com.corvane.Viewer", "Name=Corvane Viewer\n");
    writeEntry (systemData, "com.corvane.GlintwoodMac", "Name=Glintwood\n");

    struct Row { juce::String viewer; juce::StringArray expected; };

    // The one other program is found in each row, by two routes. In the first two rows it is the
    // viewer, with or without the .desktop ending, and must not be listed again among the maker's
    // programs. In the last three the viewer is our own entry, missing or empty, so the slot stays
    // unfilled and the program comes in through its prefix.
    const Row rows[] = {
        { "com.corvane.Viewer.desktop",         { "com.corvane.Viewer \"Corvane Viewer\"" } },
        { "com.corvane.Viewer",                 { "com.corvane.Viewer \"Corvane Viewer\"" } },
        { "com.corvane.glintwoodmac.desktop",   { "com.corvane.Viewer \"Corvane Viewer\"" } },
        { "org.example.Missing.desktop",        { "com.corvane.Viewer \"Corvane Viewer\"" } },
        { "",                                   { "com.corvane.Viewer \"Corvane Viewer\"" } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (describe (findSendToApplications (search (row.viewer))), row.expected) << row.viewer;
}

TEST_F (DesktopEntryFinderTest, AnIconIsAnAbsolutePngOrTheLargestHicolorPngUpTo256)
{
    const auto absoluteIcon = home.getHome().getChildFile ("icons/alpha.png");
    writePngIcon (absoluteIcon, 40);

    // Three sizes around the limit: 512 is the largest but lies above 256, and 48 is allowed but
    // smaller, so 256 is the one to be chosen.
    for (int size : { 48, 256, 512 })
        writePngIcon (systemData.getChildFile ("icons/hicolor/" + juce::String (size) + "x" + juce::String (size)
                                               + "/apps/corvane-beta.png"), size);

    writeEntry (systemData, "com.corvane.Alpha", "Name=Alpha\nIcon=" + absoluteIcon.getFullPathName() + "\n");
    writeEntry (systemData, "com.corvane.Beta", "Name=Beta\nIcon=corvane-beta\n");
    writeEntry (systemData, "com.corvane.Gamma", "Name=Gamma\nIcon=../../etc/passwd\n");
    writeEntry (systemData, "com.corvane.Delta", "Name=Delta\nIcon=no-such-icon\n");

    // With an empty viewer the list holds just the maker's programs sorted by name, which puts
    // Alpha at index 0 and Beta at index 1. The count is asserted because the indexing below needs
    // four elements.
    const auto found = findSendToApplications (search ({}));
    ASSERT_EQ (found.size(), 4u);

    EXPECT_EQ (found[0].icon, absoluteIcon);
    EXPECT_EQ (found[1].icon, systemData.getChildFile ("icons/hicolor/256x256/apps/corvane-beta.png"));
    EXPECT_EQ (found[2].icon, juce::File()) << "a path in a theme name reaches nothing";
    EXPECT_EQ (found[3].icon, juce::File());
}

TEST_F (DesktopEntryFinderTest, TheDataFoldersAndTheDefaultViewerComeFromTheEnvironment)
{
    const auto config = home.getHome().getChildFile ("config");
    config.createDirectory();
    config.getChildFile ("mimeapps.list").replaceWithText ("[Default Applications]\nimage/png=org.example.Viewer.desktop\n",
                                                           false, false, "\n");
    // xdg-mime names a default only when its program exists.
    writeEntry (dataHome, "org.example.Viewer", "Name=Picture Viewer\nExec=/bin/true %f\n");

    ScopedEnvironment configHome ("XDG_CONFIG_HOME", config.getFullPathName());
    // The second entry is a relative path, which the XDG rules say to ignore, so the folder list
    // expected below has no trace of it.
    ScopedEnvironment dataDirs ("XDG_DATA_DIRS", systemData.getFullPathName() + ":relative/share");
    // xdg-mime can consult settings specific to the current desktop. Clearing the variable keeps
    // the machine's own desktop from influencing which default it names.
    ScopedEnvironment desktop ("XDG_CURRENT_DESKTOP", {});

    EXPECT_EQ (getXdgDataFolders(), juce::Array<juce::File> ({ dataHome, systemData }));

    const auto fromEnvironment = DesktopEntrySearch::fromEnvironment ("com.corvane.GlintwoodMac");
    EXPECT_EQ (fromEnvironment.defaultViewerId, "org.example.Viewer.desktop");
    EXPECT_EQ (describe (findSendToApplications (fromEnvironment)), juce::StringArray ({ "org.example.Viewer \"Picture Viewer\"" }));
}

TEST_F (DesktopEntryFinderTest, UnsetFoldersFallBackToTheXdgDefaults)
{
    ScopedEnvironment dataHomeUnset ("XDG_DATA_HOME", {});
    ScopedEnvironment dataDirsUnset ("XDG_DATA_DIRS", {});

    // Order matters here as well: the user's folder first, then the two system folders in the
    // order the XDG standard gives them.
    EXPECT_EQ (getXdgDataFolders(), juce::Array<juce::File> ({ home.getHome().getChildFile (".local/share"),
                                                               juce::File ("/usr/local/share"), juce::File ("/usr/share") }));
}

TEST_F (DesktopEntryFinderTest, GioOpensTheFileWithTheEntrysProgramAsOneArgument)
{
    // A real program: its Exec line records the argument it got, and the file name holds shell text.
    const auto recorder = home.getHome().getChildFile ("record.sh");
    const auto record = home.getHome().getChildFile ("received.txt");
    // The script writes to a .part file and renames it, so the wait below cannot see a
    // half-written result. printf adds no line end, which lets the recorded text be compared with
    // the path exactly.
    recorder.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + record.getFullPathName() + ".part'\n"
                              "mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                              false, false, "\n");
    recorder.setExecutePermission (true);
    writeEntry (dataHome, "com.corvane.Recorder", "Name=Recorder\nExec=" + recorder.getFullPathName() + " %f\n");

    // The space would split the name in two if the command line were cut up after the path was
    // inserted, and the $(...) would be replaced if a shell read it. Either would change the
    // recorded argument.
    const auto picture = home.getHome().getChildFile ("My Card $(touch X).png");
    ASSERT_TRUE (picture.replaceWithText ("png"));

    ASSERT_TRUE (openFileWithApplication (dataHome.getChildFile ("applications/com.corvane.Recorder.desktop"), picture));

    // The program runs on its own after the open call returns, so its result is polled for, up to
    // about ten seconds.
    for (int i = 0; i < 1000 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);

    EXPECT_EQ (record.loadFileAsString(), picture.getFullPathName());
    EXPECT_FALSE (home.getHome().getChildFile ("X").exists());

    // Both halves of the request are checked: a missing entry fails with a good picture, and a
    // missing picture fails with a good entry.
    EXPECT_FALSE (openFileWithApplication (dataHome.getChildFile ("applications/missing.desktop"), picture));
    EXPECT_FALSE (openFileWithApplication (dataHome.getChildFile ("applications/com.corvane.Recorder.desktop"),
                                           home.getHome().getChildFile ("missing.png")));
}

TEST (ProgramFoldersTest, TheTemporaryFolderFollowsXdgCacheHomeAndIsMade)
{
    TempDataFolder home;
    const auto cache = home.getHome().getChildFile ("my cache");
    const auto name = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();

    {
        // The block ends this override before the variable is cleared below, so the two settings
        // do not overlap.
        ScopedEnvironment cacheHome ("XDG_CACHE_HOME", cache.getFullPathName());
        const auto folder = getProgramTemporaryFolder();
        EXPECT_EQ (folder, cache.getChildFile (name));
        // The cache folder was not created by the test, so the call has to make the missing parent
        // as well.
        EXPECT_TRUE (folder.isDirectory());
    }

    ScopedEnvironment cacheUnset ("XDG_CACHE_HOME", {});
    EXPECT_EQ (getProgramTemporaryFolder(), home.getHome().getChildFile (".cache/" + name));
}

TEST (ProgramFoldersTest, TheMachineModelIsTheProductNameOrTheFallback)
{
    const auto model = getMachineModelName();
    // Reads the same text independently. Where the file is absent or unreadable, loadFileAsString
    // gives an empty string, and the fallback is expected instead.
    const auto productName = juce::File ("/sys/class/dmi/id/product_name").loadFileAsString().trim();

    EXPECT_EQ (model, productName.isNotEmpty() ? productName : juce::String ("Apple"));
    EXPECT_FALSE (model.containsAnyOf ("\r\n"));
}
