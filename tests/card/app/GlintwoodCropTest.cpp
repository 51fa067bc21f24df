// Cropping in the product's window: the crop button opens the call-out over the photo as it was opened,
// "Square" and Apply cut it and start the card again on the cut picture; Escape, a press outside, an Apply
// without a rectangle and an unreadable raw copy change nothing. Pictures kept with GLINTWOOD_LOOK_DIR.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "panels/crop/CropController.h"
#include "panels/crop/CropGeometry.h"
#include "panels/crop/CropInsideComponent.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxScrollingSegmentController.h"
#include "toolkit/controls/SxSegmentButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"

namespace
{
    /** A 3000 x 2000 photo: a gradient sky, a green hill and a red square at (1200, 700), so a cut shows. */
    juce::Image makeWidePhoto()
    {
        juce::Image photo (juce::Image::RGB, 3000, 2000, true);
        juce::Graphics g (photo);
        g.setGradientFill (juce::ColourGradient (juce::Colour (40, 70, 140), 0.0f, 0.0f,
                                                 juce::Colour (190, 210, 240), 0.0f, 1300.0f, false));
        g.fillAll();
        g.setColour (juce::Colour (40, 120, 60));
        g.fillEllipse (-500.0f, 1200.0f, 4000.0f, 1800.0f);
        g.setColour (juce::Colour (200, 30, 40));
        // Spans 1200 to 1800 across and 700 to 1300 down, so its middle (1500, 1000) is the middle
        // of the photo and a centred cut keeps it.
        g.fillRect (1200, 700, 600, 600);
        return photo;
    }

    // The type names in stack order, for comparing two stacks within one run. The text of typeid
    // names depends on the compiler, so it should not be compared with literals.
    juce::StringArray layerClasses (LayerManager& stack)
    {
        juce::StringArray names;

        for (auto* layer : stack.layers)
            names.add (typeid (*layer).name());

        return names;
    }

    // Looks at direct children only and returns the first alert with that name, or nullptr, which
    // the tests also use to see that an alert has gone.
    SxAlertComponent* findAlert (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (auto* alert = dynamic_cast<SxAlertComponent*> (child); alert != nullptr && alert->getName() == name)
                return alert;

        return nullptr;
    }
}

class GlintwoodCropTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GenericAppComponent& product()                          { return appComponent(); }
    juce::File rawCopy()                                    { return product().getAppFolder().getChildFile ("origBeforeEdit.tmp"); }

    // Gives an empty block when the file cannot be read, so a caller comparing two results should
    // first check that one has a size.
    juce::MemoryBlock rawCopyBytes()
    {
        juce::MemoryBlock bytes;
        rawCopy().loadFileAsData (bytes);
        return bytes;
    }

    void openPhoto (const juce::Image& photo, const juce::String& name)
    {
        // The inner block closes the stream, so the PNG is complete on disk before openImage reads
        // it. The delete comes first because the stream would append to a file left under the same
        // name.
        const auto file = dataFolder().getHome().getChildFile (name);
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (photo, out));
        }

        ASSERT_TRUE (product().openImage (file.getFullPathName(), 0));
        settle();
    }

    // Waits for the render thread to end, then for the component to stop rendering, and then lets
    // messages run for another 200 ms. A failed ASSERT in here leaves only this helper; the test
    // that called it carries on.
    void settle()
    {
        ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }, 20000));
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }, 20000));
        pumpFor (200);
    }

    void clickCropButton()
    {
        auto& button = *product().cropButton;
        ASSERT_TRUE (button.isEnabled());
        clickAt (button, button.getLocalBounds().getCentre().toFloat());
        // Gives the call-out time to appear, since the tests look at cropCallOut and cropPanel
        // straight after this helper.
        pumpFor (100);
    }

    // Usable only while the call-out is open: cropPanel is null once it has closed, so take what
    // is needed from the panel before Apply or Escape.
    CropController& panel()                                 { return *product().cropPanel; }

    void clickSegment (int index)
    {
        auto& segment = *panel().aspectSegments->segmentButtons[index];
        clickAt (segment, segment.getLocalBounds().getCentre().toFloat());
    }

    // Does not wait for the closing; the tests follow it with expectClosedAndEnabled, which does.
    void clickApply()
    {
        auto& apply = *panel().applyButton;
        clickAt (apply, apply.getLocalBounds().getCentre().toFloat());
    }

    /** Closed, nothing modal, the window's controls enabled, and the closed call-out deleted. */
    void expectClosedAndEnabled (const char* what)
    {
        // The card renders again after an Apply: wait for that render's overlay to go as well.
        EXPECT_TRUE (pumpUntil ([this]
                                {
                                    // A closed call-out is held in closedCropCallOut for a while,
                                    // so both pointers have to be null before it is really gone.
                                    return product().cropCallOut == nullptr && product().closedCropCallOut == nullptr
                                           && juce::Component::getNumCurrentlyModalComponents() == 0
                                           && product().getPhotoButton->isEnabled();
                                })) << what;
        // The parts are checked again one by one, so that after a timeout the report names the one
        // that did not come right.
        EXPECT_EQ (product().cropCallOut, nullptr) << what;
        EXPECT_EQ (product().cropPanel, nullptr) << what;
        EXPECT_EQ (product().cropSourceImage, nullptr) << what;
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << what;
        EXPECT_TRUE (product().getPhotoButton->isEnabled()) << what;
        EXPECT_TRUE (product().cropButton->isEnabled()) << what;
    }

    /** What a closing that changes nothing keeps. */
    struct Kept
    {
        // Take it before the action under test. Pictures are remembered by address, so expectSame
        // notices one that was replaced; the undo positions and the layer count show whether a
        // step was recorded or the card was started again.
        explicit Kept (GenericAppComponent& p)
            : original (p.originalImage), working (p.workingImage), rect (p.lastCropRect), mode (p.lastCropMode),
              undoCurrent (p.undoStore.getCurrent()), undoNewest (p.undoStore.getNewest()),
              layers (p.layerManager->layers.size())
        {
        }

        void expectSame (GenericAppComponent& p, const char* what) const
        {
            EXPECT_EQ (p.originalImage, original) << what;
            EXPECT_EQ (p.workingImage, working) << what;
            EXPECT_EQ (p.lastCropRect.left, rect.left) << what;
            EXPECT_EQ (p.lastCropRect.bottom, rect.bottom) << what;
            EXPECT_EQ (p.lastCropMode, mode) << what;
            EXPECT_EQ (p.undoStore.getCurrent(), undoCurrent) << what;
            EXPECT_EQ (p.undoStore.getNewest(), undoNewest) << what;
            EXPECT_EQ (p.layerManager->layers.size(), layers) << what;
        }

        SxImageRgbaBytes* original;
        SxImageRgbaBytes* working;
        SxRect rect;
        int mode, undoCurrent, undoNewest, layers;
    };
};

