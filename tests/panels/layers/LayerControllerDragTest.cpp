// Reordering layers by dragging their rows in the real panel over a real stack, with the mouse driven
// through the window's peer and the panel's timers run by the message loop: arming, scrolling, single and
// block moves, the card kept at the bottom, the one render and undo state of a drop, auto-scroll at the
// list's edge and sub-row moves.
#include "core/layers/LayerRenderRequest.h"
#include "framework/render/RenderThread.h"
#include "tests/panels/layers/LayerControllerTestSupport.h"
#include "toolkit/controls/SxScroller.h"

/** A user layer that counts its renders (on the render thread). */
class DragTestLayer : public ControllerTestLayer
{
public:
    Layer* clone() override                                 { return new DragTestLayer(); }
    juce::String getDisplayName() override                  { return "Drag Test Layer"; }

    void render (LayerRenderRequest& request) override
    {
        ++renders;
        ControllerTestLayer::render (request);
    }

    std::atomic<int> renders { 0 };
};

/** The card: the background layer at stack index 1. */
class DragTestCardLayer : public DragTestLayer
{
public:
    Layer* clone() override                                 { return new DragTestCardLayer(); }
    juce::String getDisplayName() override                  { return "Card"; }
    bool isBackgroundLayer() override                       { return true; }
};

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace LayerControllerDragTestFile
{

using namespace controllertest;


namespace
{
    // A press on a row away from its controls: left of the name, below the eye.
    const juce::Point<int> grip { 70, 34 };
}

class LayerControllerDragTest : public LayerControllerFixture
{
protected:
    void SetUp() override
    {
        static const bool registered = []
        {
            registerLayerEffect (new DragTestLayer());
            registerLayerEffect (new DragTestCardLayer());
            return true;
        }();
        (void) registered;

        LayerControllerFixture::SetUp();
        panel().extendedSelectionMode = true;
    }

    /** The counting card and the named counting layers above it (bottom first), the panel on screen. */
    void openDragCard (const juce::StringArray& names)
    {
        openPicture();
        stack().removeAllLayers (false, true);

        auto* card = component().createLayer (&cardDragPrototype);
        card->name = "Card";
        stack().addLayer (card);

        for (auto& name : names)
        {
            auto* layer = component().createLayer (&layerDragPrototype);
            layer->name = name;
            stack().addLayer (layer);
        }

        stack().selectLayer (nullptr, true);
        panel().update();
        effectControlComponent();

        // Taller than the column gives it, over the page below, so eight rows show.
        panel().setSize (panel().getWidth(), 400);
        panel().toFront (false);
        showOnDesktop();
        component().renderNow();
        finishRenders();
        pumpFor (300);
        resetCounts();
    }

    void resetCounts()
    {
        listener.told.clear();
        component().undoStates = 0;
        component().rendersStarted = 0;

        for (auto* layer : stack().layers)
            if (auto* counting = dynamic_cast<DragTestLayer*> (layer))
                counting->renders = 0;
    }

    int rendersOf (const juce::String& name)
    {
        auto* layer = dynamic_cast<DragTestLayer*> (layerNamed (name));
        return layer != nullptr ? layer->renders.load() : -1;
    }

    juce::Component& list()                             { return *panel().rowContainer; }

    /** The grip point of the named row in the list's coordinates. */
    juce::Point<float> gripOf (const juce::String& name)
    {
        auto* row = rowNamed (name);
        return (row->getPosition() + grip).toFloat();
    }

    /** Presses the row's grip and, when armed, waits for the arm timer. */
    void pressRow (const juce::String& name, bool armed)
    {
        pressAt (list(), gripOf (name));

        if (armed)
        {
            ASSERT_TRUE (pumpUntil ([this] { return panel().dragArmed; }, 3000));
        }
    }

    /** Drags the pressed pointer by dy in steps of at most 12 pixels, then releases. */
    void dragBy (juce::Point<float> from, float dy, bool release = true)
    {
        const int steps = juce::jmax (1, (int) std::ceil (std::abs (dy) / 12.0f));

        for (int k = 1; k <= steps; ++k)
            dragTo (list(), from + juce::Point<float> (0.0f, dy * (float) k / (float) steps));

        if (release)
            releaseAt (list(), from + juce::Point<float> (0.0f, dy));
    }

    void dragRow (const juce::String& name, float dy, bool armed = true)
    {
        const auto from = gripOf (name);
        pressRow (name, armed);
        dragBy (from, dy);
    }

    /** Waits for the drop's render and its undo state. */
    bool dropFinished()
    {
        return pumpUntil ([this] { return component().undoStates > 0; }, 3000) && finishRenders();
    }

    DragTestCardLayer cardDragPrototype;
    DragTestLayer layerDragPrototype;
};

//==============================================================================
TEST_F (LayerControllerDragTest, APressThenAnImmediateDragScrollsAndARestFirstMovesTheRow)
{
    juce::StringArray names;

    for (int i = 1; i <= 14; ++i)
        names.add ("L" + juce::String (i));

    openDragCard (names);
    const auto before = stackNames();
    ASSERT_GT (list().getHeight(), panel().scroller->getViewHeight()) << "the list must scroll";
    ASSERT_EQ (panel().scroller->getViewPositionY(), 0);

    // Up the screen at once: the list scrolls down, no layer moves.
    dragRow ("L12", -60.0f, false);
    pumpFor (50);
    EXPECT_GT (panel().scroller->getViewPositionY(), 0);
    EXPECT_FALSE (panel().dragging);
    EXPECT_EQ (stackNames(), before);
    EXPECT_TRUE (selectedNames().isEmpty()) << "a drag is no click";

    // Once the list's glide has ended, back to the top.
    panel().scroller->stopTimer (SxScroller::momentumTimerId);
    panel().scroller->setViewPosition (0, 0);
    pumpFor (50);
    resetCounts();

    // Resting 400 ms first: the row follows the pointer two slots up.
    dragRow ("L12", -84.0f);
    EXPECT_EQ (rowNamed ("L12"), panel().rows[14]) << "L12 is the top row";
    auto expected = before;
    expected.move (expected.indexOf ("L12"), expected.size() - 1);
    EXPECT_EQ (stackNames(), expected);
    EXPECT_EQ (rowNames(), stackNames()) << "row i shows stack index i + 1";
    EXPECT_TRUE (selectedNames().isEmpty()) << "the release that ends a drag selects nothing";
    EXPECT_TRUE (listener.told.isEmpty());
    EXPECT_EQ (panel().dragShadow, nullptr);

    ASSERT_TRUE (dropFinished());
    pumpFor (200);
    EXPECT_EQ (component().undoStates, 1);
    EXPECT_EQ (component().rendersStarted, 1);
}

TEST_F (LayerControllerDragTest, AnUnselectedRowMovesAloneAndASelectedOneGathersTheSelectionInItsOrder)
{
    openDragCard ({ "L1", "L2", "L3", "L4", "L5", "L6" });

    // L3 is not selected: it moves alone, past L4.
    panel().selectItem (rowNamed ("L5"), false, true);
    panel().selectItem (rowNamed ("L1"), true, true);
    resetCounts();
    dragRow ("L3", -42.0f);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "L1", "L2", "L4", "L3", "L5", "L6" }));
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "L1", "L5" })) << "the selection stays";
    ASSERT_TRUE (dropFinished());

    // L6, L4 and L2 selected (scattered); dragging L4 gathers them as one block, top down L6, L4, L2.
    panel().selectItem (rowNamed ("L6"), false, true);
    panel().selectItem (rowNamed ("L4"), true, true);
    panel().selectItem (rowNamed ("L2"), true, true);
    resetCounts();
    dragRow ("L4", 10.0f);

    const auto names = stackNames();
    const int l2 = names.indexOf ("L2");
    EXPECT_EQ (names.indexOf ("L4"), l2 + 1);
    EXPECT_EQ (names.indexOf ("L6"), l2 + 2);
    EXPECT_EQ (rowNames(), names);
    EXPECT_EQ (stackNames().size(), 7);
    ASSERT_TRUE (dropFinished());
    EXPECT_EQ (component().undoStates, 1);
}

