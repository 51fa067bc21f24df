/*
 * Opens a JPEG in the real window, fills the layers panel with plain layers, and saves pictures of
 * the result. The layers copy the image below them, so the panel is what differs, not the photo.
 * One row is hidden through its checkbox and another is selected by a made-up click, then the
 * stack, the selection and the row positions are checked. Rendering has to settle after each
 * change before the next one is made.
 */
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/layers/Layer.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRenderRequest.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "toolkit/controls/SxImageButton.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

// The product window with a photo and a stack of layers in the layers panel, for looking at.

/** A layer drawing nothing, standing for the card when asked to. */
class RowsLookLayer : public Layer
{
public:
    // The flag decides both the display name and whether the layer counts as background; clone()
    // passes it on so that a copy keeps the same role.
    explicit RowsLookLayer (bool card = false) : background (card) {}
    Layer* clone() override                         { return new RowsLookLayer (background); }
    juce::String getDisplayName() override          { return background ? "Card" : "Layer"; }
    bool isBackgroundLayer() override               { return background; }

    /** The picture below, unchanged. */
    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);
    }

    const bool background;
};

class GlintwoodLayerRowsLook : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
};

TEST_F (GlintwoodLayerRowsLook, TheLayersPanelShowsTheStackTopFirstWithTheCardLockedAtTheBottom)
{
    showOnDesktop();
    auto& component = appComponent();
    effectControlComponent();

    const auto photo = canvaslooks::makeRoundCornerPhoto();
    const auto file = dataFolder().getHome().getChildFile ("sea.jpg");
    {
        // The inner block closes the stream before the photo is opened. Its destructor flushes the
        // buffered bytes, without which the file could be read incomplete.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (photo->createJuceImage(), out));
    }
    ASSERT_TRUE (component.openImage (file.getFullPathName(), 0));
    ASSERT_TRUE (pumpUntil ([&] { return ! component.isRendering(); }));

    auto& stack = *component.layerManager;
    auto& panel = *component.layerController;

    // A card-like layer at index 1 when the product's card is not in the stack yet.
    if (stack.layers.size() < 2 || ! stack.layers[1]->isBackgroundLayer())
    {
        // The preview render is waited for before the stack changes, and the panel is updated
        // afterwards because this layer goes straight into the stack.
        component.waitForPreviewRender();
        stack.insertLayerAfter (new RowsLookLayer (true), 1);
        panel.update();
    }

    for (auto* name : { "Hidden greeting", "Snowflakes", "Merry Christmas and a Happy New Year to everyone" })
    {
        auto* layer = new RowsLookLayer();
        layer->name = name;
        // Here the panel adds the layer, so a row comes with it and no separate update is needed.
        ASSERT_NE (panel.addLayerRow (layer, -1), nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return ! component.isRendering(); }));
    }

    // Row 0 is the card, so row 1 is the hidden greeting and row 2 the snowflakes.
    auto* hidden = panel.rows[1]->layer;
    auto* selected = panel.rows[2];
    panel.rows[1]->controlChanged (panel.rows[1]->visibilityCheckbox);
    ASSERT_TRUE (pumpUntil ([&] { return ! component.isRendering(); }));
    // A single click at (5, 5) with no modifier keys and no dragging, handed straight to the row's
    // handler.
    selected->mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, selected, selected,
                                         juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                         juce::Time::getCurrentTime(), 1, false));
    pumpFor (500);

    EXPECT_FALSE (hidden->isVisible());
    EXPECT_EQ (stack.getSelectedLayers(), juce::Array<Layer*> (selected->layer));
    // The card plus three added layers. Asserting the count first keeps the indexing below within
    // range.
    ASSERT_EQ (panel.rows.size(), 4);

    // Top layer highest; the card's row at the bottom with its lock.
    for (int i = 1; i < panel.rows.size(); ++i)
        EXPECT_GT (panel.rows[i - 1]->getScreenY(), panel.rows[i]->getScreenY()) << i;

    // The lock is looked up by component name among the direct children of the card's row.
    bool lockFound = false;
    for (auto* child : panel.rows[0]->getChildren())
        lockFound = lockFound || child->getName() == "backgroundLock";
    EXPECT_TRUE (lockFound);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_window_layer_rows.png");
    canvaslooks::keepForLooking (paintToImage (*panel.rowContainer), "glintwood_layer_rows_all.png");
}
