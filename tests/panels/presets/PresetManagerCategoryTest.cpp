// The category preset browser over a temporary presets folder: tabs and groups from the folders, the
// thumbnail sources, refreshes, restoring and storing the last place, choosing docked and expanded, the edit
// mode, sliding and expanding, tooltips, outside clicks, the plain build, the hover call-out's lifetime and a
// grid deleted in its edit mode. The browser rides on a framework window as the product's does.
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "panels/presets/PresetGroupButton.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetImageListButton.h"
#include "panels/presets/PresetManagerCallback.h"
#include "panels/presets/PresetManagerCategory.h"
#include "panels/presets/SxExpandTabButton.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxImageButton.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Writes down what the browser reports, in order, so that a test can check a report's
    // arguments and also that there was none. The browser asks for appNames while it builds, so a
    // test sets them before that.
    struct RecordingOwner : public PresetManagerCallback
    {
        void presetChosen (const juce::String& path) override                      { chosen.add (path); }
        void presetDeleted (const juce::String& path) override                     { deleted.add (path); }
        void presetCategorySelected (int index, bool store, bool notify) override  { categories.push_back ({ index, store, notify }); }
        juce::StringArray getAppNames() override                                   { return appNames; }
        void appSelected (int index, int effectIndex, bool withDefaults) override  { apps.push_back ({ index, effectIndex, withDefaults }); }

        juce::StringArray appNames;

        struct App { int index, effectIndex; bool withDefaults; };
        std::vector<App> apps;

        struct Category { int index; bool store, notify; };
        juce::StringArray chosen, deleted;
        std::vector<Category> categories;
    };

    // One flat colour fills the picture, so a single pixel read from a thumbnail tells which
    // source it came from.
    juce::Image thumbnailOf (juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 64, 64, true);
        juce::Graphics (image).fillAll (colour);
        return image;
    }

    // A preset that carries its own picture. A failed ASSERT in a helper leaves the helper and not
    // the test, which then runs on with the failure recorded.
    void writeVer3 (const juce::File& file, juce::Colour colour)
    {
        file.getParentDirectory().createDirectory();
        SxPropertySet settings;
        settings.setInt ("LayerCount", 0);
        ASSERT_TRUE (PresetContainerFile::writeVer3File (file, settings, thumbnailOf (colour), false).wasOk());
    }

    // No picture goes into this container, so a thumbnail for it has to come from elsewhere, such
    // as a JPEG of the same name beside it.
    void writeVer2 (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        SxPropertySet settings;
        settings.setInt ("LayerCount", 0);
        ASSERT_TRUE (file.replaceWithData (PresetContainerFile::makeVer2Bytes (settings).getData(),
                                           PresetContainerFile::makeVer2Bytes (settings).getSize()));
    }

    void writeJpeg (const juce::File& file, juce::Colour colour)
    {
        juce::JPEGImageFormat jpeg;
        // A FileOutputStream appends to a file that exists, so an old one has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && jpeg.writeImageToStream (thumbnailOf (colour), out));
    }

    // Reads the settings file on disk and not the settings object, so a match proves that the
    // value was saved. Values come back as text, which is why the tests compare with "1" and not
    // 1.
    juce::var storedSetting (const juce::File& file, const juce::String& key)
    {
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        // An unreadable file and a missing key both give a void var, which does not equal the
        // texts the tests expect.
        return {};
    }

    /** A shelf-like subclass: an extra row, so the expand tab speaks of the library. */
    struct ShelfLike : public PresetManagerCategory
    {
        int isLibraryShelf() override                       { return 28; }
    };
}

// A test first makes its folders and files under root(), then calls makeBrowser, which builds from
// what is on disk at that moment. Later changes on disk are shown after another buildInterface or
// an action that refreshes the grid.
class PresetManagerCategoryTest : public GuiAppFixture
{
protected:
    // The order matters. The browser sits in the application's window and points to the owner, so
    // it goes first. The window's pointer to the picture is cleared while the picture still
    // exists. The base class comes last, as appComponent() is needed until then.
    void TearDown() override
    {
        browserObject.reset();
        appComponent().workingImage = nullptr;
        GuiAppFixture::TearDown();
    }

    // The folder is asked of the application's own preset manager, so the tests write where the
    // browser under test reads.
    juce::File root() const                                 { return juce::File (appComponent().presetManager->getEffectPresetsFolder()); }

    // The window gets a bare pointer and the fixture keeps the picture, so TearDown has to clear
    // that pointer.
    void openPicture()
    {
        picture = std::make_unique<SxImageRgbaBytes> (4, 4);
        appComponent().workingImage = picture.get();
    }

