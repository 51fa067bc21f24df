// The layer item tool's layer searches, selection through the panel, button positions, commits and drawing,
// with item-owning test layers and a logging panel on a document at zoom 1.
#include "core/canvas/SxGeometryFunctions.h"
#include "tests/tools/LayerItemToolTestSupport.h"

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxLayerFunStuffPlacementToolTestFile
{

using namespace layeritemtest;
using placementtest::describe;

namespace
{
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
}

TEST_F (LayerItemToolTest, TheButtonsSitThirtyFourPixelsInsideTheTopEdgeOfATurnedItem)
{
    // Turned a quarter: the top edge runs upwards through (100, 100) and the item lies to its right.
    auto* item = a->add ("a1", 150, 100, 200, 100, halfPi);
    item->showsDuplicateButton = true;
    item->showsLockButton = true;

    const auto at = [&] (int kind, float offset) { return tool.getItemHandlePosition (item, kind, offset); };

    EXPECT_NEAR (at (99, 0.0f).x, 100.0f, 1e-3f);
    EXPECT_NEAR (at (99, 0.0f).y, 100.0f, 1e-3f);
    EXPECT_NEAR (at (99, 34.0f).x, 134.0f, 1e-3f);
    EXPECT_NEAR (at (99, 34.0f).y, 100.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::lockOrEditButtonKind, 34.0f).x, 134.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::lockOrEditButtonKind, 34.0f).y, 134.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::duplicateButtonKind, 34.0f).y, 66.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::deleteButtonKind, 34.0f).y, 100.0f, 1e-3f);

    // Two buttons on a large item: delete half a spacing to the side away from the duplicate button.
    item->showsLockButton = false;
    EXPECT_NEAR (at (SxFunStuffPlacementTool::deleteButtonKind, 34.0f).y, 117.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::duplicateButtonKind, 34.0f).y, 83.0f, 1e-3f);

    // The reset button: the middle of the bottom edge.
    EXPECT_NEAR (at (SxFunStuffPlacementTool::resetButtonKind, 34.0f).x, 200.0f, 1e-3f);
    EXPECT_NEAR (at (SxFunStuffPlacementTool::resetButtonKind, 34.0f).y, 100.0f, 1e-3f);
}

TEST_F (LayerItemToolTest, SelectingOneItemOfALayerSelectsAllOfItsItemsAndBoxesThem)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    auto* a2 = a->add ("a2", 300, 250, 80, 60);
    b->add ("b1", 450, 100, 50, 50);

    tool.selectItemLayer (a1, false);

    EXPECT_EQ (journal, juce::StringArray ({ "select A" }));
    EXPECT_EQ (tool.getSelectedLayerItems(), (std::vector<SxFunItem*> { a1, a2 }));

    auto expected = a1->getBoundingRect();
    unionRectInto (expected, a2->getBoundingRect());
    EXPECT_FLOAT_EQ (tool.itemSelectionBox.center.x, (expected.left + expected.right) / 2.0f);
    EXPECT_FLOAT_EQ (tool.itemSelectionBox.center.y, (expected.top + expected.bottom) / 2.0f);
    EXPECT_FLOAT_EQ (tool.itemSelectionBox.scale.x, (float) (int) (expected.right - expected.left + 1.0f));
    EXPECT_FLOAT_EQ (tool.itemSelectionBox.scale.y, (float) (int) (expected.bottom - expected.top + 1.0f));
    EXPECT_EQ (tool.itemSelectionBox.orientation, 0.0);
    EXPECT_EQ (tool.findItemOwner (a2), a);
    EXPECT_EQ (tool.findItemLayer (a2), a);
    EXPECT_EQ (tool.findItemCallback (a2), static_cast<SxFunStuffPlacementToolCallback*> (a));
}

TEST_F (LayerItemToolTest, SelectingAnItemOfASelectedLayerTogglesOnlyWithExtend)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    a->add ("a2", 300, 250, 80, 60);
    selectOnly ({ a });
    const auto box = describe (tool.itemSelectionBox.getBoundingRect());

    tool.selectItemLayer (a1, false);
    EXPECT_TRUE (journal.isEmpty());
    EXPECT_EQ (describe (tool.itemSelectionBox.getBoundingRect()), box);

    tool.selectItemLayer (a1, true);
    EXPECT_EQ (journal, juce::StringArray ({ "select A extend" }));
    EXPECT_FALSE (a->isSelected());

    journal.clear();
    tool.selectItemLayer (nullptr, false);
    EXPECT_EQ (journal, juce::StringArray ({ "select null" }));
}

