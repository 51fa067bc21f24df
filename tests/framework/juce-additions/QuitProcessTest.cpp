/*
 * Checks that quitting ends the process at once with status zero and without running destructors,
 * yet still saves pending settings. The quits run as death tests in a child process, so the parent
 * judges them by the exit status and the files left on disk; the child's memory is not visible to
 * it. Flushing is also called directly, where its effects can be checked in the same process.
 */
#include "framework/juce-additions/QuitProcess.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Writes a file when destroyed: after quitting it must not exist.
    struct DestructorMarker
    {
        explicit DestructorMarker (juce::File f) : file (std::move (f)) {}
        // Leaves its trace on disk because a counter in the child process would be lost.
        ~DestructorMarker()     { file.replaceWithText ("destructor ran"); }
        juce::File file;
    };

    juce::String readSetting (const juce::File& file, const juce::String& key)
    {
        // Reads the file anew instead of asking the settings object, so only what was really saved
        // counts. A missing or unreadable file and a missing key give different texts, which tells
        // the two failures apart.
        auto xml = juce::parseXML (file);

        if (xml == nullptr)
            return "<no file>";

        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

        return "<no value>";
    }
}

class QuitProcessTest : public GuiAppFixture {};

TEST_F (QuitProcessTest, QuittingEndsAtOnceWithStatusZeroAndKeepsTheLastSetting)
{
    // The fast style forks from the running test, so the child starts with the fixture's
    // application already set up.
    GTEST_FLAG_SET (death_test_style, "fast");

    auto& app = appComponent();
    const auto settingsFile = app.getSettingsFile();
    const auto marker = dataFolder().getHome().getChildFile ("destructor-marker.txt");

    // Within the 3000 ms before the settings file would save itself.
    EXPECT_EXIT ({
                     DestructorMarker stackObject (marker);
                     app.settings->setValue ("lateChange", "written before quitting");
                     quitProcessNow();
                 },
                 ::testing::ExitedWithCode (0), "");

    EXPECT_EQ (readSetting (settingsFile, "lateChange"), "written before quitting");
    EXPECT_FALSE (marker.exists()) << "no destructor may run when the process quits";
    EXPECT_FALSE (app.settings->needsToBeSaved() && readSetting (settingsFile, "lateChange") == "<no value>");
}

TEST_F (QuitProcessTest, TheApplicationsQuitRequestQuitsStandaloneWithStatusZero)
{
    GTEST_FLAG_SET (death_test_style, "fast");

    auto& app = appComponent();
    const auto tempFile = app.getSettingsFile().getSiblingFile ("origBeforeEdit.tmp");
    ASSERT_TRUE (tempFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (tempFile.replaceWithText ("photo"));

    EXPECT_EXIT (application().systemRequestedQuit(), ::testing::ExitedWithCode (0), "");

    EXPECT_FALSE (tempFile.exists()) << "a standalone quit deletes the copy of the opened photo";
    EXPECT_EQ (readSetting (app.getSettingsFile(), "windowSavedStateFullScreen"), "0");
}

TEST_F (QuitProcessTest, FlushSavesRegisteredFilesAndRunsHooksUntilRemoved)
{
    auto& settings = *appComponent().settings;
    settings.setValue ("pending", 42);
    // Without a pending change, the check after the flush would pass even if nothing had been
    // saved.
    ASSERT_TRUE (settings.needsToBeSaved());

    int hookRuns = 0;
    const int hook = addQuitFlushHook ([&hookRuns] { ++hookRuns; });

    flushBeforeQuit();
    EXPECT_FALSE (settings.needsToBeSaved());
    EXPECT_EQ (readSetting (settings.getFile(), "pending"), "42");
    EXPECT_EQ (hookRuns, 1);

    removeQuitFlushHook (hook);
    // The hook ran once in the first flush; the count staying at 1 shows that the removal took
    // effect.
    flushBeforeQuit();
    EXPECT_EQ (hookRuns, 1);
}

TEST_F (QuitProcessTest, AnUnregisteredFileIsLeftAlone)
{
    juce::PropertiesFile::Options options;
    auto file = std::make_unique<juce::PropertiesFile> (dataFolder().getHome().getChildFile ("other.xml"), options);

    registerPropertiesFileForQuit (*file);
    unregisterPropertiesFileForQuit (*file);
    file->setValue ("x", 1);

    flushBeforeQuit();
    // Asked before the file object is destroyed, as a PropertiesFile saves pending changes in its
    // destructor.
    EXPECT_TRUE (file->needsToBeSaved());
    file.reset();
}
