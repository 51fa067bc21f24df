// The layer-mode top bar: the save-and-share menu under the save button (its entries, every way it closes,
// what a choice runs), the top-bar tooltips and the layer-mode file drop, on the real window through its peer.
#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/platform/DesktopLauncher.h"
#include "framework/services/SxProShareController.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxScroller.h"
#include "tools/SxTool.h"
#include "tests/support/gui/ChildrenOfType.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <algorithm>

namespace
{
    constexpr const char* socialPage = "https://example.org/follow-us";

    // A layer-mode component that counts what the menu's choices run and what the drop opens.
    struct ShareProbe : public GenericAppComponentLayers
    {
        void saveOrApplyImage() override                        { ++saves; }
        void showSavePresetDialog() override                    { ++presetDialogs; }
        void showSaveProjectPanel (bool) override               { ++projectPanels; }
        juce::String getSocialPageUrl() override                { return socialPage; }
        void extraSaveMenuItemChosen (int id) override          { extraChoices.add (id); }

        // Every entry gets id 3, so a choice cannot be told apart by id from its neighbours. With
        // extraEntries at 0 the menu holds just the fixed entries.
        void addExtraSaveMenuItems (SxProShareController& list) override
        {
            for (int i = 0; i < extraEntries; ++i)
                list.addShareTarget ("Extra " + juce::String (i), {}, 3);
        }

        // The request is logged before the base opens the file, so a failed opening counts too.
        // Only the file name is kept: a path ending in a.png with flag 0 becomes "a.png 0".
        bool openImage (const juce::String& path, int flag) override
        {
            openRequests.add (juce::File (path).getFileName() + " " + juce::String (flag));
            return GenericAppComponentLayers::openImage (path, flag);
        }

        int saves = 0, presetDialogs = 0, projectPanels = 0, extraEntries = 0;
        juce::Array<int> extraChoices;
        juce::StringArray openRequests;
    };

    using ShareProbeApplication = ApplicationWithComponent<ShareProbe>;

    // The list's rows from top to bottom: "heading <title>" or "<name> (<id>)".
    juce::StringArray describeRows (const SxProShareController& list)
    {
        if (list.content == nullptr)
            return {};

        juce::Array<juce::Component*> rows;

        for (auto* child : list.content->getChildren())
            if (dynamic_cast<SxLabel*> (child) != nullptr || dynamic_cast<SxImageButton*> (child) != nullptr)
                rows.add (child);

        // Child order need not be screen order, so the rows are sorted by their top edge;
        // stable_sort keeps the child order of rows at the same height.
        std::stable_sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        juce::StringArray described;

        for (auto* row : rows)
        {
            if (auto* heading = dynamic_cast<SxLabel*> (row))
            {
                described.add ("heading " + heading->getText());
                continue;
            }

            // An entry is a button whose component name is the id and whose label is a child, so
            // the button named 0 with the label Save gives "Save (0)".
            for (auto* inside : row->getChildren())
                if (auto* name = dynamic_cast<SxLabel*> (inside))
                    described.add (name->getText() + " (" + row->getName() + ")");
        }

        return described;
    }

    const juce::StringArray expectedRows { "heading Save", "Save (0)", "Save Preset (2)", "heading Social", "Follow Us (8)" };

    juce::File writePicture (const juce::File& folder, const juce::String& name, juce::Colour colour)
    {
        juce::Image picture (juce::Image::RGB, 120, 80, true);
        // The temporary Graphics ends with this statement, so the drawing is finished before the
        // picture is written.
        juce::Graphics (picture).fillAll (colour);

        const auto file = folder.getChildFile (name);
        GuiAppFixture::writePng (picture, file);
        return file;
    }
}

