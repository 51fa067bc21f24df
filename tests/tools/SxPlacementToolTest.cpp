// The placement tool's selection box, item buttons, hit test, hover, keys and arrow-key nudges, with a fake
// owner on a document at zoom 1; and every operation without an owner.
#include "tests/tools/PlacementToolTestSupport.h"

#include "core/canvas/SxGeometryFunctions.h"

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxPlacementToolTestFile
{

using namespace placementtest;

namespace
{
    juce::String describePoint (const SxPoint& p)
    {
        return number (p.x) + ", " + number (p.y);
    }

    juce::String boxOf (const SxPlacementTool& tool)
    {
        return "centre " + describePoint (tool.selectionBox.center) + " size " + describePoint (tool.selectionBox.scale);
    }

    SxPoint at (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so one key press covers
    // Select All on each platform.
    const juce::KeyPress selectAll ('a', juce::ModifierKeys::commandModifier, 0);
}

//==============================================================================
TEST_F (PlacementToolTest, SelectionBoxIsTheUnionOfTheSelectedPlacements)
{
    // Bounds name the first and last pixel covered: centre 20 and size 20 span 10 to 30, so the
    // last pixel is 29. Renders are logged in the same left, top, right, bottom form, but repaints
    // as x, y, width, height.
    auto* a = owner.add (makePlacement (20, 20, 20, 20, 0.0, true));      // bounds (10, 10, 29, 29)
    auto* b = owner.add (makePlacement (50, 60, 20, 20, 0.0, true));      // bounds (40, 50, 59, 69)

    EXPECT_EQ (describe (tool.getItemsBounds ({ a, b })), "10 10 59 69");
    EXPECT_EQ (describe (tool.getItemsBounds ({})), "0 0 0 0") << "an empty list gives the all-zero rectangle";

    tool.setActive (true);
    // The union runs from 10 to 59 across and 10 to 69 down. The size counts both ends (59 - 10 +
    // 1 = 50), while the centre is the plain mean, 34.5 and 39.5.
    EXPECT_EQ (boxOf (tool), "centre 34.5, 39.5 size 50, 60");
    EXPECT_TRUE (app->renders.isEmpty()) << "activation computes the box without rendering";

    // The key returns false although it changed the selection, so the result does not tell whether
    // anything was done. The new centre is half a pixel less on both axes than activation's, with
    // the same size.
    EXPECT_FALSE (tool.documentKeyPressed (selectAll));
    EXPECT_EQ (boxOf (tool), "centre 34, 39 size 50, 60") << "Select All's own centre, of the two selected";

    tool.resetSelection (nullptr, false);
    tool.updateSelectionBox();
    EXPECT_EQ (boxOf (tool), "centre 0, 0 size -99999, -99999") << "nothing selected leaves the sentinel";
    EXPECT_EQ (app->renders.joinIntoString ("|"), "0 0 299 199 off") << "the whole working picture";
}

// A placement passed alone replaces the selection, one passed with the additive flag is toggled,
// and null without the flag clears it. Each call also sends the owner one selection report, and
// the four are checked together at the end.
TEST_F (PlacementToolTest, ResetSelectionSelectsAloneTogglesOrClears)
{
    auto* a = owner.add (makePlacement (20, 20, 20, 20, 0.0, true));
    auto* b = owner.add (makePlacement (50, 60, 20, 20));

    tool.resetSelection (b, false);
    EXPECT_FALSE (a->isSelected);
    EXPECT_TRUE (b->isSelected);
    EXPECT_EQ (tool.selectedIndex, 1);
    EXPECT_EQ (boxOf (tool), "centre 49.5, 59.5 size 20, 20");

    tool.resetSelection (a, true);
    EXPECT_TRUE (a->isSelected && b->isSelected);
    EXPECT_EQ (tool.selectedIndex, 0);

    // The second additive call takes a out again, yet the owner is still told index 0: the report
    // names the placement acted on, which need not be selected afterwards. Clearing reports -1.
    tool.resetSelection (a, true);
    EXPECT_FALSE (a->isSelected) << "additive toggles";
    EXPECT_TRUE (b->isSelected);

    tool.resetSelection (nullptr, false);
    EXPECT_FALSE (a->isSelected || b->isSelected);
    EXPECT_EQ (owner.log.joinIntoString ("|"), "selection 1|selection 0|selection 0|selection -1");
}

//==============================================================================
TEST_F (PlacementToolTest, ButtonPositionsFollowTheTopEdge)
{
    auto* p = owner.add (makePlacement (100, 100, 100, 50, 0.0, true));

    // The top edge's midpoint is 100, 75. Duplicate sits 24 px below it, edit 24 px to the left
    // and delete 24 px to the right. When exactly one flag is set, whichever it is, delete moves
    // to 24 px above the midpoint, 100, 51; with none or all three set it stays at the right.
    struct Case { bool edit, del, duplicate; int index; const char* expected; };
    const Case cases[] = {
        { false, false, false, SxPlacementTool::duplicateButtonIndex, "100, 99" },
        { false, false, false, SxPlacementTool::editButtonIndex,      "76, 75" },
        { false, true,  false, SxPlacementTool::deleteButtonIndex,    "100, 51" },    // only delete shown: outside
        { true,  true,  true,  SxPlacementTool::deleteButtonIndex,    "124, 75" },
        { false, false, false, SxPlacementTool::deleteButtonIndex,    "124, 75" },
        { true,  false, false, SxPlacementTool::deleteButtonIndex,    "100, 51" },    // exactly one flag, any
        { false, false, false, 7,                                     "100, 75" },
    };

    for (const auto& c : cases)
    {
        tool.editButtonShown = c.edit;
        tool.deleteButtonShown = c.del;
        tool.duplicateButtonShown = c.duplicate;
        EXPECT_EQ (describePoint (tool.getItemButtonPosition (p, c.index)), c.expected) << c.index;
    }

    // Turned a quarter: the buttons turn with the edge.
    auto turned = makePlacement (100, 100, 100, 50, juce::MathConstants<double>::halfPi, true);
    tool.editButtonShown = tool.duplicateButtonShown = tool.deleteButtonShown = false;
    // A quarter turn is not exact in floating point, hence the tolerance. Index 7 belongs to no
    // button and gives the edge's midpoint, which lies half the height, 25 px, from the centre.
    const auto duplicate = tool.getItemButtonPosition (&turned, SxPlacementTool::duplicateButtonIndex);
    const auto top = tool.getItemButtonPosition (&turned, 7);
    EXPECT_NEAR (getPointDistance (duplicate, top), 24.0f, 1e-3f);
    EXPECT_NEAR (getPointDistance (top, at (100, 100)), 25.0f, 1e-3f);
}

//==============================================================================
TEST_F (PlacementToolTest, HitTestOfOneSelectedPlacement)
{
    owner.add (makePlacement (100, 100, 100, 50, 0.0, true));     // corners (50, 75) .. (150, 125)

    // The corner rows bracket the reach of a handle: 14 px counts and 16 px does not. The two rows
    // at 100, 65 differ only in the flag, so that point is hit through the top edge's handle and
    // not through the placement's body.
    struct Case { const char* what; float x, y; bool edges; bool expected; };
    const Case cases[] = {
        { "inside",                         100, 110, true,  true },
        { "14 px left of corner 0",          36,  75, true,  true },
        { "16 px left of corner 0",          34,  75, true,  false },
        { "10 px above the top midpoint",   100,  65, true,  true },
        { "the same without edge handles",  100,  65, false, false },
        { "far away",                       300, 250, true,  false },
    };

    for (const auto& c : cases)
    {
        tool.edgeHandlesEnabled = c.edges;
        tool.lastPointer = at (c.x, c.y);      // the press sets it to the screen point (zoom 1, offset 0)
        EXPECT_EQ (tool.hitTestItems (at (c.x, c.y)), c.expected) << c.what;
    }

    // A shown button counts, a hidden one does not.
    tool.edgeHandlesEnabled = true;
    // With no flag set this is only a point 24 px above the top edge, beyond the handles' reach.
    // Setting the delete flag alone puts the delete button exactly here.
    tool.lastPointer = at (100, 51);
    EXPECT_FALSE (tool.hitTestItems (at (100, 51)));
    tool.deleteButtonShown = true;
    EXPECT_TRUE (tool.hitTestItems (at (100, 51)));
}

// With several placements selected, the common box is tested, and the rules differ from those for
// one: the delete position counts whether or not that button is shown, and the box's centre has no
// reach of its own.
TEST_F (PlacementToolTest, HitTestOfSeveralUsesTheBoxDeletePositionButNotItsCentre)
{
    // Two flat placements: a box 120 x 2 around (69.5, 99.5), so points near its centre lie outside it.
    owner.add (makePlacement (20, 100, 20, 2, 0.0, true));
    owner.add (makePlacement (120, 100, 20, 2, 0.0, true));
    tool.setActive (true);
    ASSERT_EQ (boxOf (tool), "centre 69.5, 99.5 size 120, 2");

    const auto hits = [this] (float x, float y)
    {
        tool.lastPointer = at (x, y);
        return tool.hitTestItems (at (x, y));
    };

    tool.deleteButtonShown = true;       // one flag: the delete position is 24 px above the top edge
    // The box is 2 high around 99.5, so its top edge is at 98.5, and 24 px above that is 74.5.
    EXPECT_TRUE (hits (69.5f, 74.5f));
    tool.deleteButtonShown = false;
    tool.editButtonShown = true;         // still one flag, delete not shown: the position still counts
    EXPECT_TRUE (hits (69.5f, 74.5f));

    // A corner is hit from 14 px away in the test above, so this point would count if the centre
    // had the same reach.
    EXPECT_FALSE (hits (69.5f, 112.0f)) << "12.5 px from the box centre, outside the box";
    EXPECT_TRUE (hits (69.5f, 100.0f)) << "inside the box";
    // Corner 3 is at 129.5, 100.5. The point is 5.5 px across and 9.5 px down from it, about 11 px
    // away, and outside the box itself.
    EXPECT_TRUE (hits (135.0f, 110.0f)) << "near corner 3";
    EXPECT_FALSE (hits (69.5f, 95.0f + 40.0f));
}

//==============================================================================
TEST_F (PlacementToolTest, HoverRepaintsTheOldAndNewBoundsGrown)
{
    owner.add (makePlacement (20, 20, 20, 20));        // bounds (10, 10, 29, 29)
    owner.add (makePlacement (60, 20, 20, 20));        // bounds (50, 10, 69, 29)

    const auto move = [this] (float x, float y)
    {
        tool.documentMouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {},
                                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &document, &document, juce::Time(),
                                                  { x, y }, juce::Time(), 0, false));
    };

    // Bounds of 10 to 29 grown by 5 px run from 5 to 34, which is 5 5 30 30. Crossing to the
    // second placement joins 10 to 29 with 50 to 69 in a single repaint, 5 to 74 across, so 70
    // wide.
    move (20, 20);
    EXPECT_EQ (tool.hoverPlacement, owner.owned[0].get());
    move (22, 18);
    move (60, 20);
    move (200, 200);
    move (210, 200);
    EXPECT_EQ (tool.hoverPlacement, nullptr);
    EXPECT_EQ (tool.repaints.joinIntoString ("|"), "5 5 30 30|5 5 70 30|45 5 30 30")
        << "onto the first, across to the second, off: nothing while the hover stays";

    // At zoom 2 the margin is 10 picture pixels, 20 on screen.
    tool.repaints.clearQuick();
    document.zoom = 2.0f;
    // Screen 40, 40 is picture 20, 20, on the first placement again. Its bounds grown by 10 run
    // from 0 to 39, which doubles to 0 to 78 on screen, or 79 pixels counting both ends.
    move (40, 40);
    EXPECT_EQ (tool.repaints.joinIntoString ("|"), "0 0 79 79");

    // A hovered placement the owner has freed is not read again.
    document.zoom = 1.0f;
    tool.repaints.clearQuick();
    // The removed placement is still the hovered one at this point. Had its bounds been used, the
    // next repaint would span both placements, as 5 5 70 30 did above.
    owner.remove (owner.owned[0].get());
    move (60, 20);
    EXPECT_EQ (tool.repaints.joinIntoString ("|"), "45 5 30 30");
}

