// The source wizard in the product's real window with a photo open, reached through a test layer whose row
// shows the source-picture button (no layer of the product shows it): a loaded picture fitted over the
// card, drawn at three-quarter opacity and moved with the wizard's tool; cancelling the chooser, "Apply" and
// Escape; and a wizard whose panel goes another way leaves nothing pointing at it.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRenderRequest.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/SelectSourceWizard.h"
#include "toolkit/base/SxSlideInComponent.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/controls/SxCustomImageComponent.h"
#include "tools/SxPlacementTool.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cmath>

//==============================================================================
/** A layer whose row shows the source-picture button. Global scope, as every layer class. */
class SourceWizardTestLayer : public Layer
{
public:
    SourceWizardTestLayer()                         { blendModeControlShown = true; }
    Layer* clone() override                         { return new SourceWizardTestLayer(); }
    juce::String getDisplayName() override          { return "Source Test"; }
};

namespace
{
    /** A row that counts the pictures its wizard reports. */
    struct CountingRow : public LayerItem
    {
        using LayerItem::LayerItem;
        void sourceImageLoaded() override           { ++loaded; }
        int loaded = 0;
    };

    juce::Component* findNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findNamed (*child, name))
                return found;
        }

        return nullptr;
    }

    juce::String savedStack (LayerManager& stack)
    {
        SxPropertySet set;
        PropertySetFlags flags;
        stack.saveToPropertySet (set, &flags);
        return set.createXml()->toString();
    }
}

class GlintwoodSourceWizardTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        if (row != nullptr)
            product().removeChildComponent (row.get());

        pumpUntil ([this] { return ! product().isRendering(); });
        GuiAppFixture::TearDown();
        row.reset();
    }

    /** Opens a photo as a user would, then puts the test layer's row over the window. */
    void openPhotoAndRow()
    {
        showOnDesktop();
        auto& canvas = *product().document;

        const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
        ASSERT_TRUE (canvaslooks::writeRoundCornerPhotoJpeg (file));

        ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
        ASSERT_TRUE (pumpUntil ([this] { return product().layerManager->layers.size() > 1 && ! product().isRendering()
                                                && product().document->documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
        effectControlComponent();       // the column the wizard slides in over

        row = std::make_unique<CountingRow> (&layer);
        row->buildRow();
        product().addAndMakeVisible (row.get());
        row->setBounds (20, 80, 256, 41);
        row->toFront (false);
    }

    /** The row's source-picture button clicked; waits for the wizard's panel to slide in. */
    SelectSourceWizard& openWizard()
    {
        auto* button = findNamed (*row, "srcImageButton");
        EXPECT_NE (button, nullptr);
        clickAt (*button, button->getLocalBounds().getCentre().toFloat());
        EXPECT_TRUE (pumpUntil ([this] { return row->sourceWizard != nullptr && row->sourceWizard->slideIn != nullptr
                                                && row->sourceWizard->isShowing(); }));

        // The panel slides in after a delay and is pinned after the slide: a button on it takes a click only
        // once it stands still, as a person's would (on a busy machine the slide takes longer than it looks).
        EXPECT_TRUE (pumpUntil ([this] {
            auto* panel = row->sourceWizard != nullptr ? row->sourceWizard->slideIn.getComponent() : nullptr;
            return panel != nullptr && ! panel->isTimerRunning (SxSlideInComponent::slideInTimerId)
                   && ! panel->isTimerRunning (SxSlideInComponent::pinTimerId)
                   && ! panel->getAnimator().isAnimating (panel);
        }));
        pumpFor (100);

        return *row->sourceWizard;
    }

    /** A solid red picture file of that size. */
    juce::String writeRedPicture (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), juce::Colours::red);
        const auto file = dataFolder().getHome().getChildFile ("Own/red.png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        return file.getFullPathName();
    }

    /** The canvas's colour at a picture point, as it is painted now. */
    juce::Colour canvasColourAt (const SxPoint& picturePoint)
    {
        auto& canvas = *product().document;
        const auto shot = paintToImage (canvas);
        const auto screen = canvas.imageToComponent (picturePoint);
        return shot.getPixelAt ((int) screen.x, (int) screen.y);
    }

    static bool near (juce::uint8 a, float b)     { return std::abs ((float) a - b) <= 8.0f; }

    SourceWizardTestLayer layer;
    std::unique_ptr<CountingRow> row;
};

TEST_F (GlintwoodSourceWizardTest, ALoadedPictureIsFittedDrawnAtThreeQuartersAndMovedWithTheTool)
{
    openPhotoAndRow();
    auto& wizard = openWizard();
    auto& app = product();

    EXPECT_EQ (wizard.slideIn->getName(), "maskSlideinComponent");
    EXPECT_EQ (app.document->paintCallback, &wizard);
    ASSERT_NE (wizard.placementTool, nullptr);
    EXPECT_EQ (app.currentTool, wizard.placementTool.get());
    EXPECT_EQ (wizard.placementTool->getName(), "placementTool");
    EXPECT_EQ (wizard.placementTool->getTooltip(), "Use this to move around your source image.");

    const auto* working = app.workingImage;
    ASSERT_NE (working, nullptr);
    // Inside the fitted picture, away from the tool's handles and the photo's sun.
    SxPoint middle;
    middle.x = (float) working->width * 0.4f;
    middle.y = (float) working->height * 0.3f;
    const auto under = canvasColourAt (middle);

    // A point just inside the fitted picture's left edge, which the move below uncovers.
    const auto expected = SelectSourceWizard::fitPlacement (200, 200, working->width, working->height);
    SxPoint edge;
    edge.x = expected.center.x - expected.scale.x / 2.0f + 20.0f / app.document->zoom;
    edge.y = middle.y;
    const auto underEdge = canvasColourAt (edge);

    // A square picture over the landscape card: the full height, centred.
    wizard.customImageComponent->loadImageFile (writeRedPicture (200, 200));
    ASSERT_NE (wizard.sourcePicture, nullptr);
    EXPECT_EQ (row->loaded, 1) << "sourceImageLoaded reached the row";
    EXPECT_FLOAT_EQ (wizard.placement.scale.y, (float) working->height);
    EXPECT_NEAR (wizard.placement.center.x, (float) working->width / 2.0f, 1.0f);

    EXPECT_GT (canvasColourAt (edge).getRed(), underEdge.getRed() + 20) << "covered before the move";
    const auto over = canvasColourAt (middle);
    EXPECT_TRUE (near (over.getRed(), 0.75f * 255.0f + 0.25f * under.getRed())) << over.toString() << " over " << under.toString();
    EXPECT_TRUE (near (over.getGreen(), 0.25f * under.getGreen())) << over.toString();

    // Look at it: the wizard open with the picture over the canvas.
    writePng (paintToImage (window()), juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile ("glintwood-source-wizard.png"));

    // Moved with the tool: pressed at its centre, dragged 60 px right on screen.
    auto& canvas = *app.document;
    const auto start = wizard.placement.center;
    const auto from = canvas.imageToComponent (start);
    const juce::Point<float> at (from.x, from.y);
    const auto clock = juce::Time::currentTimeMillis();
    pressAt (canvas, at, clock);
    dragTo (canvas, at + juce::Point<float> (30.0f, 0.0f), clock + 20);
    dragTo (canvas, at + juce::Point<float> (60.0f, 0.0f), clock + 40);
    releaseAt (canvas, at + juce::Point<float> (60.0f, 0.0f), clock + 60);
    ASSERT_TRUE (pumpUntil ([&] { return ! app.isRendering(); }));
    EXPECT_NEAR (wizard.placement.center.x - start.x, 60.0f / canvas.zoom, 1.0f / canvas.zoom);
    const auto uncovered = canvasColourAt (edge);
    EXPECT_TRUE (near (uncovered.getRed(), underEdge.getRed()) && near (uncovered.getGreen(), underEdge.getGreen()))
        << "the picture moved away from its old left edge: " << uncovered.toString() << " " << underEdge.toString();

    // Cancelling the chooser takes the picture off the canvas.
    wizard.customImageChooserCancelled();
    EXPECT_EQ (wizard.sourcePicture, nullptr);
    const auto after = canvasColourAt (middle);
    EXPECT_TRUE (near (after.getRed(), under.getRed()) && near (after.getGreen(), under.getGreen()));
}

TEST_F (GlintwoodSourceWizardTest, ApplyAndEscapeEndTheWizardAndLeaveTheStackAsItWas)
{
    openPhotoAndRow();
    auto& app = product();
    const auto before = savedStack (*app.layerManager);
    SxPoint inside;
    inside.x = (float) app.workingImage->width * 0.4f;
    inside.y = (float) app.workingImage->height * 0.3f;
    const auto under = canvasColourAt (inside);

    // "Apply".
    {
        auto& wizard = openWizard();
        wizard.customImageComponent->loadImageFile (writeRedPicture (300, 100));
        ASSERT_NE (wizard.sourcePicture, nullptr);
        // A click during a render goes to the render's modal overlay, as a person's would.
        ASSERT_TRUE (pumpUntil ([&] { return ! app.isRendering(); }));
        auto* apply = wizard.slideIn->getCloseButton();
        ASSERT_NE (apply, nullptr);
        EXPECT_EQ (apply->caption, "Apply");
        clickAt (*apply, apply->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpUntil ([&] { return row->sourceWizard == nullptr; }));
        EXPECT_EQ (app.document->paintCallback, nullptr);
        EXPECT_EQ (app.currentTool, nullptr);
        EXPECT_EQ (savedStack (*app.layerManager), before) << "the stack is saved byte for byte as before";
        pumpFor (50);
        EXPECT_TRUE (near (canvasColourAt (inside).getGreen(), under.getGreen())) << "repainted without the picture";
    }

    // Escape: ended at once, then the panel slides out and takes the wizard with it.
    {
        auto& wizard = openWizard();
        wizard.customImageComponent->loadImageFile (writeRedPicture (300, 100));
        wizard.grabKeyboardFocus();
        EXPECT_TRUE (wizard.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (app.document->paintCallback, nullptr);
        EXPECT_EQ (app.currentTool, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return row->sourceWizard == nullptr; }));
        EXPECT_EQ (savedStack (*app.layerManager), before);
    }

    // A modifier makes it another key.
    {
        auto& wizard = openWizard();
        EXPECT_FALSE (wizard.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (app.document->paintCallback, &wizard);

        // The panel deleted another way (with the wizard in it): nothing points at the wizard afterwards.
        delete wizard.slideIn.getComponent();
        EXPECT_EQ (row->sourceWizard, nullptr);
        EXPECT_EQ (app.document->paintCallback, nullptr);
        EXPECT_EQ (app.currentTool, nullptr);
        pumpFor (100);
    }
}

TEST_F (GlintwoodSourceWizardTest, AWizardStillOpenWhenTheWindowGoesLeavesNothingBehind)
{
    openPhotoAndRow();
    auto& wizard = openWizard();
    wizard.customImageComponent->loadImageFile (writeRedPicture (120, 80));
    ASSERT_NE (wizard.sourcePicture, nullptr);
    // The fixture's teardown closes the window with the wizard open.
}
