// The picture open panel, through a panel that needs no display.
#include "core/platform/ImageFileChooser.h"
#include "core/platform/UserDefaults.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Answers with a prepared file (or cancels) and remembers where it was asked to start.
    class ScriptedPanel final : public OpenPanel
    {
    public:
        // Only one panel may live at a time: the destructor sets the current panel to null and
        // does not put an earlier one back.
        ScriptedPanel()             { OpenPanel::setCurrent (this); }
        ~ScriptedPanel() override   { OpenPanel::setCurrent (nullptr); }

        juce::File runModal (const juce::File& startFolder, const juce::String& patterns) override
        {
            // Each call is noted, cancelled ones too, so a test can see which folder an earlier
            // choice left behind.
            startFolders.add (startFolder.getFullPathName());
            lastPatterns = patterns;
            return answer;
        }

        // A default juce::File, which has no path, stands for a cancel.
        juce::File answer;
        juce::StringArray startFolders;
        juce::String lastPatterns;
    };
}

TEST (ImageFileChooser, SecondPanelStartsWhereTheFirstEnded)
{
    TempDataFolder data;
    ScriptedPanel panel;

    const auto folder = data.getHome().getChildFile ("Holiday Photos/2026 trip");
    // The folder must really exist, since a stored folder that is gone falls back to home. The
    // picture itself is never created.
    ASSERT_TRUE (folder.createDirectory());
    panel.answer = folder.getChildFile ("snow day.jpg");

    EXPECT_EQ (browseForImageFile(), panel.answer.getFullPathName());

    panel.answer = juce::File();
    // The cancelled call returns an empty string, yet its start folder is recorded, and that shows
    // what the first call stored.
    EXPECT_EQ (browseForImageFile(), juce::String());

    ASSERT_EQ (panel.startFolders.size(), 2);
    EXPECT_EQ (panel.startFolders[0], data.getHome().getFullPathName()) << "nothing stored yet: the home folder";
    EXPECT_EQ (panel.startFolders[1], folder.getFullPathName()) << "the folder chosen the first time, spaces and all";

    // Stored as the folder's URL text, spaces escaped, in the program's own user defaults file.
    const auto stored = readUserDefault ("LastDirectory");
    EXPECT_TRUE (stored.startsWith ("file://")) << stored;
    EXPECT_TRUE (stored.contains ("Holiday%20Photos/2026%20trip")) << stored;
    EXPECT_EQ (getUserDefaultsFile().getFileName(), "UserDefaults.plist");
    EXPECT_TRUE (getUserDefaultsFile().existsAsFile()) << "saved at once";
}

TEST (ImageFileChooser, CancelKeepsLastDirectory)
{
    TempDataFolder data;
    ScriptedPanel panel;

    const auto folder = data.getHome().getChildFile ("Pictures");
    ASSERT_TRUE (folder.createDirectory());
    panel.answer = folder.getChildFile ("a.png");
    browseForImageFile();
    // Read after the first choice, so the later comparison shows that a cancel neither clears nor
    // changes the value.
    const auto stored = readUserDefault ("LastDirectory");

    panel.answer = juce::File();
    EXPECT_TRUE (browseForImageFile().isEmpty());
    EXPECT_EQ (readUserDefault ("LastDirectory"), stored);
    EXPECT_EQ (getLastDirectory(), folder);
}

TEST (ImageFileChooser, StoredFolderThatIsGoneFallsBackToHome)
{
    TempDataFolder data;
    // Storing a missing folder succeeds; the fallback to home shows only when the value is read.
    ASSERT_TRUE (setLastDirectory (data.getHome().getChildFile ("gone")));
    EXPECT_EQ (getLastDirectory(), data.getHome());

    // Text that is no URL takes the same way back to home.
    ASSERT_TRUE (writeUserDefault ("LastDirectory", "not a url"));
    EXPECT_EQ (getLastDirectory(), data.getHome());
}

TEST (ImageFileChooser, OffersEachTypeInBothCases)
{
    EXPECT_EQ (getImageFilePatterns(),
               "*.nef;*.NEF;*.cr2;*.CR2;*.jpeg;*.JPEG;*.jpg;*.JPG;*.png;*.PNG;*.tiff;*.TIFF;*.tif;*.TIF;*.psd;*.PSD");
}
