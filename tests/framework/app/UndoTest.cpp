// Undo and redo through the application component: what an edit pushes, what a restore rebuilds, the
// snapshot keys, the fresh-project counters, and the render gate in front of every restore.
#include "tests/framework/app/EffectsTestSupport.h"

#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace UndoTestFile
{

using namespace effectstest;

namespace
{
    // The amount the top user layer's snapshot in the slot holds (-1 for an empty slot).
    int storedAmount (const SxPropertySet& slot, int layerIndex)
    {
        return slot.getChildSet ("EffectDictionary" + juce::String (layerIndex)).getIntValue ("amount", -1);
    }

    juce::uint8 redAt (SxImageRgbaBytes* picture)     { return picture != nullptr ? getSxPixelRed (picture->getPixel (3, 3)) : 0; }
    juce::uint8 blueAt (SxImageRgbaBytes* picture)    { return picture != nullptr ? getSxPixelBlue (picture->getPixel (3, 3)) : 0; }
}

class UndoTest : public EffectsFixture {};

//==============================================================================
TEST_F (UndoTest, EachEditPushesOnceAndUndoAndRedoRestoreWithoutPushing)
{
    registerPrototypes();
    openPicture();

    auto& store = component().undoStore;
    ASSERT_EQ (userLayers().size(), 1) << "the fresh card holds effect 0";
    EXPECT_EQ (store.getCurrent(), 0);
    EXPECT_EQ (store.getNewest(), 0);
    const int opened = layerAt (1)->amount;

    for (int amount = 1; amount <= 3; ++amount)
    {
        finishRenders();
        edit (*layerAt (1), amount);
        EXPECT_EQ (store.getCurrent(), amount) << "one push per edit";
        EXPECT_EQ (store.getNewest(), amount);
    }

    // Undo twice, redo once: the state after the second edit, and the history untouched.
    struct Step { bool undo; int current; int amount; };
    const Step steps[] = { { true, 2, 2 }, { true, 1, 1 }, { false, 2, 2 }, { true, 1, 1 }, { true, 0, opened },
                           { true, 0, opened }, { false, 1, 1 } };

    for (const auto& step : steps)
    {
        finishRenders();
        step.undo ? component().undo() : component().redo();

        EXPECT_EQ (store.getCurrent(), step.current);
        EXPECT_EQ (store.getNewest(), 3) << "neither undo nor redo pushes";
        ASSERT_NE (layerAt (1), nullptr);
        EXPECT_EQ (layerAt (1)->amount, step.amount);
    }

    // A new edit after undos discards the redo states.
    finishRenders();
    edit (*layerAt (1), 9);
    EXPECT_EQ (store.getCurrent(), 2);
    EXPECT_EQ (store.getNewest(), 2);
    finishRenders();
    component().redo();
    EXPECT_EQ (layerAt (1)->amount, 9);
}

TEST_F (UndoTest, NothingWithoutAPictureAndAnEmptySlotRestoresNothing)
{
    registerPrototypes();

    // No picture: nothing is pushed, nothing stepped.
    component().addUndoState();
    component().undo();
    component().redo();
    EXPECT_EQ (component().undoStore.getCurrent(), -1);
    EXPECT_EQ (component().undoStore.getNewest(), -1);

    openPicture();
    edit (*layerAt (1), 5);
    finishRenders();

    // Emptied slots (newest stays): redo meets them and must leave the stack alone.
    component().resetUndoStore();
    auto* layer = layerAt (1);
    const int destroyed = layer->destroyControlsCalls;
    component().shownLayers.clear();

    component().redo();
    component().redo();

    EXPECT_EQ (layerAt (1), layer);
    EXPECT_EQ (layer->amount, 5);
    EXPECT_EQ (layer->destroyControlsCalls, destroyed) << "an empty slot tears nothing down";
    EXPECT_TRUE (component().shownLayers.isEmpty());
    EXPECT_EQ (gRenderThread, nullptr) << "and starts no render";
}

TEST_F (UndoTest, ARestoreTearsDownEveryUserLayerReloadsAndShowsTheSelectedLayer)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (1, false);
    finishRenders();
    component().addUndoState();

    // Two layers, the tint on top selected. Its edit is undone on the single-layer path.
    ASSERT_EQ (userLayers().size(), 2);
    auto* lower = layerAt (1);
    auto* upper = layerAt (2);
    ASSERT_EQ (stack().getSelectedLayer(), upper);
    const int before = upper->amount;
    const int lowerDestroyed = lower->destroyControlsCalls, upperDestroyed = upper->destroyControlsCalls;
    const int upperShown = upper->controlsShownCalls;

    edit (*upper, 7);
    finishRenders();
    component().shownLayers.clear();
    component().undo();

    EXPECT_EQ (layerAt (1), lower) << "the single-layer path keeps the layer objects";
    EXPECT_EQ (layerAt (2), upper);
    EXPECT_EQ (upper->amount, before);
    EXPECT_GT (lower->destroyControlsCalls, lowerDestroyed) << "every user layer's controls go first";
    EXPECT_GT (upper->destroyControlsCalls, upperDestroyed);
    EXPECT_EQ (component().shownLayers, juce::Array<Layer*> ({ upper }));
    EXPECT_EQ (upper->controlsShownCalls, upperShown + 1);
    EXPECT_EQ (upper->getPanels().size(), 2) << "the selected layer's pages were built again";

    // A structural change (a third layer) is undone by rebuilding the stack from the snapshot.
    finishRenders();
    component().selectEffect (0, false);
    finishRenders();
    component().addUndoState();
    ASSERT_EQ (userLayers().size(), 3);

    finishRenders();
    component().shownLayers.clear();
    component().undo();

    ASSERT_EQ (userLayers().size(), 2);
    EXPECT_NE (dynamic_cast<EffectsTestTintLayer*> (layerAt (2)), nullptr);
    EXPECT_EQ (layerAt (2)->amount, before);
    EXPECT_EQ (stack().getSelectedLayer(), layerAt (2)) << "the stored selection comes back";
    EXPECT_EQ (component().shownLayers, juce::Array<Layer*> ({ layerAt (2) }));
    EXPECT_EQ (layerAt (2)->layerCallback, &component());
}

