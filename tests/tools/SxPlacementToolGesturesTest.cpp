// The placement tool's press, drag steps and release, driven through the document's mouse input with a
// recording owner on a document at zoom 1 (unless a test says otherwise).
#include "core/canvas/SxGeometryFunctions.h"
#include "tests/tools/PlacementToolTestSupport.h"

#include <algorithm>
#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxPlacementToolGesturesTestFile
{

using namespace placementtest;

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    /** An owner that also logs getPlacements, the minimum size and rendersWhileDragging, and the buttons. */
    struct CallOrderOwner : public FakeOwner
    {
        std::vector<SxPlacement*> getPlacements (SxPlacementTool* tool) override
        {
            log.add ("get");
            return FakeOwner::getPlacements (tool);
        }

        SxPoint getMinimumPlacementSize (SxPlacementTool* tool) override
        {
            log.add ("minimum");
            return FakeOwner::getMinimumPlacementSize (tool);
        }

        bool rendersWhileDragging (SxPlacementTool*) override
        {
            log.add ("renders?");
            return renders;
        }

        void editButtonClicked (SxPlacementTool*, SxPlacement* p) override       { log.add ("edit " + juce::String (indexOf (p))); }
        void deleteButtonClicked (SxPlacementTool*, SxPlacement* p) override     { log.add ("delete " + juce::String (indexOf (p))); }
        void duplicateButtonClicked (SxPlacementTool*, SxPlacement* p) override  { log.add ("duplicate " + juce::String (indexOf (p))); }

        bool renders = true;
    };

    /** The log without the repeats of "get" (the tool may ask for the list more than once in a row). */
    juce::String withoutRepeatedGets (const juce::StringArray& log)
    {
        juce::StringArray result;

        for (auto& entry : log)
            if (! (entry == "get" && result.size() > 0 && result[result.size() - 1] == "get"))
                result.add (entry);

        return result.joinIntoString ("|");
    }
}

class PlacementGestureTest : public PlacementToolTest
{
protected:
    void SetUp() override
    {
        PlacementToolTest::SetUp();
        tool.placementCallback = &callOwner;
        document.setImage (&picture);
        document.currentTool = &tool;
        tool.setActive (true);
    }

    void TearDown() override
    {
        document.currentTool = nullptr;
        document.setImage (nullptr);
        PlacementToolTest::TearDown();
    }

    juce::MouseEvent event (float x, float y, juce::ModifierKeys mods, bool dragged)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &document, &document, juce::Time(), pressPoint, juce::Time(), 1,
                                 dragged);
    }

    /** Press at from, drag in steps to to, release there; positions on screen. */
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 1, juce::ModifierKeys mods = {})
    {
        press (from, mods);

        for (int i = 1; i <= steps; ++i)
        {
            const auto at = from + (to - from) * ((float) i / (float) steps);
            document.mouseDrag (event (at.x, at.y, mods, true));
        }

        document.mouseUp (event (to.x, to.y, mods, from != to));
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        pressPoint = at;
        document.mouseDown (event (at.x, at.y, mods, false));
    }

    void click (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        press (at, mods);
        document.mouseUp (event (at.x, at.y, mods, false));
    }

    SxImageRgbaBytes picture { 400, 300 };
    CallOrderOwner callOwner;
    juce::Point<float> pressPoint;
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    const juce::ModifierKeys command { juce::ModifierKeys::commandModifier };
};

TEST_F (PlacementGestureTest, SingleDragCallsTheOwnerInTheOrderGiven)
{
    callOwner.add (makePlacement (100, 100, 100, 100, 0.0, true));
    callOwner.log.clearQuick();

    drag ({ 100, 100 }, { 130, 110 }, 2);

    EXPECT_EQ (withoutRepeatedGets (callOwner.log),
               "get|changed 0 step|renders?|get|changed 0 step|renders?|get|changed 0 finished");
    EXPECT_EQ (app->renders.joinIntoString ("|"), "0 0 214 204 on|15 5 229 209 on|80 60 179 159 off");
    EXPECT_EQ (callOwner.befores[1].center.x, 115.0f) << "each step reports the copy from the step before";
    EXPECT_EQ (callOwner.befores[2].center.x, 100.0f) << "the release reports the copy from the press";

    // An edge drag also asks for the minimum size, before the change is reported.
    callOwner.log.clearQuick();
    drag ({ 180, 115 }, { 190, 115 });
    EXPECT_EQ (withoutRepeatedGets (callOwner.log), "get|minimum|changed 0 step|renders?|get|changed 0 finished");
}

