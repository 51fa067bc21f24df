// The Style Browser in the product's window: tabs from the preset folders, a preset saved with the add
// button appears as a thumbnail, a click on it brings the saved card back in one undo step (also from the
// expanded browser, after its collapse), the edit mode's stars and delete icons, the hover call-out and the
// group list. The snapshots are kept for looking at (GLINTWOOD_LOOK_DIR).
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetGroupButton.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetImageListButton.h"
#include "panels/presets/PresetManagerCategory.h"
#include "panels/presets/SxExpandTabButton.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxPopoverComboBoxItem.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

/** A wide frame of its colour around the picture below. */
class BrowserLookFrameLayer : public Layer
{
public:
    Layer* clone() override                                 { return new BrowserLookFrameLayer(); }
    juce::String getDisplayName() override                  { return "Browser Frame"; }

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        set.setInt ("frameRed", red);
        Layer::saveToPropertySet (set, flags);
    }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        red = set.getIntValue ("frameRed", 0);
        Layer::loadFromPropertySet (set, flags);
    }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);
        const int border = outputImage->width / 12;

        for (int y = 0; y < outputImage->height; ++y)
            for (int x = 0; x < outputImage->width; ++x)
                if (x < border || y < border || x >= outputImage->width - border || y >= outputImage->height - border)
                    outputImage->setPixel (makeSxPixel (255, (std::uint8_t) red, 40, 60), x, y);
    }

    int red = 0;
};

namespace
{
    juce::var storedSetting (const juce::File& file, const juce::String& key)
    {
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return {};
    }

    /** The window's snapshot with a component on the desktop of its own painted in its place. */
    juce::Image withDesktopComponentOver (juce::Image snapshot, juce::Component& window, juce::Component* c)
    {
        if (c != nullptr && c->isOnDesktop())
        {
            juce::Graphics g (snapshot);
            const auto at = c->getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()), at.x, at.y);
        }

        return snapshot;
    }
}

class GlintwoodPresetBrowserTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    void SetUp() override
    {
        static const bool registered = [] { registerLayerEffect (new BrowserLookFrameLayer()); return true; }();
        (void) registered;
        GuiAppFixture::SetUp();

        // These tests lay out folders of their own: the stock presets the start installed go.
        presetsRoot().deleteRecursively();
        presetsRoot().createDirectory();
    }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    PresetManagerCategory& browser() const                  { return *dynamic_cast<PresetManagerCategory*> (product().presetManager); }
    PresetImageList& grid() const                           { return *browser().imageList; }
    juce::File presetsRoot() const                          { return juce::File (browser().getEffectPresetsFolder()); }

    bool finishRenders()                                    { return pumpUntil ([] { return gRenderThread == nullptr; }); }

    /** The start-up: the browser slides in, then a photo is opened. */
    void startWithPhoto()
    {
        showOnDesktop();
        product().GenericAppComponent::appHasStarted();
        ASSERT_TRUE (pumpUntil ([this] { return ! browser().isTimerRunning (201) && ! browser().animator.isAnimating (browser().getDockedComponent()); }));
        ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (finishRenders());
    }

    BrowserLookFrameLayer* addFrame (int red)
    {
        auto* layer = new BrowserLookFrameLayer();
        layer->red = red;
        layer->setLayerCallback (&product());
        layer->workingImageChanged (product().workingImage, false);
        stack().addLayer (layer);
        product().layerController->update();
        product().renderNow();
        EXPECT_TRUE (finishRenders());
        return layer;
    }

    /** The add button, a name, OK: true once the preset's thumbnail shows in the grid. */
    bool savePresetWithTheAddButton (const juce::String& name, int thumbnailsAfter)
    {
        clickAt (*browser().addPresetButton, { 22.0f, 26.0f });
        juce::Component::SafePointer<SxNamingDialog> dialog (dynamic_cast<SxNamingDialog*> (product().currentNamingDialog.getComponent()));

        if (dialog == nullptr)
            return false;

        pumpUntil ([dialog] { return dialog == nullptr || ! dialog->animator.isAnimating (dialog); });
        dialog->nameBox->setText (name);
        clickAt (*dialog->okButton, { 20.0f, 10.0f });
        return pumpUntil ([this, thumbnailsAfter] { return grid().buttons.size() == thumbnailsAfter
                                                        && juce::Component::getNumCurrentlyModalComponents() == 0; });
    }

    PresetImageListButton* thumbnailNamed (const juce::String& name)
    {
        for (auto* b : grid().buttons)
            if (juce::File (b->path).getFileNameWithoutExtension() == name)
                return b;

        return nullptr;
    }

    int frameRed()
    {
        for (auto* layer : stack().layers)
            if (auto* frame = dynamic_cast<BrowserLookFrameLayer*> (layer))
                return frame->red;

        return -1;
    }

    void look (const char* name, juce::Component* desktopComponent = nullptr)
    {
        canvaslooks::keepForLooking (withDesktopComponentOver (paintToImage (window()), window(), desktopComponent), name);
    }
};

