// The photo mat and the background in the running program: a photo opened through the open road, then on
// the card's "Scene" page a tartan paper behind the photo, a red colour instead, the ready-made "Instant
// Photo" mat that tilts the photo, stitching with its colour dragged (one undo state after the drag), mat 2
// cut from a paper, two undos, and the card saved. PNGs of both panels and of the canvas after each step
// are kept where GLINTWOOD_LOOK_DIR points.

#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/mats/HolidayMatPanel.h"
#include "card/panels/BackgroundMainUI.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "framework/render/RenderThread.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "framework/services/SxProShareController.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/toolkit-gui/ComboBoxProbes.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/SaveRoadProbes.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxScroller.h"
#include "toolkit/controls/SxSegmentButton.h"

namespace
{
    std::vector<SxPixel> pixelsOf (const SxImageRgbaBytes* image)
    {
        std::vector<SxPixel> pixels;

        if (image != nullptr)
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    pixels.push_back (image->getPixel (x, y));

        return pixels;
    }

    int differingPixels (const std::vector<SxPixel>& a, const std::vector<SxPixel>& b)
    {
        if (a.size() != b.size())
            return -1;

        int count = 0;

        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;

        return count;
    }
}

class GlintwoodMatAndBackgroundRoadTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product()                        { return dynamic_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        PictureSaveQueue::getInstance().waitUntilIdle();
        pumpUntil ([this] { return ! product().isRendering(); });
        GuiAppFixture::TearDown();
    }

    bool rendersFinished()
    {
        return pumpUntil ([this] { return gRenderThread == nullptr && ! product().isRendering(); });
    }

    GlintwoodEffect* card()
    {
        auto& layers = product().layerManager->layers;
        return layers.size() > 1 ? dynamic_cast<GlintwoodEffect*> (layers[1]) : nullptr;
    }

    /** Waits until the renders are over and more than minimum pixels of the canvas differ from before. */
    bool canvasChanged (const std::vector<SxPixel>& before, int minimum)
    {
        return pumpUntil ([&] { return gRenderThread == nullptr && ! product().isRendering()
                                       && differingPixels (before, pixelsOf (product().renderedImage)) > minimum; });
    }

    int undoStates()
    {
        return product().settings != nullptr ? product().settings->getIntValue ("freshProjectUndoCount", 0) : -1;
    }

    /** Scrolls the card's page so the component shows whole, as a person does with the wheel. */
    void reveal (juce::Component& c)
    {
        auto* page = card()->panels.getFirst();
        auto* scroller = page->getScroller();
        auto* content = scroller->getViewedComponent();
        const auto area = content->getLocalArea (&c, c.getLocalBounds());
        scroller->setViewPosition (0, juce::jmax (0, area.getBottom() + 8 - scroller->getViewHeight()));
        pumpFor (100);
    }

    void clickCentre (juce::Component& c)       { clickAt (c, c.getLocalBounds().getCentre().toFloat()); }

    /** Opens the list with a click and picks the entry with that text in its menu with the keys. */
    void chooseFromList (juce::ComboBox& box, const juce::String& text)
    {
        reveal (box);
        clickCentre (box);
        ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));
        pumpFor (400);

        int index = -1;

        for (int i = 0; i < box.getNumItems(); ++i)
            index = box.getItemText (i) == text ? i : index;

        ASSERT_GE (index, 0) << text;

        // The menu is a window of its own and takes the keys; it opens on the shown entry.
        const int steps = index - box.getSelectedItemIndex();

        for (int i = 0; i < std::abs (steps); ++i)
            pressKey (juce::KeyPress (steps > 0 ? juce::KeyPress::downKey : juce::KeyPress::upKey));

        pumpFor (100);
        pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return findOpenMenuWindow() == nullptr && box.getText() == text; }, 5000)) << text;
    }

    /** Opens the paper list's grid and clicks the thumbnail of that paper. */
    void pickPaper (GenericImageList& list, const juce::String& paper)
    {
        reveal (list);
        ASSERT_NE (list.openCloseButton, nullptr);
        clickCentre (*list.openCloseButton);
        ASSERT_TRUE (pumpUntil ([&] { return list.isOpen() && list.itemButtons.size() == list.itemNames.size(); }));
        pumpFor (500);

        const int index = list.itemNames.indexOf (paper);
        ASSERT_GE (index, 0) << paper;
        auto& thumbnail = *list.itemButtons[index];

        // The grid scrolls: the thumbnail is brought into its view first.
        if (auto* viewport = thumbnail.findParentComponentOfClass<juce::Viewport>())
        {
            const auto area = viewport->getViewedComponent()->getLocalArea (&thumbnail, thumbnail.getLocalBounds());
            viewport->setViewPosition (0, juce::jmax (0, area.getY() - 10));
            pumpFor (100);
        }

        keepWindow ("mat_background_paper_grid.png");
        clickCentre (thumbnail);
    }

    /** A colour picker's bubble opened with a click, the colour set in its selector step by step (as a drag
        reports), and the bubble closed with Escape.
    */
    void dragColour (SxColorPicker& picker, std::initializer_list<juce::Colour> steps)
    {
        reveal (picker);
        clickCentre (picker);
        ASSERT_TRUE (pumpUntil ([&] { return picker.callOutBox != nullptr && picker.selector != nullptr; }));
        pumpFor (200);

        // One report per step, with no turn of the message loop between them: the way a quick drag arrives.
        for (auto colour : steps)
        {
            picker.selector->setCurrentColour (colour, juce::sendNotification);
            picker.selector->dispatchPendingMessages();
        }

        // Escape closes the bubble once it is on top again (a colour the background takes at once renders
        // behind the busy overlay first). Closing repeats the last report.
        const auto bubbleOnTop = [&] { return juce::Component::getCurrentlyModalComponent() == picker.callOutBox
                                              && ! product().isRendering(); };

        if (! bubbleOnTop())
        {
            ASSERT_TRUE (pumpUntil (bubbleOnTop));
        }

        ASSERT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
    }

    void keepWindow (const char* name)
    {
        pumpFor (150);
        canvaslooks::keepForLooking (paintToImage (window()), name);
    }

    void keepPanel (juce::Component& panel, const char* name)
    {
        reveal (panel);
        canvaslooks::keepForLooking (paintToImage (effectControlComponent()), name);
    }

    ImageSavePanel* findSheet()  { return findOpenSaveSheet (product()); }
};

