// The card's pages in the running program: a photo opened through the open road gives the card layer's
// "Scene" page in ADJUST; paper texture dragged with the mouse, a snow picture picked from its list, the
// shadow moved down right and undone; then an artwork layer's "Artwork" page flips its shape. PNGs of the
// pages and the canvas are kept where GLINTWOOD_LOOK_DIR points.

#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/panels/HolidayShadowControls.h"
#include "card/panels/Holiday_Main_Tab.h"
#include "card/panels/Holiday_Object_Tab.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxSegmentButton.h"

namespace
{
    /** The rendered picture's pixels, to tell whether a change reached the canvas. */
    std::vector<SxPixel> scenePixelsOf (const SxImageRgbaBytes* image)
    {
        std::vector<SxPixel> pixels;

        if (image == nullptr)
            return pixels;

        pixels.reserve ((size_t) image->width * (size_t) image->height);

        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                pixels.push_back (image->getPixel (x, y));

        return pixels;
    }

    int sceneDifferingPixels (const std::vector<SxPixel>& a, const std::vector<SxPixel>& b)
    {
        if (a.size() != b.size())
            return -1;

        int count = 0;

        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;

        return count;
    }

    /** The shape library's first shape ("category/stored name"). */
    juce::String firstShapePath()
    {
        for (const auto& category : findShapeCategories())
            if (category.startsWith ("Shapes/"))
                if (const auto names = getContentArchiveItemNames (category, true); ! names.isEmpty())
                    return category + "/" + names[0];

        return {};
    }
}

class GlintwoodScenePageTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product()                        { return dynamic_cast<GlintwoodAppComponent&> (appComponent()); }

    bool rendersFinished()
    {
        return pumpUntil ([this] { return gRenderThread == nullptr && ! product().isRendering(); }, 20000);
    }

    GlintwoodEffect* card()
    {
        auto& layers = product().layerManager->layers;
        return layers.size() > 1 ? dynamic_cast<GlintwoodEffect*> (layers[1]) : nullptr;
    }

    SxMainTabComponent* shownPage()
    {
        auto* tabs = product().mainTabController;

        if (tabs == nullptr)
            return nullptr;

        for (auto& page : tabs->pages)
            if (page != nullptr && page->isVisible() && page->getAlpha() > 0.0f)
                return page;

        return nullptr;
    }

    void keep (const char* name)
    {
        pumpFor (150);
        canvaslooks::keepForLooking (paintToImage (window()), name);
    }

    void keepPanel (const char* name)
    {
        canvaslooks::keepForLooking (paintToImage (effectControlComponent()), name);
    }

    void clickCentre (juce::Component& c)       { clickAt (c, c.getLocalBounds().getCentre().toFloat()); }

    /** Waits until the renders are over and at least minimum pixels of the canvas differ from before. */
    bool canvasChanged (const std::vector<SxPixel>& before, int minimum)
    {
        return pumpUntil ([&] { return gRenderThread == nullptr && ! product().isRendering()
                                       && sceneDifferingPixels (before, scenePixelsOf (product().renderedImage)) > minimum; },
                          20000);
    }
};