    /** A category browser docked along the bottom of the window, built over the folders as they are now. */
    PresetManagerCategory& makeBrowser (PresetManagerCategory* made = nullptr)
    {
        // Takes over the browser passed in, or makes a plain category one. A second call in the
        // same test deletes the earlier browser, so references to that one must not be used
        // afterwards.
        browserObject.reset (made != nullptr ? made : new PresetManagerCategory());
        auto& b = *browserObject;
        appComponent().addAndMakeVisible (b);
        // The owner has to be set before buildInterface, which decides from its application names
        // whether to make a selector.
        b.owner = &owner;
        EXPECT_TRUE (b.createDock());
        // The dock is 155 high along the window's bottom edge. The browser takes its place from
        // the dock through followDock, so this comes before it, and 155 is the height a collapsed
        // browser returns to.
        setLayoutExpression (*b.getDockedComponent(), "0, parent.height - 155, left + parent.width, top + 155");
        b.followDock();
        b.buildInterface();
        return b;
    }

    PresetManagerCategory& browser()                        { return *browserObject; }
    // Looked up again on each call, so a test does not hold on to a grid that the browser may have
    // replaced.
    PresetImageList& grid()                                 { return *browserObject->imageList; }

    // The names follow the order of the buttons, so a comparison checks the sorting as well. The
    // extension is dropped, which makes .pre and .prel presets look alike here.
    juce::StringArray thumbnailNames()
    {
        juce::StringArray names;

        for (auto* button : grid().buttons)
            names.add (juce::File (button->path).getFileNameWithoutExtension());

        return names;
    }

    RecordingOwner owner;
    std::unique_ptr<SxImageRgbaBytes> picture;
    std::unique_ptr<PresetManagerCategory> browserObject;
};

//==============================================================================
TEST_F (PresetManagerCategoryTest, FlatCategoriesGiveOneTabEachInNaturalOrderWithoutHiddenFolders)
{
    // The folders are made out of order, so the tabs have to be sorted by the browser and not by
    // the order of creation.
    for (auto* name : { "Cards", "10 Cards", "2 Cards", ".hidden" })
        root().getChildFile (name).createDirectory();

    auto& b = makeBrowser();
    EXPECT_EQ (b.getEffectNames().joinIntoString ("|"), "2 Cards|10 Cards|Cards");
    // No category has a subfolder, so nothing stands between a slash and the next bar. The hidden
    // folder is left out here as well, so changes to it do not count as a change of the tabs.
    EXPECT_EQ (b.folderSignature, "|2 Cards/|10 Cards/|Cards/|");
    EXPECT_FALSE (b.groupButton->isVisible());
    ASSERT_EQ (b.segmentController->buttons.size(), 3);
    EXPECT_EQ (grid().folderName, "2 Cards");
    EXPECT_TRUE (owner.categories.empty()) << "the first build tells the owner nothing";
}

TEST_F (PresetManagerCategoryTest, OneCategoryWithASubfolderSwitchesToGroups)
{
    // createDirectory makes the missing parent too, so Seasons becomes a category with two
    // subfolders. That alone turns both top folders into groups, including Cards, which has none.
    root().getChildFile ("Seasons/Winter").createDirectory();
    root().getChildFile ("Seasons/Autumn").createDirectory();
    writeVer3 (root().getChildFile ("Cards/Plain.pre"), juce::Colours::red);

    auto& b = makeBrowser();
    EXPECT_EQ (b.groupFolders.size(), 2);
    EXPECT_TRUE (b.groupButton->isVisible());
    EXPECT_EQ (b.groupButton->getButtonText(), "Cards");
    // Cards has no subfolders to offer as tabs, so the tab strip is hidden.
    EXPECT_FALSE (b.scrollerParent->isVisible());
    EXPECT_EQ (thumbnailNames().joinIntoString ("|"), "Plain") << "the group's own presets";

    // The name given is that of a subfolder. The browser finds the group that holds it, switches
    // to that group and selects the matching tab in one step.
    b.selectGroupForPreset ("Winter");
    EXPECT_EQ (b.groupButton->getButtonText(), "Seasons");
    EXPECT_EQ (b.getEffectNames().joinIntoString ("|"), "Autumn|Winter");
    EXPECT_EQ (grid().folderName, "Seasons/Winter");
}

