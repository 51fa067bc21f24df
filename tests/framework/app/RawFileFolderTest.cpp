/*
 * Checks that the app name and the place where an image file is written both switch when a second
 * component is constructed while the fixture's own is still alive.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AppSupport.h"
#include "tests/support/gui/GuiAppFixture.h"

// Raw image files follow the application component's name; without a component they use the fallback name.
class RawFileFolderTest : public GuiAppFixture {};

TEST_F (RawFileFolderTest, RawFilesLiveInTheFolderOfTheComponentsAppName)
{
    struct Product : public GenericAppComponent
    {
        juce::String getAppName() override      { return "Glintwood Product"; }
    };

    EXPECT_EQ (getCurrentAppName(), "Lumenfold");
    EXPECT_EQ (getAppDataFolder(), dataFolder().getDataHome().getChildFile ("Lumenfold"));

    appComponent().setVisible (false);
    {
        Product product;
        EXPECT_EQ (getCurrentAppName(), "Glintwood Product");

        // Created with new and given up through release() rather than delete.
        auto* image = new SxImageRgbaBytes (2, 1);
        EXPECT_TRUE (image->writeToDataFile ("origBeforeEdit.tmp"));
        image->release();

        EXPECT_TRUE (dataFolder().getDataHome().getChildFile ("Glintwood Product/origBeforeEdit.tmp").existsAsFile());
    }
    // The product is destroyed by now, so the global pointer is set back to the fixture's
    // component.
    setGlobalAppComponent (&appComponent());
}
