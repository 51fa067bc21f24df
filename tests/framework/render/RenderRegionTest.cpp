/*
 * Drives an app stage, with a photo, a layer and a canvas, through its rendering entry points,
 * then compares pixels, image pointers and counters with the expected ones. Region renders finish
 * before the call returns, so their results are read straight away. Preview renders run on a
 * worker, so those tests first wait for it to start or for its completion to arrive. The masking
 * tests lend the app a mask by bare pointer and split the picture into halves to see which side
 * kept the photo. The remaining tests cover the render scale, the choice whether to render at all,
 * and the overlay's lifetime and place.
 */
#include "tests/framework/render/RenderProbe.h"
#include "tests/support/gui/CanvasLooks.h"
#include "toolkit/dialogs/SxActivityContainer.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace RenderRegionTestFile
{

using namespace renderprobe;

namespace
{
    // Selection mask: set on the left half of the picture, clear on the right.
    std::unique_ptr<SxImageAlphaByte> makeLeftHalfMask (int width, int height)
    {
        // The loop writes the left half alone, so the right half must come clear from the
        // constructor.
        auto mask = std::make_unique<SxImageAlphaByte> (width, height);

        // Rows are taken to lie back to back without padding. For a width of 64, row 2 starts at
        // byte 128 and bytes 128 to 159 are set.
        for (int y = 0; y < height; ++y)
            std::memset (mask->pixels + (size_t) y * (size_t) width, 255, (size_t) width / 2);

        return mask;
    }

    // Counts the pixels of the region (inclusive) that differ from the expected colour on each half.
    struct HalfCheck { int leftWrong = 0, rightWrong = 0; };

    HalfCheck checkHalves (const SxImageRgbaBytes& image, SxPixel left, SxPixel right, const SxRect& region)
    {
        HalfCheck check;

        // Nothing is clipped here, so the region must lie inside the picture. The first
        // conditional picks the counter, and the comparison adds 0 or 1 to it.
        for (int y = (int) region.top; y <= (int) region.bottom; ++y)
            for (int x = (int) region.left; x <= (int) region.right; ++x)
                (x < image.width / 2 ? check.leftWrong : check.rightWrong) += image.getPixel (x, y) != (x < image.width / 2 ? left : right);

        return check;
    }
}

TEST (RenderRegionNow, RendersOnTheCallingThreadAndUpdatesTheRegionAsGiven)
{
    Stage stage;
    CapturingLogger logger;

    // The first region render shows the new composite whole; later ones update the region asked for.
    const SxRect region { -4.0f, 2.0f, 10.0f, 90.0f };
    stage.app.renderRegionNow (&region, false);

    // These are pointer comparisons: with one visible layer, the composite is that layer's own
    // output, handed to the canvas without a copy.
    ASSERT_NE (stage.app.renderedImage, nullptr);
    EXPECT_EQ (stage.app.renderedImage, stage.layer->outputImage);
    EXPECT_EQ (stage.document->documentImage, stage.app.renderedImage);
    EXPECT_EQ (stage.layer->messageThreadRenders.load(), 1);

    stage.layer->invalidate (true);
    stage.app.renderRegionNow (&region, true);

    // Two renders but one update, because the first handed over the whole picture instead of a
    // region.
    ASSERT_EQ (stage.document->updatedRegions.size(), 1u);
    const auto& updated = stage.document->updatedRegions.front();
    // The canvas receives the region unclipped: -4 lies left of the picture and 90 below its last
    // row, 47.
    EXPECT_EQ (updated.left, -4.0f);
    EXPECT_EQ (updated.bottom, 90.0f);
    EXPECT_TRUE (stage.layer->lastRequest.flag) << "the flag reaches the render request";
    EXPECT_EQ (stage.layer->outputImage->getPixel (5, 5), stage.layer->colour);
    // Column 20 is past the region's right edge of 10, so neither render wrote the layer's colour
    // there.
    EXPECT_EQ (stage.layer->outputImage->getPixel (20, 5), photoColour) << "outside the region";

    EXPECT_FALSE (stage.app.isRendering());
    EXPECT_EQ (stage.app.activityOverlay, nullptr);
    EXPECT_TRUE (logger.getLines().isEmpty());
    EXPECT_EQ (gRenderThread, nullptr);
}

TEST (RenderRegionNowThreads, DoesNothingWhileAPreviewRenderRuns)
{
    Stage stage;
    stage.startHeldRender();
    // The worker must really be inside the render before the next call, or the test could pass or
    // fail by timing.
    ASSERT_TRUE (stage.waitForWorker());

    const SxRect region { 0.0f, 0.0f, 5.0f, 5.0f };
    stage.app.renderRegionNow (&region, false);

    // The call gives up instead of waiting, and the held render has not delivered anything yet, so
    // both the app and the canvas are still without a picture.
    EXPECT_EQ (stage.layer->messageThreadRenders.load(), 0);
    EXPECT_EQ (stage.app.renderedImage, nullptr);
    EXPECT_TRUE (stage.document->updatedRegions.empty());
    EXPECT_TRUE (stage.document->shownImages.empty());
}

TEST (RenderRegionNow, TheExchangeFileHostsKeepTheirPixelsUnderTheirMask)
{
    struct Case { int hostKind; bool keepsHostPixels; };
    // Kind 8 sits right beside 9, so a range check starting one too low would fail here.
    const Case cases[] = { { 2, true }, { 9, true }, { 10, true }, { 11, true }, { 8, false }, { 0, false } };

    for (const auto& c : cases)
    {
        Stage stage;
        const auto colour = stage.layer->colour;
        stage.app.hostKind = c.hostKind;
        auto mask = makeLeftHalfMask (stage.working->width, stage.working->height);
        stage.app.hostMask = mask.get();

        // The composite of a render's completion: the whole picture.
        stage.app.composeFinalImage();
        const SxRect whole { 0.0f, 0.0f, 63.0f, 47.0f };
        // Where the mask is set, a keeping host shows the photo; the clear half shows the layer's
        // colour for all six kinds.
        auto check = checkHalves (*stage.app.renderedImage, c.keepsHostPixels ? photoColour : colour, colour, whole);
        EXPECT_EQ (check.leftWrong, 0) << "kind " << c.hostKind;
        EXPECT_EQ (check.rightWrong, 0) << "kind " << c.hostKind;

        // A region render, partly outside the picture: the mask is laid inside the clipped region only.
        stage.layer->invalidate (true);
        const SxRect region { -20.0f, 10.0f, 40.0f, 20.0f };
        stage.app.renderRegionNow (&region, false);
        // The check needs the clipped region, since column -20 has no pixel. With a width of 64 it
        // covers 11 rows of 32 left and 9 right columns, so 352 and 99 pixels.
        const SxRect clipped { 0.0f, 10.0f, 40.0f, 20.0f };
        check = checkHalves (*stage.app.renderedImage, c.keepsHostPixels ? photoColour : colour, colour, clipped);
        EXPECT_EQ (check.leftWrong, 0) << "kind " << c.hostKind;
        EXPECT_EQ (check.rightWrong, 0) << "kind " << c.hostKind;

        // The mask is declared after the stage and so is destroyed before it; clearing the pointer
        // keeps the stage's teardown from seeing a dangling one.
        stage.app.hostMask = nullptr;
    }
}

TEST (RenderRegionNowThreads, EveryPreviewRenderOfAnExchangeFileHostKeepsItsPixels)
{
    Stage stage;
    stage.app.hostKind = 2;
    auto mask = makeLeftHalfMask (stage.working->width, stage.working->height);
    stage.app.hostMask = mask.get();

    // The second round replaces a picture already on the canvas, so a mask applied to the first
    // render alone would be caught.
    for (int render = 0; render < 2; ++render)
    {
        stage.layer->invalidate (true);
        stage.app.startRender (true, nullptr);
        ASSERT_TRUE (stage.finishRenders());

        const auto check = checkHalves (*stage.document->documentImage, photoColour, stage.layer->colour,
                                        { 0.0f, 0.0f, 63.0f, 47.0f });
        EXPECT_EQ (check.leftWrong, 0);
        EXPECT_EQ (check.rightWrong, 0);
    }

    stage.app.hostMask = nullptr;
}

TEST (RenderRegionNow, AStackOfOnlyThePhotoLeavesTheWorkingPictureAlone)
{
    Stage stage;
    stage.app.hostKind = 2;
    auto mask = makeLeftHalfMask (stage.working->width, stage.working->height);
    stage.app.hostMask = mask.get();
    stage.layer->setVisible (false);
    // The odd pixel is at column 1, under the set half of the mask, where laying the picture over
    // itself would touch it.
    stage.working->setPixel (makeSxPixel (128, 1, 2, 3), 1, 1);

    stage.app.composeFinalImage();

    EXPECT_EQ (stage.app.renderedImage, stage.working.get());
    EXPECT_EQ (stage.working->getPixel (1, 1), makeSxPixel (128, 1, 2, 3)) << "not laid over itself";
    stage.app.hostMask = nullptr;
}

TEST (RenderScale, ReadsTheBasePicture)
{
    Stage stage (1401, 934);
    SxImageRgbaBytes fullSize (6000, 4000);

    EXPECT_EQ (stage.app.getRenderScale(), 1401.0f / 1024.0f);
    // Exact float comparison works because 1024 is a power of two: 1401 / 1024 has no rounding.
    EXPECT_EQ (stage.app.getRenderScale(), 1.3681640625f);

    stage.base->image = &fullSize;      // as during a full-size render
    EXPECT_EQ (stage.app.getRenderScale(), 6000.0f / 1024.0f);
    // The full-size picture is destroyed before the stage, so the base layer must stop pointing at
    // it.
    stage.base->image = stage.working.get();

    stage.app.originalImage = nullptr;
    EXPECT_EQ (stage.app.getRenderScale(), 1.0f) << "no picture opened";
}

TEST (RequestRenderThreads, OnlyManualRedrawWithManualModeAndAToolPanelRendersNothing)
{
    struct Case { bool manualRedraw, manualMode, toolPanel, renders; };
    const Case cases[] =
    {
        // manualRedraw  hasManualRenderMode  hasToolPanel  renders
        { false, false, false, true  },
        { false, false, true,  true  },
        { false, true,  false, true  },
        { false, true,  true,  true  },
        { true,  false, false, true  },
        { true,  false, true,  true  },
        { true,  true,  false, true  },
        { true,  true,  true,  false },
    };

    for (const auto& c : cases)
    {
        Stage stage;
        CapturingLogger logger;
        stage.app.settings->setValue ("manualRedraw", c.manualRedraw);
        stage.app.manualRenderMode = c.manualMode;
        stage.app.toolPanel = c.toolPanel;

        stage.app.requestRender (true, nullptr);
        // Read before finishing, because the thread pointer returns to null once the render is
        // done.
        const bool started = gRenderThread != nullptr;
        ASSERT_TRUE (stage.finishRenders());

        EXPECT_EQ (started, c.renders) << c.manualRedraw << c.manualMode << c.toolPanel;
        // A completed render logs one line, so the count is taken after the completion has been
        // delivered.
        EXPECT_EQ (logger.getLines().size(), c.renders ? 1 : 0);
    }
}

TEST (ActivityMessage, IsMadeOnFirstUseAndAddedToTheCanvasOnlyWhenShown)
{
    Stage stage;

    stage.app.showActivityMessage ("Loading Preset", true, false);
    auto* overlay = stage.app.activityOverlay;
    ASSERT_NE (overlay, nullptr);
    // With the last argument false the overlay is created but gets neither a parent nor the text.
    EXPECT_EQ (overlay->getParentComponent(), nullptr);
    EXPECT_EQ (overlay->getTitleLabel().getText(), "");

    stage.app.showActivityMessage ("Rendering...", false, true);
    EXPECT_EQ (stage.app.activityOverlay, overlay) << "the same overlay";
    EXPECT_EQ (overlay->getParentComponent(), stage.document);
    EXPECT_EQ (overlay->getTitleLabel().getText(), "Rendering...");
    EXPECT_EQ (overlay->getBounds().getCentre(), stage.document->getLocalBounds().getCentre());

    // A safe pointer turns null when its component is deleted, which tells deletion apart from
    // mere removal from the canvas.
    juce::Component::SafePointer<SxActivityContainer> watch (overlay);
    stage.app.hideActivityMessage();
    EXPECT_EQ (stage.app.activityOverlay, nullptr);
    EXPECT_EQ (watch.getComponent(), nullptr) << "deleted";

    stage.app.hideActivityMessage();     // nothing left to hide
}

// Looked at: the "Rendering..." overlay over a picture on the canvas (GLINTWOOD_LOOK_DIR keeps the snapshot).
TEST (ActivityMessage, TheRenderingOverlaySitsInTheMiddleOfTheCanvasOverThePicture)
{
    auto photo = canvaslooks::makeRoundCornerPhoto();     // outlives the canvas that shows it
    Stage stage;
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ("DejaVu Sans");

    stage.document->setImage (photo.get());
    stage.document->zoomToFit (false);
    stage.app.showActivityMessage ("Rendering...", true, true);

    const auto snapshot = stage.app.createComponentSnapshot (stage.app.getLocalBounds());
    canvaslooks::keepForLooking (snapshot, "rendering-overlay.png");

    auto* overlay = stage.app.activityOverlay;
    const auto centre = stage.app.getLocalPoint (overlay, overlay->getLocalBounds().getCentre());
    // The overlay's centre is converted to the app's coordinates, while the canvas's bounds are in
    // its parent's; they match as long as both share an origin.
    EXPECT_EQ (centre, stage.document->getBounds().getCentre());

    // The card is dark, the picture behind it is not: the card covers the canvas's middle.
    const auto onCard = snapshot.getPixelAt (centre.x - 100, centre.y);
    EXPECT_LT (onCard.getBrightness(), 0.35f) << onCard.toDisplayString (true);

    stage.app.hideActivityMessage();
    // The default look and feel is shared by the whole process, so the typeface is reset for later
    // tests.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ({});
}

} // namespace RenderRegionTestFile