TEST_F (PresetManagerCategoryTest, ThumbnailsComeFromTheRenderedCacheThenVer3ThenTheSidePictureThenNothing)
{
    const auto folder = root().getChildFile ("Cards");
    // The leading letters fix the order, so buttons 0 to 3 are known to be the four kinds of
    // source: a picture inside the preset, a JPEG beside it, no picture at all, and a layer
    // preset.
    writeVer3 (folder.getChildFile ("A Ver3.pre"), juce::Colours::red);
    writeVer2 (folder.getChildFile ("B Ver2.pre"));
    writeJpeg (folder.getChildFile ("B Ver2.jpg"), juce::Colours::blue);
    folder.getChildFile ("C Xml.pre").replaceWithText ("<PRESET/>");
    writeVer3 (folder.getChildFile ("D Layers.prel"), juce::Colours::green);

    makeBrowser();
    ASSERT_EQ (thumbnailNames().joinIntoString ("|"), "A Ver3|B Ver2|C Xml|D Layers");
    EXPECT_GT (grid().buttons[0]->picture.getPixelAt (30, 30).getRed(), 200);
    // JPEG does not keep colours exactly, so the check asks for a strong blue and not for 255.
    EXPECT_GT (grid().buttons[1]->picture.getPixelAt (30, 30).getBlue(), 200) << "the side picture";
    EXPECT_FALSE (grid().buttons[2]->picture.isValid());
    EXPECT_EQ (grid().layerBadges.size(), 1) << "the .prel preset";

    // The rendered picture is handed over under the preset's path. The grid is rebuilt before the
    // check, because thumbnails take their pictures when they are made.
    browser().setRenderedPresetImage (grid().buttons[2]->path, thumbnailOf (juce::Colours::yellow));
    grid().buildInterface();
    EXPECT_GT (grid().buttons[2]->picture.getPixelAt (30, 30).getGreen(), 200) << "the rendered preview first";
}

TEST_F (PresetManagerCategoryTest, ARefreshRebuildsTheGridAloneOrFallsBackWhenTheShownFolderWent)
{
    root().getChildFile ("Cards").createDirectory();
    root().getChildFile ("Winter").createDirectory();
    auto& b = makeBrowser();
    // Tab 1 is Winter, the second in natural order. Leaving the first tab shows that the refresh
    // keeps the place and does not just start again.
    b.selectEffectTab (1);
    ASSERT_EQ (grid().folderName, "Winter");
    // Kept to tell the two kinds of refresh apart: the same controller afterwards means that the
    // tabs were not built again.
    auto* tabs = b.segmentController;

    writeVer3 (root().getChildFile ("Winter/Snow.pre"), juce::Colours::white);
    // A new preset file changes no folder name, so the folder signature stays the same and the
    // grid alone is rebuilt.
    b.buildInterface();
    EXPECT_EQ (b.segmentController, tabs) << "the tabs are untouched";
    EXPECT_EQ (thumbnailNames().joinIntoString ("|"), "Snow");

    root().getChildFile ("Winter").deleteRecursively();
    // Now a folder name is gone, so the tabs have to be built again, and the first one is shown
    // because the selected folder no longer exists.
    b.buildInterface();
    EXPECT_EQ (b.getEffectNames().joinIntoString ("|"), "Cards");
    EXPECT_EQ (grid().folderName, "Cards");
}

TEST_F (PresetManagerCategoryTest, TheLastPlaceIsRestoredQuietlyAndATabClickStoresIt)
{
    // Groups: the stored folder is read outside layer mode too.
    root().getChildFile ("Cards").createDirectory();
    root().getChildFile ("Seasons/Autumn").createDirectory();
    root().getChildFile ("Seasons/Winter").createDirectory();
    auto* settings = appComponent().getAppSettings();
    // The stored folder may begin with the name of the presets folder. The tab click further down
    // stores it without that prefix, so both forms have to be readable.
    settings->setValue ("LastPresetFolder", "EffectPresets/Seasons/Winter");
    settings->setValue ("LastPresetCategory", 1);
    // Saved now, so that the text read next already holds both values and any difference later on
    // must come from the browser.
    settings->saveIfNeeded();
    const auto settingsFile = appComponent().getSettingsFile();
    const auto before = settingsFile.loadFileAsString();

    auto& b = makeBrowser();
    EXPECT_EQ (b.groupButton->getButtonText(), "Seasons");
    EXPECT_EQ (grid().folderName, "Seasons/Winter");
    EXPECT_TRUE (owner.categories.empty());
    EXPECT_EQ (settingsFile.loadFileAsString(), before) << "restoring writes nothing";

    // The call a click on the first tab makes. The owner is told with store false, yet the folder
    // and the index are in the settings file afterwards: the browser saves them itself.
    b.presetSegmentSelected (0, b.segmentController, b.segmentController->buttons[0]);
    ASSERT_EQ (owner.categories.size(), 1u);
    EXPECT_EQ (owner.categories[0].index, 0);
    EXPECT_FALSE (owner.categories[0].store);
    EXPECT_TRUE (owner.categories[0].notify);
    EXPECT_EQ (grid().folderName, "Seasons/Autumn");
    EXPECT_EQ (storedSetting (settingsFile, "LastPresetFolder"), juce::var ("Seasons/Autumn"));
    EXPECT_EQ (storedSetting (settingsFile, "LastPresetCategory"), juce::var ("0"));

    // A stored folder that has gone falls back to the first group.
    settings->setValue ("LastPresetFolder", "Gone");
    // This deletes the first browser, so b is not used from here on. The stored index of 0
    // remains, but with its folder gone the first group is shown.
    auto& next = makeBrowser();
    EXPECT_EQ (next.groupButton->getButtonText(), "Cards");
    EXPECT_EQ (next.imageList->folderName, "Cards");
}

