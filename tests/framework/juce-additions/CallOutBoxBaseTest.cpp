/*
 * Checks where a call-out bubble goes beside its target and how the box component keeps to that
 * place. placeCallOut takes the content size, border, arrow size, target and available area, and
 * returns the bubble's bounds and the point its arrow touches; its last argument limits it to
 * below or above. The first tests call it directly with a shared table of targets, using JUCE's
 * own CallOutBox as the reference for four sides. The later ones build a CallOutBoxBase inside the
 * fixture's component and check that it resizes with its content, limits its mouse area and leaves
 * the content to its owner.
 */
#include "framework/juce-additions/CallOutBoxBase.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // The area starts at the origin, so it equals the local bounds of a parent given these bounds,
    // and both placements compared below work in the same coordinates.
    const juce::Rectangle<int> parentArea (0, 0, 800, 600);

    struct Target
    {
        const char* name;
        juce::Rectangle<int> area;
        // False where the bubble can't sit properly below or above. A bubble 240 wide has its
        // centre at 680 at most; the far right target's centre is at 775, 95 away, while the near
        // right one's is at 675.
        bool fitsVertically;
    };

    const Target targets[] = {
        { "centre",           { 350, 250, 100, 50 }, true },
        { "near right edge",  { 660, 280, 30, 30 },  true },
        { "near left edge",   { 85, 280, 30, 30 },   true },
        { "far right edge",   { 760, 280, 30, 30 },  false },
        { "near bottom",      { 380, 560, 40, 30 },  true },
        { "near top",         { 380, 5, 40, 30 },    true },
        { "top-right corner", { 770, 5, 25, 25 },    false },
    };
}

TEST (CallOutPlacementTest, FourSidesMatchJucesOwnCallOutBox)
{
    juce::Component parent;
    parent.setBounds (parentArea);

    for (const auto& t : targets)
    {
        SCOPED_TRACE (t.name);

        juce::Component content;
        content.setSize (200, 100);

        // The box refers to its content and parent, so both are declared before it and destroyed
        // after it.
        juce::CallOutBox jucesBox (content, t.area, &parent);
        const auto placement = placeCallOut (200, 100, CallOutBoxBase::borderSize, CallOutBoxBase::arrowSize,
                                             t.area, parentArea, false);

        EXPECT_EQ (placement.bounds, jucesBox.getBounds());
    }
}

TEST (CallOutPlacementTest, VerticalOnlyNeverPlacesLeftOrRight)
{
    for (const auto& t : targets)
    {
        SCOPED_TRACE (t.name);

        const auto p = placeCallOut (200, 100, CallOutBoxBase::borderSize, CallOutBoxBase::arrowSize,
                                     t.area, parentArea, true);

        // The arrow's tip tells the side: the middle of the target's bottom edge means the bubble
        // is below, the middle of its top edge means above. Exact comparison works because these
        // whole numbers fit a float.
        const bool below = p.targetPoint == juce::Point<float> ((float) t.area.getCentreX(), (float) t.area.getBottom());
        const bool above = p.targetPoint == juce::Point<float> ((float) t.area.getCentreX(), (float) t.area.getY());
        EXPECT_TRUE (below || above);

        // Where a side has room, the bubble's body (inside its border) lies wholly below or above the
        // target. In a corner neither side fits and the bubble is only kept inside the area.
        if (! t.fitsVertically)
            continue;

        // The border leaves room for the arrow, so the outer bounds may reach over the target; the
        // side is judged by the body.
        const auto body = p.bounds.reduced (CallOutBoxBase::borderSize);

        if (below)
        {
            EXPECT_GE (body.getY(), t.area.getBottom());
        }
        else
        {
            EXPECT_LE (body.getBottom(), t.area.getY());
        }
    }
}

TEST (CallOutPlacementTest, FourSidesUseTheSideWithRoom)
{
    struct Case { juce::Rectangle<int> area; const char* side; };

    // Each target leaves room on the named side for a bubble of 240 x 140, the content plus a
    // border of 20 all round. At y = 5, for instance, there are 5 pixels above the target and 565
    // below it.
    const Case cases[] = {
        { { 760, 280, 30, 30 }, "left" },
        { { 5, 280, 30, 30 },   "right" },
        { { 380, 560, 40, 30 }, "above" },
        { { 380, 5, 40, 30 },   "below" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.side);
        const auto p = placeCallOut (200, 100, 20, 16.0f, c.area, parentArea, false);
        const juce::String side (c.side);

        // The tip is the middle of the edge that faces the bubble: to the left of the target at
        // 760, 280 it is (760, 295).
        const juce::Point<float> expectedTip = side == "left"  ? juce::Point<float> ((float) c.area.getX(), (float) c.area.getCentreY())
                                             : side == "right" ? juce::Point<float> ((float) c.area.getRight(), (float) c.area.getCentreY())
                                             : side == "above" ? juce::Point<float> ((float) c.area.getCentreX(), (float) c.area.getY())
                                                               : juce::Point<float> ((float) c.area.getCentreX(), (float) c.area.getBottom());
        EXPECT_EQ (p.targetPoint, expectedTip);

        EXPECT_TRUE (parentArea.contains (p.bounds));
    }
}

//==============================================================================
class CallOutBoxBaseTest : public GuiAppFixture {};

TEST_F (CallOutBoxBaseTest, PlacesItselfInTheParentAndFollowsTheContentsSize)
{
    juce::Component content;
    content.setSize (200, 100);

    CallOutBoxBase box (content, { 400, 300, 40, 30 }, &appComponent(), true);

    EXPECT_EQ (box.getParentComponent(), &appComponent());
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (box.getWidth(), 240);
    EXPECT_EQ (box.getHeight(), 140);
    EXPECT_EQ (content.getPosition(), juce::Point<int> (20, 20));

    // Resizing the content is enough: the box follows without being told, grows by the same 100 x
    // 50, and is placed again for the target it was built with.
    content.setSize (300, 150);
    EXPECT_EQ (box.getWidth(), 340);
    EXPECT_EQ (box.getHeight(), 190);
    EXPECT_EQ (box.getBounds(), placeCallOut (300, 150, 20, 16.0f, { 400, 300, 40, 30 },
                                              appComponent().getLocalBounds(), true).bounds);
}

TEST_F (CallOutBoxBaseTest, OnlyTheBubbleTakesTheMouse)
{
    juce::Component content;
    content.setSize (200, 100);
    CallOutBoxBase box (content, { 400, 300, 40, 30 }, &appComponent(), false);

    EXPECT_TRUE (box.hitTest (box.getWidth() / 2, box.getHeight() / 2));
    EXPECT_FALSE (box.hitTest (1, 1)) << "the corner of the bounds lies outside the rounded outline";

    // A fully transparent box lets clicks through even at its middle, which was a hit just before.
    box.setAlpha (0.0f);
    EXPECT_FALSE (box.hitTest (box.getWidth() / 2, box.getHeight() / 2));
}

TEST_F (CallOutBoxBaseTest, LeavesTheContentToItsOwner)
{
    // The content is on the heap and outlives the box, which leaves the inner scope first. If the
    // box deleted it, the last check would read freed memory.
    auto content = std::make_unique<juce::Component>();
    content->setSize (50, 50);

    {
        CallOutBoxBase box (*content, { 100, 100, 10, 10 }, &appComponent(), false);
        EXPECT_EQ (content->getParentComponent(), &box);
    }

    EXPECT_EQ (content->getParentComponent(), nullptr);
}
