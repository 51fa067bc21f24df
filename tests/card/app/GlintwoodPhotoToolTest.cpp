// The card's photo tool in the product's real window, a photo opened as a user opens it: the tool in the tool
// row, dragging the photo on the card as one undo step that Ctrl+Z takes back, turning and scaling it by a
// corner, its reset button, and the photo's place in the card's items, which a save leaves out.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxFunStuffPlacementTool.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cmath>

namespace
{
    /** The showing component of that name under parent, depth first; null when none. */
    juce::Component* findShowing (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name && child->isShowing())
                return child;

            if (auto* found = findShowing (*child, name))
                return found;
        }

        return nullptr;
    }
}

class GlintwoodPhotoToolTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        pumpUntil ([this] { return ! product().isRendering(); });
        GuiAppFixture::TearDown();
    }

    /** Shows the window and drops a photo on the canvas, as a user would; waits for its card. */
    void openPhoto()
    {
        showOnDesktop();
        auto& canvas = *product().document;

        const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
        ASSERT_TRUE (canvaslooks::writeRoundCornerPhotoJpeg (file));

        ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
        ASSERT_TRUE (pumpUntil ([this] { return card() != nullptr && ! product().isRendering()
                                                && product().document->documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
    }

    GlintwoodEffect* card() const
    {
        auto* stack = product().layerManager;
        return stack != nullptr && stack->layers.size() > 1 ? dynamic_cast<GlintwoodEffect*> (stack->layers[1]) : nullptr;
    }

    /** The photo tool's button in the tool row, clicked as a user clicks it. */
    void choosePhotoTool()
    {
        auto* row = product().toolTabController;
        ASSERT_NE (row, nullptr);
        auto* button = findShowing (*row, "positionPhoto");
        ASSERT_NE (button, nullptr) << "the tool row shows the photo tool";
        clickAt (*button, button->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpUntil ([this] { return card()->photoTool != nullptr && card()->photoTool->isActive(); }));
    }

    /** A picture point on the canvas. */
    juce::Point<float> onCanvas (float x, float y) const
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        const auto screen = product().document->imageToComponent (p);
        return { screen.x, screen.y };
    }

    /** Press, steps, release on the canvas, a second after the last gesture so no two make a double click. */
    void dragOnCanvas (juce::Point<float> from, juce::Point<float> to, int steps = 4)
    {
        auto& canvas = *product().document;
        clock += 1000;
        pressAt (canvas, from, clock);

        for (int i = 1; i <= steps; ++i)
            dragTo (canvas, from + (to - from) * ((float) i / (float) steps), clock + 20 * i);

        releaseAt (canvas, to, clock + 20 * steps + 10);
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
        pumpFor (50);
    }

    int undoCount() const
    {
        return product().settings->getIntValue ("freshProjectUndoCount", 0);
    }

    juce::int64 clock = juce::Time::currentTimeMillis();
};

TEST_F (GlintwoodPhotoToolTest, TheCardsPhotoIsDraggedAsOneUndoStepAndCtrlZPutsItBack)
{
    openPhoto();
    auto* layer = card();
    ASSERT_NE (layer, nullptr) << "the card layer at index 1";
    EXPECT_EQ (layer->getDisplayName(), "Background");
    ASSERT_NE (layer->photoTool, nullptr);
    EXPECT_EQ (layer->photoTool->getTooltip(), "Move and resize the background photo.");
    EXPECT_FALSE (layer->photoTool->showsAllOutlines);
    EXPECT_FALSE (layer->photoTool->multiSelectEnabled);
    EXPECT_FALSE (layer->photoTool->bringToFrontOnSelect);
    EXPECT_TRUE (layer->photoTool->showsHoverOutline);
    EXPECT_EQ (layer->photoTool->itemCallback, layer);
    EXPECT_EQ ((GenericAppDocument*) layer->photoTool->document, product().document);
    EXPECT_FALSE (layer->needsFullRepaintWhileDragging()) << "drags repaint; the release renders once";

    choosePhotoTool();
    auto& photo = *layer->photoItem;
    EXPECT_TRUE (photo.isSelected) << "activated, the tool selects the photo";
    const SxPlacement start (photo);
    const int undosBefore = undoCount();
    const float zoom = product().document->zoom;

    const auto from = onCanvas (start.center.x + start.scale.x / 8.0f, start.center.y);
    dragOnCanvas (from, from + juce::Point<float> (60.0f, 30.0f));

    EXPECT_NEAR (photo.center.x - start.center.x, 60.0f / zoom, 1.0f / zoom);
    EXPECT_NEAR (photo.center.y - start.center.y, 30.0f / zoom, 1.0f / zoom);
    EXPECT_EQ (undoCount(), undosBefore + 1) << "one undo state for the gesture";

    pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    ASSERT_NE (card(), nullptr);
    EXPECT_FLOAT_EQ (card()->photoItem->center.x, start.center.x);
    EXPECT_FLOAT_EQ (card()->photoItem->center.y, start.center.y);
}

TEST_F (GlintwoodPhotoToolTest, ACornerTurnsAndScalesThePhotoAndTheResetButtonPutsItBack)
{
    openPhoto();
    choosePhotoTool();
    auto* layer = card();
    auto& photo = *layer->photoItem;
    const SxPlacement start (photo);

    // Shrink it first, so its corners are well inside the canvas, then turn it by its bottom-right corner.
    photo.scale.x *= 0.6f;
    photo.scale.y *= 0.6f;
    photo.updateCorners();
    const auto corner = onCanvas (photo.corners[3].x, photo.corners[3].y);
    const auto centre = onCanvas (photo.center.x, photo.center.y);
    const auto turned = centre + (corner - centre).rotatedAboutOrigin (-0.3f) * 1.1f;
    const int undosBefore = undoCount();
    dragOnCanvas (corner, turned, 6);

    // The pointer's turn about the centre, measured as the tool measures it (x difference first).
    const auto angleOf = [centre] (juce::Point<float> p) { return std::atan2 (p.x - centre.x, p.y - centre.y); };
    EXPECT_NEAR (photo.orientation, angleOf (turned) - angleOf (corner), 0.02) << "it turns with the pointer";
    EXPECT_GT (std::abs (photo.orientation), 0.25);
    EXPECT_NEAR (photo.scale.x, start.scale.x * 0.6f * 1.1f, start.scale.x * 0.01f);
    EXPECT_EQ (undoCount(), undosBefore + 1);

    // Look at it: the turned photo with its outline, handles and the reset button under its bottom edge.
    const auto shot = paintToImage (window());
    writePng (shot, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glintwood-photo-tool.png"));

    const auto reset = layer->photoTool->getButtonPosition (&photo, product().document,
                                                            SxFunStuffPlacementTool::resetButtonKind, 34.0f);
    clock += 1000;
    pressAt (*product().document, { reset.x, reset.y }, clock);
    releaseAt (*product().document, { reset.x, reset.y }, clock + 30);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));

    EXPECT_FLOAT_EQ (photo.center.x, start.center.x);
    EXPECT_FLOAT_EQ (photo.center.y, start.center.y);
    EXPECT_FLOAT_EQ (photo.scale.x, start.scale.x);
    EXPECT_FLOAT_EQ (photo.scale.y, start.scale.y);
    EXPECT_EQ (photo.orientation, 0.0);
    EXPECT_EQ (undoCount(), undosBefore + 2);
}