TEST_F (PresetManagerCategoryTest, AChosenPresetReachesTheOwnerOnlyWithAPictureAndAfterACollapse)
{
    writeVer3 (root().getChildFile ("Cards/Snow.pre"), juce::Colours::white);
    writeVer3 (root().getChildFile ("Cards/Stars.pre"), juce::Colours::black);
    auto& b = makeBrowser();
    const auto snow = root().getChildFile ("Cards/Snow.pre").getFullPathName();
    const auto stars = root().getChildFile ("Cards/Stars.pre").getFullPathName();

    // Without a working picture there is nothing to apply a preset to, so the choice is dropped
    // and not kept for later: opening the picture alone reports nothing.
    b.presetChosen (snow);
    EXPECT_TRUE (owner.chosen.isEmpty()) << "no picture open";

    openPicture();
    b.presetChosen (snow);
    EXPECT_EQ (owner.chosen.joinIntoString ("|"), snow);

    // Expanded: the panel collapses, a second choice replaces the first, the tab waits.
    double now = 1000.0;
    // The animation reads its time from this clock, so the test decides how far it has come. The
    // timer callbacks are called by hand for the same reason, and the message loop is not run
    // here.
    b.clock = [&now] { return now; };
    // The second argument turns the animation off, so the progress is 1 at once.
    b.setExpanded (true, false);
    EXPECT_TRUE (b.expanded);
    EXPECT_EQ (b.expandProgress, 1.0f);
    EXPECT_EQ (b.getHeight(), b.getDockedPanelHeight());

    b.presetChosen (snow);
    // One path is kept and not a queue, so the owner will hear of Stars alone. Timer 360 drives
    // the collapse that the first choice began.
    b.presetChosen (stars);
    EXPECT_EQ (b.pendingPresetPath, stars);
    EXPECT_TRUE (b.isTimerRunning (360));
    b.buttonClicked (b.expandTab.getComponent());
    EXPECT_FALSE (b.expanded) << "the expand tab does nothing while a preset waits";

    // At 75 the collapse is under way and at 175 it is over. In between the panel still counts as
    // expanded or collapsing, and the owner has heard nothing beyond the first choice.
    now += 75.0;
    b.timerCallback (360);
    EXPECT_GT (b.expandProgress, 0.0f);
    EXPECT_LT (b.expandProgress, 1.0f);
    EXPECT_TRUE (b.isExpandedOrCollapsing());
    EXPECT_EQ (owner.chosen.size(), 1);

    now += 100.0;
    b.timerCallback (360);
    EXPECT_FALSE (b.isExpandedOrCollapsing());
    // The end of the collapse does not report the preset itself but starts timer 362, whose
    // callback does. The owner therefore hears of it when the panel is already back in its dock.
    EXPECT_TRUE (b.isTimerRunning (362));
    b.timerCallback (362);
    EXPECT_EQ (owner.chosen.joinIntoString ("|"), snow + "|" + stars);
    EXPECT_TRUE (b.pendingPresetPath.isEmpty());
    EXPECT_EQ (b.getHeight(), 155);
}

TEST_F (PresetManagerCategoryTest, TheExpandTabSpeaksOfPresetsOrOfTheLibrary)
{
    auto& b = makeBrowser();
    EXPECT_EQ (b.expandTab->getTooltip(), "Show more presets");
    b.setExpanded (true, false);
    EXPECT_EQ (b.expandTab->getTooltip(), "Show fewer presets");
    EXPECT_FALSE (b.expandTab->pointsUp);

    // The value that isLibraryShelf returns is what changes the wording. This call also deletes
    // the first browser, so b is not used below.
    auto& shelf = makeBrowser (new ShelfLike());
    EXPECT_EQ (shelf.expandTab->getTooltip(), "Expand the library");
    shelf.setExpanded (true, false);
    EXPECT_EQ (shelf.expandTab->getTooltip(), "Collapse the library");
}

TEST_F (PresetManagerCategoryTest, OnlyAComponentOutsideTheBrowserAndNotACallOutCollapsesIt)
{
    auto& b = makeBrowser();
    b.setExpanded (true, false);

    // The add button is inside the browser, so a click on it does not count as outside.
    b.collapseOnOutsideClick (b.addPresetButton);
    EXPECT_TRUE (b.expanded);

    juce::Label content;
    content.setSize (50, 50);
    // The call-out is a child of the window and not of the browser, so being outside does not tell
    // it apart; it has to be recognised as a call-out. Its content is declared first because it
    // must outlive the box.
    juce::CallOutBox box (content, { 10, 10, 10, 10 }, &appComponent());
    b.collapseOnOutsideClick (&box);
    EXPECT_TRUE (b.expanded);

    // The progress is 0 straight after the call, with no timer run in between, so this collapse is
    // not animated.
    b.collapseOnOutsideClick (appComponent().effectControlComponent);
    EXPECT_FALSE (b.expanded);
    EXPECT_EQ (b.expandProgress, 0.0f);
    EXPECT_EQ (b.expandTab->getTooltip(), "Show more presets");
}