TEST_F (UndoTest, TheSnapshotNamesTheActiveLayerOnlyWhenOneLayerIsSelected)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (0, false);
    finishRenders();

    auto& store = component().undoStore;
    auto* lower = layerAt (1);
    auto* upper = layerAt (2);

    struct Case { bool both; Layer* alone; int expected; };
    const Case cases[] = { { true, nullptr, -1 }, { false, lower, 1 }, { false, upper, 2 } };

    for (const auto& c : cases)
    {
        if (c.both)
        {
            stack().selectLayer (lower, true);
            stack().selectLayer (upper, false);
        }
        else
        {
            stack().selectLayer (c.alone, true);
        }

        component().addUndoState();
        const auto& slot = store.getSlot (store.getCurrent());
        EXPECT_EQ (slot.getIntValue ("ActiveUndoLayer", -1), c.expected);
        EXPECT_EQ (slot.getIntValue ("LayerCount", 0), 2);
        EXPECT_EQ (slot.getNumChildSets(), 2) << "layer settings are nested sets, not XML text";
        EXPECT_EQ (storedAmount (slot, 1), lower->amount);
    }
}

TEST_F (UndoTest, TheFreshProjectCountersCountSnapshotsSinceTheOpen)
{
    registerPrototypes();
    auto& settings = *component().settings;
    settings.removeValue ("freshProjectUndoCount");
    settings.setValue ("freshProject", true);

    openPicture();
    EXPECT_EQ (settings.getIntValue ("freshProjectUndoCount", 0), 1) << "the opening snapshot counts";
    EXPECT_TRUE (settings.getBoolValue ("freshProject", false));

    edit (*layerAt (1), 3);
    EXPECT_EQ (settings.getIntValue ("freshProjectUndoCount", 0), 2);
    EXPECT_FALSE (settings.getBoolValue ("freshProject", true)) << "the second snapshot is a change";

    finishRenders();
    component().undo();
    EXPECT_EQ (settings.getIntValue ("freshProjectUndoCount", 0), 2) << "undo takes no snapshot";
}