TEST_F (LayerItemToolTest, ACommitTellsEveryOwnerTheSameAreaThenPushesOneUndoState)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    auto* b1 = b->add ("b1", 300, 100, 60, 40);
    auto* c1 = c->add ("c1", 400, 300, 60, 40);
    selectOnly ({ a, b, c });
    tool.pressPlacements = { *a1, *b1, *c1 };

    for (const bool finished : { false, true })
    {
        SCOPED_TRACE (finished);
        journal.clear();
        a->areas.clear(); b->areas.clear(); c->areas.clear();
        app->undoStates = 0;

        tool.commitSelectedPlacements (finished);

        const juce::String suffix = finished ? " finished" : " step";
        EXPECT_EQ (journal, juce::StringArray (juce::String ("changed a1" + suffix), juce::String ("changed b1" + suffix), juce::String ("changed c1" + suffix)));
        EXPECT_EQ (app->undoStates, finished ? 1 : 0);
        ASSERT_EQ (a->areas.size(), 1u);
        EXPECT_EQ (describe (a->areas[0]), describe (b->areas[0]));
        EXPECT_EQ (describe (a->areas[0]), describe (c->areas[0]));
        EXPECT_EQ (a->areas[0].left, a1->getBoundingRect().left);
        EXPECT_EQ (a->areas[0].bottom, c1->getBoundingRect().bottom);
    }
}

TEST_F (LayerItemToolTest, AnItemWithoutAPressPlacementIsLeftOutOfTheCommit)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a, b });
    tool.pressPlacements = { *a1 };     // b joined the selection after the press

    tool.commitSelectedPlacements (true);

    EXPECT_EQ (journal, juce::StringArray ({ "changed a1 finished" }));
    EXPECT_EQ (app->undoStates, 1);
}

TEST_F (LayerItemToolTest, WithoutAPanelNothingIsFoundHitOrDrawn)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    a->setSelected (true);
    tool.layerController = nullptr;

    EXPECT_TRUE (tool.getAllItems().empty());
    EXPECT_EQ (tool.findItemOwner (a1), nullptr);
    EXPECT_FALSE (tool.hitTestItems (a1->center));

    juce::Image canvas (juce::Image::ARGB, 600, 400, true);
    {
        juce::Graphics g (canvas);
        tool.paintOverDocument (g, document.getImageDisplayArea());
    }

    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 600; x += 2)
            ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_F (LayerItemToolTest, EmptyBoundsAreZeroAndARemovedLayerIsSkipped)
{
    EXPECT_EQ (describe (tool.getLayerItemsBounds ({})), "0 0 0 0");

    a->add ("a1", 100, 100, 60, 40);
    a->add ("a2", 200, 100, 60, 40);
    b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a, b });

    tool.removeLayersOfSelectedItems();

    // a2's layer went with a1's removal: asked once per layer.
    EXPECT_EQ (journal, juce::StringArray ({ "remove A", "remove B" }));
    EXPECT_EQ (stack.getLayers().size(), 2);
}

TEST_F (LayerItemToolTest, ASelectionChangeRebuildsTheBoxOnlyForSeveralItems)
{
    a->add ("a1", 100, 100, 60, 40);
    b->add ("b1", 300, 200, 60, 40);

    selectOnly ({ a });
    tool.selectedLayerChanged (nullptr);
    EXPECT_EQ (tool.itemSelectionBox.scale.x, 1.0f);

    selectOnly ({ a, b });
    tool.selectedLayerChanged (nullptr);
    EXPECT_EQ (tool.itemSelectionBox.center.x, 199.5f);
    EXPECT_EQ (tool.itemSelectionBox.scale.x, 260.0f);
}

//==============================================================================
class LayerItemToolPaintTest : public LayerItemToolTest
{
protected:
    juce::Image paintTool()
    {
        juce::Image canvas (juce::Image::ARGB, 600, 400, true);
        juce::Graphics g (canvas);
        tool.paintOverDocument (g, document.getImageDisplayArea());
        return canvas;
    }

