// The layer item tool's press, drag, release and keys, driven through the document's mouse input (keys and
// the nudge timer by hand), with item-owning test layers and a logging panel on a document at zoom 1.
#include "core/canvas/SxGeometryFunctions.h"
#include "tests/tools/LayerItemToolTestSupport.h"

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxLayerFunStuffPlacementToolGesturesTestFile
{

using namespace layeritemtest;

using Tool = SxLayerFunStuffPlacementTool;

// A run of arrow presses is one edit. A lone press moves one pixel, so 45 pixels from 25 presses
// means that later steps of a run are longer. Both selected layers move by the same amount.
TEST_F (LayerItemToolTest, TwentyFiveArrowPressesMoveFortyFivePixelsAndCommitOnceAfterTheTimer)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    auto* b1 = b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a, b });

    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE (key (juce::KeyPress::rightKey));

    EXPECT_FLOAT_EQ (a1->center.x, 145.0f);
    EXPECT_FLOAT_EQ (b1->center.x, 345.0f);
    EXPECT_TRUE (journal.isEmpty());

    // Letting go of the key does not commit by itself. The owners are told and the undo state is
    // pushed when the timer fires.
    keyUp();
    EXPECT_EQ (app->undoStates, 0);
    fireNudgeTimer();

    EXPECT_EQ (journal, juce::StringArray ({ "changed a1 finished", "changed b1 finished" }));
    // The placement handed over as "before" is the one from the start of the run, 100, and not the
    // one before the last press. An undo thus takes back the whole run.
    ASSERT_EQ (a->befores.size(), 1u);
    EXPECT_FLOAT_EQ (a->befores[0].center.x, 100.0f);
    EXPECT_FLOAT_EQ (b->befores[0].center.x, 300.0f);
    EXPECT_EQ (app->undoStates, 1);
    EXPECT_FALSE (tool.nudgeActive);
}

TEST_F (LayerItemToolTest, AnArrowWithNothingSelectedIsTakenButStartsNoRun)
{
    a->add ("a1", 100, 100, 60, 40);

    // The key is reported as taken although nothing can move. With no run started, the key release
    // and the timer have nothing to commit.
    EXPECT_TRUE (key (juce::KeyPress::leftKey));
    EXPECT_FALSE (tool.nudgeActive);
    keyUp();
    fireNudgeTimer();
    EXPECT_EQ (app->undoStates, 0);

    // Presses are not held back: the next one selects.
    gesture ({ 100, 100 }, {}, true);
    EXPECT_EQ (journal, juce::StringArray ({ "select A" }));
}

TEST_F (LayerItemToolTest, ShiftLocksAMoveToOneAxisUntilTheNextPress)
{
    auto* a1 = a->add ("a1", 200, 200, 100, 100);
    selectOnly ({ a });

    press ({ 200, 200 }, shift);
    // The pointer is 8 and 9 pixels from the press, still too near to choose an axis, so the item
    // follows it both ways.
    dragTo ({ 208, 209 }, shift);
    EXPECT_FLOAT_EQ (a1->center.x, 208.0f);
    EXPECT_FLOAT_EQ (a1->center.y, 209.0f);
    EXPECT_EQ (tool.axisLock, 0);

    // At (30, 12) from the press the horizontal part is larger, so axis 1 is locked and y goes
    // back to its value at the press, 200, undoing the 9 pixels of the step before.
    dragTo ({ 230, 212 }, shift);
    EXPECT_EQ (tool.axisLock, 1);
    EXPECT_FLOAT_EQ (a1->center.x, 230.0f);
    EXPECT_FLOAT_EQ (a1->center.y, 200.0f);

    // Now the vertical distance, 60, exceeds the horizontal 40, but the axis chosen earlier holds
    // and y stays 200.
    dragTo ({ 240, 260 }, shift);
    EXPECT_FLOAT_EQ (a1->center.x, 240.0f);
    EXPECT_FLOAT_EQ (a1->center.y, 200.0f);
    release ({ 240, 260 }, false, shift);

    // The next press clears the lock, so a new drag chooses its own axis.
    press ({ 240, 200 });
    EXPECT_EQ (tool.axisLock, 0);
    release ({ 240, 200 }, true);
}

