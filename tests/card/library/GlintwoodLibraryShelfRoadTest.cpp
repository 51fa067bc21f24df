// The library shelf in the product's window: the Shapes tab with its categories and the thumbnails
// arriving, a category from the drop-down, a clicked shape placed on the card as a new artwork layer above
// the selected one, the expanded library with both grids and a choice that collapses it first, and the
// layers panel's "+" opening the Shapes tab. The snapshots are kept for looking at (GLINTWOOD_LOOK_DIR).
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/library/HolidayLibraryShelf.h"
#include "card/library/ShapeThumbnailCache.h"
#include "core/layers/LayerManager.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/SxExpandTabButton.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxPopoverComboBoxItem.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    juce::File shapeCacheFolder()
    {
        return getShapeThumbnailCacheFolder().getChildFile ("ThumbnailCache/Shapes-v1");
    }
}

class GlintwoodLibraryShelfRoadTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    HolidayLibraryShelf& shelf() const                      { return *dynamic_cast<HolidayLibraryShelf*> (product().presetManager); }
    HolidayLibraryUI::ShapeBrowser& shapes() const          { return shelf().shapeBrowser; }
    HolidayDesktopLibrary::ShapeList& shapeList() const     { return shelf().shapeBrowser.shapeList; }

    bool finishRenders()                                    { return pumpUntil ([] { return gRenderThread == nullptr; }); }

    void startWithPhoto()
    {
        showOnDesktop();
        product().GenericAppComponent::appHasStarted();
        ASSERT_TRUE (pumpUntil ([this] { return ! shelf().isTimerRunning (201) && ! shelf().animator.isAnimating (shelf().getDockedComponent()); }));
        ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (finishRenders());
    }

    juce::Button* shapeButtonNamed (const juce::String& name)
    {
        for (int i = 0; i < shapeList().itemButtons.size(); ++i)
            if (shapeList().itemNames[i] == name)
                return shapeList().itemButtons[i];

        return nullptr;
    }

    /** True once every visible button of the list shows its thumbnail. */
    bool visibleThumbnailsArrived()
    {
        auto& list = shapeList();

        if (list.scroller == nullptr || list.itemButtons.isEmpty())
            return false;

        const auto visible = list.scroller->getViewArea();

        for (int i = 0; i < list.itemButtons.size(); ++i)
            if (list.itemButtons[i]->getBounds().intersects (visible)
                && list.thumbnails.count (list.getItemPath (i)) == 0)
                return false;

        return ! list.jobRunning;
    }

    int indexOfLayerNamed (const juce::String& name)
    {
        for (int i = 0; i < stack().layers.size(); ++i)
            if (dynamic_cast<HolidayArtworkLayer*> (stack().layers[i]) != nullptr && stack().layers[i]->name == name)
                return i;

        return -1;
    }

    int indexOfCardLayer()
    {
        for (int i = 0; i < stack().layers.size(); ++i)
            if (dynamic_cast<HolidayArtworkLayer*> (stack().layers[i]) == nullptr)
                return i;

        return -1;
    }

    void look (const char* name)                            { canvaslooks::keepForLooking (paintToImage (window()), name); }
};

