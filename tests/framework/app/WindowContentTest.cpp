// The window content: what buildInterface makes and where, the right-hand column's layout and slide, and the
// controls around modal overlays and panel dialogs. A layer-mode component with the product's switches.
#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/AppCategory.h"
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetManager.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxMainMenuButton.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/controls/SxTabSegmentController.h"
#include "tools/SxTool.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // What the next component is built with; set before the fixture makes the window.
    struct ContentCase
    {
        // Despite its name this is a height: ShelfStandIn hands it to the preset manager, and 28
        // here makes the browser 28 pixels taller.
        int libraryShelf = 0;
        int categories = 0;
        int effectsPerCategory = 0;
        // Replaces the detected host. The tests use 0 for the ordinary window, 8 for a Photos
        // session and 2 for a case in which several categories add no height to the browser.
        int hostKind = 0;
        juce::var storedLayerSize;          // void: nothing stored
    };

    // Global because the application creates the component itself and gives the fixture no way to
    // pass arguments. It is read while the window is being built, so a derived fixture must fill
    // it before calling the base SetUp; a later change reaches nothing already built.
    ContentCase nextCase;

    struct ShelfStandIn : public PresetManager
    {
        // The return value is a pixel count, not a flag; 0 stands for no shelf.
        int isLibraryShelf() override                       { return shelfHeight; }
        int shelfHeight = 0;
    };

    struct LayerModeComponent : public GenericAppComponentLayers
    {
        // Fills the categories in the constructor, so they are in place when the interface is
        // built and the build can decide on the randomize button and the browser height.
        LayerModeComponent()
        {
            for (int i = 0; i < nextCase.categories; ++i)
            {
                auto* category = appCategories.add (new AppCategory());
                category->name = "Category " + juce::String (i);

                // Stand-ins: the build only counts the effects.
                for (int e = 0; e < nextCase.effectsPerCategory; ++e)
                    category->prototypes.add (reinterpret_cast<Layer*> (static_cast<std::intptr_t> (0x1000 + e)));

                // Set only inside the loop. With no categories the index keeps the value the base
                // class gave it, and that is the case the "no category yet" expectations cover.
                currentAppCategoryIndex = 0;
            }
        }

        bool usesLayers() override                          { return true; }
        bool hasDockedPresetBar() override                  { return true; }
        bool hasToolPanel() override                        { return true; }
        bool keepsRandomizeButtonWithLayers() override      { return true; }

        PresetManager* createPresetManager() override
        {
            // The height is set before the manager is handed back, so the very first query by the
            // build already sees the case's value.
            auto* shelf = new ShelfStandIn();
            shelf->shelfHeight = nextCase.libraryShelf;
            return shelf;
        }

        // The base version runs first, then its answer is overwritten, so the result does not
        // depend on the machine running the tests. The stored splitter size goes in here as well,
        // because the layout reads it later in the start-up.
        void setupAndDetectHost() override
        {
            GenericAppComponentLayers::setupAndDetectHost();
            hostKind = nextCase.hostKind;

            if (! nextCase.storedLayerSize.isVoid())
                settings->setValue ("layerSplitterBarSize", nextCase.storedLayerSize);
        }
    };

    using LayerModeApplication = ApplicationWithComponent<LayerModeComponent>;

    // The value of key in the settings file as it is on disk; void when the file or the key is missing.
    juce::var storedSetting (const juce::File& file, const juce::String& key)
    {
        // Parses the file afresh on each call instead of asking the settings object, so a match
        // proves that the value was saved and not merely set in memory. The attribute is text,
        // which is why callers compare with "1" and "0" rather than with numbers. A void result
        // matches neither.
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return {};
    }
}