TEST_F (LayerControllerDragTest, ARowDroppedBelowTheCardLeavesTheCardAtTheBottomAndRendersFromAbove)
{
    openDragCard ({ "L1", "L2", "L3" });
    const auto before = stackNames();

    // L1 down past the card.
    dragRow ("L1", 60.0f);
    EXPECT_EQ (stack().layers[1]->getName(), "Card");
    EXPECT_TRUE (panel().rows.getFirst()->isBackground);
    EXPECT_EQ (panel().lowestMovedIndex, 1);
    EXPECT_EQ (stackNames(), before);

    // Nothing renders until the drop's timer, then once from stack index 2.
    EXPECT_EQ (component().rendersStarted, 0);
    ASSERT_TRUE (dropFinished());
    pumpFor (200);
    EXPECT_EQ (component().rendersStarted, 1);
    EXPECT_EQ (component().undoStates, 1);
    EXPECT_EQ (rendersOf ("Card"), 0) << "stack index 1 is kept";
    EXPECT_GE (rendersOf ("L1"), 1) << "stack index 2 renders";
}

TEST_F (LayerControllerDragTest, ADropIsOneUndoStepAndUndoBringsTheOldOrderBack)
{
    openDragCard ({ "L1", "L2", "L3" });
    component().resetUndoStore();
    component().addUndoState();
    resetCounts();

    dragRow ("L3", 84.0f);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "L3", "L1", "L2" }));
    ASSERT_TRUE (dropFinished());
    EXPECT_EQ (component().undoStates, 1);

    component().undo();
    finishRenders();
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "L1", "L2", "L3" }));
    EXPECT_EQ (rowNames(), stackNames());
}