TEST_F (GlintwoodLibraryShelfRoadTest, ShapesTabPlacesAClickedShapeCollapsedAndExpanded)
{
    shapeCacheFolder().deleteRecursively();
    startWithPhoto();
    EXPECT_EQ (shelf().isLibraryShelf(), 28);
    ASSERT_EQ (shelf().modeTabs->buttons.size(), 3);
    EXPECT_EQ (shelf().modeTabs->labels.joinIntoString ("|"), "Presets|Shapes|Text");

    // "Shapes": the categories and the thumbnails of the first one arriving, cached on disk.
    clickAt (*shelf().modeTabs->buttons[1], { 54.0f, 14.0f });
    ASSERT_EQ (shelf().libraryMode, 1);
    EXPECT_TRUE (shapes().isShowing());
    EXPECT_FALSE (shelf().findChildWithID ("mainInsideComponent")->isVisible());
    ASSERT_GE (shapes().categories.size(), 7);
    EXPECT_EQ (shapes().categoryNames[0], "All Shapes");
    EXPECT_TRUE (shapes().categoryNames.contains ("Winter Trees"));
    ASSERT_TRUE (pumpUntil ([this] { return visibleThumbnailsArrived(); }));
    EXPECT_GT (shapeCacheFolder().getNumberOfChildFiles (juce::File::findFiles, "*.png"), 0);
    look ("glintwood_library_shapes_collapsed.png");

    // "Winter" from the drop-down, then "Snowman": a new artwork row above the card's.
    clickAt (*shapes().dropdownButton, { 20.0f, 14.0f });
    ASSERT_NE (shapes().shapeCategoryMenu, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return shapes().shapeCategoryMenu->callOutBox != nullptr
                                          && shapes().shapeCategoryMenu->callOutBox->isShowing(); }));
    const int winter = shapes().categories.indexOf ("Shapes/Winter");
    ASSERT_GE (winter, 0);
    clickAt (*shapes().shapeCategoryMenu->items[winter]->button, { 50.0f, 10.0f });
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    EXPECT_EQ (shapeList().folder, "Shapes/Winter");
    EXPECT_EQ (product().userSettings->getValue ("HolidayShapeCategory"), "Shapes/Winter");
    ASSERT_TRUE (pumpUntil ([this] { return visibleThumbnailsArrived(); }));

    auto* snowman = shapeButtonNamed ("Snowman");
    ASSERT_NE (snowman, nullptr);
    const int layersBefore = stack().layers.size();
    clickAt (*snowman, { 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([this, layersBefore] { return stack().layers.size() == layersBefore + 1; }));
    ASSERT_TRUE (finishRenders());
    EXPECT_GT (indexOfLayerNamed ("Snowman"), indexOfCardLayer());
    look ("glintwood_library_snowman_placed.png");

    // Expanded: both grids; "Gold Star" collapses the library first, then comes.
    ASSERT_NE (shelf().expandTab, nullptr);
    clickAt (*shelf().expandTab, { 30.0f, 7.0f });
    ASSERT_TRUE (pumpUntil ([this] { return shelf().expanded && ! shelf().isTimerRunning (360); }));
    EXPECT_TRUE (shapes().expanded);
    EXPECT_GT (shapes().tiles->buttons[shapes().categories.size() - 1]->getY(), 0) << "the strip is a grid";
    EXPECT_GT (shapeList().columns, 1);
    ASSERT_TRUE (pumpUntil ([this] { return visibleThumbnailsArrived(); }));
    look ("glintwood_library_shapes_expanded.png");

    // The "Stars" tile of the category grid, then "Gold Star".
    const int stars = shapes().categories.indexOf ("Shapes/Stars");
    ASSERT_GE (stars, 0);
    auto* starsTile = shapes().tiles->buttons[stars];
    clickAt (*starsTile, starsTile->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([this] { return shapeList().folder == "Shapes/Stars"; }));
    EXPECT_TRUE (shelf().expanded) << "a category choice keeps the library expanded";
    ASSERT_TRUE (pumpUntil ([this] { return visibleThumbnailsArrived(); }));
    auto* star = shapeButtonNamed ("Gold Star");
    ASSERT_NE (star, nullptr);
    clickAt (*star, { 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([this] { return shelf().pendingShapePath.isNotEmpty(); }));
    EXPECT_EQ (shelf().pendingShapePath, "Shapes/Stars/Gold Star.png");
    ASSERT_TRUE (pumpUntil ([this, layersBefore] { return stack().layers.size() == layersBefore + 2; }));
    EXPECT_FALSE (shelf().isExpandedOrCollapsing());
    EXPECT_TRUE (shelf().pendingShapePath.isEmpty());
    EXPECT_GE (indexOfLayerNamed ("Gold Star"), 0);
    ASSERT_TRUE (finishRenders());
    look ("glintwood_library_star_placed.png");

    // A later start has only the disk: the thumbnails come from the cache files, no shape is decoded.
    const int decodes = getShapeThumbnailDecodeCount();
    shapeList().thumbnails.clear();
    shapeList().rebuildItems();
    ASSERT_TRUE (pumpUntil ([this] { return visibleThumbnailsArrived(); }));
    EXPECT_EQ (getShapeThumbnailDecodeCount(), decodes);
    EXPECT_TRUE (shapeList().thumbnails[shapeList().getItemPath (0)].isValid());
}

TEST_F (GlintwoodLibraryShelfRoadTest, LayersPanelPlusOpensTheShapesTab)
{
    startWithPhoto();
    auto* plus = product().layerController->addLayerButton;
    ASSERT_NE (plus, nullptr);
    EXPECT_EQ (plus->getTooltip(), "Browse the Shapes library");
    ASSERT_EQ (shelf().libraryMode, 0);

    clickAt (*plus, { 17.0f, 22.0f });
    pumpFor (100);
    EXPECT_EQ (shelf().libraryMode, 1);
    EXPECT_TRUE (shapes().isShowing());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "no add-layer menu";
}

TEST_F (GlintwoodLibraryShelfRoadTest, ModesChoicesAndTheHeader)
{
    juce::StringArray added;
    shelf().addShape = [&added] (const juce::String& path) { added.add (path); };
    auto choose = [this] (int index) { shelf().imageListItemChosen (&shapeList(), index); };

    // Nothing without a picture.
    showOnDesktop();
    shelf().setLibraryMode (1);
    choose (0);
    EXPECT_TRUE (added.isEmpty()) << "no picture";
    shelf().setLibraryMode (0);

    startWithPhoto();

    // The tab strip stays 324 wide and centred, also on a narrow shelf; the header stays above.
    const auto bounds = shelf().getBounds();

    for (const int width : { 1024, 300 })
    {
        shelf().setSize (width, bounds.getHeight());
        EXPECT_EQ (shelf().modeTabs->getBounds(), juce::Rectangle<int> ((width - 324) / 2, 0, 324, 28)) << width;
    }

    shelf().setBounds (bounds);
    EXPECT_TRUE (shelf().header->isAlwaysOnTop());
    EXPECT_EQ (shelf().getIndexOfChildComponent (shelf().header.get()), shelf().getNumChildComponents() - 1);

    // Mode changes that change nothing.
    shelf().setLibraryMode (1);

    for (const int mode : { 1, 3, -1 })
    {
        shelf().setLibraryMode (mode);
        EXPECT_EQ (shelf().libraryMode, 1) << mode;
        EXPECT_EQ (shelf().modeTabs->selectedButton, shelf().modeTabs->buttons[1]) << mode;
    }

    // In another mode, with an index outside the list, or while a render runs: nothing.
    shelf().setLibraryMode (2);
    choose (0);
    shelf().setLibraryMode (1);
    choose (-1);
    choose (shapeList().itemCount);
    product().renderBusy = true;
    choose (0);
    product().renderBusy = false;
    EXPECT_TRUE (added.isEmpty());

    // Collapsed: at once.
    choose (0);
    ASSERT_EQ (added.size(), 1);
    EXPECT_EQ (added[0], shapeList().getItemPath (0));

    // Expanded: collapses first, adds once after the collapse; meanwhile a second choice and tab clicks are
    // refused, the tabs snapping back.
    shelf().setExpanded (true, false);
    ASSERT_TRUE (pumpUntil ([this] { return ! shelf().isTimerRunning (360); }));
    choose (1);
    EXPECT_EQ (shelf().pendingShapePath, shapeList().getItemPath (1));
    EXPECT_TRUE (shelf().isTimerRunning (HolidayLibraryShelf::pendingTimerId));
    EXPECT_EQ (added.size(), 1) << "not before the collapse";
    choose (2);
    clickAt (*shelf().modeTabs->buttons[0], { 54.0f, 14.0f });
    EXPECT_EQ (shelf().libraryMode, 1);
    EXPECT_EQ (shelf().modeTabs->selectedButton, shelf().modeTabs->buttons[1]);
    ASSERT_TRUE (pumpUntil ([this] { return ! shelf().isTimerRunning (HolidayLibraryShelf::pendingTimerId); }));
    pumpFor (400);
    EXPECT_EQ (added.joinIntoString ("|"), shapeList().getItemPath (0) + "|" + shapeList().getItemPath (1));
    EXPECT_FALSE (shelf().isExpandedOrCollapsing());

    // Leaving Shapes closes the category menu and the preset grid's edit mode; a change collapses.
    shapes().openCategoryMenu();
    ASSERT_NE (shapes().shapeCategoryMenu, nullptr);
    shelf().setLibraryMode (2);
    EXPECT_EQ (shapes().shapeCategoryMenu, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (shelf().textBrowser.isVisible());
    EXPECT_FALSE (shapes().isVisible());

    shelf().setLibraryMode (0);
    ASSERT_TRUE (product().savePreset ("Frost", false));
    ASSERT_TRUE (pumpUntil ([this] { return juce::Component::getNumCurrentlyModalComponents() == 0 && ! product().isRendering()
                                          && ! shelf().imageList->buttons.isEmpty(); }));
    shelf().toggleEditMode();
    ASSERT_TRUE (shelf().isEditModeShown());
    shelf().setExpanded (true, false);
    shelf().setLibraryMode (1);
    EXPECT_FALSE (shelf().isEditModeShown());
    EXPECT_FALSE (shelf().expanded);
}
