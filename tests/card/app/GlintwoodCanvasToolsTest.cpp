// The canvas tools in the product's real window with a photo open: the hand tool's drag, double click and
// space-bar pan, its button, and what the placement tool draws over the photo for an owner of three
// placements.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxPanTool.h"
#include "tools/SxPlacementTool.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <memory>
#include <vector>

namespace
{
    /** Three placed pictures on the photo, lent to a placement tool. */
    struct ThreePlacements : public SxPlacementToolCallback
    {
        ThreePlacements()
        {
            const float centres[3][2] = { { 380.0f, 330.0f }, { 760.0f, 420.0f }, { 1050.0f, 640.0f } };

            for (int i = 0; i < 3; ++i)
            {
                auto& p = placements[(size_t) i];
                p.center.x = centres[i][0];
                p.center.y = centres[i][1];
                p.scale.x = 300.0f;
                p.scale.y = 200.0f;
                p.orientation = i == 1 ? 0.3 : 0.0;
                p.updateCorners();
            }
        }

        std::vector<SxPlacement*> getPlacements (SxPlacementTool*) override
        {
            return { &placements[0], &placements[1], &placements[2] };
        }

        void placementChanged (SxPlacementTool*, SxPlacement*, const SxPlacement&, bool) override     {}

        SxPlacement placements[3];
    };
}

class GlintwoodCanvasToolsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }

    void TearDown() override
    {
        GenericAppComponent::isSpaceBarDown = [] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey); };
        GuiAppFixture::TearDown();
    }

    /** Shows the window and drops a photo on the canvas, as a user would; waits for its render. */
    void openPhoto()
    {
        showOnDesktop();
        auto& component = appComponent();
        auto& canvas = *component.document;

        const auto photo = canvaslooks::makeRoundCornerPhoto();
        const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
        file.getParentDirectory().createDirectory();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (photo->createJuceImage(), out));
        }

        ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
        ASSERT_TRUE (pumpUntil ([&] { return component.workingImage != nullptr; }));
        ASSERT_TRUE (pumpUntil ([&] { return ! component.isRendering() && canvas.documentImage != nullptr; }));
        pumpFor (100);
    }

    /** A press, drag steps and a release of the left button, each gesture a second after the last so no two
        presses make a double click.
    */
    void dragOnCanvas (juce::Point<float> from, juce::Point<float> to, int steps = 4)
    {
        auto& canvas = *appComponent().document;
        clock += 1000;
        pressAt (canvas, from, clock);

        for (int i = 1; i <= steps; ++i)
            dragTo (canvas, from + (to - from) * ((float) i / (float) steps), clock + 20 * i);

        releaseAt (canvas, to, clock + 20 * steps + 10);
    }

    void doubleClickOnCanvas (juce::Point<float> at)
    {
        auto& canvas = *appComponent().document;
        clock += 1000;
        pressAt (canvas, at, clock);
        releaseAt (canvas, at, clock + 40);
        pressAt (canvas, at, clock + 120);
        releaseAt (canvas, at, clock + 160);
    }

    /** The space bar going down or up, as the peer reports a key state change. */
    void space (bool down)
    {
        spaceDown = down;
        window().getPeer()->handleKeyUpOrDown (down);
    }

    bool spaceDown = false;
    juce::int64 clock = juce::Time::currentTimeMillis();
};