TEST_F (LayerItemToolTest, ShortMovesCountAsClicksOrCommitNothing)
{
    // For one item the clicked flag matters: 4 pixels with it set is a click and commits nothing,
    // while the same 4 pixels without it is a move with one undo state. In the group rows the
    // distance decides: 2 pixels are dropped, 3 are committed.
    struct Case { bool group; float moved; bool clicked; int clicks; int undoStates; };
    const Case cases[] = {
        { false, 4.0f, true,  1, 0 },       // a click on the item
        { false, 5.0f, true,  0, 1 },
        { false, 4.0f, false, 0, 1 },       // released after a drag
        { true,  2.0f, false, 0, 0 },
        { true,  3.0f, false, 0, 1 },
    };

    auto* a1 = a->add ("a1", 150, 200, 100, 100);
    b->add ("b1", 350, 200, 100, 100);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.group ? "group " : "single ") + juce::String (c.moved));
        // Earlier rows have moved a1, so each row starts from the same centre. The corners are
        // derived from the centre and must be updated after it is written directly.
        a1->center = placementtest::makePlacement (150, 200, 1, 1).center;
        a1->updateCorners();
        a1->clicks = 0;
        c.group ? selectOnly ({ a, b }) : selectOnly ({ a });
        app->undoStates = 0;

        gesture ({ 150, 200 }, { { 150 + c.moved, 200 } }, c.clicked);

        EXPECT_EQ (a1->clicks, c.clicks);
        EXPECT_EQ (app->undoStates, c.undoStates);
        // selectOnly leaves the journal empty, so this counts the current row alone. In the group
        // rows b1 is told as well, but a1's entry is enough to count commits.
        EXPECT_EQ (count ("changed a1 finished"), c.undoStates);
    }
}

TEST_F (LayerItemToolTest, DeleteHandsTheRemoveButtonToThePanelAndIsNotTaken)
{
    a->add ("a1", 100, 100, 60, 40);
    b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a });

    // The key returns false even though it had an effect. The removal goes through the panel's
    // remove button, which the journal shows before the layer's own removal.
    EXPECT_FALSE (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (journal, juce::StringArray ({ "control removeLayerButton", "remove A" }));
    EXPECT_EQ (stack.findLayer (b), 1);

    selectOnly ({ b });
    EXPECT_FALSE (key (juce::KeyPress::backspaceKey));
    EXPECT_EQ (journal, juce::StringArray ({ "control removeLayerButton", "remove B" }));
}

TEST_F (LayerItemToolTest, ARubberBandSelectsEveryTouchedLayerOnceOrTogglesThemWithCtrl)
{
    a->add ("a1", 100, 100, 40, 40);
    a->add ("a2", 200, 100, 40, 40);
    b->add ("b1", 300, 100, 40, 40);
    c->add ("c1", 300, 300, 40, 40);

    // The band ends up spanning (50, 50) to (320, 120). It touches a1, a2 and b1, but c1 starts at
    // y 280. Layer A has two touched items and is still selected once, since a second extend would
    // toggle it off again.
    gesture ({ 50, 50 }, { { 200, 90 }, { 320, 120 } }, false);
    EXPECT_EQ (journal, juce::StringArray ({ "select null", "select A extend", "select B extend" }));
    EXPECT_TRUE (a->isSelected() && b->isSelected());
    EXPECT_FALSE (c->isSelected());
    EXPECT_EQ (tool.handleMode, Tool::layerModeIdle);

    selectOnly ({ a, c });
    // With Ctrl there is no "select null" first, so the old selection counts: A was selected and
    // goes off, B comes on, and C, which the band does not touch, stays selected.
    gesture ({ 50, 50 }, { { 320, 120 } }, false, ctrl);
    EXPECT_EQ (journal, juce::StringArray ({ "select A extend", "select B extend" }));
    EXPECT_FALSE (a->isSelected());
    EXPECT_TRUE (b->isSelected() && c->isSelected());

    // Touching nothing, without Ctrl: nothing stays selected.
    selectOnly ({ a });
    gesture ({ 450, 350 }, { { 500, 380 } }, false);
    EXPECT_EQ (journal, juce::StringArray ({ "select null" }));
    EXPECT_FALSE (a->isSelected());
}