//==============================================================================
TEST_F (PlacementToolTest, KeysTable)
{
    // Of these rows only the arrow returns true, even with nothing selected to move. Delete,
    // Backspace and Select All do their work and still return false.
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        int placements;
        bool firstSelected;
        bool expectedResult;
        const char* expectedLog;
        bool allSelectedAfter;
    };

    const Case cases[] = {
        { "Delete",                       juce::KeyPress (juce::KeyPress::deleteKey),    2, true,  false, "delete selected", false },
        { "Backspace",                    juce::KeyPress (juce::KeyPress::backspaceKey), 2, true,  false, "delete selected", false },
        { "Select All",                   selectAll,                                     2, false, false, "selection -1",    true },
        { "Select All, capital",          juce::KeyPress ('A', juce::ModifierKeys::commandModifier, 0), 2, false, false, "selection -1", true },
        { "Select All with no placements", selectAll,                                    0, false, false, "",                false },
        { "an arrow with none selected",  juce::KeyPress (juce::KeyPress::leftKey),      2, false, true,  "",                false },
        { "an unused key",                juce::KeyPress ('x'),                          2, true,  false, "",                false },
        { "a without Command",            juce::KeyPress ('a'),                          2, false, false, "",                false },
    };

    for (const auto& c : cases)
    {
        // A fresh owner keeps each row's log and placements apart. It lives for one pass of the
        // loop, so the tool's pointers to the previous owner and to its hovered placement are
        // replaced before the key is sent.
        FakeOwner caseOwner;

        for (int i = 0; i < c.placements; ++i)
            caseOwner.add (makePlacement (20.0f + 40.0f * (float) i, 20, 20, 20, 0.0, i == 0 && c.firstSelected));

        tool.placementCallback = &caseOwner;
        tool.hoverPlacement = nullptr;
        tool.repaints.clearQuick();

        EXPECT_EQ (tool.documentKeyPressed (c.key), c.expectedResult) << c.what;
        EXPECT_EQ (caseOwner.log.joinIntoString ("|"), c.expectedLog) << c.what;

        // Starting from the count keeps an empty list from passing as all selected, since the loop
        // below would then never run.
        bool allSelected = c.placements > 0;

        for (auto& p : caseOwner.owned)
            allSelected = allSelected && p->isSelected;

        EXPECT_EQ (allSelected, c.allSelectedAfter) << c.what;

        if (c.allSelectedAfter)
        {
            EXPECT_EQ (tool.hoverPlacement, caseOwner.owned.front().get()) << c.what;
        }

        // Indexing up to the row's count relies on the fake owner only logging a delete here and
        // keeping its placements; the test that needs them freed sets deleteFrees.
        for (int i = 0; i < c.placements; ++i)
            EXPECT_EQ (caseOwner.owned[(size_t) i]->center.x, 20.0f + 40.0f * (float) i) << c.what << ": nothing moved";
    }

    // The last row's owner has been destroyed by now, so the tool is pointed back at the fixture's
    // owner.
    tool.placementCallback = &owner;
    EXPECT_TRUE (app->renders.isEmpty());
}

