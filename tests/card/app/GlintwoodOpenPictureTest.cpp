// The product's side of opening pictures: project files are refused, and a photo dropped on the real
// window becomes the card's base at fit zoom.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/document/GenericAppDocument.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Pictures reach the product here in two ways: the first tests call openImage or
    // isInterestedInFileDrag on a bare component, while the last drops files on the canvas of a
    // real window. Project files must be taken without changing the images, settings or files, and
    // other paths go on to be opened or answered with an alert, which this helper counts among the
    // direct children. An opened photo is fitted to the working size and rendered in the
    // background, so the tests wait for the render before they look at the canvas or let the
    // product go.
    int countAlerts (juce::Component& parent)
    {
        int alerts = 0;

        for (auto* child : parent.getChildren())
            alerts += dynamic_cast<SxAlertComponent*> (child) != nullptr ? 1 : 0;

        return alerts;
    }
}

TEST (GlintwoodOpenPicture, ProjectFilesAreTakenAndNothingOpens)
{
    // Declared before the product and so destroyed after it, which keeps the data folder in place
    // for the product's whole life.
    TempDataFolder data;
    GlintwoodAppComponent product;
    product.setupAndDetectHost();

    const auto project = data.getHome().getChildFile ("card.JRP");
    ASSERT_TRUE (project.replaceWithText ("<plist/>"));

    // Of these three just the first exists on disk, so the choice rests on the extension, in upper
    // or lower case, and not on the contents. True here means that the path was dealt with, not
    // that a picture was opened.
    for (const auto& path : { project.getFullPathName(), data.getHome().getChildFile ("old.jhp").getFullPathName(),
                              juce::String ("x.Jrp") })
    {
        EXPECT_TRUE (product.openImage (path, 0)) << path;
        EXPECT_TRUE (product.openImage (path, 1)) << path;
    }

    EXPECT_EQ (product.originalImage, nullptr);
    EXPECT_EQ (product.workingImage, nullptr);
    EXPECT_TRUE (product.currentImageFile.isEmpty());
    EXPECT_FALSE (product.settings->containsKey ("ImagePath"));
    EXPECT_FALSE (product.getAppFolder().getChildFile ("origBeforeEdit.tmp").exists());
    EXPECT_EQ (countAlerts (product), 0);

    // Anything else reaches the framework, which says when it cannot open it.
    EXPECT_FALSE (product.openImage (data.getHome().getChildFile ("card.jrp.txt").getFullPathName(), 0));
    EXPECT_EQ (countAlerts (product), 1);
}

TEST (GlintwoodOpenPicture, ADragHoldingAProjectFileIsRefusedAsAWhole)
{
    TempDataFolder data;
    GlintwoodAppComponent product;

    // One project file refuses the whole drag, even next to a picture that would be accepted
    // alone. An unknown file such as notes.txt does not spoil a drag that holds a picture.
    EXPECT_FALSE (product.isInterestedInFileDrag ({ "a.png", "B.JHP" }));
    EXPECT_FALSE (product.isInterestedInFileDrag ({ "x.Jrp" }));
    EXPECT_FALSE (product.isInterestedInFileDrag ({ "/p/x.jrp", "/p/y.jpg", "/p/z.tif" }));
    EXPECT_TRUE (product.isInterestedInFileDrag ({ "a.png" }));
    EXPECT_TRUE (product.isInterestedInFileDrag ({ "a.png", "notes.txt" }));
    EXPECT_FALSE (product.isInterestedInFileDrag ({ "fooJHP.txt" })) << "neither a project file nor a picture";
}

TEST (GlintwoodOpenPicture, PhotosAreFittedIntoTheProductsWorkingSize)
{
    TempDataFolder data;
    GlintwoodAppComponent product;
    product.setupAndDetectHost();

    juce::Image photo (juce::Image::RGB, 3000, 2000, true);
    juce::Graphics (photo).fillAll (juce::Colours::darkseagreen);
    const auto file = data.getHome().getChildFile ("wide.jpg");
    {
        // The inner scope closes the stream, so the whole JPEG is on disk before openImage reads
        // it.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (photo, out));
    }

    ASSERT_TRUE (product.openImage (file.getFullPathName(), 0));
    ASSERT_NE (product.workingImage, nullptr);
    // The longer side becomes 1401 and the other follows: 2000 * 1401 / 3000 = 934.
    EXPECT_EQ (product.workingImage->width, 1401);
    EXPECT_EQ (product.workingImage->height, 934);
    // The product is a local object, so its render has to end before the test returns and destroys
    // it.
    product.waitForPreviewRender (true);
}
//==============================================================================
class GlintwoodOpenWindowTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
};

TEST_F (GlintwoodOpenWindowTest, APhotoDroppedOnTheCanvasShowsAtFitZoomAfterItsRender)
{
    showOnDesktop();
    auto& component = appComponent();
    auto& canvas = *component.document;

    const auto photo = canvaslooks::makeRoundCornerPhoto();
    const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
    file.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.95f);
        ASSERT_TRUE (jpeg.writeImageToStream (photo->createJuceImage(), out));
    }

    ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
    // Waits for the image first, because isRendering can also be false when the drop has not been
    // handled yet.
    ASSERT_TRUE (pumpUntil ([&] { return component.workingImage != nullptr; }));
    ASSERT_TRUE (pumpUntil ([&] { return ! component.isRendering() && canvas.documentImage != nullptr; }));
    pumpFor (100);

    EXPECT_EQ (component.currentImageFile, file.getFullPathName());
    EXPECT_EQ (window().getName(), "sea.jpg");
    EXPECT_EQ (component.workingImage->width, 1401);
    EXPECT_EQ (component.workingImage->height, 980);

    // The photo may fill 95% of the canvas, and the smaller ratio wins so that both sides fit. On
    // a canvas of 800 by 600 the ratios would be 0.542 and 0.582, giving a zoom of 0.542.
    const auto fit = juce::jmin (0.95f * (float) canvas.getWidth() / 1401.0f, 0.95f * (float) canvas.getHeight() / 980.0f);
    EXPECT_FLOAT_EQ (canvas.zoom, fit);
    EXPECT_EQ (canvas.documentImage->width, 1401);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_window_dropped_photo.png");

    // A file that is not a picture: the alert, and the photo stays.
    const auto text = dataFolder().getHome().getChildFile ("Holiday/list.jpg");
    ASSERT_TRUE (text.replaceWithText ("cards to send"));
    ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { text.getFullPathName() }));
    ASSERT_TRUE (pumpUntil ([&] { return countAlerts (component) == 1; }));
    // Runs on after the alert, so that a late change of the current photo would still be noticed.
    pumpFor (500);
    EXPECT_EQ (component.currentImageFile, file.getFullPathName());
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_window_cannot_open.png");
}