    /** The most opaque pixel of the column x within two pixels of y (a line's antialiased rows). */
    static juce::Colour strongestAround (const juce::Image& image, int x, int y)
    {
        auto strongest = image.getPixelAt (x, y - 2);

        for (int row = y - 1; row <= y + 2; ++row)
            if (image.getPixelAt (x, row).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, row);

        return strongest;
    }
};

TEST_F (LayerItemToolPaintTest, UnselectedFramesAreFaintAndTheSelectedOneHasHandlesAndButtons)
{
    auto* a1 = a->add ("a1", 150, 150, 200, 100);
    auto* b1 = b->add ("b1", 450, 150, 100, 100);
    b1->isCurrentlyLocked = true;
    a1->showsResetButton = true;

    // Every frame at half strength: a light grey line on the unlocked item, a darker one on the locked.
    tool.showsAllFrames = true;
    auto image = paintTool();
    const auto topOfA = strongestAround (image, 150, 100);
    const auto topOfB = strongestAround (image, 450, 100);
    EXPECT_GT (topOfA.getAlpha(), 40);
    EXPECT_LT (topOfA.getAlpha(), 160);
    EXPECT_GT (topOfA.getRed(), topOfB.getRed());

    // Selected: full strength, round handles on the corners and the centre, the delete button 34 px in.
    tool.showsAllFrames = false;
    selectOnly ({ a });
    image = paintTool();
    EXPECT_EQ (image.getPixelAt (150, 150).getAlpha(), 255);      // the centre handle
    EXPECT_EQ (image.getPixelAt (150, 150).getRed(), 255);
    EXPECT_EQ (image.getPixelAt (50, 100).getRed(), 255);         // corner 0
    EXPECT_GT (image.getPixelAt (150, 134).getAlpha(), 0);        // the delete button
    EXPECT_GT (image.getPixelAt (150, 200).getAlpha(), 0);        // the reset button
    EXPECT_EQ (image.getPixelAt (450, 100).getAlpha(), 0);        // no hover: b has no frame
}

TEST_F (LayerItemToolPaintTest, SeveralSelectedItemsShowFaintFramesInsideABoxWithCornerHandlesOnly)
{
    a->add ("a1", 100, 100, 100, 100);
    b->add ("b1", 300, 250, 100, 100);
    selectOnly ({ a, b });

    const auto image = paintTool();
    tool.itemSelectionBox.updateCorners();
    const auto corner = tool.itemSelectionBox.corners[0];

    EXPECT_EQ (image.getPixelAt ((int) corner.x, (int) corner.y).getRed(), 255);       // a box handle
    EXPECT_GT (strongestAround (image, 100, 150).getAlpha(), 40);                       // a's faint frame
    EXPECT_LT (strongestAround (image, 100, 150).getAlpha(), 160);
    EXPECT_EQ (image.getPixelAt (100, 84).getAlpha(), 0);                               // no buttons
}

TEST_F (LayerItemToolPaintTest, TheRubberBandIsAWhiteVeilFramedBlackWhiteBlack)
{
    a->add ("a1", 100, 100, 40, 40);

    press ({ 300, 200 });
    ASSERT_EQ (tool.handleMode, SxLayerFunStuffPlacementTool::layerModeArea);
    dragTo ({ 400, 300 });
    const auto image = paintTool();
    release ({ 400, 300 }, false);

    const auto inside = image.getPixelAt (350, 250);
    EXPECT_EQ (inside.getAlpha(), 85);
    EXPECT_EQ (inside.getRed(), 255);
    EXPECT_EQ (image.getPixelAt (300, 250).getAlpha(), 55 + (255 - 55) * 85 / 255);   // black over the veil
    EXPECT_EQ (image.getPixelAt (299, 250).getRed(), 255);                            // white, one out
    EXPECT_EQ (image.getPixelAt (299, 250).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (298, 250).getAlpha(), 55);                           // black, two out
    EXPECT_EQ (image.getPixelAt (297, 250).getAlpha(), 0);
}

TEST_F (LayerItemToolPaintTest, TheHoverFrameShowsOnlyWhileThePointerIsOverTheCanvas)
{
    auto* b1 = b->add ("b1", 300, 200, 100, 100);
    tool.hoverLayerItem = b1;
    ASSERT_FALSE (document.isMouseOver (true));

    const auto image = paintTool();
    EXPECT_EQ (strongestAround (image, 300, 150).getAlpha(), 0);
}

} // namespace SxLayerFunStuffPlacementToolTestFile