// Follows one run from start to end. Each press moves the placement, reports a step and renders;
// the release only starts a timer, and the timer's callback sends the finished report with a last
// render.
TEST_F (PlacementToolTest, ArrowRunReportsEveryStepAndCommitsOnceAfterTheRelease)
{
    auto* p = owner.add (makePlacement (100, 100, 20, 20, 0.0, true));      // bounds (90, 90, 109, 109)
    owner.add (makePlacement (300, 100, 20, 20));
    const auto original = *p;

    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE (tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey)));

    EXPECT_EQ (p->center.x, 145.0f) << "20 presses of 1 px, then 5 of 5 px";
    EXPECT_EQ (p->center.y, 100.0f);
    ASSERT_EQ (owner.log.size(), 25);
    EXPECT_EQ (owner.log[0], "changed 0 step");
    EXPECT_EQ (owner.log[24], "changed 0 step");

    for (auto& before : owner.befores)
        EXPECT_EQ (before.center.x, original.center.x) << "every report carries the copy from before the run";

    ASSERT_EQ (app->renders.size(), 25);
    // The first step joins 90 to 109 with 91 to 110, and 95 on each side makes that -5 to 205. The
    // last goes from centre 140 to 145, so 130 to 154 becomes 35 to 249. The area is not cut to
    // the picture, hence the negative edges.
    EXPECT_EQ (app->renders[0], "-5 -5 205 204 on") << "before and after, grown by 95";
    EXPECT_EQ (app->renders[24], "35 -5 249 204 on");

    // The key comes up: the run waits a second (the timer), then one finished report and one render.
    EXPECT_TRUE (tool.documentKeyStateChanged (false));
    EXPECT_EQ (tool.nudgeCount, 0);
    EXPECT_TRUE (tool.isTimerRunning (SxPlacementTool::nudgeTimerId));
    // The callback is called by hand in place of waiting. It stops the timer itself, so one
    // release leads to one commit.
    tool.timerCallback (SxPlacementTool::nudgeTimerId);
    EXPECT_FALSE (tool.isTimerRunning (SxPlacementTool::nudgeTimerId));

    ASSERT_EQ (owner.log.size(), 26);
    EXPECT_EQ (owner.log[25], "changed 0 finished");
    EXPECT_EQ (owner.befores.back().center.x, 100.0f);
    ASSERT_EQ (app->renders.size(), 26);
    EXPECT_EQ (app->renders[25], "135 90 154 109 off") << "the bounds, not grown";
    EXPECT_FALSE (tool.isNudging);
    EXPECT_FALSE (tool.documentKeyStateChanged (false)) << "nothing pending";
}