TEST_F (GlintwoodMatAndBackgroundRoadTest, APersonMatsThePhotoChangesWhatLiesBehindItUndoesAndSaves)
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

    ASSERT_TRUE (app.openImage (file.getFullPathName(), 0));
    ASSERT_TRUE (rendersFinished());
    pumpFor (300);

    auto* scene = card();
    ASSERT_NE (scene, nullptr);
    ASSERT_NE (scene->matPanel, nullptr);
    ASSERT_NE (scene->backgroundPanel, nullptr);
    auto* mat = scene->matPanel;
    auto* background = scene->backgroundPanel;

    // The photo a little smaller than the card, as the photo tool would place it, so the background shows.
    auto before = pixelsOf (app.renderedImage);
    scene->photoItem->scale.x *= 0.75f;
    scene->photoItem->scale.y *= 0.75f;
    scene->photoItem->updateCorners();
    scene->layerChanged (nullptr);
    ASSERT_TRUE (canvasChanged (before, 1000));

    keepPanel (*mat, "mat_panel.png");
    keepPanel (*background, "background_panel.png");

    // "Paper", then the tartan from the paper grid.
    auto& segments = *background->imageStyleSegmentController->segmentController;
    reveal (*background);
    clickCentre (*segments.segmentButtons[1]);
    ASSERT_TRUE (pumpUntil ([&] { return scene->backgroundStyle == 1 && background->backgroundPaperImageList->isVisible(); }));
    ASSERT_TRUE (rendersFinished());
    before = pixelsOf (app.renderedImage);
    pickPaper (*background->backgroundPaperImageList, "21_highland-tartan_t");
    ASSERT_TRUE (pumpUntil ([&] { return scene->backgroundPaper == "21_highland-tartan_t"; }));
    EXPECT_TRUE (canvasChanged (before, 1000)) << "the tartan shows behind the photo";
    keepWindow ("mat_background_canvas_tartan.png");

    // "Color", and a red chip: the card turns red around the photo.
    reveal (*background);
    clickCentre (*segments.segmentButtons[0]);
    ASSERT_TRUE (pumpUntil ([&] { return scene->backgroundStyle == 0 && background->tileBackgroundColorPicker2->isVisible(); }));
    EXPECT_EQ (background->imageStyleSegmentController->label->getText(), "Background Style : Color");
    ASSERT_TRUE (rendersFinished());
    dragColour (*background->tileBackgroundColorPicker2, { juce::Colour (210, 20, 24) });
    ASSERT_TRUE (pumpUntil ([&] { return scene->backgroundColor == makeSxPixel (255, 210, 20, 24); }));
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto corner = app.renderedImage != nullptr ? app.renderedImage->getPixel (3, 3) : 0u;
        return gRenderThread == nullptr && ! app.isRendering() && getSxPixelRed (corner) > getSxPixelGreen (corner) + 80
               && getSxPixelRed (corner) > getSxPixelBlue (corner) + 80;
    })) << "the card's corner is red";
    keepPanel (*background, "background_panel_color.png");
    keepWindow ("mat_background_canvas_red.png");

    // "Instant Photo": taped, with caption space, and the photo tilted inside.
    before = pixelsOf (app.renderedImage);
    chooseFromList (*mat->styleList, "Instant Photo");
    ASSERT_TRUE (pumpUntil ([&] { return scene->renderMatSpec.extra == 2; }));
    EXPECT_NEAR (scene->photoItem->orientation, -4.0 * juce::MathConstants<double>::pi / 180.0, 1.0e-4);
    EXPECT_TRUE (canvasChanged (before, 1000)) << "the mat and the tilt show";
    keepWindow ("mat_background_canvas_instant_photo.png");

    // Trim "Stitching", then its colour dragged: one undo state once the drag is over.
    chooseFromList (*mat->comboBindings[2].control, "Stitching");
    ASSERT_TRUE (pumpUntil ([&] { return scene->renderMatSpec.trim == 4; }));
    EXPECT_EQ (mat->styleList->getText(), "Custom");
    ASSERT_TRUE (rendersFinished());

    const auto undoBefore = undoStates();
    before = pixelsOf (app.renderedImage);
    dragColour (*mat->trimColourPicker, { juce::Colour (40, 60, 200), juce::Colour (30, 120, 210), juce::Colour (200, 30, 40) });
    ASSERT_TRUE (pumpUntil ([&] { return scene->renderMatSpec.trimColour == 0xC81E28u; }));
    ASSERT_TRUE (rendersFinished());
    pumpFor (HolidayMatPanel::colourCommitMilliseconds * 2);
    EXPECT_EQ (undoStates(), undoBefore + 1) << "the drag counts once";
    EXPECT_TRUE (canvasChanged (before, 50)) << "the stitching took the colour";
    keepWindow ("mat_background_canvas_stitching.png");

    // Mat 2 cut from a paper.
    chooseFromList (*mat->paperChoice, "Paper for Mat 2");
    ASSERT_TRUE (pumpUntil ([&] { return scene->renderMatSpec.paper[1].isNotEmpty(); }));
    ASSERT_TRUE (rendersFinished());
    pickPaper (*mat->paperList, "59_powder-blue-linen_t");
    ASSERT_TRUE (pumpUntil ([&] { return scene->renderMatSpec.paper[1] == "59_powder-blue-linen_t"; }));
    ASSERT_TRUE (rendersFinished());
    EXPECT_EQ (mat->paperChoice->getText(), "Paper for Mat 2");
    keepPanel (*mat, "mat_panel_after.png");
    keepWindow ("mat_background_canvas_mat_paper.png");

    // Two undos: the paper and the paper choice are gone; the stitching and its colour stay.
    ASSERT_NE (app.undoButton, nullptr);
    clickCentre (*app.undoButton);
    ASSERT_TRUE (pumpUntil ([&] { return card() != nullptr && card()->matSpec.paper[1] != "59_powder-blue-linen_t"; }));
    ASSERT_TRUE (rendersFinished());
    pumpFor (300);
    clickCentre (*app.undoButton);
    ASSERT_TRUE (pumpUntil ([&] { return card() != nullptr && card()->matSpec.paper[1].isEmpty(); }));
    ASSERT_TRUE (rendersFinished());

    scene = card();
    EXPECT_EQ (scene->renderMatSpec.paper[1], juce::String());
    EXPECT_EQ (scene->matSpec.trim, 4);
    EXPECT_EQ (scene->matSpec.trimColour, 0xC81E28u);
    EXPECT_EQ (scene->matSpec.extra, 2);
    ASSERT_NE (scene->matPanel, nullptr);
    EXPECT_EQ (scene->matPanel->paperChoice->getText(), "Colors Only");
    keepWindow ("mat_background_canvas_undone.png");

    // Saved: the save button's "Save", a typed path and Save.
    clickAt (*app.savePhotoButton, { 25.0f, 15.0f });
    juce::Component* entry = nullptr;

    if (auto* list = app.shareController.get(); list != nullptr && list->content != nullptr)
        for (auto* child : list->content->getChildren())
            entry = child->getName() == "0" ? child : entry;

    ASSERT_NE (entry, nullptr);
    clickAt (*entry, { 60.0f, 16.0f });
    ASSERT_TRUE (pumpUntil ([this] { auto* sheet = findSheet(); return sheet != nullptr && sheet->getY() == 0; }, 120000));
    auto* sheet = findSheet();

    const auto target = dataFolder().getHome().getChildFile ("Cards/matted-card.jpg");
    target.getParentDirectory().createDirectory();
    pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));

    for (auto character : target.getFullPathName())
        pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));

    clickAt (*sheet->saveButton, sheet->saveButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    PictureSaveQueue::getInstance().waitUntilIdle();
    pumpFor (50);

    const auto saved = juce::ImageFileFormat::loadFrom (target);
    ASSERT_TRUE (saved.isValid()) << target.getFullPathName() << " in " << target.getParentDirectory().findChildFiles (juce::File::findFiles, false).size();
    const auto corner = saved.getPixelAt (2, 2);
    EXPECT_GT ((int) corner.getRed(), (int) corner.getGreen() + 80) << "the saved card is red at its corner";
}
