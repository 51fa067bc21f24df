/*
 * Checks the values and behaviour that set the product's component and window apart from the
 * framework's. The first tests build a bare component next to a temporary data folder; the window
 * tests get theirs from GuiAppFixture, which is handed the product's application by
 * createApplication. Those go on to check names and settings, paint the window to read a pixel,
 * and record which pages would be opened.
 */
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/platform/DesktopLauncher.h"
#include "panels/layers/LayerController.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/OperationTable.h"

//==============================================================================
class ProductOperationTable : public ::testing::TestWithParam<OperationRow>
{
protected:
    // As a fixture member it exists before the test body builds its component and outlives it.
    TempDataFolder data;
};

TEST_P (ProductOperationTable, AnswersTheProductsValue)
{
    // A new component for each row, so no row sees state left by another.
    GlintwoodAppComponent product;
    EXPECT_EQ (GetParam().read (product), GetParam().productValue);
}

INSTANTIATE_TEST_SUITE_P (Switches, ProductOperationTable, ::testing::ValuesIn (OperationTable::rows()),
                          OperationTable::RowName());

TEST (GlintwoodAppComponent, AlwaysShowsTheLoadingOverlay)
{
    TempDataFolder data;
    GlintwoodAppComponent product;

    product.skipNextLoadingOverlay = true;
    // The first call must answer true although the skip flag is set, and the second shows that the
    // flag has no delayed effect either.
    EXPECT_TRUE (product.takeShowLoadingOverlay());
    EXPECT_TRUE (product.takeShowLoadingOverlay());
}

TEST (GlintwoodAppComponent, CommandLineWordsLeaveTheSessionStandalone)
{
    TempDataFolder data;
    Glintwood_App app;
    // The words have to be in place before setupAndDetectHost runs, or the test would prove
    // nothing about them.
    app.commandLine = "Photoshop PHOTOS";

    GlintwoodAppComponent product;
    product.setupAndDetectHost();

    EXPECT_EQ (product.hostKind, 0);
    EXPECT_EQ (app.commandLine, "Photoshop PHOTOS") << "detection is off: the words stay";
}

//==============================================================================
class GlintwoodWindowTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
};

TEST_F (GlintwoodWindowTest, TheWindowIsGlintwoodsWithTheProductsComponent)
{
    EXPECT_EQ (application().getApplicationName(), "Glintwood");
    EXPECT_EQ (application().getApplicationVersion(), "1.0.0");
    EXPECT_NE (dynamic_cast<GlintwoodAppComponent*> (&appComponent()), nullptr);
    EXPECT_EQ (window().getName(), "Glintwood");
    EXPECT_EQ (appComponent().getSettingsFile(), dataFolder().getDataHome().getChildFile ("Glintwood/Glintwood.plist"));

    // The product's layers panel keeps the card on its own and ranges with Shift.
    ASSERT_NE (appComponent().layerController, nullptr);
    EXPECT_TRUE (appComponent().layerController->extendedSelectionMode);

    // The main window asks once; every call makes a new component.
    std::unique_ptr<GenericAppComponent> another (application().createAppComponent());
    EXPECT_NE (another.get(), &appComponent());
    another.reset();
    // Done after the second component is destroyed, so whatever its making or deletion did to the
    // global pointer is overridden and the fixture goes on with the window's own component.
    setGlobalAppComponent (&appComponent());
}

TEST_F (GlintwoodWindowTest, TheCanvasShowsTheStartPictureThenAPhotoAtFitZoom)
{
    showOnDesktop();
    auto& canvas = *appComponent().document;
    ASSERT_NE (canvas.placeholder, nullptr) << "a standalone session starts with the start picture";
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_window_start.png");

    const auto photo = canvaslooks::makeRoundCornerPhoto();
    canvas.setImage (photo.get());
    canvas.zoomToFit (false);
    pumpFor (50);
    const auto snapshot = paintToImage (window());
    canvaslooks::keepForLooking (snapshot, "glintwood_window_photo_fit.png");

    EXPECT_EQ (canvas.placeholder, nullptr);
    const auto area = canvas.getImageDisplayArea();
    // Four pixels in from the picture's top left lies in the part the round corner leaves
    // transparent.
    const auto inWindow = window().getLocalPoint (&canvas, juce::Point<int> ((int) area.left + 4, (int) area.top + 4));
    const auto corner = snapshot.getPixelAt (inWindow.x, inWindow.y);
    // Grey has equal channels, so the check holds whichever square of the checkerboard lies there.
    EXPECT_EQ (corner.getRed(), corner.getBlue()) << "the checkerboard shows through the transparent corner";
    // The canvas was given a raw pointer to the local photo, so it is emptied before the photo is
    // destroyed.
    canvas.setImage (nullptr);
}

TEST_F (GlintwoodWindowTest, InfoAndProductsOpenTheirPagesThroughTheLauncher)
{
    juce::StringArray opened;
    // Records the target and reports success in place of opening a page.
    setDesktopOpener ([&] (const juce::String& target) { opened.add (target); return true; });

    for (const char* name : { "infoButton", "productsButton" })
    {
        // A loose button is enough, because controlChanged is given only the button and the name
        // is all that is set on it.
        juce::TextButton button;
        button.setName (name);
        appComponent().controlChanged (&button);
    }

    appComponent().perform (juce::ApplicationCommandTarget::InvocationInfo (0x4001));
    appComponent().perform (juce::ApplicationCommandTarget::InvocationInfo (0x4002));
    // The opener holds a reference to the local list, so it must be replaced before the test
    // returns.
    setDesktopOpener ({});

    // Order counts in this comparison: help and products from the two buttons, then the same pair
    // from the two commands.
    EXPECT_EQ (opened, juce::StringArray ({ "https://www.corvane.com/glintwood/help", GlintwoodAppComponent::productsUrl,
                                            "https://www.corvane.com/glintwood/help", GlintwoodAppComponent::productsUrl }));
}