// A release alone does not end a run. Until the commit, a further press joins it and keeps the
// originals taken at the first press.
TEST_F (PlacementToolTest, APressWithinTheSecondContinuesTheRun)
{
    auto* p = owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    document.zoom = 2.0f;

    // A nudge is 1 picture pixel at zoom 2 as well: down to 101, then up twice to 99.
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::downKey));
    tool.documentKeyStateChanged (false);
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::upKey));
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_FALSE (tool.isTimerRunning (SxPlacementTool::nudgeTimerId)) << "a press stops the commit";
    tool.documentKeyStateChanged (false);
    tool.timerCallback (SxPlacementTool::nudgeTimerId);

    EXPECT_EQ (p->center.y, 99.0f);
    EXPECT_EQ (owner.log.joinIntoString ("|"), "changed 0 step|changed 0 step|changed 0 step|changed 0 finished");
    EXPECT_EQ (owner.befores.back().center.y, 100.0f) << "the originals of the run's first press";
    // The margin is 95 / 2 = 47.5, so the left edge is 90 - 47.5 = 42.5 and the right 109 + 47.5 =
    // 156.5. The bottom is 157.5 because the step down had already reached 110.
    EXPECT_EQ (app->renders[0], "42.5 42.5 156.5 157.5 on") << "grown by 95 / zoom";
}