TEST_F (LayerControllerDragTest, ADragThatMovesNothingRendersNothingAndPushesNoUndoState)
{
    openDragCard ({ "L1", "L2", "L3" });
    const auto from = gripOf ("L2");

    pressRow ("L2", true);
    dragBy (from, 12.0f, false);
    dragBy (from + juce::Point<float> (0.0f, 12.0f), -12.0f);

    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "L1", "L2", "L3" }));
    pumpFor (400);
    EXPECT_EQ (component().rendersStarted, 0);
    EXPECT_EQ (component().undoStates, 0);

    // The card row never lifts.
    const auto cardGrip = gripOf ("Card");
    pressRow ("Card", false);
    pumpFor (450);
    dragBy (cardGrip, -84.0f);
    EXPECT_EQ (stack().layers[1]->getName(), "Card");
    EXPECT_FALSE (panel().dragging);
}

TEST_F (LayerControllerDragTest, HoldingThePointerAtTheListsBottomKeepsScrollingAndMoving)
{
    juce::StringArray names;

    for (int i = 1; i <= 14; ++i)
        names.add ("L" + juce::String (i));

    openDragCard (names);
    auto& scroller = *panel().scroller;
    ASSERT_GT (list().getHeight(), scroller.getViewHeight());

    pressRow ("L14", true);

    // Down to the bottom 15 pixels of the list, then hold still.
    const auto bottom = list().getLocalPoint (&scroller, juce::Point<int> (70, scroller.getViewHeight() - 5)).toFloat();
    dragBy (gripOf ("L14"), bottom.y - gripOf ("L14").y, false);

    const int viewAtEdge = scroller.getViewPositionY();
    const int indexAtEdge = panel().rows.indexOf (rowNamed ("L14"));

    // The panel asks the framework for a drag step every 50 ms while the pointer rests at the edge. Its
    // auto-repeat reads the real pointer, which injected events do not move, so the steps are sent here
    // as it sends them: the same place, every 50 ms.
    const juce::Point<float> edge (70.0f, (float) scroller.getViewHeight() - 5.0f);

    // (The peer drops a drag to the very same point, so every other step is a pixel higher.)
    for (int repeat = 0; repeat < 12; ++repeat)
    {
        pumpFor (50);
        dragTo (scroller, edge.translated (0.0f, (float) -(repeat % 2)));
    }

    EXPECT_GT (scroller.getViewPositionY(), viewAtEdge) << "the list keeps scrolling";
    EXPECT_LT (panel().rows.indexOf (rowNamed ("L14")), indexAtEdge) << "and the row keeps moving down";

    releaseAt (scroller, edge);
    ASSERT_TRUE (dropFinished());
    EXPECT_EQ (rowNames(), stackNames());
}