TEST_F (GlintwoodScenePageTest, ThePhotosCardIsAdjustedOnItsScenePageAndAnArtworkFlipsOnItsOwn)
{
    showOnDesktop();
    auto& app = product();

    const auto file = dataFolder().getHome().getChildFile ("Holiday/harbour.jpg");
    file.getParentDirectory().createDirectory();
    {
        const auto photo = canvaslooks::makeRoundCornerPhoto();
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.95f);
        ASSERT_TRUE (jpeg.writeImageToStream (photo->createJuceImage(), out));
    }

    // The open road: the file the open panel hands over.
    ASSERT_TRUE (app.openImage (file.getFullPathName(), 0));
    ASSERT_TRUE (rendersFinished());
    pumpFor (300);

    auto* scene = card();
    ASSERT_NE (scene, nullptr);
    EXPECT_TRUE (scene->isSelected());
    ASSERT_NE (app.effectTitleLabel, nullptr);
    EXPECT_EQ (app.effectTitleLabel->getText(), "ADJUST");
    ASSERT_NE (scene->mainTab, nullptr);
    ASSERT_NE (scene->shadowControls, nullptr);
    ASSERT_EQ (shownPage(), scene->panels.getFirst());
    EXPECT_EQ (shownPage()->getName(), "Scene");
    EXPECT_TRUE (scene->mainTab->isShowing());

    keepPanel ("scene_page.png");
    keep ("scene_canvas_before.png");

    // Paper Texture dragged all the way to the right with the mouse.
    auto before = scenePixelsOf (app.renderedImage);
    auto& texture = *scene->mainTab->textureTint->slider;
    const auto y = (float) texture.getHeight() * 0.5f;
    pressAt (texture, { 4.0f, y });
    dragTo (texture, { (float) texture.getWidth() * 0.5f, y }, juce::Time::currentTimeMillis());
    dragTo (texture, { (float) texture.getWidth() + 40.0f, y }, juce::Time::currentTimeMillis());
    releaseAt (texture, { (float) texture.getWidth() + 40.0f, y });
    ASSERT_TRUE (pumpUntil ([&] { return scene->paperStrength == 1.0f; })) << "slider at " << texture.getValue();
    EXPECT_TRUE (canvasChanged (before, 1000)) << "the relief shows on the canvas";
    keep ("scene_canvas_paper_texture.png");

    // Snow picture 3, picked from the list's panel.
    const auto snowNames = getContentArchiveItemNames ("SnowContent", false);
    ASSERT_GE (snowNames.size(), 3);
    auto& snowList = *scene->mainTab->snowImageList;
    ASSERT_NE (snowList.openCloseButton, nullptr);
    clickCentre (*snowList.openCloseButton);
    ASSERT_TRUE (pumpUntil ([&] { return snowList.isOpen() && snowList.itemButtons.size() >= 3; }));
    pumpFor (500);
    keep ("scene_snow_list_open.png");
    clickCentre (*snowList.itemButtons[2]);
    ASSERT_TRUE (pumpUntil ([&] { return scene->snowFileName == snowNames[2]; }, 5000));
    ASSERT_TRUE (rendersFinished());
    pumpFor (400);

    // The shadow down and to the right. The photo is placed smaller on the card first, as the photo tool
    // would place it, so its shadow falls on the card.
    const auto fullPhoto = scenePixelsOf (app.renderedImage);
    scene->photoItem->scale.x *= 0.7f;
    scene->photoItem->scale.y *= 0.7f;
    scene->photoItem->updateCorners();
    scene->layerChanged (nullptr);
    ASSERT_TRUE (canvasChanged (fullPhoto, 1000));
    before = scenePixelsOf (app.renderedImage);
    const auto directionBefore = scene->shadowDirection;
    const auto shadowOnBefore = scene->renderShadows;
    auto& segments = *scene->shadowControls->shadowStyle->segmentController;
    clickCentre (*segments.segmentButtons[3]);
    ASSERT_TRUE (pumpUntil ([&] { return scene->shadowDirection == 2 && scene->renderShadows; }));
    EXPECT_TRUE (canvasChanged (before, 100)) << "the shadow moved";
    EXPECT_EQ (scene->shadowControls->getShadowMode(), 3);
    keepPanel ("scene_page_after.png");
    keep ("scene_canvas_down_right.png");

    // Undo takes the shadow back; the snow and the texture stay.
    ASSERT_NE (app.undoButton, nullptr);
    clickCentre (*app.undoButton);
    ASSERT_TRUE (pumpUntil ([&] { return card() != nullptr && card()->shadowDirection == directionBefore
                                         && card()->renderShadows == shadowOnBefore; }, 5000));
    ASSERT_TRUE (rendersFinished());
    scene = card();
    ASSERT_NE (scene->shadowControls, nullptr);
    EXPECT_EQ (scene->shadowControls->getShadowMode(), shadowOnBefore ? directionBefore + 1 : 0);
    EXPECT_EQ (scene->snowFileName, snowNames[2]);
    EXPECT_EQ (scene->paperStrength, 1.0f);
    keep ("scene_canvas_undone.png");

    // An artwork layer from the library; its row selected by a click shows the Artwork page.
    auto* artwork = addArtworkFromLibrary (firstShapePath());
    ASSERT_NE (artwork, nullptr);
    ASSERT_TRUE (rendersFinished());

    auto& rows = app.layerController->rows;
    LayerItem* cardRow = nullptr;
    LayerItem* artworkRow = nullptr;

    for (auto* row : rows)
    {
        cardRow = row->layer == card() ? row : cardRow;
        artworkRow = row->layer == artwork ? row : artworkRow;
    }

    ASSERT_NE (cardRow, nullptr);
    ASSERT_NE (artworkRow, nullptr);

    // The new row glides into place and fades in first; a row that is still see-through takes no click.
    ASSERT_TRUE (pumpUntil ([&] { return artworkRow->getAlpha() == 1.0f && cardRow->getAlpha() == 1.0f; }, 5000));
    pumpFor (600);
    clickCentre (*cardRow);
    ASSERT_TRUE (pumpUntil ([&] { return card()->isSelected() && shownPage() != nullptr && shownPage()->getName() == "Scene"; }));
    pumpFor (600);
    clickCentre (*artworkRow);
    ASSERT_TRUE (pumpUntil ([&] { return artwork->isSelected() && shownPage() != nullptr && shownPage()->getName() == "Artwork"; }));
    ASSERT_TRUE (rendersFinished());
    pumpFor (300);

    ASSERT_NE (artwork->objectTab, nullptr);
    EXPECT_FALSE (artwork->objectTab->bringToFrontButton->isShowing());
    EXPECT_FALSE (artwork->objectTab->sendToBackButton->isShowing());
    EXPECT_TRUE (artwork->objectTab->flipHButton->isShowing());
    keepPanel ("artwork_page.png");
    keep ("artwork_canvas_before.png");

    auto* shape = dynamic_cast<DuskmoorItem*> (artwork->items.front());
    ASSERT_NE (shape, nullptr);
    before = scenePixelsOf (app.renderedImage);
    clickCentre (*artwork->objectTab->flipHButton);
    ASSERT_TRUE (pumpUntil ([&] { return shape->flipHorizontal; }));
    EXPECT_TRUE (canvasChanged (before, 100)) << "the shape is mirrored on the canvas";
    keep ("artwork_canvas_flipped.png");
}