TEST_F (LayerItemToolTest, ClickingPicksTheTopmostShapeAndCtrlTogglesItsLayer)
{
    a->add ("a1", 200, 200, 100, 100);
    b->add ("b1", 220, 200, 100, 100);

    // a1 covers x 150 to 250 and b1 covers 170 to 270, so both lie under 200 and the upper one,
    // b1, wins. The points 160 and 260 used below hit just one of them.
    gesture ({ 200, 200 }, {}, true);
    EXPECT_EQ (journal, juce::StringArray ({ "select B" }));

    journal.clear();
    gesture ({ 160, 200 }, {}, true, ctrl);
    EXPECT_EQ (journal, juce::StringArray ({ "select A extend" }));
    EXPECT_TRUE (a->isSelected() && b->isSelected());

    journal.clear();
    gesture ({ 260, 200 }, {}, true, ctrl);
    EXPECT_EQ (journal, juce::StringArray ({ "select B extend" }));
    EXPECT_FALSE (b->isSelected());
}

TEST_F (LayerItemToolTest, APressWhileNudgesWaitDoesNothing)
{
    auto* a1 = a->add ("a1", 200, 200, 100, 100);
    b->add ("b1", 400, 200, 100, 100);
    selectOnly ({ a });

    key (juce::KeyPress::rightKey);
    keyUp();
    // The run has not been committed, as the timer has not fired. This press lands on b1's centre
    // and would otherwise select B and start a move; here the whole gesture is ignored, and the
    // run is not committed by it either.
    press ({ 400, 200 });
    EXPECT_EQ (tool.handleMode, Tool::layerModeIdle);
    dragTo ({ 420, 220 });
    release ({ 420, 220 }, false);

    EXPECT_TRUE (journal.isEmpty());
    EXPECT_FLOAT_EQ (a1->center.x, 201.0f);
    EXPECT_TRUE (a->isSelected());
}

// b1 lies over the smaller a1. Its top edge is at y 150, and the two buttons sit 34 pixels below
// it, at y 184, 17 pixels to either side of the middle. Both points are also inside a1, so the
// buttons of the selected item take precedence over the shape below.
TEST_F (LayerItemToolTest, ALockedItemKeepsItsHandlesButNotItsDeleteAndLockButtons)
{
    a->add ("a1", 200, 200, 100, 60);
    auto* b1 = b->add ("b1", 200, 200, 200, 100);
    b1->isCurrentlyLocked = true;
    b1->showsLockButton = true;
    b1->showsResetButton = true;

    // A null in selects means that the journal must stay empty.
    struct Case { juce::Point<float> at; int mode; const char* selects; };
    const Case cases[] = {
        { { 100, 150 }, Tool::layerModeIdle,   "select null" },    // corner 0: no handle, nothing else there
        { { 200, 250 }, Tool::layerModeIdle,   "select null" },    // the reset button
        { { 217, 184 }, Tool::layerModeDelete, nullptr },
        { { 183, 184 }, Tool::layerModeLock,   nullptr },
        { { 200, 205 }, Tool::layerModeIdle,   "select A" },       // inside: the unlocked item below
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        // A row may leave A or nothing selected, so b1 is selected afresh, which also empties the
        // journal.
        selectOnly ({ b });
        press (c.at);
        EXPECT_EQ (tool.handleMode, c.mode);
        // Released as a drag and not as a click, the button does not act. That keeps b1 present
        // and locked for the rows that follow.
        release (c.at, false);
        EXPECT_EQ (journal, c.selects != nullptr ? juce::StringArray (c.selects) : juce::StringArray());
        EXPECT_FLOAT_EQ (b1->center.x, 200.0f);
    }

    // The lock button's click unlocks it.
    selectOnly ({ b });
    gesture ({ 183, 184 }, {}, true);
    EXPECT_FALSE (b1->isCurrentlyLocked);
}

