/*
 * Checks two drawing helpers and a fade. The path tests add a rectangle with rounded top corners
 * and probe points close to its corners. The fade tests start fadeIn on a child of the fixture's
 * component, look at the alpha it starts from, then run the message loop until the animator has
 * finished, since the animation advances by timer.
 */
#include "framework/juce-additions/ComponentAdditions.h"
#include "framework/juce-additions/PathAdditions.h"
#include "tests/support/gui/GuiAppFixture.h"

TEST (PathAdditionsTest, TopRoundedRectangleRoundsOnlyTheTopCorners)
{
    juce::Path path;
    // With a radius of 12 the left arc is centred on (22, 32). The point (11, 21) is about 15.6
    // away and so outside, while (11, 69) lies in a square corner.
    addTopRoundedRectangle (path, 10.0f, 20.0f, 100.0f, 50.0f, 12.0f);

    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (10.0f, 20.0f, 100.0f, 50.0f));

    // Cut corners at the top, full corners at the bottom.
    EXPECT_FALSE (path.contains (11.0f, 21.0f));
    EXPECT_FALSE (path.contains (109.0f, 21.0f));
    EXPECT_TRUE (path.contains (11.0f, 69.0f));
    EXPECT_TRUE (path.contains (109.0f, 69.0f));
    EXPECT_TRUE (path.contains (60.0f, 21.0f));
}

TEST (PathAdditionsTest, TopCornerIsLimitedToHalfTheSmallerSide)
{
    // A corner of 1000 on a 40 x 20 rectangle becomes 10 (half the height): the middle of the top edge is
    // inside, the bottom corners stay square.
    juce::Path path;
    addTopRoundedRectangle (path, juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f), 1000.0f);

    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f));
    EXPECT_TRUE (path.contains (20.0f, 0.5f));
    EXPECT_TRUE (path.contains (0.5f, 19.5f));
    EXPECT_TRUE (path.contains (39.5f, 19.5f));
    // With the radius cut to 10 the arc is centred on (10, 10), and this point is about 12.7 away.
    EXPECT_FALSE (path.contains (1.0f, 1.0f));
}

//==============================================================================
class FadeInTest : public GuiAppFixture
{
protected:
    juce::ComponentAnimator animator;
};

TEST_F (FadeInTest, InvisibleComponentStartsAtAlphaZeroAndEndsOpaqueInPlace)
{
    juce::Component c;
    appComponent().addChildComponent (c);
    c.setBounds (10, 20, 30, 40);
    // A value other than 0 or 1 shows that fadeIn resets the alpha when it is not told to keep it.
    c.setAlpha (0.5f);

    fadeIn (animator, c, 100, false);

    EXPECT_TRUE (c.isVisible());
    EXPECT_FLOAT_EQ (c.getAlpha(), 0.0f);
    EXPECT_TRUE (animator.isAnimating (&c));
    // The destination is the present position, so the component fades without moving.
    EXPECT_EQ (animator.getComponentDestination (&c), c.getBounds());

    EXPECT_TRUE (pumpUntil ([&] { return ! animator.isAnimating (&c); }));
    EXPECT_FLOAT_EQ (c.getAlpha(), 1.0f);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (10, 20, 30, 40));

    // No proxy image: the component itself stays the only child.
    EXPECT_EQ (appComponent().getIndexOfChildComponent (&c), appComponent().getNumChildComponents() - 1);
}

TEST_F (FadeInTest, KeepCurrentAlphaStartsFromIt)
{
    juce::Component c;
    appComponent().addAndMakeVisible (c);
    c.setBounds (0, 0, 10, 10);
    c.setAlpha (0.4f);

    fadeIn (animator, c, 200, true);
    // The tolerance allows for an alpha stored in steps of 1/255.
    EXPECT_NEAR (c.getAlpha(), 0.4f, 0.01f);
    EXPECT_TRUE (animator.isAnimating (&c));

    EXPECT_TRUE (pumpUntil ([&] { return ! animator.isAnimating (&c); }));
    EXPECT_FLOAT_EQ (c.getAlpha(), 1.0f);
}

TEST_F (FadeInTest, VisibleOpaqueComponentIsLeftAlone)
{
    juce::Component c;
    // A new component has alpha 1 and is visible here, so there is nothing to fade; starting from
    // zero would make it flicker.
    appComponent().addAndMakeVisible (c);

    fadeIn (animator, c, 100, false);
    EXPECT_FALSE (animator.isAnimating (&c));
    EXPECT_FLOAT_EQ (c.getAlpha(), 1.0f);
}