//==============================================================================
class ShareMenuTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new ShareProbeApplication(); }

    ShareProbe& probe() const                               { return static_cast<ShareProbe&> (appComponent()); }

    void TearDown() override
    {
        // Tests install openers that capture a local list by reference. That list is gone once the
        // test body ends, so the opener is dropped before the base takes the application down.
        setDesktopOpener ({});
        GuiAppFixture::TearDown();
    }

    /** A picture open, so the controls come back when the menu closes; the window on the desktop. */
    void openPictureOnDesktop()
    {
        showOnDesktop();
        ASSERT_TRUE (probe().openImage (writePicture (dataFolder().getHome(), "open.png", juce::Colours::teal)
                                            .getFullPathName(), 0));
        // openImage() above logged "open.png 0"; clearing it leaves the list to the drops that
        // follow.
        probe().openRequests.clear();

        // The first render shows its modal "Rendering..." overlay until it completes.
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (probe().controlsEnabled);
    }

    // An ASSERT in a helper leaves just the helper, so callers check shareCallOutBox themselves
    // before they use it.
    void clickSave()
    {
        ASSERT_NE (probe().savePhotoButton, nullptr);
        clickAt (*probe().savePhotoButton, { 20.0f, 12.0f });
    }

    /** A click on the middle of the open list's entry of that id (a failure when there is none). */
    void chooseEntry (int id)
    {
        // Entries are found by component name, which holds the id. With several entries of one id,
        // the first child is clicked.
        auto* list = probe().shareController.get();

        // The return ends the loop at the click, which matters because a choice tears the list
        // down and the children being walked go with it.
        if (list != nullptr && list->content != nullptr)
            for (auto* child : list->content->getChildren())
                if (child->getName() == juce::String (id))
                    return clickAt (*child, child->getLocalBounds().getCentre().toFloat());

        ADD_FAILURE() << "no entry " << id;
    }

    /** Everything a closed menu leaves: no bubble, nothing modal, the controls back, the list torn down. */
    void expectClosed (const char* how)
    {
        SCOPED_TRACE (how);
        EXPECT_EQ (probe().shareCallOutBox, nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_TRUE (probe().controlsEnabled);

        // A bubble that closed itself is deleted once its own call has unwound.
        pumpFor (10);
        EXPECT_TRUE (findChildrenOfType<SxCallOutBox> (window()).isEmpty()) << "the bubble is deleted";
        ASSERT_NE (probe().shareController, nullptr);
        EXPECT_FALSE (probe().shareController->built);
        EXPECT_EQ (probe().shareController->getParentComponent(), nullptr);
        // Rows of the next build are placed from runningY on; back at 8, they start at the top
        // again.
        EXPECT_EQ (probe().shareController->runningY, 8);
    }
};

TEST_F (ShareMenuTest, TheSaveButtonOpensTheMenuUnderItWithTheFixedEntries)
{
    openPictureOnDesktop();

    // The second round shows that building the list again does not add the entries to those of the
    // first.
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        clickSave();

        auto* box = probe().shareCallOutBox;
        ASSERT_NE (box, nullptr);
        auto& list = *probe().shareController;
        EXPECT_EQ (describeRows (list), expectedRows) << "once each, no \"Send To...\" section";
        EXPECT_EQ (list.entries.size(), 3);

        EXPECT_EQ (list.getWidth(), 280);
        EXPECT_EQ (list.getHeight(), 193) << "the content's height: the last row's y 188 and 5 below it";
        EXPECT_FALSE (list.scroller->getVerticalScrollBar().isVisible()) << "everything fits";
        EXPECT_EQ (list.getParentComponent(), box);
        EXPECT_EQ (box->getParentComponent(), &window());
        // The box is a child of the window, so its target is the button's area converted to window
        // coordinates.
        EXPECT_EQ (box->getTargetArea(), window().getLocalArea (probe().savePhotoButton,
                                                                probe().savePhotoButton->getLocalBounds()));
        // false asks whether the box is modal at all, not whether it is the foremost modal
        // component.
        EXPECT_TRUE (box->isCurrentlyModal (false));
        EXPECT_FLOAT_EQ (box->boxAlpha, 1.0f);
        EXPECT_FALSE (box->documentPassthrough);
        EXPECT_FALSE (probe().controlsEnabled);
        EXPECT_EQ (probe().saves, 0) << "the menu opens instead of saving";

        EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
        expectClosed ("Escape");
    }
}