TEST_F (LayerItemToolTest, ALockedItemMovesAlongInAGroup)
{
    auto* a1 = a->add ("a1", 150, 200, 100, 100);
    auto* b1 = b->add ("b1", 350, 200, 100, 100);
    b1->isCurrentlyLocked = true;
    selectOnly ({ a, b });

    // The press is on the unlocked a1. Both centres shift by (20, 30), the distance from the press
    // to the last point and not the sum of the two steps, and the lock on b1 does not hold it
    // back.
    gesture ({ 150, 200 }, { { 160, 210 }, { 170, 230 } }, false);

    EXPECT_FLOAT_EQ (a1->center.x, 170.0f);
    EXPECT_FLOAT_EQ (b1->center.x, 370.0f);
    EXPECT_FLOAT_EQ (b1->center.y, 230.0f);
    EXPECT_EQ (journal, juce::StringArray ({ "changed a1 finished", "changed b1 finished" }));
    EXPECT_EQ (app->undoStates, 1);
}

TEST_F (LayerItemToolTest, AGroupCornerDragCarriesEveryCentreWithTheBoxAndTurnsEveryItem)
{
    auto* a1 = a->add ("a1", 150, 150, 100, 100);
    auto* b1 = b->add ("b1", 350, 250, 100, 100);
    selectOnly ({ a, b });

    // The corners are derived values, so they are brought up to date before one is read as the
    // press point.
    tool.itemSelectionBox.updateCorners();
    const auto corner = tool.itemSelectionBox.corners[3];
    const auto centre = tool.itemSelectionBox.center;
    press ({ corner.x, corner.y });
    ASSERT_EQ (tool.handleMode, Tool::layerModeCorner3);

    // The drag rewrites the box and the items in place, so copies from before it are needed to
    // compare against.
    SxPlacement before = tool.itemSelectionBox;
    before.updateCorners();
    const SxPlacement a1Before = *a1, b1Before = *b1;

    // Out by a fifth and turned by 0.3 about the box's centre.
    const float dx = (corner.x - centre.x) * 1.2f, dy = (corner.y - centre.y) * 1.2f;
    const float turn = 0.3f;
    // The lengthened offset is rotated about the centre. Rotation keeps length, so the pointer's
    // distance gives the factor 1.2 and its angle gives 0.3, each independent of the other.
    const juce::Point<float> to { centre.x + dx * std::cos (turn) - dy * std::sin (turn),
                                  centre.y + dx * std::sin (turn) + dy * std::cos (turn) };
    dragTo (to);

    auto after = tool.itemSelectionBox;
    after.updateCorners();
    EXPECT_NEAR (after.scale.x, before.scale.x * 1.2f, 0.05f);

    // An item's centre must keep its relative place in the box: mapped to unit coordinates by the
    // old box and back by the new one, it gives the expected point. For a1, roughly (-100, -50)
    // from the box's centre becomes (-120, -60) after scaling and about (-97, -93) after turning.
    for (const auto& [item, start] : { std::pair<SxFunItem*, SxPlacement> { a1, a1Before }, { b1, b1Before } })
    {
        float u = start.center.x, v = start.center.y;
        before.mapToUnit (u, v);
        after.mapFromUnit (u, v);
        EXPECT_NEAR (item->center.x, u, 0.05f);
        EXPECT_NEAR (item->center.y, v, 0.05f);
        EXPECT_NEAR (item->orientation - start.orientation, after.orientation - before.orientation, 1e-4);
        EXPECT_NEAR (item->scale.x, start.scale.x * 1.2f, 0.05f);
    }

    // The absolute value leaves open which direction counts as positive. The loop has already tied
    // each item's turn to the box's, sign included.
    EXPECT_NEAR (std::abs (after.orientation - before.orientation), turn, 1e-3);
    release (to, false);
    EXPECT_EQ (app->undoStates, 1);
}

TEST_F (LayerItemToolTest, ASingleMoveStaysOnThePictureAndAnEdgeDragStaysFiftyPixels)
{
    auto* a1 = a->add ("a1", 20, 200, 30, 30);
    selectOnly ({ a });

    press ({ 20, 200 });
    // A centre at x -10 would be off the picture, so this step leaves the item at 20. The drag
    // goes on, and the next step inside the picture is followed as usual.
    dragTo ({ -10, 200 });
    EXPECT_FLOAT_EQ (a1->center.x, 20.0f);
    dragTo ({ 30, 210 });
    EXPECT_FLOAT_EQ (a1->center.x, 30.0f);
    release ({ 30, 210 }, false);

    auto* b1 = b->add ("b1", 300, 200, 100, 100);
    b1->isFreeFormAspect = true;
    selectOnly ({ b });

    press ({ 350, 200 });
    ASSERT_EQ (tool.handleMode, Tool::layerModeEdgeRight);
    // The left edge is at 250, so the pointer has passed it and the width would turn negative. It
    // stops at 50, and the height is left alone.
    dragTo ({ 200, 200 });
    EXPECT_FLOAT_EQ (b1->scale.x, 50.0f);
    EXPECT_FLOAT_EQ (b1->scale.y, 100.0f);
    release ({ 200, 200 }, false);
    EXPECT_EQ (count ("changed b1 finished"), 1);
}