TEST_F (GlintwoodCropTest, SquareThenApplyCutsTheOpenedPhotoAndStartsTheCardAgain)
{
    showOnDesktop();
    effectControlComponent();
    openPhoto (makeWidePhoto(), "wide.png");

    // Layers of the card just opened, to be compared after the crop with those of the card started
    // again on the cut picture.
    const auto freshLayers = layerClasses (*product().layerManager);
    const auto rawBefore = rawCopyBytes();
    // Two empty blocks would compare equal later on and hide a missing raw copy.
    ASSERT_GT (rawBefore.getSize(), 0u);

    clickCropButton();
    ASSERT_NE (product().cropCallOut, nullptr);
    ASSERT_NE (product().cropPanel, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), product().cropCallOut);
    // The panel takes the window's shorter side divided by 1.5, cut to whole pixels: a side of 768
    // gives 512.
    EXPECT_EQ (panel().getWidth(), (int) std::min (window().getWidth() / 1.5, window().getHeight() / 1.5));
    EXPECT_TRUE (isRectUnset (panel().cropView->cropArea)) << "a fresh photo opens without a rectangle";
    EXPECT_EQ (panel().sourceImage->width, 3000) << "the photo as opened, not the working picture";

    clickSegment (1);
    pumpFor (300);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_crop_callout_square.png");

    // Starts at a value that is no mode, so the check below proves that getCropRect wrote it.
    int mode = -1;
    const auto square = panel().getCropRect (mode);
    ASSERT_EQ (mode, 1);
    // The rectangle is in fractions of the photo: 0.2333 of 3000 is 700 and 0.1 of 2000 is 200.
    // With equal borders on the far sides that leaves 1600 x 1600 in the middle.
    EXPECT_NEAR (square.left, 0.2333f, 0.01f);
    EXPECT_NEAR (square.top, 0.1f, 0.01f);
    // Worked out while the panel is still open, through CropGeometry, so the sizes expected after
    // Apply include its rounding to whole pixels.
    const auto cut = CropGeometry::getCropPixelRect (square, 3000, 2000);
    ASSERT_TRUE (cut.has_value());

    clickApply();
    expectClosedAndEnabled ("Apply");
    // The closed call-out does not mean the new card is finished, so its render is awaited before
    // the pictures are read.
    settle();

    ASSERT_NE (product().originalImage, nullptr);
    EXPECT_EQ (product().originalImage->width, cut->getWidth());
    EXPECT_EQ (product().originalImage->height, cut->getHeight());
    // The longer side of the working picture is 1401, so a cut of 1600 x 1600 becomes 1401 x 1401.
    // The tolerance on the proportions leaves room for about two pixels of rounding.
    EXPECT_EQ (juce::jmax (product().workingImage->width, product().workingImage->height), 1401);
    EXPECT_NEAR ((double) product().workingImage->width / product().workingImage->height,
                 (double) cut->getWidth() / cut->getHeight(), 0.002);

    // The cut's top-left pixel is the source's at the rectangle's corner: sky above the red square.
    const auto photo = makeWidePhoto();
    const auto expectedCorner = photo.getPixelAt (cut->getX(), cut->getY());
    const auto cornerPixel = product().originalImage->createJuceImage().getPixelAt (0, 0);
    // In the sky red climbs from 40 to 190 over 1300 rows, so a tolerance of 2 levels is about 17
    // rows. A cut that starts further off in height than that fails.
    EXPECT_NEAR (cornerPixel.getRed(), expectedCorner.getRed(), 2);
    EXPECT_NEAR (cornerPixel.getBlue(), expectedCorner.getBlue(), 2);

    EXPECT_EQ (layerClasses (*product().layerManager), freshLayers) << "the default card on the cut picture";
    // The crop starts the undo history afresh instead of adding a step to it.
    EXPECT_EQ (product().undoStore.getCurrent(), 0);
    EXPECT_EQ (product().undoStore.getNewest(), 0);
    EXPECT_EQ (rawCopyBytes(), rawBefore) << "the raw copy stays the photo as opened";
    EXPECT_EQ (product().lastCropMode, 1);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_crop_applied.png");

    // Reopening shows the last rectangle and mode, still on the photo as opened.
    clickCropButton();
    ASSERT_NE (product().cropPanel, nullptr);
    const auto again = panel().getCropRect (mode);
    EXPECT_EQ (mode, 1);
    EXPECT_NEAR (again.left, square.left, 1.0e-3f);
    EXPECT_NEAR (again.bottom, square.bottom, 1.0e-3f);
    EXPECT_EQ (panel().aspectSegments->selectedButton, panel().aspectSegments->segmentButtons[1]);
    // The full width again, not the cut's: the raw copy was left alone, so a second crop can reach
    // beyond the first.
    EXPECT_EQ (panel().sourceImage->width, 3000);

    // Escape closes it and changes nothing.
    const Kept kept (product());
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpUntil ([this] { return product().cropCallOut == nullptr; }));
    // Leaves time for anything the closing might still set off, so that a late change is caught by
    // the comparison.
    pumpFor (300);
    kept.expectSame (product(), "Escape");
    expectClosedAndEnabled ("Escape");
}