TEST_F (GlintwoodPhotoToolTest, ThePhotoToolPutsThePhotoFirstAndASaveWritesOnlyTheOtherItems)
{
    openPhoto();
    auto* layer = card();
    ASSERT_NE (layer->photoTool, nullptr);

    const auto makeItem = [layer] (const juce::String& name)
    {
        auto* item = new DuskmoorItem();
        item->owner = layer;
        item->placementImageFileName = name;
        item->picturePath = name;
        return item;
    };

    // Put together while no render runs; taken out again before any render could draw them.
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto* a = makeItem ("A.png");
    auto* b = makeItem ("B.png");
    layer->items = { a, layer->photoItem, b };

    const auto& items = layer->getItems (layer->photoTool);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0], layer->photoItem);
    EXPECT_EQ (items[1], a);
    EXPECT_EQ (items[2], b);

    SxPropertySet saved;
    PropertySetFlags flags;
    layer->saveToPropertySet (saved, &flags);
    EXPECT_EQ (saved.getIntValue ("placementPointsSize", -1), 2);
    EXPECT_TRUE (saved.getValue ("FunItemPreset_0", {}).contains ("A.png"));
    EXPECT_TRUE (saved.getValue ("FunItemPreset_1", {}).contains ("B.png"));
    EXPECT_FALSE (saved.containsKey ("FunItemPreset_2"));

    layer->items = { layer->photoItem };
    delete a;
    delete b;

    // The layer's controls going forgets the tool they held.
    layer->destroyControls();
    EXPECT_EQ (layer->photoTool, nullptr);
}