TEST_F (LayerItemToolTest, ASingleCornerDragScalesAndTurnsTheItem)
{
    auto* a1 = a->add ("a1", 200, 200, 100, 100);
    selectOnly ({ a });
    a1->updateCorners();
    const auto corner = a1->corners[3];

    press ({ corner.x, corner.y });
    ASSERT_EQ (tool.handleMode, Tool::layerModeCorner3);
    // Twice the corner's offset from the centre, in the same direction: the distance doubles, so
    // 100 becomes 200, and the angle does not change.
    dragTo ({ 200 + (corner.x - 200) * 2.0f, 200 + (corner.y - 200) * 2.0f });
    EXPECT_NEAR (a1->scale.x, 200.0f, 0.5f);
    EXPECT_NEAR (a1->orientation, 0.0, 1e-4);
    release ({ 0, 0 }, false);
    EXPECT_EQ (count ("changed a1 finished"), 1);
}

//==============================================================================
// Items freed while a run of nudges waits for its commit.

TEST_F (LayerItemToolTest, DeleteWithinARunCommitsItFirstAndLeavesNothingToWriteThrough)
{
    a->add ("a1", 100, 100, 60, 40);
    selectOnly ({ a });

    // No key release or timer follows, so the run is still open when Delete arrives.
    key (juce::KeyPress::rightKey);
    EXPECT_FALSE (key (juce::KeyPress::deleteKey));
    // The order matters: the commit has to reach a1 while it exists, because the removal after it
    // takes the item away.
    EXPECT_EQ (journal, juce::StringArray ({ "changed a1 finished", "control removeLayerButton", "remove A" }));
    EXPECT_EQ (app->undoStates, 1);

    keyUp();
    // The run is already closed, so a late timer adds no second undo state. The next arrow finds
    // nothing selected and is taken without effect.
    fireNudgeTimer();
    EXPECT_TRUE (key (juce::KeyPress::rightKey));
    EXPECT_EQ (app->undoStates, 1);
}

TEST_F (LayerItemToolTest, AnUndoWithinARunDropsTheFreedItems)
{
    a->add ("a1", 100, 100, 60, 40);
    auto* b1 = b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a, b });

    key (juce::KeyPress::rightKey);
    // The layer now holds a new item in a1's place, at the 101 reached by the first press. The run
    // still refers to the items it began with, so it has to notice that a1 is gone without reading
    // it.
    a->rebuild();       // a1 freed
    key (juce::KeyPress::rightKey);
    keyUp();
    fireNudgeTimer();

    EXPECT_EQ (journal, juce::StringArray ({ "changed b1 finished" }));
    // b1 took both presses, 300 to 302, while the replacement in A stays at 101 since it never
    // joined the run.
    EXPECT_FLOAT_EQ (b1->center.x, 302.0f);
    EXPECT_FLOAT_EQ (a->items[0]->center.x, 101.0f);

    // Every item gone: nothing committed, no undo state.
    journal.clear();
    app->undoStates = 0;
    key (juce::KeyPress::rightKey);
    // With no item of the run left alive there is nothing to report, and an undo state without a
    // change must not be pushed.
    a->freeAll();
    b->freeAll();
    keyUp();
    fireNudgeTimer();
    EXPECT_TRUE (journal.isEmpty());
    EXPECT_EQ (app->undoStates, 0);
}