TEST_F (GlintwoodCropTest, APressOutsideAnApplyWithoutRectangleAndAnUnreadableCopyChangeNothing)
{
    showOnDesktop();
    effectControlComponent();
    openPhoto (makeWidePhoto(), "first.png");

    // A press outside the call-out, on the canvas.
    {
        const Kept kept (product());
        clickCropButton();
        ASSERT_NE (product().cropCallOut, nullptr);
        auto& canvas = *product().document;
        // The canvas's bottom-left corner, 20 px in from both edges.
        clickAt (canvas, { 20.0f, (float) canvas.getHeight() - 20.0f });
        ASSERT_TRUE (pumpUntil ([this] { return product().cropCallOut == nullptr; }));
        pumpFor (300);
        kept.expectSame (product(), "press outside");
        expectClosedAndEnabled ("press outside");
    }

    // "Custom" with no rectangle: Apply closes the call-out and keeps the photo.
    {
        // A new snapshot for each way of closing, so a difference is reported under the step that
        // caused it.
        const Kept kept (product());
        clickCropButton();
        ASSERT_NE (product().cropPanel, nullptr);
        int mode = -1;
        panel().getCropRect (mode);
        EXPECT_EQ (mode, 0);
        clickApply();
        expectClosedAndEnabled ("Apply without a rectangle");
        pumpFor (300);
        kept.expectSame (product(), "Apply without a rectangle");
        // Apply without a rectangle must not store one either, or the next opening would show it.
        EXPECT_TRUE (isRectUnset (product().lastCropRect));
    }

    // A crop, then a new photo: the call-out opens without a rectangle in mode 0.
    clickCropButton();
    // Leaves a stored rectangle and mode 1 behind. Without them the checks on the second photo
    // would pass even if opening a photo reset nothing.
    clickSegment (1);
    clickApply();
    expectClosedAndEnabled ("Apply");
    settle();
    ASSERT_EQ (product().lastCropMode, 1);

    // The new size makes the source recognisable: a width of 1200 can only come from this photo,
    // since the first is 3000 wide.
    openPhoto (makeWidePhoto().rescaled (1200, 1600), "second.png");
    clickCropButton();
    ASSERT_NE (product().cropPanel, nullptr);
    int mode = -1;
    panel().getCropRect (mode);
    EXPECT_EQ (mode, 0);
    EXPECT_TRUE (isRectUnset (panel().cropView->cropArea));
    EXPECT_EQ (panel().sourceImage->width, 1200);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    expectClosedAndEnabled ("Escape after a new photo");

    // An unreadable raw copy: the alert, no call-out, nothing changed.
    struct Case { const char* what; std::function<void()> spoil; };
    // The cases run in this order on the same open photo, and the raw copy is not restored between
    // them or afterwards, so steps that need it belong above.
    const Case cases[] = {
        { "an empty raw copy",   [this] { rawCopy().replaceWithData ("", 0); } },
        { "no raw copy",         [this] { rawCopy().deleteFile(); } },
    };

    for (const auto& c : cases)
    {
        c.spoil();
        // Taken after the copy is spoiled, so it covers just the refused crop.
        const Kept kept (product());
        clickCropButton();

        auto* alert = findAlert (product(), "cropUnavailableAlert");
        ASSERT_NE (alert, nullptr) << c.what;
        EXPECT_EQ (alert->titleLabel->getText(), "Cannot Crop");
        EXPECT_EQ (product().cropCallOut, nullptr) << c.what;
        EXPECT_EQ (product().cropSourceImage, nullptr) << c.what;
        pumpFor (400);
        canvaslooks::keepForLooking (paintToImage (window()), "glintwood_crop_unavailable.png");

        clickAt (*alert->doneButton, alert->doneButton->getLocalBounds().getCentre().toFloat());
        // The alert has to be gone before the next case, where findAlert could otherwise return
        // this one and pass without a new alert.
        ASSERT_TRUE (pumpUntil ([this] { return findAlert (product(), "cropUnavailableAlert") == nullptr; }, 3000));
        kept.expectSame (product(), c.what);
        expectClosedAndEnabled (c.what);
    }
}