TEST_F (LayerControllerDragTest, ASubRowMovesWithinItsParentAndPushesOneUndoStateWhenItMoved)
{
    openDragCard ({ "Taker", "Above" });
    auto* taker = dynamic_cast<ControllerTestLayer*> (layerNamed ("Taker"));
    taker->takesEffects = true;

    for (auto* name : { "Fx one", "Fx two", "Fx three" })
    {
        auto* effect = new ControllerTestLayer();
        effect->name = name;
        taker->addSubLayer (effect);
    }

    taker->subLayersShown = true;
    panel().update();
    pumpFor (300);
    finishRenders();
    resetCounts();

    auto* parentRow = rowNamed ("Taker");
    ASSERT_EQ (parentRow->subLayerRows.size(), 3);
    auto* first = parentRow->subLayerRows[0];
    const auto press = list().getLocalPoint (first, juce::Point<int> (20, 13)).toFloat();

    // Far down: clamped to the last place of the run.
    pressAt (list(), press);
    dragBy (press, 70.0f);
    EXPECT_EQ (taker->subLayers[2]->getName(), "Fx one");
    EXPECT_EQ (parentRow->subLayerRows[2], first);
    EXPECT_EQ (component().undoStates, 1);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Taker", "Above" })) << "the rows stay";
    finishRenders();

    // Two pixels: no move, no undo state; the press selected the sub-row.
    pumpFor (300);
    resetCounts();
    const auto again = list().getLocalPoint (first, juce::Point<int> (20, 13)).toFloat();
    pressAt (list(), again);
    dragTo (list(), again + juce::Point<float> (0.0f, 2.0f));
    releaseAt (list(), again + juce::Point<float> (0.0f, 2.0f));
    EXPECT_EQ (parentRow->subLayerRows[2], first);
    EXPECT_EQ (component().undoStates, 0);
    EXPECT_TRUE (first->layer->isSelected());
}

TEST_F (LayerControllerDragTest, ADragStepWaitsForARunningRenderBeforeTheStackMoves)
{
    openDragCard ({ "L1", "L2", "L3" });
    auto& row = *rowNamed ("L3");

    // The events go to the panel directly: a render's busy overlay would take the window's.
    const auto start = gripOf ("L3");
    const auto event = [this, &row, start] (float dy)
    {
        const juce::Point<float> press (70.0f, 34.0f);
        const auto now = juce::Time::getCurrentTime();
        const auto at = row.getLocalPoint (&list(), start.translated (0.0f, dy));
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &row, &row, now, press, now, 1, dy != 0.0f);
    };

    panel().mouseDown (event (0.0f));
    panel().timerCallback (100);
    ASSERT_TRUE (panel().dragArmed);

    // A render held on its worker while it reads the stack.
    ControllerTestLayer::held.stopped = 0;
    ControllerTestLayer::held.arrived.reset();
    ControllerTestLayer::held.toHold = 1;
    layerNamed ("L2")->invalidate (true);
    stack().notifyLayersChanged (nullptr);
    ASSERT_TRUE (ControllerTestLayer::held.arrived.wait (5000));
    ASSERT_EQ (ControllerTestLayer::held.inside.load(), 1);

    panel().mouseDrag (event (12.0f));
    EXPECT_EQ (ControllerTestLayer::held.stopped.load(), 1) << "the render was stopped before the step";
    EXPECT_EQ (ControllerTestLayer::held.inside.load(), 0);

    for (float dy : { 36.0f, 60.0f, 84.0f })
        panel().mouseDrag (event (dy));

    panel().mouseUp (event (84.0f));
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "L3", "L1", "L2" }));
    EXPECT_TRUE (dropFinished());
}

} // namespace LayerControllerDragTestFile
