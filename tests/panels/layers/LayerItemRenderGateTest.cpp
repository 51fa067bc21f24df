#include "panels/layers/LayerItem.h"
#include "panels/layers/LayerRows.h"
#include "tests/framework/app/EffectsTestSupport.h"
#include "toolkit/controls/SxImageButton.h"

#include <memory>

// The eye of a layer row changes a flag the render thread reads: it must first stop a running render.

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace LayerItemRenderGateTestFile
{

using namespace effectstest;

class LayerItemRenderGate : public EffectsFixture
{
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        installLayerRowFactory();
    }

    void TearDown() override
    {
        row.reset();
        EffectsFixture::TearDown();
    }

    static juce::uint8 redAt (SxImageRgbaBytes* picture)
    {
        return picture != nullptr ? getSxPixelRed (picture->getPixel (3, 3)) : 0;
    }

    std::unique_ptr<LayerItem> row;
};

TEST_F (LayerItemRenderGate, TheEyeStopsARunningRenderBeforeItHidesTheLayer)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (0, false);
    ASSERT_TRUE (finishRenders());

    // The fresh card's default layer, and the chosen effect above it.
    ASSERT_EQ (stack().layers.size(), 3);
    auto* below = layerAt (1);
    auto* layer = layerAt (2);
    ASSERT_NE (below, nullptr);
    ASSERT_NE (layer, nullptr);
    row.reset (layer->createLayerItem());
    appComponent().addAndMakeVisible (*row);
    row->setBounds ("0, 100, left + 256, top + 41");
    row->buildRow();

    // An edit's render is held inside the layer, on its worker, until its thread is asked to stop.
    EffectsTestLayer::held.toHold = 1;
    edit (*layer, 90);
    ASSERT_NE (gRenderThread, nullptr);
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (5000));

    row->controlChanged (row->visibilityCheckbox);

    EXPECT_EQ (EffectsTestLayer::held.stopped.load(), 1) << "the held render was stopped";
    EXPECT_EQ (EffectsTestLayer::held.inside.load(), 0) << "and its worker left the stack first";
    EXPECT_FALSE (layer->isVisible());

    // The render the eye asked for shows the picture without the layer: the red of the one below.
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (redAt (component().renderedImage), (juce::uint8) below->amount);
}

} // namespace LayerItemRenderGateTestFile