// Constraints are asked in the order they were added, once the placement has moved. Each may
// change it in place, and returning true keeps the later ones from being asked.
TEST_F (PlacementToolTest, ConstraintsSeeEveryNudgeUntilOneStopsIt)
{
    struct Clamp : public SxPlacementConstraint
    {
        bool constrainMove (SxPlacement& placement, const SxPlacement& before) override
        {
            ++calls;
            placement.center.x = std::min (placement.center.x, limit);
            lastBefore = before.center.x;
            return stops;
        }

        float limit = 1000.0f;
        bool stops = false;
        int calls = 0;
        float lastBefore = 0.0f;
    };

    auto* p = owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    Clamp first, second;
    first.limit = 101.0f;
    first.stops = true;
    tool.addPlacementConstraint (&first);
    tool.addPlacementConstraint (&second);
    EXPECT_EQ (first.tool, &tool);

    // The first press goes from 100 to 101, just at the limit. The second reaches 102 and is
    // pulled back to 101. A constraint compares with the previous step, whereas the owner's
    // reports carry the copy from before the run.
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (p->center.x, 101.0f);
    EXPECT_EQ (first.calls, 2);
    EXPECT_EQ (first.lastBefore, 101.0f) << "the copy from before the step";
    EXPECT_EQ (second.calls, 0) << "the first stopped the offer";
}

//==============================================================================
// Nudged placements that the owner frees before the commit.

TEST_F (PlacementToolTest, DeleteCommitsAPendingRunBeforeTheOwnerFreesThePlacements)
{
    owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    owner.add (makePlacement (300, 100, 20, 20));
    owner.deleteFrees = true;

    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    tool.documentKeyStateChanged (false);
    // Delete ends the pending run first, while the placement still exists, so the finished report
    // stands before the delete in the log. The later timer call then adds nothing.
    EXPECT_FALSE (tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (owner.owned.size(), 1u);
    EXPECT_FALSE (tool.isTimerRunning (SxPlacementTool::nudgeTimerId));

    tool.timerCallback (SxPlacementTool::nudgeTimerId);
    EXPECT_EQ (owner.log.joinIntoString ("|"), "changed 0 step|changed 0 finished|delete selected");
    EXPECT_EQ (app->renders.size(), 2);
}

TEST_F (PlacementToolTest, TheCommitReportsOnlyPlacementsTheOwnerStillLists)
{
    auto* a = owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    auto* b = owner.add (makePlacement (300, 100, 20, 20, 0.0, true));

    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::downKey));
    tool.documentKeyStateChanged (false);
    // Removing a moves b from index 1 to 0, so b's original has to be matched by placement and not
    // by position: the report must carry 300, not a's 100.
    owner.remove (a);
    tool.timerCallback (SxPlacementTool::nudgeTimerId);
    EXPECT_EQ (owner.log.joinIntoString ("|"), "changed 0 step|changed 0 finished") << "b, now at index 0";
    EXPECT_EQ (owner.befores.back().center.x, 300.0f);
    EXPECT_EQ (app->renders[1], "290 91 309 110 off") << "b's bounds alone";

    // The whole list gone: no report, no render.
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::downKey));
    tool.documentKeyStateChanged (false);
    owner.remove (b);
    // Emptied after the step, so that anything found below could come only from the commit. With
    // nothing left to report, the run is still closed.
    owner.log.clearQuick();
    app->renders.clearQuick();
    tool.timerCallback (SxPlacementTool::nudgeTimerId);
    EXPECT_TRUE (owner.log.isEmpty());
    EXPECT_TRUE (app->renders.isEmpty());
    EXPECT_FALSE (tool.isNudging);
}