TEST_F (PresetManagerCategoryTest, SlidingInAndOutWritesPresetManagerOpened)
{
    auto& b = makeBrowser();
    b.showPanel();
    // Timer 201 runs the slide in and timer 200 the slide out. The setting is read after the timer
    // has stopped, as a slide needs the message loop to finish.
    ASSERT_TRUE (pumpUntil ([&b] { return ! b.isTimerRunning (201); }));
    EXPECT_EQ (storedSetting (appComponent().getSettingsFile(), "PresetManagerOpened"), juce::var ("1"));
    EXPECT_EQ (b.upArrowButton->getAlpha(), 0.0f);

    b.hidePanel();
    ASSERT_TRUE (pumpUntil ([&b] { return ! b.isTimerRunning (200); }));
    EXPECT_EQ (storedSetting (appComponent().getSettingsFile(), "PresetManagerOpened"), juce::var ("0"));
}

TEST_F (PresetManagerCategoryTest, DeletingInTheEditModeRemovesTheFileItsPictureAndItsFavourite)
{
    const auto folder = root().getChildFile ("Cards");
    writeVer3 (folder.getChildFile ("Snow.pre"), juce::Colours::white);
    writeVer3 (folder.getChildFile ("Stars.pre"), juce::Colours::black);
    writeJpeg (folder.getChildFile ("Snow.jpg"), juce::Colours::white);
    // Set before the browser is made, because the grid takes its favourites from the settings when
    // it is built.
    appComponent().getAppSettings()->setValue ("presetFavString", "Snow;Stars;");
    openPicture();
    makeBrowser();
    EXPECT_EQ (grid().favourites.joinIntoString ("|"), "Snow|Stars");

    grid().toggleEditMode();
    EXPECT_TRUE (grid().isEditModeShown());
    // In the edit mode the grid is modal, which keeps clicks from the rest of the window.
    EXPECT_TRUE (grid().isCurrentlyModal());
    // Cleared by hand, because the message loop does not run between entering the edit mode and
    // this click.
    grid().clickSuppressed = false;
    // Icon 0 belongs to Snow, the first in natural order. The preset, the JPEG beside it and the
    // favourite entry go together, and the owner gets the path of a file that no longer exists.
    grid().buttonClicked (grid().deleteIcons[0]);

    EXPECT_FALSE (folder.getChildFile ("Snow.pre").exists());
    EXPECT_FALSE (folder.getChildFile ("Snow.jpg").exists());
    EXPECT_EQ (owner.deleted.joinIntoString ("|"), folder.getChildFile ("Snow.pre").getFullPathName());
    EXPECT_EQ (storedSetting (appComponent().getSettingsFile(), "presetFavString"), juce::var ("Stars;"));
    // The edit mode outlasts the removal, so several presets can be deleted one after another.
    EXPECT_TRUE (grid().isEditModeShown());
    EXPECT_EQ (thumbnailNames().joinIntoString ("|"), "Stars");
}

TEST_F (PresetManagerCategoryTest, AGridDeletedInItsEditModeGivesTheControlsBack)
{
    writeVer3 (root().getChildFile ("Cards/Snow.pre"), juce::Colours::white);
    openPicture();
    makeBrowser();
    grid().toggleEditMode();
    ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), &grid());
    EXPECT_FALSE (appComponent().controlsEnabled);

    // The grid goes without leaving its edit mode first. The disabled controls belong to the
    // window, which lives on, so the grid has to give them back as it is deleted or they would
    // stay off.
    browserObject.reset();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (appComponent().controlsEnabled);
}

TEST_F (PresetManagerCategoryTest, AThumbnailDeletedWithItsCallOutOpenClosesTheCallOut)
{
    writeVer3 (root().getChildFile ("Cards/Snow.pre"), juce::Colours::white);
    // The pointer events need a real window on the desktop.
    showOnDesktop();
    makeBrowser();
    pumpFor (50);
    // Resting on a thumbnail opens the call-out. It is found through a static function, so it can
    // still be asked for after the browser is gone.
    moveTo (*grid().buttons[0], { 20.0f, 20.0f });
    ASSERT_NE (PresetImageListButton::getOpenHoverCallOut(), nullptr);

    // The favourites rebuild (timer 200) under the pointer.
    grid().favouritesChanged = true;
    // The rebuild deletes the thumbnail under the pointer, and the call-out must not outlive the
    // button it describes. The timer's callback is called directly to avoid the wait.
    grid().timerCallback (PresetImageList::favouritesTimerId);
    EXPECT_EQ (PresetImageListButton::getOpenHoverCallOut(), nullptr);

    moveTo (*grid().buttons[0], { 25.0f, 25.0f });
    ASSERT_NE (PresetImageListButton::getOpenHoverCallOut(), nullptr);
    // The second way to lose the thumbnail: the whole browser goes while the call-out is open.
    browserObject.reset();
    EXPECT_EQ (PresetImageListButton::getOpenHoverCallOut(), nullptr);
}