TEST_F (PlacementGestureTest, CornerDragsScaleAndTurnAboutTheCentre)
{
    auto* p = callOwner.add (makePlacement (100, 100, 100, 100, 0.0, true));

    drag ({ 150, 150 }, { 200, 200 });
    EXPECT_FLOAT_EQ (p->scale.x, 200.0f);
    EXPECT_FLOAT_EQ (p->scale.y, 200.0f);
    EXPECT_EQ (p->orientation, 0.0);

    auto* q = callOwner.add (makePlacement (300, 100, 100, 100, 0.0, false));
    p->isSelected = false;
    q->isSelected = true;
    drag ({ 350, 150 }, { 250, 150 }, 1, shift);
    EXPECT_FLOAT_EQ (q->scale.x, 100.0f) << "Shift only turns";
    EXPECT_NEAR (q->orientation, -pi / 2.0f, 1e-5);
}

TEST_F (PlacementGestureTest, AtZoomTwoAShrinkBelowTwentyOneIsRefusedButTheTurnApplies)
{
    document.zoom = 2.0f;
    auto* p = callOwner.add (makePlacement (100, 100, 30, 30, 0.0, true));     // corner 3 at (115, 115): (230, 230) on screen

    drag ({ 230, 230 }, { 210, 190 });      // picture (105, 95): a third of the distance, a quarter turn
    EXPECT_FLOAT_EQ (p->scale.x, 30.0f);
    EXPECT_NEAR (p->orientation, pi / 2.0f, 1e-5);

    // The same step on a larger placement shrinks it.
    auto* q = callOwner.add (makePlacement (100, 100, 90, 90, 0.0, true));
    p->isSelected = false;
    drag ({ 290, 290 }, { 230, 230 });
    EXPECT_NEAR (q->scale.x, 30.0f, 1e-3f);
}

TEST_F (PlacementGestureTest, EdgeDragsKeepTheMinimumWidthAndStretchAboutTheCentreWithShift)
{
    auto* p = callOwner.add (makePlacement (200, 150, 200, 100, 0.0, true));     // left edge middle (100, 150)

    drag ({ 100, 150 }, { 380, 150 });
    EXPECT_FLOAT_EQ (p->scale.x, 50.0f) << "the owner's minimum";
    EXPECT_FLOAT_EQ (p->center.x + p->scale.x / 2.0f, 300.0f) << "the right edge stays";

    auto* q = callOwner.add (makePlacement (200, 150, 200, 100, 0.0, true));
    p->isSelected = false;
    drag ({ 100, 150 }, { 60, 150 }, 1, shift);
    EXPECT_FLOAT_EQ (q->scale.x, 280.0f);
    EXPECT_FLOAT_EQ (q->center.x, 200.0f) << "both edges moved";
}

TEST_F (PlacementGestureTest, TheDeleteButtonWinsOverACornerOnlyWithinSevenAndAHalf)
{
    // 64 x 40 around (100, 100): top edge middle (100, 80), corner 2 at (132, 80), and with two flags the
    // delete button 24 px along the edge at (124, 80).
    auto* p = callOwner.add (makePlacement (100, 100, 64, 40, 0.0, true));
    tool.deleteButtonShown = tool.editButtonShown = true;

    press ({ 124, 74 });        // delete 6 px away, corner 2 10 px away
    EXPECT_EQ (tool.handleMode, SxPlacementTool::modeDeleteButton);
    document.mouseUp (event (124, 74, {}, false));
    EXPECT_TRUE (callOwner.log.contains ("delete 0"));

    press ({ 125.25f, 70.08f });    // delete 10 px away, corner 2 12 px away
    EXPECT_EQ (tool.handleMode, SxPlacementTool::modeCorner2);
    document.mouseUp (event (125.25f, 70.08f, {}, false));
    EXPECT_FLOAT_EQ (p->scale.x, 64.0f);
}