TEST_F (GlintwoodPresetBrowserTest, SaveAThumbnailChooseItExpandedAndCollapsedAndEditFavouritesAndDeletes)
{
    presetsRoot().getChildFile ("Cards").createDirectory();
    presetsRoot().getChildFile ("Winter").createDirectory();
    browser().buildInterface();
    startWithPhoto();

    // The tabs of the two folders; a click on "Winter" is remembered in the settings file at once.
    ASSERT_NE (browser().segmentController, nullptr);
    ASSERT_EQ (browser().segmentController->buttons.size(), 2);
    clickAt (*browser().segmentController->buttons[1], { 40.0f, 14.0f });
    EXPECT_EQ (grid().folderName, "Winter");
    EXPECT_EQ (storedSetting (product().getSettingsFile(), "LastPresetFolder"), juce::var ("Winter"));
    EXPECT_EQ (storedSetting (product().getSettingsFile(), "LastPresetCategory"), juce::var ("1"));

    // A card with a red frame, saved as "Snow" with the add button: its thumbnail shows after the refresh.
    const auto card = stack().layers.size();
    addFrame (200);
    ASSERT_TRUE (savePresetWithTheAddButton ("Snow", 1));
    EXPECT_TRUE (presetsRoot().getChildFile ("Winter/Snow.pre").existsAsFile());
    EXPECT_TRUE (grid().buttons[0]->picture.isValid()) << "the embedded thumbnail";
    ASSERT_NE (grid().buttons[0]->nameLabel, nullptr);
    EXPECT_EQ (grid().buttons[0]->nameLabel->getText(), "Snow");
    look ("glintwood_browser_docked.png");

    // The card changed, then the thumbnail clicked: the saved look comes back in one undo step.
    addFrame (20);
    ASSERT_EQ (stack().layers.size(), card + 2);
    const int undoBefore = product().undoStore.getCurrent();
    clickAt (*grid().buttons[0], { 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([this, card] { return stack().layers.size() == card + 1; }));
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (frameRed(), 200);
    EXPECT_EQ (product().undoStore.getCurrent(), undoBefore + 1);

    // The expand tab grows the browser over the canvas.
    ASSERT_NE (browser().expandTab, nullptr);
    EXPECT_EQ (browser().expandTab->getTooltip(), "Expand the library");
    const int dockedHeight = browser().getHeight();
    addFrame (30);
    clickAt (*browser().expandTab, { 30.0f, 7.0f });
    ASSERT_TRUE (pumpUntil ([this] { return browser().expanded && ! browser().isTimerRunning (360); }));
    EXPECT_GT (browser().getHeight(), dockedHeight);
    EXPECT_EQ (browser().getHeight(), browser().getDockedPanelHeight());
    EXPECT_EQ (browser().expandTab->getTooltip(), "Collapse the library");
    EXPECT_TRUE (grid().expanded);
    look ("glintwood_browser_expanded.png");

    // A choice while expanded: the browser collapses first, then the preset comes.
    clickAt (*grid().buttons[0], { 20.0f, 20.0f });
    EXPECT_EQ (browser().pendingPresetPath, presetsRoot().getChildFile ("Winter/Snow.pre").getFullPathName());
    EXPECT_TRUE (browser().isExpandedOrCollapsing());
    ASSERT_TRUE (pumpUntil ([this, card] { return stack().layers.size() == card + 1 && ! browser().isExpandedOrCollapsing(); }));
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (frameRed(), 200);
    EXPECT_EQ (browser().getHeight(), dockedHeight);
    EXPECT_FALSE (grid().expanded);

    // A second preset; a long press enters the edit mode with stars, and chooses nothing.
    ASSERT_TRUE (savePresetWithTheAddButton ("Stars", 2));
    const auto layersBefore = stack().layers.size();
    pressAt (*thumbnailNamed ("Stars"), { 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([this] { return grid().isEditModeShown(); }));
    releaseAt (*thumbnailNamed ("Stars"), { 30.0f, 30.0f });
    pumpFor (400);
    EXPECT_TRUE (grid().isEditModeShown());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &grid());
    EXPECT_EQ (stack().layers.size(), layersBefore);
    look ("glintwood_browser_edit_mode.png");

    // The star of "Stars": written at once, and the thumbnail moves first after the edit mode ends.
    const int starsIndex = grid().buttons.indexOf (thumbnailNamed ("Stars"));
    ASSERT_EQ (starsIndex, 1);
    clickAt (*grid().favouriteIcons[starsIndex], { 11.0f, 11.0f });
    EXPECT_EQ (storedSetting (product().getSettingsFile(), "presetFavString"), juce::var ("Stars;"));
    clickAt (grid(), { 5.0f, 5.0f });
    EXPECT_FALSE (grid().isEditModeShown());
    ASSERT_TRUE (pumpUntil ([this] { return ! grid().isTimerRunning (PresetImageList::favouritesTimerId); }));
    ASSERT_EQ (grid().buttons.size(), 2);
    EXPECT_EQ (juce::File (grid().buttons[0]->path).getFileNameWithoutExtension(), "Stars");
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    // The remove button: delete icons only; deleting both presets ends the edit mode and its modal state.
    clickAt (*browser().removePresetButton, { 22.0f, 26.0f });
    pumpFor (400);
    EXPECT_TRUE (grid().isEditModeShown());
    EXPECT_EQ (grid().favouriteIcons[1]->getAlpha(), 0.0f) << "no stars in delete mode";
    clickAt (*grid().deleteIcons[0], { 14.0f, 14.0f });
    EXPECT_FALSE (presetsRoot().getChildFile ("Winter/Stars.pre").exists());
    EXPECT_EQ (storedSetting (product().getSettingsFile(), "presetFavString"), juce::var (""));
    ASSERT_EQ (grid().buttons.size(), 1);
    EXPECT_TRUE (grid().isEditModeShown());
    pumpFor (400);
    clickAt (*grid().deleteIcons[0], { 14.0f, 14.0f });
    EXPECT_FALSE (presetsRoot().getChildFile ("Winter/Snow.pre").exists());
    EXPECT_TRUE (grid().buttons.isEmpty());
    EXPECT_FALSE (grid().isEditModeShown());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (product().getPhotoButton->isEnabled()) << "the controls came back";
}

TEST_F (GlintwoodPresetBrowserTest, TheHoverCallOutShowsTheNameAndARebuildUnderItClosesIt)
{
    startWithPhoto();
    addFrame (180);
    ASSERT_TRUE (savePresetWithTheAddButton ("Snow", 1));

    moveTo (*grid().buttons[0], { 30.0f, 30.0f });
    ASSERT_NE (PresetImageListButton::getOpenHoverCallOut(), nullptr);
    ASSERT_NE (grid().buttons[0]->hoverPanel, nullptr);
    pumpFor (100);
    look ("glintwood_browser_hover.png", PresetImageListButton::getOpenHoverCallOut());

    // The refresh after a save rebuilds while the pointer rests on the thumbnail: the call-out goes with it.
    browser().buildInterface();
    EXPECT_EQ (PresetImageListButton::getOpenHoverCallOut(), nullptr);
    moveTo (*grid().buttons[0], { 40.0f, 40.0f });
    moveTo (product(), { 500.0f, 200.0f });
    EXPECT_EQ (PresetImageListButton::getOpenHoverCallOut(), nullptr);
}

TEST_F (GlintwoodPresetBrowserTest, AFolderWithSubfoldersMakesGroupsChosenFromTheGroupList)
{
    presetsRoot().getChildFile ("Seasons/Winter").createDirectory();
    presetsRoot().getChildFile ("Seasons/Spring").createDirectory();
    presetsRoot().getChildFile ("Cards").createDirectory();
    browser().buildInterface();
    startWithPhoto();

    ASSERT_NE (browser().groupButton, nullptr);
    EXPECT_TRUE (browser().groupButton->isVisible());
    EXPECT_EQ (browser().groupButton->getButtonText(), "Cards");
    EXPECT_FALSE (browser().scrollerParent->isVisible()) << "a group without sub-folders hides the tab row";

    clickAt (*browser().groupButton, { 50.0f, 14.0f });
    ASSERT_NE (browser().groupPopover, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return browser().groupPopover->callOutBox != nullptr && browser().groupPopover->callOutBox->isShowing(); }));
    pumpFor (300);
    look ("glintwood_browser_group_list.png");

    clickAt (*browser().groupPopover->items[1]->button, { 50.0f, 10.0f });
    EXPECT_EQ (browser().groupButton->getButtonText(), "Seasons");
    EXPECT_TRUE (browser().scrollerParent->isVisible());
    ASSERT_EQ (browser().segmentController->buttons.size(), 2);
    EXPECT_EQ (browser().getEffectNames().joinIntoString ("|"), "Spring|Winter");
    EXPECT_EQ (storedSetting (product().getSettingsFile(), "LastPresetFolder"), juce::var ("Seasons/Spring"));
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
}

TEST_F (GlintwoodPresetBrowserTest, TheChosenTabIsShownAgainAtTheNextStart)
{
    presetsRoot().getChildFile ("Cards").createDirectory();
    presetsRoot().getChildFile ("Winter").createDirectory();
    browser().buildInterface();
    startWithPhoto();
    clickAt (*browser().segmentController->buttons[1], { 40.0f, 14.0f });
    ASSERT_EQ (grid().folderName, "Winter");

    // The next start's browser, built on the product's window from the settings file just written.
    product().getAppSettings()->reload();
    auto next = std::make_unique<PresetManagerCategory>();
    product().addAndMakeVisible (*next);
    next->owner = &product();
    ASSERT_TRUE (next->createDock());
    setLayoutExpression (*next->getDockedComponent(), "0, parent.height - 155, left + parent.width, top + 155");
    next->buildInterface();

    EXPECT_EQ (next->imageList->folderName, "Winter");
    ASSERT_NE (next->segmentController, nullptr);
    EXPECT_EQ (next->segmentController->selectedButton, next->segmentController->buttons[1]);
}