//==============================================================================
class WindowContentTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        // Made before the window, but not given to the component; a test that needs a picture sets
        // workingImage itself, and the others run without one.
        picture = std::make_unique<SxImageRgbaBytes> (40, 30);
        GuiAppFixture::SetUp();
    }

    void TearDown() override
    {
        // The component holds a plain pointer to an image the fixture owns. It is cleared while
        // the component still exists, so closing the window cannot act on that image.
        appComponent().workingImage = nullptr;
        // Without this reset the categories, host kind or stored size of one case would leak into
        // the next test's window.
        nextCase = {};
        GuiAppFixture::TearDown();
    }

    GenericApplication* createApplication() override       { return new LayerModeApplication(); }
    // The expected bounds throughout are worked out from this size. For example, the column's
    // resting place is 1024 - 256 = 768, and a hidden column or browser sits at 1024 or 768, just
    // past the edge.
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GenericAppComponent& c()                                { return appComponent(); }
    juce::Component& column()                               { return *c().effectControlComponent; }
    juce::Component& browser()                              { return *c().presetManager->getDockedComponent(); }

    /** The start-up's step: the browser comes up, the column slides in; waits until timer 101 has fixed it. */
    void start()
    {
        // The qualified name bypasses virtual dispatch, so exactly this class's start-up step
        // runs, whatever a derived component overrides. The wait needs both conditions, since the
        // timer and the animation can end at different moments. A failed assertion here leaves
        // only this helper, not the calling test.
        c().GenericAppComponent::appHasStarted();
        ASSERT_TRUE (pumpUntil ([this] { return ! c().isTimerRunning (101)
                                                && ! c().linkedAnimator.isAnimating (&column()); }, 2000));
    }

    // Looks at direct children only and returns the first match, or null. That matters because the
    // column and the effect panel inside it share one ID.
    static juce::Component* childWithID (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
            if (child->getComponentID() == id)
                return child;

        return nullptr;
    }

    std::unique_ptr<SxImageRgbaBytes> picture;
};

TEST_F (WindowContentTest, AfterTheStartEveryPartSitsWhereTheLayoutSays)
{
    start();

    struct Row { const char* what; juce::Component* component; juce::Rectangle<int> bounds; };

    // 155 is the browser's height with no shelf and no categories, so its top is at 613. The
    // column then runs from 33 to 613, which is 580 high. The canvas goes one pixel under its
    // neighbours: it is 769 wide beside a column at 768, and it ends at 63 + 551 = 614. Each
    // rectangle is relative to the component's own parent, hence the tool row's y of 0.
    const int browserTop = 768 - 155;
    const Row rows[] = {
        { "topBar",             childWithID (c(), "topBar"),                    { 0, 0, 1024, 33 } },
        { "topBarShadow",       childWithID (c(), "topBarShadow"),              { 0, 33, 1024, 8 } },
        { "getPhotoButton",     c().getPhotoButton,                             { 16, 1, 50, 30 } },
        { "savePhotoButton",    c().savePhotoButton,                            { 82, 1, 50, 30 } },
        { "cropButton",         c().cropButton,                                 { 307, 1, 50, 30 } },
        { "zoomInButton",       c().zoomInButton,                               { 367, 1, 50, 30 } },
        { "undoButton",         c().undoButton,                                 { 427, 1, 50, 30 } },
        { "redoButton",         c().redoButton,                                 { 487, 1, 50, 30 } },
        { "zoomOutButton",      c().zoomOutButton,                              { 547, 1, 50, 30 } },
        { "originalButton",     c().originalButton,                             { 607, 1, 50, 30 } },
        { "infoButton",         c().infoButton,                                 { 844, 1, 50, 30 } },
        { "productsButton",     c().productsButton,                             { 898, 1, 50, 30 } },
        { "randomizeButton",    c().randomizeButton,                            { 956, 1, 50, 30 } },
        { "column",             c().effectControlComponent,                     { 768, 33, 256, browserTop - 33 } },
        { "browser",            &browser(),                                     { 0, browserTop, 1024, 155 } },
        { "subToolBarComp",     childWithID (c(), "subToolBarComp"),            { 0, 33, 768, 30 } },
        { "tool area",          c().subToolInsideControl,                       { 50, 33, 718, 30 } },
        { "canvas",             c().document,                                   { 0, 63, 769, browserTop - 62 } },
        { "tool row",           c().toolTabController,                          { 4, 0, 718, 30 } },
        { "arrowRightButton",   c().arrowRightButton,                           { 1024 - 256 - 33, 33, 41, 30 } },
        { "leftArrowButton",    c().leftArrowButton,                            { 1024 - 35, 33, 41, 30 } },
    };

    for (const auto& row : rows)
    {
        // Fatal, because the next line dereferences the pointer. The row's name is printed, since
        // the loop would otherwise not tell which part failed.
        ASSERT_NE (row.component, nullptr) << row.what;
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;
    }

    // The names the change handler goes by, and the IDs the expressions go by.
    EXPECT_EQ (c().savePhotoButton->getComponentID(), "savePhotoButton");
    EXPECT_EQ (browser().getComponentID(), "presetControlComponent");
    EXPECT_EQ (column().getComponentID(), "effectControlComponent");
    EXPECT_EQ (c().subToolInsideControl->getName(), "subToolInsideControlComponent");
    EXPECT_EQ (c().panTool->getName(), "panTool");
    // The pan tool is the sole entry in the list, and it is also the one selected from the start.
    EXPECT_EQ (c().tools, juce::Array<SxTool*> (c().panTool));
    EXPECT_EQ (c().currentTool, c().panTool);

    // The shadow lies in front of the top bar and takes no input; the tool strip lies behind it.
    auto* shadow = childWithID (c(), "topBarShadow");
    // In JUCE a higher child index means further to the front, so these comparisons check the
    // drawing order.
    EXPECT_GT (c().getIndexOfChildComponent (shadow), c().getIndexOfChildComponent (c().topBar));
    EXPECT_FALSE (shadow->isEnabled());
    EXPECT_LT (c().getIndexOfChildComponent (c().subToolBar), c().getIndexOfChildComponent (c().topBar));

    // Behind everything: opaque grey 120.
    juce::Image own (juce::Image::ARGB, 4, 4, true);
    // Calling paint directly draws the component without its children. The image starts out fully
    // transparent, so an opaque grey pixel can only come from the component's own background.
    juce::Graphics g (own);
    c().paint (g);
    EXPECT_EQ (own.getPixelAt (2, 2), juce::Colour::fromRGB (120, 120, 120));
}