TEST_F (PlacementGestureTest, AGroupStretchedInOneStepOrThreeEndsTheSame)
{
    const auto stretch = [this] (int steps)
    {
        CallOrderOwner groupOwner;
        groupOwner.add (makePlacement (100, 100, 40, 40, 0.3, true));
        groupOwner.add (makePlacement (200, 150, 60, 30, 0.0, true));
        tool.placementCallback = &groupOwner;
        tool.selectionBoxAsItem = true;
        tool.setActive (true);

        const auto right = tool.selectionBox.getHandlePoint (7);
        drag ({ right.x, right.y }, { right.x + 90.0f, right.y + 5.0f }, steps);

        std::vector<SxPlacement> result;

        for (auto& p : groupOwner.owned)
            result.push_back (*p);

        tool.placementCallback = &callOwner;
        return result;
    };

    const auto once = stretch (1);
    const auto thrice = stretch (3);
    ASSERT_EQ (once.size(), 2u);
    EXPECT_GT (once[1].center.x, 200.0f) << "it did stretch";

    for (size_t i = 0; i < once.size(); ++i)
    {
        EXPECT_NEAR (once[i].center.x, thrice[i].center.x, 1e-3f) << i;
        EXPECT_NEAR (once[i].center.y, thrice[i].center.y, 1e-3f) << i;
        EXPECT_NEAR (once[i].scale.x, thrice[i].scale.x, 1e-3f) << i;
        EXPECT_NEAR (once[i].scale.y, thrice[i].scale.y, 1e-3f) << i;
        EXPECT_NEAR (once[i].orientation, thrice[i].orientation, 1e-5) << i;
    }
}

TEST_F (PlacementGestureTest, WithoutRenderingWhileDraggingNothingRendersButSingleStepsStillReport)
{
    callOwner.renders = false;
    callOwner.add (makePlacement (100, 100, 40, 40, 0.0, true));

    drag ({ 100, 100 }, { 140, 100 }, 3);
    EXPECT_EQ (app->renders.size(), 1) << "only the release renders";
    EXPECT_TRUE (app->renders[0].endsWith ("off"));
    EXPECT_EQ (std::count_if (callOwner.log.begin(), callOwner.log.end(), [] (auto& s) { return s == "changed 0 step"; }), 3);
    EXPECT_GE (tool.repaints.size(), 3);

    // A group move: no render during the drag either.
    callOwner.add (makePlacement (200, 100, 40, 40, 0.0, true));
    tool.setActive (true);
    app->renders.clearQuick();
    drag ({ 150, 100 }, { 160, 120 }, 2);
    EXPECT_EQ (app->renders.size(), 1);
    EXPECT_TRUE (app->renders[0].endsWith ("off"));
}

TEST_F (PlacementGestureTest, CommandClicksAndBandsAndEmptyClicks)
{
    auto* a = callOwner.add (makePlacement (50, 50, 40, 40));
    auto* b = callOwner.add (makePlacement (150, 50, 40, 40));
    auto* c = callOwner.add (makePlacement (250, 50, 40, 40));

    click ({ 50, 50 });
    EXPECT_TRUE (a->isSelected);
    click ({ 150, 50 }, command);
    EXPECT_TRUE (a->isSelected && b->isSelected) << "Command-click adds";
    click ({ 150, 50 }, command);
    EXPECT_FALSE (b->isSelected) << "and takes away";
    EXPECT_TRUE (a->isSelected);

    // A rubber band with Command adds what it touches and keeps the rest.
    tool.areaSelectEnabled = true;
    drag ({ 200, 5 }, { 240, 40 }, 2, command);
    EXPECT_TRUE (a->isSelected && c->isSelected);
    EXPECT_FALSE (b->isSelected);

    // Without Command the band alone decides.
    drag ({ 140, 5 }, { 160, 40 }, 2);
    EXPECT_TRUE (b->isSelected);
    EXPECT_FALSE (a->isSelected || c->isSelected);
    tool.areaSelectEnabled = false;

    // Empty clicks: with multiple selection on, nothing stays selected.
    tool.toggleOnEmptyClick = true;
    click ({ 350, 250 });
    EXPECT_FALSE (a->isSelected || b->isSelected || c->isSelected);
    click ({ 350, 250 });
    EXPECT_FALSE (a->isSelected || b->isSelected || c->isSelected);

    // Off: a second empty click reselects the one selected last.
    tool.multiSelectEnabled = false;
    click ({ 250, 50 });
    click ({ 250, 50 });
    EXPECT_TRUE (c->isSelected);
    click ({ 350, 250 });
    EXPECT_FALSE (c->isSelected);
    EXPECT_EQ (tool.selectedIndex, -1);
    click ({ 350, 250 });
    EXPECT_TRUE (c->isSelected);
    EXPECT_EQ (tool.selectedIndex, 2);
}

