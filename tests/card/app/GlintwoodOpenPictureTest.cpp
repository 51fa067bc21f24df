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
    TempDataFolder data;
    GlintwoodAppComponent product;
    product.setupAndDetectHost();

    const auto project = data.getHome().getChildFile ("card.JRP");
    ASSERT_TRUE (project.replaceWithText ("<plist/>"));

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
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (photo, out));
    }

    ASSERT_TRUE (product.openImage (file.getFullPathName(), 0));
    ASSERT_NE (product.workingImage, nullptr);
    EXPECT_EQ (product.workingImage->width, 1401);
    EXPECT_EQ (product.workingImage->height, 934);
    product.waitForPreviewRender (true);
}