TEST_F (LayerItemToolTest, ASelectionChangeWithinARunCommitsIt)
{
    auto* a1 = a->add ("a1", 100, 100, 60, 40);
    auto* b1 = b->add ("b1", 300, 100, 60, 40);
    selectOnly ({ a });

    key (juce::KeyPress::downKey);
    // The selection change closes the run at once, without the timer. The journal has "select B"
    // first, as the commit answers a selection that has already changed, yet it still goes to a1,
    // the item that moved.
    panel->selectLayer (b, false);
    EXPECT_EQ (journal, juce::StringArray ({ "select B", "changed a1 finished" }));
    EXPECT_EQ (app->undoStates, 1);

    // This press opens a second run, for b1. It gets its own undo state, and a1 stays where the
    // first run left it.
    key (juce::KeyPress::downKey);
    keyUp();
    fireNudgeTimer();
    EXPECT_FLOAT_EQ (a1->center.y, 101.0f);
    EXPECT_FLOAT_EQ (b1->center.y, 101.0f);
    EXPECT_EQ (app->undoStates, 2);
}

TEST_F (LayerItemToolTest, DeactivatingCommitsAWaitingRun)
{
    a->add ("a1", 100, 100, 60, 40);
    selectOnly ({ a });

    key (juce::KeyPress::upKey);
    // No timer is fired here: switching the tool off commits by itself, so the move is not lost.
    tool.setActive (false);
    EXPECT_EQ (journal, juce::StringArray ({ "changed a1 finished" }));
    EXPECT_FALSE (tool.nudgeActive);
}

TEST_F (LayerItemToolTest, HoveringFollowsTheTopmostUnlockedShapeAndForgetsAFreedOne)
{
    a->add ("a1", 200, 200, 100, 100);
    auto* b1 = b->add ("b1", 220, 200, 100, 100);
    auto* c1 = c->add ("c1", 240, 200, 100, 100);
    c1->isCurrentlyLocked = true;

    // All three shapes cover x 230. c1 is on top but locked, so the highest unlocked one, b1, is
    // chosen. At 285 c1 alone is left, and it is accepted.
    document.mouseMove (event (230, 200, {}, false));
    EXPECT_EQ (tool.hoverLayerItem, b1);
    EXPECT_FALSE (tool.repaints.isEmpty());

    document.mouseMove (event (285, 200, {}, false));
    EXPECT_EQ (tool.hoverLayerItem, c1) << "a locked shape when no unlocked one is there";

    document.mouseMove (event (500, 380, {}, false));
    EXPECT_EQ (tool.hoverLayerItem, nullptr);

    // The hovered shape's layer frees it (an undo): neither painting nor the next move reads it.
    document.mouseMove (event (230, 200, {}, false));
    ASSERT_EQ (tool.hoverLayerItem, b1);
    // The tool still holds the pointer to b1, which is now dangling. It may be compared with the
    // live items but not read, and painting resets it to null.
    b->freeAll();
    juce::Image canvas (juce::Image::ARGB, 600, 400, true);
    {
        juce::Graphics g (canvas);
        tool.paintOverDocument (g, document.getImageDisplayArea());
    }
    EXPECT_EQ (tool.hoverLayerItem, nullptr);
    // a1 and the locked c1 both cover x 200, so the unlocked a1 is found.
    document.mouseMove (event (200, 200, {}, false));
    EXPECT_EQ (nameOf (tool.hoverLayerItem), "a1");
}

TEST_F (LayerItemToolTest, AStepFromTheCentreTurnsButDoesNotScale)
{
    auto* a1 = a->add ("a1", 200, 200, 100, 100);
    selectOnly ({ a });
    a1->updateCorners();
    const auto corner = a1->corners[3];

    press ({ corner.x, corner.y });
    ASSERT_EQ (tool.handleMode, Tool::layerModeCorner3);
    tool.groupLastDistance = 0.0f;      // the previous step landed on the centre
    // The corner mirrored across the vertical through the centre: a quarter turn at the same
    // distance. With a last distance of zero there is no ratio to scale by, so the size stays 100
    // while the turn is still applied.
    dragTo ({ 200 - (corner.x - 200), corner.y });

    EXPECT_FLOAT_EQ (a1->scale.x, 100.0f);
    EXPECT_GT (std::abs (a1->orientation), 0.1);
    // The step stores its own distance, so the one after it has a usable length to scale from
    // again.
    EXPECT_GT (tool.groupLastDistance, 1.0f);
    release ({ 0, 0 }, false);
}

} // namespace SxLayerFunStuffPlacementToolGesturesTestFile