TEST_F (UndoTest, SingleEffectModeRestoresTheNamedEffectAndRefreshesItsControls)
{
    component().layerMode = false;
    registerPrototypes();
    openPicture();

    // The prototype itself is the one user layer.
    ASSERT_EQ (userLayers(), juce::Array<Layer*> ({ &effectPrototype }));
    edit (effectPrototype, 11);
    finishRenders();
    edit (effectPrototype, 12);
    EXPECT_EQ (component().undoStore.getSlot (2).getValue ("currentEffectName", {}), "Test Effect");

    finishRenders();
    const int refreshed = effectPrototype.updateControlsCalls;
    component().undo();

    EXPECT_EQ (userLayers(), juce::Array<Layer*> ({ &effectPrototype }));
    EXPECT_EQ (effectPrototype.amount, 11);
    EXPECT_GT (effectPrototype.updateControlsCalls, refreshed) << "controls shown before show the restored value";
    EXPECT_NE (gRenderThread, nullptr) << "the restored effect renders";
    finishRenders();
    EXPECT_EQ (redAt (component().renderedImage), 11);

    // A snapshot naming the other effect (in any case) brings that effect in place of the first.
    SxPropertySet tinted;
    tinted.setString ("currentEffectName", "TEST TINT");
    tinted.setInt ("amount", 40);
    component().undoStore.push (tinted);
    component().undoStore.push (tinted);
    component().undo();
    EXPECT_EQ (userLayers(), juce::Array<Layer*> ({ &tintPrototype }));
    EXPECT_EQ (tintPrototype.amount, 40);
    finishRenders();
}

//==============================================================================
TEST_F (UndoTest, UndoWaitsForTheRunningRenderAndTheRestoredStateIsRenderedAndShown)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (1, false);
    finishRenders();

    // The lower layer selected and edited, under the tint, which draws on it and caches what it drew.
    auto* lower = layerAt (1);
    auto* upper = layerAt (2);
    const int opened = lower->amount;
    stack().selectLayer (lower, true);
    component().addUndoState();

    edit (*lower, 60);
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (redAt (component().renderedImage), 60);

    // The next edit's render is held inside a layer until its thread is asked to stop.
    EffectsTestLayer::held.toHold = 1;
    edit (*lower, 90);
    ASSERT_NE (gRenderThread, nullptr);
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (5000));

    component().undo();

    EXPECT_EQ (EffectsTestLayer::held.stopped.load(), 1) << "the held render was stopped";
    EXPECT_EQ (EffectsTestLayer::held.inside.load(), 0) << "and its worker left the stack before the restore";
    EXPECT_EQ (layerAt (1), lower) << "one layer reloaded";
    EXPECT_EQ (layerAt (2), upper);
    EXPECT_EQ (lower->amount, 60);

    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (redAt (component().renderedImage), 60) << "the tint above draws on the restored layer";
    EXPECT_EQ (blueAt (component().renderedImage), (juce::uint8) upper->amount);
    EXPECT_EQ (component().document->documentImage, component().renderedImage) << "the restored state is shown";

    component().undo();
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (lower->amount, opened);
    EXPECT_EQ (redAt (component().renderedImage), (juce::uint8) opened);
    EXPECT_EQ (component().document->documentImage, component().renderedImage);
}

//==============================================================================
// Suites named ...Threads run render threads; they form one test of their own (label "threads").
class UndoRenderThreads : public EffectsFixture {};

TEST_F (UndoRenderThreads, ThousandCyclesOfEditRenderUndoAndRedo)
{
    registerPrototypes();
    openPicture (64, 48);
    component().selectEffect (1, false);
    finishRenders();
    component().addUndoState();

    juce::Random random (32);

    for (int cycle = 0; cycle < 1000; ++cycle)
    {
        // Edits come from controls, which a running render's modal overlay blocks.
        ASSERT_TRUE (finishRenders()) << "cycle " << cycle;

        const int index = 1 + random.nextInt (2);
        auto* layer = layerAt (index);
        ASSERT_NE (layer, nullptr) << "cycle " << cycle;

        if (cycle % 50 == 0)
        {
            component().selectEffect (random.nextInt (2), true);
            component().addUndoState();
        }
        else
        {
            edit (*layer, 1 + (cycle % 200));
        }

        // Undo and redo land while the edit's render runs (or has just ended).
        component().undo();
        component().redo();

        if (cycle % 3 == 0)
            component().undo();
    }

    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (component().document->documentImage, component().renderedImage);
}

} // namespace UndoTestFile