TEST_F (ShareMenuTest, EveryWayOfClosingLeavesNoBubbleNoModalStateAndTheControlsBack)
{
    openPictureOnDesktop();
    juce::StringArray opened;
    // Recording the target and returning true takes the place of starting a browser.
    setDesktopOpener ([&opened] (const juce::String& target) { opened.add (target); return true; });

    struct Case
    {
        const char* how;
        std::function<void()> close;
        // Running totals, not counts for the one case: the component and its counters live through
        // the whole table. Choosing Preset expects saves 1 because choosing Save came before it,
        // so moving a row means adjusting the numbers.
        int saves, presetDialogs, pagesOpened;
    };

    const Case cases[] = {
        { "Escape",            [this] { pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); },  0, 0, 0 },
        { "a press outside",   [this] { clickAt (*probe().document, { 700.0f, 300.0f }); },         0, 0, 0 },
        { "choosing Save",     [this] { chooseEntry (0); },             1, 0, 0 },
        { "choosing Preset",   [this] { chooseEntry (2); },             1, 1, 0 },
        { "choosing Follow",   [this] { chooseEntry (8); },             1, 1, 1 },
        { "a press outside",   [this] { clickAt (*probe().document, { 600.0f, 400.0f }); },        1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Each round opens the menu with a click on the window, so it also shows that the closing
        // before it left the save button usable.
        clickSave();
        ASSERT_NE (probe().shareCallOutBox, nullptr);
        EXPECT_EQ (describeRows (*probe().shareController), expectedRows);

        c.close();
        pumpFor (30);   // a press outside closes at once; give any stray posted work its turn

        expectClosed (c.how);
        EXPECT_EQ (probe().saves, c.saves);
        EXPECT_EQ (probe().presetDialogs, c.presetDialogs);
        EXPECT_EQ (opened.size(), c.pagesOpened);
    }

    EXPECT_EQ (opened, juce::StringArray (socialPage));
    EXPECT_EQ (probe().projectPanels, 0);
}

TEST_F (ShareMenuTest, TheMenuClosesCleanlyWhenTheBubbleIsTakenOffTheWindow)
{
    // The bubble's watcher of its parents reports the closing from inside its own call and writes to the
    // bubble afterwards: a bubble deleted inside the report would be written to after it is gone.
    openPictureOnDesktop();
    clickSave();
    auto* box = probe().shareCallOutBox;
    ASSERT_NE (box, nullptr);

    // From here on box must not be used: the bubble is deleted later, when expectClosed() pumps
    // the messages. The two checks before that show that the component drops its pointer and tears
    // the list down during the removal itself.
    window().removeChildComponent (box);
    EXPECT_EQ (probe().shareCallOutBox, nullptr);
    EXPECT_FALSE (probe().shareController->built);
    expectClosed ("the bubble was taken off the window");

    clickSave();
    EXPECT_EQ (describeRows (*probe().shareController), expectedRows);
}

TEST_F (ShareMenuTest, AProductsExtraEntriesJoinTheSaveSectionAndALongMenuStopsAt450)
{
    openPictureOnDesktop();
    // Ten extras make 5 + 10 = 15 rows. The Save heading, Save and Save Preset take 0 to 2, the
    // extras 3 to 12, and the Social heading moves from 3 to 13.
    probe().extraEntries = 10;
    clickSave();
    ASSERT_NE (probe().shareCallOutBox, nullptr);

    auto& list = *probe().shareController;
    const auto rows = describeRows (list);
    ASSERT_EQ (rows.size(), 15);
    EXPECT_EQ (rows[3], "Extra 0 (3)");
    EXPECT_EQ (rows[12], "Extra 9 (3)");
    EXPECT_EQ (rows[13], "heading Social");

    // The content is taller than the limit, so the list keeps to 450 and scrolls, where the fixed
    // menu took its own height of 193.
    EXPECT_EQ (list.getHeight(), 450);
    EXPECT_TRUE (list.scroller->getVerticalScrollBar().isVisible());

    // The ten share an id, so one click is expected to report a single 3.
    chooseEntry (3);
    expectClosed ("an extra entry");
    EXPECT_EQ (probe().extraChoices, juce::Array<int> (3));
}