TEST_F (PresetManagerCategoryTest, APressOfOneSecondOrADragChoosesNothing)
{
    writeVer3 (root().getChildFile ("Cards/Snow.pre"), juce::Colours::white);
    // Together with Snow this makes 31 presets. Their names start with Z, so Snow stays first and
    // button 0 and star 0 belong to it.
    for (int i = 0; i < 30; ++i)
        writeVer3 (root().getChildFile ("Cards/Z" + juce::String (i) + ".pre"), juce::Colours::grey);

    showOnDesktop();
    openPicture();
    makeBrowser();
    pumpFor (50);

    auto& first = *grid().buttons[0];
    pressAt (first, { 20.0f, 20.0f });
    // The pointer comes up over the same thumbnail, so the distance moved is what keeps this from
    // being a click.
    dragTo (first, { 29.0f, 20.0f });
    releaseAt (first, { 29.0f, 20.0f });
    EXPECT_TRUE (owner.chosen.isEmpty()) << "a drag of 9 pixels";

    pressAt (first, { 20.0f, 20.0f });
    // The button stays down while the message loop runs, until the hold opens the edit mode. The
    // release that follows must not count as a choice.
    ASSERT_TRUE (pumpUntil ([this] { return grid().isEditModeShown(); }));
    releaseAt (first, { 20.0f, 20.0f });
    EXPECT_TRUE (owner.chosen.isEmpty()) << "a long press";
    EXPECT_TRUE (grid().isEditModeShown());

    // A star, written at once.
    pumpFor (400);
    clickAt (*grid().favouriteIcons[0], { 11.0f, 11.0f });
    EXPECT_EQ (storedSetting (appComponent().getSettingsFile(), "presetFavString"), juce::var ("Snow;"));
    // This point lies on the picture, away from the star in the corner. The same click ends the
    // edit mode and chooses the preset, which is the single report: the drag and the long press
    // added none.
    clickAt (first, { 40.0f, 60.0f });
    EXPECT_FALSE (grid().isEditModeShown()) << "a click on a thumbnail ends the edit mode";
    EXPECT_EQ (owner.chosen.size(), 1);
}

TEST_F (PresetManagerCategoryTest, WithTwoApplicationsTheChangeAppButtonSitsOnTheSelectorBar)
{
    // The names have to be there before makeBrowser, because the button is made or left out during
    // the build.
    owner.appNames = { "Cards", "Posters" };
    auto& b = makeBrowser();
    ASSERT_NE (b.changeAppButton, nullptr);
    EXPECT_EQ (b.changeAppButton->getName(), "changeAppButton");
    EXPECT_EQ (b.changeAppButton->getBounds(), juce::Rectangle<int> (50, 3, 120, 22));
    EXPECT_FALSE (b.changeAppButton->isEnabled()) << "until the browser is enabled";
    // The rest of the browser moves down by 30 to make room for the bar that holds the button.
    EXPECT_EQ (b.insideComponent->getY(), 30);

    b.setEnabled (true);
    EXPECT_TRUE (b.changeAppButton->isEnabled());

    owner.appNames = { "Cards" };
    EXPECT_EQ (makeBrowser().changeAppButton, nullptr) << "one application: no selector";
}

TEST_F (PresetManagerCategoryTest, ThePlainBuildShowsTheGridOfTheLayerFolder)
{
    // The framework's own component builds the plain browser (its category switch is off).
    auto* plain = appComponent().presetManager;
    ASSERT_NE (plain, nullptr);
    // The null result of the cast proves that this is the plain class and not the category
    // browser.
    EXPECT_EQ (dynamic_cast<PresetManagerCategory*> (plain), nullptr);
    ASSERT_NE (plain->imageList, nullptr);
    EXPECT_EQ (plain->imageList->getName(), "presetImageList");
    EXPECT_NE (plain->addPresetButton, nullptr);
    EXPECT_FALSE (plain->randomizeButton->isVisible());
    // With no dock of its own the browser counts as its own docked component, so code that places
    // the docked component works for both kinds.
    EXPECT_EQ (plain->getDockedComponent(), plain) << "no dock without the docked bar switch";
}

