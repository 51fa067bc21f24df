// The save road's small decisions: where the panel starts, and what the failure alert says.

#include "framework/save/SaveRoad.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
    enum class Expect { imageFolder, lastFolder, panelDefault };

    // One row is one call of chooseStartFolder and the folder it must give. lastExists matters
    // only when lastSet is true, because an unset row passes no path at all.
    struct StartRow
    {
        const char* name;
        bool lastSet;
        bool useImageLocation;
        int opened;             // 0 none, 1 a file in an existing folder, 2 a file whose folder is gone
        bool lastExists;
        Expect expected;

        // GoogleTest finds this operator through the row's type and prints the row's name when a
        // case fails, instead of the raw bytes of the struct.
        friend std::ostream& operator<< (std::ostream& os, const StartRow& row)  { return os << row.name; }
    };

    // The rows fix an order of choice: the opened file's folder if that setting is on and the
    // folder exists, then the last folder if it is set and exists, then the panel's default. The
    // last row opens a file in an existing folder with the setting off, so even with the last
    // folder gone that folder must not be taken.
    const StartRow startRows[] = {
        { "NothingSetNoImage",                 false, false, 0, true,  Expect::panelDefault },
        { "NothingSetImageNotUsed",            false, false, 1, true,  Expect::panelDefault },
        { "NothingSetImageLocationNoImage",    false, true,  0, true,  Expect::panelDefault },
        { "NothingSetImageLocationWithImage",  false, true,  1, true,  Expect::imageFolder },
        { "LastSetNoImage",                    true,  false, 0, true,  Expect::lastFolder },
        { "LastSetImageNotUsed",               true,  false, 1, true,  Expect::lastFolder },
        { "LastSetImageLocationNoImage",       true,  true,  0, true,  Expect::lastFolder },
        { "LastSetImageLocationWithImage",     true,  true,  1, true,  Expect::imageFolder },
        { "ImageFolderGoneFallsBackToLast",    true,  true,  2, true,  Expect::lastFolder },
        { "LastFolderGoneGivesPanelDefault",   true,  false, 1, false, Expect::panelDefault },
    };

    struct RowName
    {
        // GoogleTest requires these names to be unique and made of letters, digits and
        // underscores, so a new row's name may hold no spaces or dashes.
        template <typename Info>
        std::string operator() (const Info& info) const    { return info.param.name; }
    };

    class ScratchFolders
    {
    public:
        // createTempFile only picks an unused path. The directories come into being with
        // createDirectory, which also creates the missing parent, root.
        ScratchFolders() : root (juce::File::createTempFile ("glintwood-save-start"))
        {
            imageFolder = root.getChildFile ("photos");
            lastFolder = root.getChildFile ("saved");
            imageFolder.createDirectory();
            lastFolder.createDirectory();
        }

        ~ScratchFolders()   { root.deleteRecursively(); }

        juce::File root, imageFolder, lastFolder;
    };
}

class SaveStartFolderTest : public ::testing::TestWithParam<StartRow> {};

TEST_P (SaveStartFolderTest, SettingsAndOpenedFileChooseTheFolder)
{
    const auto& row = GetParam();
    ScratchFolders folders;

    // "removed" is never created, so the path is well formed but leads to no folder.
    const auto last = row.lastExists ? folders.lastFolder : folders.root.getChildFile ("removed");
    const juce::String lastSetting = row.lastSet ? last.getFullPathName() : juce::String();

    juce::String opened;
    // Neither photo.jpg is written to disk. Case 1 still expects the photos folder, so the choice
    // must rest on the folder existing and not on the file; in case 2 "unplugged" does not exist
    // either.
    if (row.opened == 1)
        opened = folders.imageFolder.getChildFile ("photo.jpg").getFullPathName();
    else if (row.opened == 2)
        opened = folders.root.getChildFile ("unplugged/photo.jpg").getFullPathName();

    const auto chosen = SaveRoad::chooseStartFolder (lastSetting, row.useImageLocation, opened);

    switch (row.expected)
    {
        case Expect::imageFolder:   EXPECT_EQ (chosen, folders.imageFolder); break;
        case Expect::lastFolder:    EXPECT_EQ (chosen, folders.lastFolder); break;
        // A default juce::File has no path and stands for leaving the choice to the panel.
        case Expect::panelDefault:  EXPECT_EQ (chosen, juce::File()); break;
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, SaveStartFolderTest, ::testing::ValuesIn (startRows), RowName());

TEST (SaveFailureMessage, NamesTheFileAndGivesTheWritersReasonOnce)
{
    // A reason that already opens with the file's name and the failure must come back unchanged,
    // not with the same words put in front twice.
    EXPECT_EQ (SaveRoad::describeFailure ("card.jpg", "\"card.jpg\" could not be saved: No space left on device."),
               "\"card.jpg\" could not be saved: No space left on device.");
    // A bare reason gets the file's name and the failure in front of it.
    EXPECT_EQ (SaveRoad::describeFailure ("card.jpg", "The folder \"/gone\" does not exist."),
               "\"card.jpg\" could not be saved: The folder \"/gone\" does not exist.");
    EXPECT_EQ (SaveRoad::describeFailure ("card.png", ""),
               "\"card.png\" could not be saved: the file could not be written.");
}