TEST_F (ShareMenuTest, ChoicesOffTheMenuRunTheirOperationsAndUnknownIdsNothing)
{
    juce::StringArray opened;
    setDesktopOpener ([&opened] (const juce::String& target) { opened.add (target); return true; });

    // Ids are passed straight to the handler with no menu open. 0, 2 and 8 are left out because
    // they run the fixed entries, so saves, preset dialogs and opened pages must stay at nothing.
    for (int id : { 1, 3, 4, 5, 6, 7, 9, 10, 11, 99, 100, 150, 199, -1 })
        probe().shareMenuItemChosen (id);

    EXPECT_EQ (probe().projectPanels, 1) << "id 1";
    EXPECT_EQ (probe().saves, 0);
    EXPECT_EQ (probe().presetDialogs, 0);
    EXPECT_TRUE (opened.isEmpty()) << "help, products, newsletter and mail have no address in the framework";
    EXPECT_EQ (probe().shareCallOutBox, nullptr);
}

TEST_F (ShareMenuTest, APhotosSessionSavesAtOnceWithoutAMenu)
{
    probe().enterPhotosExtensionMode();
    ASSERT_NE (probe().photosApplyButton, nullptr);

    // controlChanged() is called directly, so no mouse is involved. Each button saves once, which
    // makes the 2 below.
    probe().controlChanged (probe().photosApplyButton);
    probe().controlChanged (probe().savePhotoButton);

    EXPECT_EQ (probe().saves, 2);
    EXPECT_EQ (probe().shareCallOutBox, nullptr);
    EXPECT_TRUE (probe().shareController == nullptr || ! probe().shareController->built);
}

TEST_F (ShareMenuTest, TheListIsMadeOnceAtStartAtItsBuildSize)
{
    probe().appHasStarted();
    auto* list = probe().shareController.get();
    ASSERT_NE (list, nullptr);
    // This height is only the size to build at: an opened menu is cut to its content, 193 for the
    // fixed entries, or to 450.
    EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (0, 0, 280, 1640));
    EXPECT_TRUE (list->stopsTargetRefresh);
    EXPECT_EQ (list->callback, static_cast<SxProShareDialogCallback*> (&probe()));
    EXPECT_FALSE (list->built);

    // A second call must keep the existing list rather than replace it, or pointers to it such as
    // list here would dangle.
    probe().createShareController();
    EXPECT_EQ (probe().shareController.get(), list);
    // appHasStarted() set timer 1000 going; stopping it keeps the next start-up step out of the
    // test.
    probe().stopTimer (1000);
}

TEST_F (ShareMenuTest, ClosingWithoutABubbleTakesTheListOutOfTheComponent)
{
    probe().createShareController();
    auto& list = *probe().shareController;
    // Here the list is a direct child of the component and shareCallOutBox is null, so
    // shareDialogClosed() has to detach and empty the list without a bubble to close.
    probe().addChildComponent (list);
    list.buildInterface();
    list.addShareButton ("Save");

    probe().shareDialogClosed();

    EXPECT_EQ (list.getParentComponent(), nullptr);
    EXPECT_FALSE (list.built);
    EXPECT_EQ (list.scroller, nullptr);
}