TEST_F (PresetManagerCategoryTest, ThePlainBuildWithTwoApplicationsShowsAnApplicationStrip)
{
    owner.appNames = { "Cards", "Posters" };
    auto plain = std::make_unique<PresetManager>();
    appComponent().addAndMakeVisible (*plain);
    plain->owner = &owner;
    // The plain browser has no dock to follow, so the test places it: 190 high along the bottom of
    // the window.
    plain->setBounds (0, appComponent().getHeight() - 190, appComponent().getWidth(), 190);
    plain->buildInterface();
    plain->setEnabled (true);

    auto* strip = plain->appScrollerParent;
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getComponentID(), "appSelectionScrollerParent");
    EXPECT_EQ (strip->getParentComponent(), plain.get());
    // The strip leaves 60 free on the left and 110 on the right, hence the width less 170.
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (60, 0, plain->getWidth() - 170, 30));
    EXPECT_EQ (plain->insideComponent->getY(), 30) << "the rest sits below the strip";

    auto& tabs = *plain->appSegmentController;
    EXPECT_EQ (tabs.getName(), "appSelectionSegmentController");
    ASSERT_EQ (tabs.buttons.size(), 2);
    EXPECT_EQ (tabs.buttons[1]->getBounds(), juce::Rectangle<int> (107, 0, 107, 30));
    EXPECT_EQ (tabs.labels, owner.appNames);
    EXPECT_EQ (tabs.selectedButton, tabs.buttons[0]);
    // Two tabs of 107 make 214. The strip is wider than that, so the tabs are centred in it and
    // need no scrolling.
    EXPECT_EQ (plain->appScroller->getWidth(), 214) << "half a tab picture per application, centred";
    EXPECT_EQ (plain->appScroller->getX(), (strip->getWidth() - 214) / 2);

    showOnDesktop();
    pumpFor (100);
    canvaslooks::keepForLooking (paintToImage (*plain), "preset_browser_plain_app_strip.png");

    // A click on the other application reports it (at once, since the strip does not need to scroll).
    auto* posters = tabs.buttons[1];
    clickAt (*posters, posters->getLocalBounds().getCentre().toFloat());
    // The report comes through the message loop and not from within the click, so the test waits
    // for it.
    ASSERT_TRUE (pumpUntil ([this] { return ! owner.apps.empty(); }, 5000));
    EXPECT_EQ (owner.apps.front().index, 1);
    EXPECT_EQ (owner.apps.front().effectIndex, 0);
    EXPECT_TRUE (owner.apps.front().withDefaults);

    // The owner makes it current through selectAppTab; an index outside the tabs selects nothing.
    plain->selectAppTab (1);
    EXPECT_EQ (tabs.selectedButton, tabs.buttons[1]);
    plain->selectAppTab (5);
    // Index 5 has no tab. The selection stays on the last valid one and is not cleared.
    EXPECT_EQ (tabs.selectedButton, tabs.buttons[1]);

    // Disabled, the strip takes no clicks.
    owner.apps.clear();
    plain->setEnabled (false);
    auto* cards = tabs.buttons[0];
    clickAt (*cards, cards->getLocalBounds().getCentre().toFloat());
    // As a report would arrive late, time has to pass before its absence means anything.
    pumpFor (500);
    EXPECT_TRUE (owner.apps.empty());

    // One application: no strip.
    owner.appNames = { "Cards" };
    // The assignment deletes the first browser, so strip, tabs and the button pointers are not
    // used after this.
    plain = std::make_unique<PresetManager>();
    appComponent().addAndMakeVisible (*plain);
    plain->owner = &owner;
    plain->buildInterface();
    EXPECT_EQ (plain->appScrollerParent, nullptr);
    EXPECT_EQ (plain->appSegmentController, nullptr);
}

TEST_F (PresetManagerCategoryTest, TheChangeAppMenuListsTheApplicationsAndReportsTheChoice)
{
    owner.appNames = { "Cards", "Posters", "Gifts" };
    auto& b = makeBrowser();
    b.setEnabled (true);
    showOnDesktop();

    // The menu closes itself when it loses the pointer or the focus: it is used at once, through a pointer
    // that notices.
    const auto openMenu = [this, &b]() -> juce::Component::SafePointer<juce::Component>
    {
        // Clicks the button and waits for the menu's window. The result is a SafePointer because
        // the menu deletes itself when it closes, and it is null if no menu appeared in time.
        clickAt (*b.changeAppButton, b.changeAppButton->getLocalBounds().getCentre().toFloat());
        juce::Component* menu = nullptr;

        pumpUntil ([&menu]
        {
            // A popup menu is a window of its own on the desktop and not a child of the browser,
            // so it is looked for among the desktop's components by the name JUCE gives it.
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                    menu = c;

            return menu != nullptr;
        }, 5000);

        return menu;
    };

    auto menu = openMenu();
    ASSERT_NE (menu, nullptr);
    canvaslooks::keepForLooking (menu->createComponentSnapshot (menu->getLocalBounds()), "preset_browser_change_app_menu.png");

    // The third entry, by the keyboard as a person may choose it.
    for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
    {
        // Checked before each key, because the menu may close in between. Nothing is marked at
        // first, so the first down key marks entry 1 and the third marks entry 3.
        ASSERT_NE (menu, nullptr);
        menu->keyPressed (juce::KeyPress (key));
    }

    ASSERT_TRUE (pumpUntil ([this] { return ! owner.apps.empty(); }, 5000));
    ASSERT_EQ (owner.apps.size(), 1u);
    // The third entry has the id 3, so the owner gets 2. Id 0 is what a menu answers when it is
    // dismissed, which is why the ids start at 1.
    EXPECT_EQ (owner.apps[0].index, 2) << "item ids are positions + 1; the owner hears the position";
    EXPECT_TRUE (owner.apps[0].withDefaults);

    // Dismissed without a choice: nothing.
    owner.apps.clear();
    menu = openMenu();
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // The answer of a menu comes later through the message loop, so an unwanted report is given
    // time to arrive.
    pumpFor (300);
    EXPECT_TRUE (owner.apps.empty());

    // The browser gone before the choice: the menu's answer is dropped.
    menu = openMenu();
    ASSERT_NE (menu, nullptr);
    // The menu is still open and the owner still exists, so a report sent after this would be
    // recorded. The lambda holds a reference to the browser and must not be called again.
    browserObject.reset();

    for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::returnKey })
        if (menu != nullptr)
            menu->keyPressed (juce::KeyPress (key));

    // Closes a menu that is still open, so that it does not reach into the next test.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpFor (300);
    EXPECT_TRUE (owner.apps.empty());
}