// Here the placement disappears between two presses, with no release in between. The run goes on
// for b, which reaches 302 while its kept original stays at 300.
TEST_F (PlacementToolTest, ARunContinuesWithThePlacementsStillListed)
{
    auto* a = owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    auto* b = owner.add (makePlacement (300, 100, 20, 20, 0.0, true));

    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    owner.remove (a);
    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (b->center.x, 302.0f);
    EXPECT_EQ (owner.befores.back().center.x, 300.0f) << "b's original, paired with b";
}

// Turning the tool off does not wait for the timer: it sends the finished report and the last
// render itself and stops the timer, so no commit is left for an inactive tool.
TEST_F (PlacementToolTest, DeactivationCommitsAPendingRunAtOnce)
{
    owner.add (makePlacement (100, 100, 20, 20, 0.0, true));
    tool.setActive (true);

    tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::upKey));
    tool.documentKeyStateChanged (false);
    tool.setActive (false);

    EXPECT_EQ (owner.log.joinIntoString ("|"), "changed 0 step|changed 0 finished");
    EXPECT_FALSE (tool.isTimerRunning (SxPlacementTool::nudgeTimerId));
    EXPECT_FALSE (tool.isNudging);
    EXPECT_EQ (app->renders[1], "90 89 109 108 off");
}

//==============================================================================
TEST_F (PlacementToolTest, WithoutAnOwnerEveryOperationActsOnNoPlacements)
{
    tool.placementCallback = nullptr;
    auto stray = makePlacement (100, 100, 20, 20, 0.0, true);

    tool.setActive (true);
    EXPECT_TRUE (tool.getSelectedItems().empty());
    EXPECT_TRUE (tool.getOwnerPlacements().empty());

    EXPECT_FALSE (tool.documentKeyPressed (selectAll));
    EXPECT_FALSE (tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_FALSE (tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    // An arrow key returns true even with nothing to move, but it leaves no run pending. The
    // release therefore returns false, and the timer call has nothing to commit.
    EXPECT_TRUE (tool.documentKeyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_FALSE (tool.documentKeyStateChanged (false));
    tool.timerCallback (SxPlacementTool::nudgeTimerId);

    tool.lastPointer = at (100, 100);
    EXPECT_FALSE (tool.hitTestItems (at (100, 100)));
    tool.resetSelection (nullptr, false);
    tool.resetSelection (&stray, false);
    EXPECT_EQ (tool.selectedIndex, -1);
    tool.updateSelectionBox();

    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, 100.0f }, {}, 0.0f, 0.0f,
                              0.0f, 0.0f, 0.0f, &document, &document, juce::Time(), { 100.0f, 100.0f },
                              juce::Time(), 1, false);
    tool.documentMouseMove (e);
    tool.documentMouseDown (e);
    tool.documentMouseDrag (e);
    tool.documentMouseUp (e);

    juce::Image image (juce::Image::ARGB, 200, 200, true);
    {
        // The inner scope ends the Graphics before the pixel is read. The image starts fully
        // transparent, so alpha 0 at the stray placement's centre shows that it was not drawn
        // there.
        juce::Graphics g (image);
        tool.paintOverDocument (g, document.getImageDisplayArea());
    }
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0);
    EXPECT_TRUE (tool.repaints.isEmpty());

    tool.setActive (false);
    EXPECT_EQ (stray.center.x, 100.0f);
}

} // namespace SxPlacementToolTestFile