TEST_F (ShareMenuTest, ADroppedPictureClosesTheOpenMenuAndThenOpens)
{
    openPictureOnDesktop();
    clickSave();
    ASSERT_NE (probe().shareCallOutBox, nullptr);

    const auto dropped = writePicture (dataFolder().getHome(), "dropped.png", juce::Colours::orange);
    EXPECT_TRUE (dropFilesAt (*probe().document, { 300.0f, 300.0f }, { dropped.getFullPathName() }));
    expectClosed ("the drop");

    // The opening may come after the drop has returned, so the test pumps messages until the
    // request is logged.
    EXPECT_TRUE (pumpUntil ([this] { return ! probe().openRequests.isEmpty(); }));
    EXPECT_EQ (probe().openRequests, juce::StringArray ("dropped.png 0"));
    EXPECT_EQ (probe().currentImageFile, dropped.getFullPathName());
}

TEST_F (ShareMenuTest, OnlyTheFirstDroppedPictureOpensAndAPhotosSessionTakesNone)
{
    openPictureOnDesktop();
    const auto a = writePicture (dataFolder().getHome(), "a.png", juce::Colours::red);
    const auto b = writePicture (dataFolder().getHome(), "b.png", juce::Colours::blue);

    EXPECT_TRUE (dropFilesAt (*probe().document, { 100.0f, 100.0f }, { a.getFullPathName(), b.getFullPathName() }));
    EXPECT_TRUE (pumpUntil ([this] { return ! probe().openRequests.isEmpty(); }));
    // The extra time would let a second opening arrive; without it the list could look right too
    // early.
    pumpFor (50);
    EXPECT_EQ (probe().openRequests, juce::StringArray ("a.png 0"));
    EXPECT_EQ (probe().currentImageFile, a.getFullPathName());

    // 8 puts the component in a Photos session, where the drop is refused at once and nothing may
    // be opened later either.
    probe().hostKind = 8;
    EXPECT_FALSE (dropFilesAt (*probe().document, { 100.0f, 100.0f }, { b.getFullPathName() }));
    pumpFor (50);
    EXPECT_EQ (probe().openRequests.size(), 1);
}

TEST_F (ShareMenuTest, TheDropTestTakesProjectFilesAndPicturesButNothingInAPlugInSession)
{
    // The names are made up and no files are written for them, so the answer rests on the
    // extension. One fitting name among others is enough, and JHP counts as jhp.
    EXPECT_TRUE (probe().isInterestedInFileDrag ({ "notes.txt", "card.JHP" }));
    EXPECT_TRUE (probe().isInterestedInFileDrag ({ "a.png" }));
    EXPECT_FALSE (probe().isInterestedInFileDrag ({ "notes.txt" }));
    EXPECT_FALSE (probe().isInterestedInFileDrag ({}));

    probe().hostKind = 8;
    EXPECT_FALSE (probe().isInterestedInFileDrag ({ "card.jhp", "a.png" }));
}

//==============================================================================
TEST_F (ShareMenuTest, TheTopBarTakesTheLayerModeTooltips)
{
    // The main window has built the content and run setupTooltips.
    auto& c = probe();
    // panTool stands in the table as well because a tool is a button too.
    const std::pair<juce::Button*, const char*> expected[] = {
        { c.getPhotoButton,   "Load a photo or project" },
        { c.savePhotoButton,  "Save your image or project" },
        { c.cropButton,       "Cut out an area of your image hiding the rest" },
        { c.zoomInButton,     "Zoom in to examine small details : keyboard (+)" },
        { c.panTool,          "Move your image within the app (spacebar)" },
        { c.zoomOutButton,    "Zoom Out to view a larger proportion of your image : keyboard (-)" },
        { c.redoButton,       "Redo the last edit that was undone" },
        { c.originalButton,   "Hold down to view the original image for a quick comparison" },
        { c.infoButton,       "Opens up the Product Tips dialog" },
        { c.productsButton,   "Takes you to our website" },
        { c.leftArrowButton,  "Click to hide/show layers and settings" },
        { c.undoButton,       "Undo the last edit" },
    };

    for (const auto& [button, tooltip] : expected)
    {
        ASSERT_NE (button, nullptr) << tooltip;
        EXPECT_EQ (button->getTooltip(), tooltip) << button->getName();
    }
}