//==============================================================================
namespace
{
    /** A window whose application keeps projects: it records what it is asked to write and open. */
    struct ProjectKeepingComponent : public GenericAppComponent
    {
        bool hasProjectsCategory() override                     { return true; }
        // Writes a real file besides recording the path, because the browser finds its projects on
        // disk and would not show one that was merely recorded.
        bool writeProject (const juce::File& file) override     { written.add (file.getFullPathName()); return file.replaceWithText ("project"); }
        void openProject (const juce::File& file) override      { opened.add (file.getFullPathName()); }

        juce::StringArray written, opened;
    };
}

// Repeats the category fixture with another window class, so makeBrowser and the other helpers
// work unchanged.
class PresetManagerProjectsTest : public PresetManagerCategoryTest
{
protected:
    GenericApplication* createApplication() override       { return new ApplicationWithComponent<ProjectKeepingComponent>(); }
    // The cast holds because createApplication above makes a window of exactly this type.
    ProjectKeepingComponent& projects()                     { return static_cast<ProjectKeepingComponent&> (appComponent()); }
};

TEST_F (PresetManagerProjectsTest, TheProjectsCategoryComesFirstAndSavesAndOpensProjectFiles)
{
    root().getChildFile ("Cards").createDirectory();
    root().getChildFile ("projects").createDirectory();   // another case of the same name is replaced

    auto* made = new PresetManagerCategory();
    // Set before makeBrowser, because the build decides whether the Projects folder is made and
    // given a tab.
    made->setShowsProjectsCategory (true);
    auto& b = makeBrowser (made);
    // Projects stands first although natural order would put Cards before it, and the folder that
    // differs in case does not appear as a second tab.
    EXPECT_EQ (b.getEffectNames().joinIntoString ("|"), "Projects|Cards");
    EXPECT_TRUE (root().getChildFile ("Projects").isDirectory());

    const auto extension = appComponent().getProjectFileExtension();
    const auto project = root().getChildFile ("Projects/Winter." + extension);
    project.replaceWithText ("project");
    root().getChildFile ("Projects/Stray.pre").replaceWithText ("<PRESET/>");
    // The files were written after the build, so the tab is selected again to read the folder. The
    // stray preset is left out because its extension is not that of a project.
    b.selectEffectTab (0);
    EXPECT_EQ (thumbnailNames().joinIntoString ("|"), "Winter") << "project files only";

    openPicture();
    // A project is not a preset, so the owner hears nothing. The opening is put off to timer 1001,
    // whose callback passes the file to the window.
    b.choosePreset (project.getFullPathName());
    EXPECT_TRUE (owner.chosen.isEmpty());
    ASSERT_TRUE (b.isTimerRunning (1001));
    b.timerCallback (1001);
    EXPECT_EQ (projects().opened.joinIntoString ("|"), project.getFullPathName());
    // openProject merely records the path here, so the activity message is taken down by the test.
    appComponent().hideActivityMessage();

    // The typed name becomes a file in Projects with the application's extension. As with opening,
    // the work is left to a timer, here 1000, and the grid is refreshed after the write.
    b.nameEntered ("Spring", nullptr);
    ASSERT_TRUE (b.isTimerRunning (1000));
    b.timerCallback (1000);
    EXPECT_EQ (projects().written.joinIntoString ("|"), root().getChildFile ("Projects/Spring." + extension).getFullPathName());
    EXPECT_EQ (thumbnailNames().joinIntoString ("|"), "Spring|Winter") << "the refresh shows the new project";
}
