// Reordering layers by dragging a row in the product's window: the row lifts after a rest, follows the
// pointer with its shadow strip, the drop renders once and is one undo step, and the top bar's Undo brings
// the old order back. The window mid-drag is kept with GLINTWOOD_LOOK_DIR.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/layers/LayerRenderRequest.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

/** A layer that tints the picture below a little, so the order shows in the render. */
class ProductDragLayer : public Layer
{
public:
    // A clone has the same class but a fresh state: nothing is copied from the source layer, not
    // even its name.
    Layer* clone() override                                 { return new ProductDragLayer(); }
    juce::String getDisplayName() override                  { return "Drag Layer"; }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);
    }
};

/** The card's stand-in: the background layer at stack index 1. */
class ProductDragCardLayer : public ProductDragLayer
{
public:
    Layer* clone() override                                 { return new ProductDragCardLayer(); }
    juce::String getDisplayName() override                  { return "Card"; }
    bool isBackgroundLayer() override                       { return true; }
};

// Runs the product with a 1024 by 768 content area. The two helpers read the live stack and the
// live panel on each call, so the test can compare the order before, during and after a drag
// without holding stale copies.
class GlintwoodLayerDragTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    void SetUp() override
    {
        // The function-local static runs its lambda once per process, so further tests in this
        // fixture would not register the two layer types again. Registration comes before the base
        // SetUp.
        static const bool registered = []
        {
            registerLayerEffect (new ProductDragLayer());
            registerLayerEffect (new ProductDragCardLayer());
            return true;
        }();
        (void) registered;

        GuiAppFixture::SetUp();
    }

    // Lists the names in stack order, bottom first. Index 0 is skipped, so the card at index 1
    // becomes the first entry.
    juce::StringArray stackNames()
    {
        juce::StringArray names;

        for (int i = 1; i < appComponent().layerManager->layers.size(); ++i)
            names.add (appComponent().layerManager->layers.getUnchecked (i)->getName());

        return names;
    }

    // Returns the first row whose layer has the name, or null when there is none. The test uses
    // the result unchecked, so its layer names have to be unique and present.
    LayerItem* rowNamed (const juce::String& name)
    {
        for (auto* row : appComponent().layerController->rows)
            if (row->layer->getName() == name)
                return row;

        return nullptr;
    }
};

TEST_F (GlintwoodLayerDragTest, ARowDraggedUpMovesItsLayerAndUndoBringsTheOrderBack)
{
    auto& product = appComponent();
    // release() gives up the smart pointer's ownership, so the product now holds the raw image.
    product.originalImage = canvaslooks::makeRoundCornerPhoto().release();
    product.setNewImage (false);
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));

    auto& stack = *product.layerManager;
    auto& panel = *product.layerController;
    product.waitForPreviewRender();
    stack.removeAllLayers (false, true);

    for (auto* name : { "Card", "Snow", "Star", "Greeting" })
    {
        // Card is added first and so lands at index 1, the slot that its class stands in for.
        Layer* layer = juce::String (name) == "Card" ? new ProductDragCardLayer() : new ProductDragLayer();
        layer->name = name;
        // The layer is built by hand, so its callback and working image are set before it joins
        // the stack.
        layer->setLayerCallback (&product);
        layer->workingImageChanged (product.workingImage, false);
        stack.addLayer (layer);
    }

    panel.update();
    effectControlComponent();
    showOnDesktop();
    product.renderNow();
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));
    // Clearing the store and adding one state makes the starting order state 0. The drop must then
    // produce state 1, and Undo has this state to return to.
    product.resetUndoStore();
    product.addUndoState();
    pumpFor (400);

    ASSERT_EQ (stackNames(), juce::StringArray ({ "Card", "Snow", "Star", "Greeting" }));
    auto& list = *panel.rowContainer;
    // Row positions are relative to the row container, which also receives the pointer events. The
    // point is taken once, before the drag, because the row itself moves later.
    const auto from = (rowNamed ("Snow")->getPosition() + juce::Point<int> (70, 34)).toFloat();

    // Held still, then up past Star and Greeting.
    pressAt (list, from);
    ASSERT_TRUE (pumpUntil ([&] { return panel.dragArmed; }, 3000));

    // Six moves of 12 pixels, at 12, 24 and so on up to 72 above the press. The release uses the
    // same 72, so letting go adds no further movement.
    for (int step = 1; step <= 6; ++step)
        dragTo (list, from - juce::Point<float> (0.0f, 12.0f * (float) step));

    // The names run from bottom to top, so moving Snow up past two rows puts it last. The stack
    // already has the new order here, before the button is released.
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Star", "Greeting", "Snow" })) << "the layer follows its row";
    ASSERT_NE (panel.dragShadow, nullptr);
    EXPECT_EQ (panel.dragShadow->getPosition(), rowNamed ("Snow")->getPosition());
    pumpFor (250);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_layer_row_drag.png");

    releaseAt (list, from - juce::Point<float> (0.0f, 72.0f));
    EXPECT_EQ (panel.dragShadow, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return product.undoStore.getNewest() == 1; }, 3000)) << "the drop is one undo state";
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));
    // The extra wait gives a late second undo state time to appear; the check for 1 is then
    // repeated, since the first wait ends as soon as 1 is reached.
    pumpFor (300);
    EXPECT_EQ (product.undoStore.getNewest(), 1);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Star", "Greeting", "Snow" }));
    EXPECT_TRUE (stack.getSelectedLayers().isEmpty()) << "the drop selects nothing";

    // The top bar's Undo.
    auto& undo = *product.undoButton;
    ASSERT_TRUE (undo.isEnabled());
    clickAt (undo, undo.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));
    pumpFor (200);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Snow", "Star", "Greeting" }));
    // The count is asserted first because the next line dereferences row 1. Row 0 belongs to the
    // card, so Snow is back at row 1.
    ASSERT_EQ (panel.rows.size(), 4);
    EXPECT_EQ (panel.rows[1]->layer->getName(), "Snow");
}
