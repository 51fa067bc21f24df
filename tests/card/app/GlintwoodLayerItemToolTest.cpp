// The layer item tool in the product's real window: a dropped photo, its card and three artwork layers from
// the shape library, and the product's arrow tool (a layer item tool), current since the photo opened and
// listening to the layers panel. Clicking a shape selects its row, Ctrl-click adds another, dragging inside
// the box moves both, the arrows nudge them as one undo step, a rubber band selects the layers it touches,
// Delete removes the selected layers and their rows, and Ctrl+Z brings them back for the tool to work on.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/tools/HolidayArtworkMoveTool.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "toolkit/controls/SxToolTabController.h"
#include "tools/SxLayerFunStuffPlacementTool.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cmath>

class GlintwoodLayerItemToolTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    LayerController& panel() const                          { return *product().layerController; }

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
        ASSERT_TRUE (pumpUntil ([this] { return stack().layers.size() > 1 && ! product().isRendering()
                                                && product().document->documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
    }

    /** Three shapes of the library as three artwork layers, placed side by side across the picture. */
    void addThreeShapes()
    {
        juce::StringArray paths;

        for (const auto& category : findShapeCategories())
            if (category.startsWith ("Shapes/"))
                for (const auto& name : getContentArchiveItemNames (category, true))
                    if (paths.size() < 3)
                        paths.add (category + "/" + name);

        ASSERT_EQ (paths.size(), 3) << "the program's archive holds shapes";
        const auto size = product().document->getImageSizeRect();

        for (int i = 0; i < 3; ++i)
        {
            auto* layer = addArtworkFromLibrary (paths[i]);
            ASSERT_NE (layer, nullptr);
            ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
            ASSERT_EQ (layer->getItems (nullptr).size(), 1u);

            auto* item = layer->getItems (nullptr).front();
            item->center.x = size.x * (0.25f + 0.25f * (float) i);
            item->center.y = size.y * (i == 1 ? 0.35f : 0.6f);
            item->scale.x = item->scale.y = std::min (size.x, size.y) * 0.2f;
            item->updateCorners();
            layer->layerChanged (nullptr);
            ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
            shapes.push_back (layer);
        }

        panel().selectLayer (nullptr, false);
        pumpFor (50);
    }

    /** The product's arrow tool (a layer item tool), current since the photo opened and hearing the panel. */
    void makeToolCurrent()
    {
        tool = product().getArtworkMoveTool();
        ASSERT_NE (tool, nullptr);
        ASSERT_TRUE (product().tools.contains (tool));
        ASSERT_TRUE (tool->isActive());
        ASSERT_EQ (product().document->currentTool, tool);
    }

    SxFunItem& itemOf (int shape) const        { return *shapes[(size_t) shape]->getItems (nullptr).front(); }

    /** A picture point on the canvas. */
    juce::Point<float> onCanvas (const SxPoint& p) const
    {
        const auto screen = product().document->imageToComponent (p);
        return { screen.x, screen.y };
    }

    /** A pointer event on the canvas with the keyboard modifiers held, through the window's peer. */
    void sendToCanvas (juce::Point<float> at, juce::ModifierKeys mods, juce::int64 time)
    {
        auto& canvas = *product().document;
        juce::ModifierKeys::currentModifiers = mods;
        auto* peer = window().getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inPeer = peer->globalToLocal (canvas.localPointToGlobal (at));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    void clickOnCanvas (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        clock += 1000;
        sendToCanvas (at, keys, clock);
        sendToCanvas (at, keys.withFlags (juce::ModifierKeys::leftButtonModifier), clock);
        sendToCanvas (at, keys, clock + 30);
        juce::ModifierKeys::currentModifiers = {};
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
        pumpFor (30);
    }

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

    bool rowSelected (int shape)
    {
        auto* row = panel().findItemForLayer (shapes[(size_t) shape]);
        return row != nullptr && shapes[(size_t) shape]->isSelected();
    }

    int undoCount() const
    {
        return product().settings->getIntValue ("freshProjectUndoCount", 0);
    }

    void lookAt (const juce::String& fileName)
    {
        writePng (paintToImage (window()), juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fileName));
    }

    SxLayerFunStuffPlacementTool* tool = nullptr;
    std::vector<HolidayArtworkLayer*> shapes;
    juce::int64 clock = juce::Time::currentTimeMillis();
};

TEST_F (GlintwoodLayerItemToolTest, ShapesAreSelectedMovedNudgedAndRemovedThroughTheLayersPanel)
{
    openPhoto();
    addThreeShapes();
    makeToolCurrent();

    // A click on a shape selects its row.
    clickOnCanvas (onCanvas (itemOf (0).center));
    EXPECT_TRUE (rowSelected (0));
    EXPECT_FALSE (rowSelected (1));
    EXPECT_EQ (product().document->currentTool, tool)
        << (product().document->currentTool != nullptr ? product().document->currentTool->getName() : juce::String ("none"))
        << " active " << tool->isActive() << " app " << (product().currentTool == tool);
    lookAt ("glintwood-layer-item-tool-one.png");

    // Ctrl-click adds a second; both sit in the box.
    clickOnCanvas (onCanvas (itemOf (2).center), juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (rowSelected (0));
    EXPECT_TRUE (rowSelected (2));
    EXPECT_FALSE (rowSelected (1));
    ASSERT_EQ (tool->getSelectedLayerItems().size(), 2u);
    lookAt ("glintwood-layer-item-tool-two.png");

    // Dragging inside the box moves both, one undo state.
    const auto zoom = product().document->zoom;
    const SxPlacement start0 (itemOf (0)), start2 (itemOf (2));
    const int undosBefore = undoCount();
    const auto from = onCanvas (itemOf (0).center);
    dragOnCanvas (from, from + juce::Point<float> (40.0f, 20.0f));

    EXPECT_NEAR (itemOf (0).center.x - start0.center.x, 40.0f / zoom, 1.0f / zoom);
    EXPECT_NEAR (itemOf (2).center.x - start2.center.x, 40.0f / zoom, 1.0f / zoom);
    EXPECT_NEAR (itemOf (2).center.y - start2.center.y, 20.0f / zoom, 1.0f / zoom);
    EXPECT_GT (undoCount(), undosBefore);

    // Three arrow presses nudge both three pixels; the run is committed when its timer fires.
    const SxPlacement moved0 (itemOf (0));
    const int undosBeforeNudge = undoCount();

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (product().keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));

    product().keyStateChanged (false);
    tool->timerCallback (SxPlacementTool::nudgeTimerId);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    EXPECT_FLOAT_EQ (itemOf (0).center.x, moved0.center.x + 3.0f);
    EXPECT_GT (undoCount(), undosBeforeNudge);

    // A rubber band from empty canvas over the middle shape only.
    itemOf (1).updateCorners();
    const auto bounds = itemOf (1).getBoundingRect();
    SxPoint bandStart, bandEnd;
    bandStart.x = bounds.left - 20.0f;
    bandStart.y = bounds.top - 20.0f;
    bandEnd.x = (bounds.left + bounds.right) / 2.0f;
    bandEnd.y = (bounds.top + bounds.bottom) / 2.0f;
    dragOnCanvas (onCanvas (bandStart), onCanvas (bandEnd));
    EXPECT_TRUE (rowSelected (1));
    EXPECT_FALSE (rowSelected (0));
    EXPECT_FALSE (rowSelected (2));

    // Ctrl-click the first shape in as well, then Delete removes both layers and their rows.
    clickOnCanvas (onCanvas (itemOf (0).center), juce::ModifierKeys::ctrlModifier);
    ASSERT_TRUE (rowSelected (0) && rowSelected (1));
    auto* kept = shapes[2];
    const int layersBefore = stack().layers.size();

    product().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    pumpFor (50);

    EXPECT_EQ (stack().layers.size(), layersBefore - 2);
    EXPECT_TRUE (stack().layers.contains (kept));
    EXPECT_NE (panel().findItemForLayer (kept), nullptr);
    EXPECT_EQ (tool->getAllItems().size(), 1u);

    // Ctrl+Z brings both layers back (the stack is rebuilt, every item freed and made anew): the tool finds
    // the new items and works on them.
    // The keys go to the window, as after the user's last click on the canvas.
    product().grabKeyboardFocus();
    ASSERT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    pumpFor (50);
    EXPECT_EQ (stack().layers.size(), layersBefore);

    const auto items = tool->getAllItems();
    ASSERT_EQ (items.size(), 3u);

    EXPECT_TRUE (tool->isActive()) << "the undo leaves the tool current";

    clickOnCanvas (onCanvas (items[1]->center));
    auto* layer = tool->findItemLayer (items[1]);
    ASSERT_NE (layer, nullptr);
    EXPECT_TRUE (layer->isSelected());
    EXPECT_NE (panel().findItemForLayer (layer), nullptr);
    EXPECT_EQ (tool->getSelectedLayerItems(), std::vector<SxFunItem*> { items[1] });
}
