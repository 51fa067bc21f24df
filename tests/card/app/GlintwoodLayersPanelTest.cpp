// The product's layers panel in its window: a picture with the product's card and three more layers, the
// product's Select All, and the window kept for looking at (GLINTWOOD_LOOK_DIR).
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/controls/SxImageButton.h"

/** A layer that shows the picture below unchanged. */
class PanelLookLayer : public Layer
{
public:
    Layer* clone() override                                 { return new PanelLookLayer(); }
    juce::String getDisplayName() override                  { return "Artwork"; }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);
    }
};

class GlintwoodLayersPanelTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }
};

TEST_F (GlintwoodLayersPanelTest, TheProductsPanelShowsTheStackAndSelectAllSkipsTheCardAndHiddenLayers)
{
    auto& product = appComponent();
    auto photo = canvaslooks::makeRoundCornerPhoto();
    product.originalImage = photo.release();
    product.setNewImage (false);
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));

    auto& stack = *product.layerManager;
    auto& panel = *product.layerController;

    // The product puts its card on every new picture, as the first row.
    ASSERT_EQ (stack.layers.size(), 2);
    ASSERT_NE (dynamic_cast<GlintwoodEffect*> (stack.layers[1]), nullptr);
    EXPECT_TRUE (stack.layers[1]->isBackgroundLayer());

    struct Spec { const char* name; bool visible; };
    const Spec specs[] = { { "Hidden snowflake", false }, { "Star", true },
                           { "A greeting with a rather long name for its row", true } };

    for (const auto& spec : specs)
    {
        Layer* layer = new PanelLookLayer();
        layer->name = spec.name;
        layer->setVisible (spec.visible);
        layer->setLayerCallback (&product);
        layer->workingImageChanged (product.workingImage, false);
        stack.addLayer (layer);
    }

    panel.update();
    panel.selectLayer (stack.layers[3], false);
    effectControlComponent();
    product.renderNow();
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));
    pumpFor (400);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_layers_panel.png");

    ASSERT_EQ (panel.rows.size(), 4);
    EXPECT_TRUE (panel.rows[0]->isBackground);
    EXPECT_TRUE (panel.removeButton->isEnabled());

    // The product's Select All: every visible layer but the card.
    product.selectAll();
    juce::StringArray selected;

    for (auto* layer : stack.getSelectedLayers())
        selected.add (layer->getName());

    EXPECT_EQ (selected, juce::StringArray ({ "Star", "A greeting with a rather long name for its row" }));
}