TEST_F (WindowContentTest, InsideTheColumnLayersOverSplitterOverEffects)
{
    start();

    const auto& col = column();
    ASSERT_NE (c().columnHeader, nullptr);
    EXPECT_EQ (c().columnHeader->getBounds(), juce::Rectangle<int> (0, 0, 256, 30));
    EXPECT_EQ (c().columnHeader->colour, (SxPixel) 0x4d4d4dff);
    EXPECT_EQ (static_cast<SxColorComponent&> (column()).colour, (SxPixel) 0x343434ff);

    auto* layers = c().layerController;
    auto* splitter = c().columnSplitter;
    auto* effects = c().effectPanel;
    ASSERT_TRUE (layers != nullptr && splitter != nullptr && effects != nullptr);

    EXPECT_EQ (layers->getComponentID(), "layerContainer");
    EXPECT_EQ (effects->getComponentID(), "effectControlComponent") << "the same ID as the column";
    EXPECT_EQ (layers->getParentComponent(), &col);
    // The cast converts to the interface type before comparing. With several base classes that can
    // change the address, so the pointers have to be compared as the same type.
    EXPECT_EQ (layers->delegate, static_cast<LayerControllerDelegate*> (&c()));
    EXPECT_EQ (layers->layerManager, c().layerManager);

    // Stacked without gaps over the column's height, the splitter 8 high.
    EXPECT_EQ (layers->getY(), 0);
    // These checks form a chain: layers from 0, then 8 pixels of splitter, then effects down to
    // the column's bottom. If any part leaves a gap or overlaps, one link fails.
    EXPECT_EQ (splitter->getY(), layers->getBottom());
    EXPECT_EQ (splitter->getHeight(), 8);
    EXPECT_EQ (effects->getY(), splitter->getBottom());
    EXPECT_EQ (effects->getBottom(), col.getHeight());
    EXPECT_EQ (effects->getWidth(), 256);

    // The layers panel's own title bar, title and row background.
    ASSERT_NE (layers->titleBar, nullptr);
    EXPECT_EQ (layers->titleBar->getBounds(), juce::Rectangle<int> (0, 0, 256, 30));
    EXPECT_EQ (layers->titleLabel->getText(), "LAYERS");
    EXPECT_EQ (layers->rowBackground->getName(), "layerColorComponent");
    // One pixel stays free at the left, right and bottom: the background starts below the 30 pixel
    // title bar and ends at 30 + (height - 31), which is height - 1.
    EXPECT_EQ (layers->rowBackground->getBounds(), juce::Rectangle<int> (1, 30, 254, layers->getHeight() - 31));

    // The effect panel: title strip, tab strip at 62, "ADJUST", the randomize button, the pages.
    EXPECT_EQ (c().effectTitleBar->getBounds(), juce::Rectangle<int> (0, 0, 256, 30));
    EXPECT_EQ (c().tabSegmentController->getBounds(), juce::Rectangle<int> (62, 0, 256 - 62, 30));
    EXPECT_EQ (c().effectTitleLabel->getText(), "ADJUST");
    EXPECT_EQ (c().effectTitleLabel->getPosition(), juce::Point<int> (2, 3));
    // Both start as true so that the expectation below passes only if the call really reports
    // false. The label lies over the title strip and must let clicks through.
    bool labelTakesClicks = true, labelChildrenTakeClicks = true;
    c().effectTitleLabel->getInterceptsMouseClicks (labelTakesClicks, labelChildrenTakeClicks);
    EXPECT_FALSE (labelTakesClicks);
    // Taller than the 30 pixel strip and centred on it: from -7 to 37 the middle is 15.
    // Horizontally it runs from 206 to 250, over the tab strip, so it has to stay on top.
    EXPECT_EQ (c().randomizeEffectButton->getBounds(), juce::Rectangle<int> (256 - 50, -7, 44, 44));
    EXPECT_TRUE (c().randomizeEffectButton->isAlwaysOnTop());
    EXPECT_TRUE (c().randomizeEffectButton->isVisible()) << "no category yet";
    // The pages start 5 pixels below the strip and end exactly at the panel's bottom, since 35 +
    // (height - 35) = height.
    EXPECT_EQ (c().mainTabController->getBounds(), juce::Rectangle<int> (0, 35, 256, effects->getHeight() - 35));
    EXPECT_EQ (c().tabSegmentController->owner.getComponent(), c().mainTabController);
}