TEST_F (PlacementGestureTest, ASmallGroupMovesWhenPressedNearerItsCentreThanAnyCorner)
{
    auto* a = callOwner.add (makePlacement (100, 100, 10, 10, 0.0, true));
    auto* b = callOwner.add (makePlacement (112, 110, 10, 10, 0.0, true));
    tool.setActive (true);      // the box: about 22 x 20 around (106, 104.5), a diagonal under 50

    drag ({ 107, 105 }, { 127, 115 });
    EXPECT_FLOAT_EQ (a->center.x, 120.0f);
    EXPECT_FLOAT_EQ (b->center.y, 120.0f);
    EXPECT_FLOAT_EQ (a->scale.x, 10.0f) << "moved, not scaled";
}

//==============================================================================
// Mended: a scale step from a stored distance of 0, and an index the owner's list no longer holds.

TEST_F (PlacementGestureTest, ACornerStepOnTheCentreThenAwayKeepsAFiniteSize)
{
    auto* p = callOwner.add (makePlacement (100, 100, 100, 100, 0.0, true));

    press ({ 150, 150 });
    document.mouseDrag (event (100, 100, {}, true));        // exactly on the centre: distance 0
    document.mouseDrag (event (160, 140, {}, true));
    document.mouseDrag (event (200, 200, {}, true));
    document.mouseUp (event (200, 200, {}, true));

    EXPECT_TRUE (std::isfinite (p->scale.x) && std::isfinite (p->scale.y));
    EXPECT_FLOAT_EQ (p->scale.x, 100.0f) << "no scaling from a distance of 0";
    EXPECT_NEAR (p->orientation, 0.0, 1e-5) << "it still turns (back to the start angle)";
}

TEST_F (PlacementGestureTest, PlacementsRemovedDuringAGestureMakeTheStepsAndTheReleaseDoNothing)
{
    auto* a = callOwner.add (makePlacement (100, 100, 40, 40, 0.0, true));
    callOwner.add (makePlacement (300, 100, 40, 40));

    press ({ 100, 100 });
    callOwner.remove (a);
    callOwner.log.clearQuick();
    document.mouseDrag (event (120, 100, {}, true));
    document.mouseUp (event (120, 100, {}, true));

    EXPECT_FALSE (callOwner.log.joinIntoString ("|").contains ("changed"));
    EXPECT_FALSE (callOwner.owned.front()->isSelected);
    EXPECT_EQ (callOwner.owned.front()->center.x, 300.0f);
}

TEST_F (PlacementGestureTest, ATwoPointerGestureChangesNothingUntilTheLastPointerIsUp)
{
    // Pointers told apart by the event's orientation, so one mouse can hold two.
    struct TwoPointerDocument : public GenericAppDocument
    {
        TwoPointerDocument() : GenericAppDocument (false) {}
        int getPointerIndex (const juce::MouseEvent& e) const override     { return (int) e.orientation; }
    };

    TwoPointerDocument twoPointers;
    twoPointers.setSize (400, 300);
    twoPointers.setImage (&picture);
    twoPointers.currentTool = &tool;
    tool.document = &twoPointers;

    auto* p = callOwner.add (makePlacement (100, 100, 100, 100, 0.0, true));
    const auto pointer = [&] (float x, float y, int index)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f,
                                 (float) index, 0.0f, 0.0f, 0.0f, &twoPointers, &twoPointers, juce::Time(), { x, y },
                                 juce::Time(), 1, false);
    };

    twoPointers.mouseDown (pointer (100, 100, 0));
    twoPointers.mouseDown (pointer (150, 150, 1));
    EXPECT_TRUE (tool.pinchGesture);
    twoPointers.mouseDrag (pointer (120, 100, 0));
    twoPointers.mouseUp (pointer (150, 150, 1));
    twoPointers.mouseDrag (pointer (140, 100, 0));      // one pointer left: still part of the pinch
    EXPECT_TRUE (tool.pinchGesture);
    twoPointers.mouseUp (pointer (140, 100, 0));

    EXPECT_FALSE (tool.pinchGesture) << "cleared once no pointer is held";
    EXPECT_EQ (tool.handleMode, SxPlacementTool::modeIdle);
    EXPECT_EQ (p->center.x, 100.0f);
    EXPECT_FALSE (callOwner.log.joinIntoString ("|").contains ("changed"));

    tool.document = &document;
    twoPointers.currentTool = nullptr;
    twoPointers.setImage (nullptr);
}

} // namespace SxPlacementToolGesturesTestFile