TEST_F (GlintwoodCanvasToolsTest, TheHandToolPansAnEnlargedPhotoAndTheSpaceBarLendsIt)
{
    openPhoto();
    auto& component = appComponent();
    auto& canvas = *component.document;
    ASSERT_NE (component.panTool, nullptr);
    ASSERT_NE (component.zoomInButton, nullptr);

    // Zoomed in with the top bar's + (the zoom animates).
    const float fitted = canvas.zoom;
    clickAt (*component.zoomInButton, component.zoomInButton->getLocalBounds().getCentre().toFloat());
    pumpFor (100);
    clock += 1000;
    clickAt (*component.zoomInButton, component.zoomInButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return ! canvas.isTimerRunning (GenericAppDocument::zoomAnimationTimerId); }));
    ASSERT_GT (canvas.zoom, fitted * 1.5f);

    if (component.currentTool != component.panTool)
        component.setCurrentTool (component.panTool);

    ASSERT_TRUE (component.panTool->isActive());

    // A drag moves the picture by the whole distance.
    const auto centre = canvas.getLocalBounds().getCentre().toFloat();
    const auto before = canvas.viewOffset;
    dragOnCanvas (centre, centre + juce::Point<float> (60.0f, 40.0f));
    EXPECT_EQ (canvas.viewOffset, before + juce::Point<float> (60.0f, 40.0f));

    // Far to the right and down: 45 px of the picture stay in view.
    for (int i = 0; i < 6; ++i)
        dragOnCanvas ({ 40.0f, 40.0f }, { 40.0f + 500.0f, 40.0f + 400.0f });

    const auto area = canvas.getImageDisplayArea();
    EXPECT_NEAR (area.left, (float) canvas.getWidth() - 45.0f, 1.0f);
    EXPECT_NEAR (area.top, (float) canvas.getHeight() - 45.0f, 1.0f);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_pan_kept_in_view.png");

    // The space bar held with another tool current pans the same way, and gives that tool back.
    GenericAppComponent::isSpaceBarDown = [this] { return spaceDown; };
    SxPlacementTool other ("placementTool");
    ThreePlacements owner;
    other.placementCallback = &owner;
    component.setCurrentTool (&other);
    ASSERT_EQ (component.currentTool, &other);
    canvas.grabKeyboardFocus();

    space (true);
    EXPECT_EQ (component.currentTool, component.panTool);
    const auto held = canvas.viewOffset;
    dragOnCanvas ({ 300.0f, 300.0f }, { 200.0f, 250.0f });
    EXPECT_EQ (canvas.viewOffset, held - juce::Point<float> (100.0f, 50.0f));
    space (false);
    EXPECT_EQ (component.currentTool, &other);
    EXPECT_TRUE (other.isActive());
    EXPECT_FALSE (component.panTool->isActive());

    // Clicking the hand button of the current tool leaves no tool current, with the arrow.
    component.setCurrentTool (component.panTool);
    canvas.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    clock += 1000;
    clickAt (*component.panTool, component.panTool->getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (component.currentTool, nullptr);
    EXPECT_FALSE (component.panTool->isActive());
    EXPECT_EQ (canvas.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    component.setCurrentTool (component.panTool);
}

TEST_F (GlintwoodCanvasToolsTest, ADoubleClickSwitchesBetweenTheFitAndTwiceTheHandToolsFit)
{
    openPhoto();
    auto& component = appComponent();
    auto& canvas = *component.document;
    auto* pan = dynamic_cast<SxPanTool*> (component.panTool);
    ASSERT_NE (pan, nullptr);
    component.setCurrentTool (pan);

    // Opened at the document's fit (0.95 of the view), within 0.1 of the hand tool's (0.85).
    const float documentFit = canvas.zoom;
    const float fit = pan->getFitZoom();
    ASSERT_LT (documentFit - fit, 0.1f);

    doubleClickOnCanvas (canvas.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return ! canvas.isTimerRunning (GenericAppDocument::zoomAnimationTimerId); }));
    EXPECT_NEAR (canvas.zoom, 2.0f * fit, 1e-3f);

    doubleClickOnCanvas ({ 100.0f, 100.0f });
    ASSERT_TRUE (pumpUntil ([&] { return ! canvas.isTimerRunning (GenericAppDocument::zoomAnimationTimerId); }));
    EXPECT_NEAR (canvas.zoom, documentFit, 1e-3f);
}

TEST_F (GlintwoodCanvasToolsTest, ThePlacementToolDrawsSelectionsOverThePhoto)
{
    openPhoto();
    auto& component = appComponent();
    auto& canvas = *component.document;

    SxPlacementTool tool ("placementTool");
    ThreePlacements owner;
    tool.placementCallback = &owner;
    tool.deleteButtonShown = tool.editButtonShown = tool.duplicateButtonShown = true;
    tool.hoverHighlightEnabled = true;
    component.setCurrentTool (&tool);
    ASSERT_TRUE (tool.isActive());

    const auto screenOf = [&] (const SxPoint& p)
    {
        const auto s = canvas.imageToComponent (p);
        return window().getLocalPoint (&canvas, juce::Point<int> ((int) s.x, (int) s.y));
    };

    // One selected: outline, handles and the three buttons; the third hovered.
    tool.resetSelection (&owner.placements[0], false);
    canvas.repaint();
    auto shot = paintToImage (window());
    canvaslooks::keepForLooking (shot, "glintwood_placement_one_selected.png");
    EXPECT_EQ (shot.getPixelAt (screenOf (owner.placements[0].center).x, screenOf (owner.placements[0].center).y),
              juce::Colours::white) << "the centre handle";

    // Two selected, inside the box with its delete button.
    tool.resetSelection (&owner.placements[1], true);
    EXPECT_EQ (tool.getSelectedItems().size(), 2u);
    shot = paintToImage (window());
    canvaslooks::keepForLooking (shot, "glintwood_placement_two_in_box.png");
    const auto boxCorner = screenOf (tool.selectionBox.corners[0]);
    EXPECT_EQ (shot.getPixelAt (boxCorner.x, boxCorner.y), juce::Colours::white) << "the box's corner handle";

    // A rubber band half drawn.
    tool.resetSelection (nullptr, false);
    tool.handleMode = SxPlacementTool::modeArea;
    tool.dragAnchor.x = 150.0f;
    tool.dragAnchor.y = 500.0f;
    tool.areaCorner.x = 700.0f;
    tool.areaCorner.y = 900.0f;
    shot = paintToImage (window());
    canvaslooks::keepForLooking (shot, "glintwood_placement_rubber_band.png");
    tool.handleMode = SxPlacementTool::modeIdle;

    // The framework's Select All hands Command-A to the current tool (in layer mode the menu's Select All
    // selects the layer rows instead).
    component.GenericAppComponent::selectAll();
    EXPECT_EQ (tool.getSelectedItems().size(), 3u);
    EXPECT_EQ (tool.hoverPlacement, &owner.placements[0]);

    component.setCurrentTool (component.panTool);
}