//==============================================================================
struct RandomizeCase { int categories; int effects; bool shown; };

class WindowContentRandomize : public WindowContentTest,
                               public ::testing::WithParamInterface<RandomizeCase>
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which builds the window from these values.
        nextCase.categories = GetParam().categories;
        nextCase.effectsPerCategory = GetParam().effects;
        WindowContentTest::SetUp();
    }
};

// What counts is the number of effects in the current category, not the total. Three categories of
// one effect each still hide the button, since category 0 offers nothing to choose from, while one
// category with three effects shows it. With no category at all it stays visible.
TEST_P (WindowContentRandomize, TheEffectRandomizeButtonHidesForASingleEffect)
{
    ASSERT_NE (c().randomizeEffectButton, nullptr);
    EXPECT_EQ (c().randomizeEffectButton->isVisible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P (Categories, WindowContentRandomize,
                          ::testing::Values (RandomizeCase { 0, 0, true }, RandomizeCase { 1, 1, false },
                                             RandomizeCase { 1, 3, true }, RandomizeCase { 3, 1, false }));

//==============================================================================
struct BrowserCase { int libraryShelf; int categories; int hostKind; int height; };

class WindowContentBrowser : public WindowContentTest,
                             public ::testing::WithParamInterface<BrowserCase>
{
protected:
    void SetUp() override
    {
        nextCase.libraryShelf = GetParam().libraryShelf;
        nextCase.categories = GetParam().categories;
        nextCase.hostKind = GetParam().hostKind;
        WindowContentTest::SetUp();
    }
};

// Checks the browser in its three states in order: parked, shown, hidden. Only the y position
// changes between them; the height is settled by the build.
TEST_P (WindowContentBrowser, HeightFollowsTheShelfAndTheCategories)
{
    // Parked just below the window until the start-up shows it.
    EXPECT_EQ (browser().getBounds(), juce::Rectangle<int> (0, 768, 1024, GetParam().height));

    // Each slide takes 150 ms; timers 201 and 200 then pin the place and write the setting.
    c().presetManager->showPanel();
    // The timer is what ends a slide, so the final bounds and the saved setting may be checked
    // only after it has stopped. Showing uses 201, hiding uses 200.
    ASSERT_TRUE (pumpUntil ([this] { return ! c().presetManager->isTimerRunning (201); }));
    EXPECT_EQ (browser().getBounds(), juce::Rectangle<int> (0, 768 - GetParam().height, 1024, GetParam().height));
    EXPECT_EQ (storedSetting (c().getSettingsFile(), "PresetManagerOpened"), juce::var ("1"));

    c().presetManager->hidePanel();
    ASSERT_TRUE (pumpUntil ([this] { return ! c().presetManager->isTimerRunning (200); }));
    EXPECT_EQ (browser().getY(), 768);
    EXPECT_EQ (storedSetting (c().getSettingsFile(), "PresetManagerOpened"), juce::var ("0"));
}

// The heights add up from 155: a shelf adds its 28, and more than one category adds 30. So 28 with
// three categories gives 155 + 28 + 30 = 213. With host kind 2 the 30 is left out, which gives
// 183.
INSTANTIATE_TEST_SUITE_P (Shelves, WindowContentBrowser,
                          ::testing::Values (BrowserCase { 0, 1, 0, 155 }, BrowserCase { 28, 1, 0, 183 },
                                             BrowserCase { 0, 3, 0, 185 }, BrowserCase { 28, 3, 0, 213 },
                                             BrowserCase { 28, 3, 2, 183 }));

TEST_F (WindowContentTest, PresetFoldersLieInTheDataFolder)
{
    const auto data = dataFolder().getDataHome().getChildFile (c().getDataFolderName());
    // The two folder names follow different spellings, with and without an underscore. They are
    // literal names on disk, so they must stay exactly as they are for existing presets to be
    // found.
    EXPECT_EQ (c().presetManager->getEffectPresetsFolder(), data.getChildFile ("EffectPresets").getFullPathName());
    EXPECT_EQ (c().presetManager->getLayerPresetsFolder(), data.getChildFile ("Layer_Presets").getFullPathName());
    EXPECT_EQ (c().presetManager->getCurrentPresetFolder(), c().presetManager->getEffectPresetsFolder());
    EXPECT_EQ (c().presetManager->owner, static_cast<PresetManagerCallback*> (&c()));
}

//==============================================================================
class WindowContentPhotos : public WindowContentTest
{
protected:
    void SetUp() override
    {
        // The host kind is known before the build here, so the Photos controls are built directly.
        // The later test that calls enterPhotosExtensionMode covers the switch on a finished
        // window.
        nextCase.hostKind = 8;
        WindowContentTest::SetUp();
    }
};

TEST_F (WindowContentPhotos, APhotosSessionAppliesInsteadOfSavingAndCannotOpenOrCrop)
{
    auto* apply = dynamic_cast<SxRoundRectangleButton*> (c().savePhotoButton);
    ASSERT_NE (apply, nullptr);
    EXPECT_EQ (apply->getName(), "savePhotoButton");
    EXPECT_EQ (apply->caption, "Apply to Photo");
    EXPECT_EQ (apply->cornerRadius, 1);
    EXPECT_EQ (apply->getBounds(), juce::Rectangle<int> (15, 5, 130, 24));
    EXPECT_EQ (apply->getTooltip(), "Apply your image back to Photos.");

    ASSERT_NE (c().getPhotoButton, nullptr);
    EXPECT_FALSE (c().getPhotoButton->isVisible()) << "made, never shown";
    // Null, not merely hidden, so code that runs in this mode must check the crop button before
    // using it. After a later hand-over the button exists and is invisible instead.
    EXPECT_EQ (c().cropButton, nullptr);
}

//==============================================================================
TEST_F (WindowContentTest, TheColumnWaitsOutsideThenSlidesInOnceWithTheCanvasFollowing)
{
    // No start() yet, so this is the state the build leaves: the column just right of the window
    // and the canvas across the full width plus its one pixel of overlap.
    EXPECT_EQ (column().getX(), 1024);
    EXPECT_FALSE (c().arrowRightButton->isVisible());
    EXPECT_FALSE (c().leftArrowButton->isVisible());
    EXPECT_EQ (c().document->getWidth(), 1025);

    // Called directly rather than through start(), which would wait for the end. No messages are
    // pumped before the next checks, so they see the slide at its very beginning.
    c().GenericAppComponent::appHasStarted();
    ASSERT_TRUE (c().linkedAnimator.isAnimating (&column()));
    // Kept as a copy so it can be compared after the second show, which must neither restart the
    // slide nor aim it elsewhere.
    const auto destination = c().linkedAnimator.getTaskFor (&column())->destination;
    EXPECT_EQ (destination.getX(), 768);
    EXPECT_TRUE (c().isTimerRunning (101));
    EXPECT_EQ (c().getTimerInterval (101), 150);
    EXPECT_EQ (storedSetting (c().getSettingsFile(), "effectControlComponentOpened"), juce::var ("1")) << "saved at once";

    // A second show while it moves changes nothing.
    c().showEffectColumn();
    ASSERT_TRUE (c().linkedAnimator.isAnimating (&column()));
    EXPECT_EQ (c().linkedAnimator.getTaskFor (&column())->destination, destination);

    ASSERT_TRUE (pumpUntil ([this] { return ! c().isTimerRunning (101)
                                            && ! c().linkedAnimator.isAnimating (&column()); }, 2000));
    EXPECT_EQ (column().getX(), 768);
    // Once the slide is over the column is held by an expression instead of fixed numbers, so it
    // follows window resizes and the browser's top edge. The animation alone would leave it where
    // it stopped.
    EXPECT_EQ (getLayoutExpression (column()), "parent.width - 256, topBar.height, left + 256, presetControlComponent.top");
    EXPECT_EQ (c().document->getWidth(), 769);
    EXPECT_EQ (c().subToolBar->getWidth(), 768);
    EXPECT_EQ (column().getBottom(), browser().getY()) << "down to the browser that came up";

    // Enabled and visible are separate here: the arrows swap their enabled state with the column's
    // position, but showing the column does not make the hide arrow visible.
    EXPECT_TRUE (c().arrowRightButton->isEnabled());
    EXPECT_FALSE (c().leftArrowButton->isEnabled());
    EXPECT_FALSE (c().arrowRightButton->isVisible()) << "nothing shows the hide arrow";
}

TEST_F (WindowContentTest, HidingSlidesTheColumnOutAndFadesTheShowArrowIn)
{
    start();
    c().hideEffectColumn();

    // Hiding mirrors showing with timer 100 in place of 101. The hide arrow is disabled and the
    // setting saved at once, before the column has moved.
    EXPECT_TRUE (c().isTimerRunning (100));
    EXPECT_FALSE (c().arrowRightButton->isEnabled());
    EXPECT_EQ (storedSetting (c().getSettingsFile(), "effectControlComponentOpened"), juce::var ("0"));

    ASSERT_TRUE (pumpUntil ([this] { return ! c().isTimerRunning (100)
                                            && ! c().linkedAnimator.isAnimating (&column()); }, 2000));
    EXPECT_EQ (column().getX(), 1024);
    EXPECT_EQ (c().document->getWidth(), 1025);
    EXPECT_TRUE (c().leftArrowButton->isEnabled());
    EXPECT_TRUE (c().leftArrowButton->isVisible());
    EXPECT_EQ (c().leftArrowButton->getBounds(), juce::Rectangle<int> (1024 - 35, 33, 41, 30));

    // And back by the show arrow's click.
    c().controlChanged (c().leftArrowButton);
    ASSERT_TRUE (pumpUntil ([this] { return ! c().isTimerRunning (101)
                                            && ! c().linkedAnimator.isAnimating (&column()); }, 2000));
    EXPECT_EQ (column().getX(), 768);
}

//==============================================================================
TEST_F (WindowContentTest, AfterTheBuildOnlyOpeningInfoProductsAndTheArrowsAreEnabled)
{
    juce::StringArray enabled;

    // The casts give the list a single element type. Names are collected in this order, so the
    // expected array must keep the same order.
    for (auto* button : { c().getPhotoButton, c().savePhotoButton, c().cropButton, c().undoButton, c().zoomInButton,
                          c().zoomOutButton, c().redoButton, c().originalButton, c().infoButton, c().productsButton,
                          c().randomizeButton,
                          static_cast<juce::Button*> (c().randomizeEffectButton),
                          static_cast<juce::Button*> (c().arrowRightButton),
                          static_cast<juce::Button*> (c().leftArrowButton) })
    {
        ASSERT_NE (button, nullptr);

        if (button->isEnabled())
            enabled.add (button->getName());
    }

    EXPECT_EQ (enabled, juce::StringArray ({ "getPhotoButton", "infoButton", "productsButton", "arrowRightButton",
                                             "leftArrowButton" }));
    EXPECT_FALSE (c().toolTabController->isEnabled());
    EXPECT_FALSE (c().controlsEnabled);

    // Written and saved by the build itself.
    EXPECT_EQ (storedSetting (c().getSettingsFile(), "freshProject"), juce::var ("1"));

    // With a picture everything comes on; the crop button as well.
    c().workingImage = picture.get();
    // The working image has to be set first, because enabling takes its presence into account.
    c().enableControls();
    EXPECT_TRUE (c().cropButton->isEnabled());
    EXPECT_TRUE (c().toolTabController->isEnabled());
    EXPECT_TRUE (c().randomizeEffectButton->isEnabled());
}

TEST_F (WindowContentTest, TheCanvasTakesTheFocusSoonAfterTheBuild)
{
    // Keyboard focus needs a component that is really on screen, so the window has to be shown.
    showOnDesktop();
    // The build's own timer could fire at any point during the set-up. It is stopped, the focus is
    // moved to the content, and the timer is started again, so the delay counts from a known
    // moment.
    c().stopTimer (9000);
    c().grabKeyboardFocus();
    ASSERT_FALSE (c().document->hasKeyboardFocus (false));

    // The build's timer, started again as the build starts it.
    c().startTimer (9000, 600);
    // 450 ms is short of the timer's 600, so the canvas must not have the focus yet. The wait
    // after it is generous to allow for a slow machine.
    pumpFor (450);
    EXPECT_FALSE (c().document->hasKeyboardFocus (false));
    EXPECT_TRUE (pumpUntil ([this] { return c().document->hasKeyboardFocus (false); }, 1500));
}

//==============================================================================
TEST_F (WindowContentTest, SplitterSizesAreStoredAsProportionsWithinTheirLimits)
{
    start();
    auto& settings = *c().settings;

    // A negative size is a proportion of the total in JUCE's stretchable layout: -0.25 is a
    // quarter and -0.8 is 80 percent. The larger share is therefore the smaller number, which is
    // why the limits look reversed.
    for (auto* key : { "layerSplitterBarSize", "controlSplitterBarSize" })
    {
        const auto value = settings.getValue (key);
        ASSERT_TRUE (value.isNotEmpty()) << key;
        const double size = value.getDoubleValue();
        EXPECT_GE (size, -0.8) << key;
        EXPECT_LE (size, -0.25) << key;
    }

    // A window resize lays the column out again and stores again.
    settings.setValue ("layerSplitterBarSize", "unset");
    settings.setValue ("controlSplitterBarSize", "unset");
    window().setContentComponentSize (1200, 900);
    EXPECT_NE (settings.getValue ("layerSplitterBarSize"), "unset");
    EXPECT_NE (settings.getValue ("controlSplitterBarSize"), "unset");
    EXPECT_EQ (c().effectPanel->getBottom(), column().getHeight());

    // The column's own resize lays out without storing.
    settings.setValue ("layerSplitterBarSize", "unset");
    column().setPositioner (nullptr);       // else its expression puts it back at once
    column().setSize (256, 400);
    EXPECT_EQ (c().effectPanel->getBottom(), 400);
    EXPECT_EQ (c().layerController->getHeight() + 8 + c().effectPanel->getHeight(), 400);
    EXPECT_EQ (settings.getValue ("layerSplitterBarSize"), "unset");
}

class WindowContentStoredSplitter : public WindowContentTest
{
protected:
    void SetUp() override
    {
        // Asks for 90 percent, beyond the 80 percent limit.
        nextCase.storedLayerSize = -0.9;
        WindowContentTest::SetUp();
    }
};

TEST_F (WindowContentStoredSplitter, AStoredSizeBeyondTheLimitIsHeldToIt)
{
    start();
    // The column is 580 high here, so the panel may be at most 464 and must exceed 290. The
    // default quarter would be only 145, so a value that was ignored cannot pass.
    const int height = column().getHeight();

    // At most 80 % of the column for the layers panel, but far more than the default quarter.
    EXPECT_LE (c().layerController->getHeight(), juce::roundToInt (height * 0.8));
    EXPECT_GT (c().layerController->getHeight(), height / 2) << "the stored size was read";
    // The limited value replaces the stored one, so the setting does not keep -0.9.
    EXPECT_GE (c().settings->getDoubleValue ("layerSplitterBarSize"), -0.8);
}

//==============================================================================
TEST_F (WindowContentTest, ControlsComeBackOnlyWhenTheLastOverlayHasGone)
{
    showOnDesktop();
    c().workingImage = picture.get();
    c().enableControls();
    ASSERT_TRUE (c().controlsEnabled);

    // Two overlays, since one could not show whether the component tracks all that are open or
    // just reacts to the latest hide.
    juce::Component a, b;
    c().addAndMakeVisible (a);
    c().addAndMakeVisible (b);

    c().showModalOverlay (&a, true);
    c().showModalOverlay (&b, false);
    EXPECT_FALSE (c().controlsEnabled);

    c().hideModalOverlay (&b);
    EXPECT_FALSE (c().controlsEnabled) << "A is still up";
    EXPECT_FALSE (c().undoButton->isEnabled());
    EXPECT_FALSE (c().alertSoundAllowed);

    c().hideModalOverlay (&a);
    EXPECT_TRUE (c().controlsEnabled);
    EXPECT_TRUE (c().undoButton->isEnabled());
    EXPECT_TRUE (c().alertSoundAllowed);

    // The overlays live on the stack, so they leave the component before they go out of scope.
    c().removeChildComponent (&a);
    c().removeChildComponent (&b);
}

TEST_F (WindowContentTest, APanelDialogDisablesAndItsClosingUndoesEachStep)
{
    c().workingImage = picture.get();
    c().enableControls();
    // Turned on first, so that the check after opening proves the panel switched it off.
    c().alertSoundAllowed = true;

    juce::Component panel;
    c().panelDialogOpened (&panel);

    EXPECT_TRUE (c().panelDialogOpen);
    EXPECT_EQ (c().panelDialog, &panel);
    EXPECT_FALSE (c().alertSoundAllowed);
    EXPECT_FALSE (c().controlsEnabled);
    EXPECT_FALSE (c().toolTabController->isEnabled());

    // No control comes back while the panel is open.
    c().enableControls();
    // enableControls is refused while the panel is open even though a picture is present, so
    // unrelated callers cannot bring the controls back behind the dialog.
    EXPECT_FALSE (c().controlsEnabled);

    c().panelDialogClosed (&panel);
    EXPECT_FALSE (c().panelDialogOpen);
    EXPECT_EQ (c().panelDialog, nullptr);
    // Unlike hiding the last overlay, closing the panel does not turn the alert sound back on.
    EXPECT_FALSE (c().alertSoundAllowed);
    EXPECT_TRUE (c().controlsEnabled) << "closing the panel gives the controls back";
    EXPECT_TRUE (c().savePhotoButton->isEnabled());
    EXPECT_TRUE (c().toolTabController->isEnabled());
}

TEST_F (WindowContentTest, APhotosHandOverAfterTheBuildLeavesOneSaveButtonTheApplyButton)
{
    // The window was built with the ordinary save and crop buttons, so the switch has to replace
    // the first and hide the second.
    c().enterPhotosExtensionMode();

    int saveButtons = 0;
    // A std::function because the lambda calls itself by name. It walks the whole tree, so a
    // leftover save button is found at whatever depth it sits.
    std::function<void (juce::Component&)> count = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            saveButtons += child->getName() == "savePhotoButton" ? 1 : 0;
            count (*child);
        }
    };
    count (c());

    EXPECT_EQ (saveButtons, 1);
    ASSERT_NE (c().photosApplyButton, nullptr);
    // savePhotoButton must point to the new button, since the code that switches the controls goes
    // through it. The cast only brings both pointers to the same type.
    EXPECT_EQ (static_cast<juce::Component*> (c().savePhotoButton), c().photosApplyButton);
    EXPECT_FALSE (c().getPhotoButton->isVisible());
    EXPECT_FALSE (c().cropButton->isVisible());

    // The controls' switching reaches the apply button.
    c().workingImage = picture.get();
    c().enableControls();
    EXPECT_TRUE (c().photosApplyButton->isEnabled());
    c().disableControls();
    EXPECT_FALSE (c().photosApplyButton->isEnabled());
}
