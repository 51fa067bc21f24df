#include "toolkit/base/SxRoundedComponent.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image paintRounded (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    int greyAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        EXPECT_EQ (255, c.getAlpha()) << x << ", " << y;
        EXPECT_TRUE (c.getRed() == c.getGreen() && c.getGreen() == c.getBlue()) << x << ", " << y;
        return c.getRed();
    }
}

TEST (SxRoundedComponent, DialogBoxGeometryWithoutShadow)
{
    SxRoundedComponent box ("dialogBox", true, false, 0, true, 0.0f);
    box.setSize (200, 100);

    EXPECT_EQ (juce::Rectangle<float> (2.0f, 2.0f, 196.0f, 96.0f), box.getOutlinePath().getBounds());
    EXPECT_EQ (juce::Rectangle<float> (2.0f, 2.0f, 196.0f, 25.0f), box.getTitleStripPath().getBounds());
    EXPECT_EQ (juce::Rectangle<float> (25.0f, 40.0f, 150.0f, 30.0f), box.getBottomBarPath().getBounds());
    EXPECT_TRUE (box.getShadowImage().isNull());

    // Rounded corners: the body's own corner pixel lies outside the outline.
    EXPECT_FALSE (box.getOutlinePath().contains (2.5f, 2.5f));
    EXPECT_FALSE (box.getOutlinePath().contains (2.5f, 97.5f));
    EXPECT_TRUE (box.getOutlinePath().contains (100.0f, 97.5f));
}

TEST (SxRoundedComponent, InteriorShowsBodyTitleStripAndBottomBarGreys)
{
    SxRoundedComponent box ("dialogBox", true, false, 0, true, 0.0f);
    box.setSize (200, 100);
    const auto image = paintRounded (box);

    EXPECT_EQ (77, greyAt (image, 100, 15));    // title strip
    EXPECT_EQ (53, greyAt (image, 100, 33));    // body
    EXPECT_EQ (61, greyAt (image, 100, 55));    // bottom bar
    EXPECT_EQ (53, greyAt (image, 15, 55));     // body beside the bar

    // With a bottom bar the clip stays on the outline, so only the inner half of the white stroke (alpha
    // 0.8 over grey 53) shows.
    EXPECT_NEAR (53 + (255 - 53) * 0.8, greyAt (image, 2, 50), 2);
    EXPECT_EQ (0, image.getPixelAt (1, 50).getAlpha());
    EXPECT_EQ (0, image.getPixelAt (0, 0).getAlpha());
}

TEST (SxRoundedComponent, BottomBarStaysInsideTheRoundedOutline)
{
    // A bar reaching into a rounded corner is clipped by the outline.
    SxRoundedComponent box ("short", false, false, 0, true, 0.0f);
    box.setSize (80, 64);                     // bar (25, 4, 30, 30): over the body's top edge
    const auto image = paintRounded (box);

    EXPECT_EQ (61, greyAt (image, 40, 20));
    EXPECT_EQ (0, image.getPixelAt (40, 0).getAlpha());
}

TEST (SxRoundedComponent, OptionalPartsStayUnpainted)
{
    SxRoundedComponent box ("plain", false, false, 0, false, 0.0f);
    box.setSize (200, 100);
    const auto image = paintRounded (box);

    EXPECT_EQ (53, greyAt (image, 100, 15));
    EXPECT_EQ (53, greyAt (image, 100, 55));

    // Without a bottom bar nothing clips the stroke: its outer half lies over the transparent margin.
    const auto edge = image.getPixelAt (1, 50);
    EXPECT_NEAR (255, edge.getRed(), 3);
    EXPECT_NEAR (204, edge.getAlpha(), 2);
}

TEST (SxRoundedComponent, SquareBottomCornersRoundOnlyTheTop)
{
    SxRoundedComponent box ("square", false, true, 0, false, 0.0f);
    box.setSize (200, 100);

    EXPECT_FALSE (box.getOutlinePath().contains (2.5f, 2.5f));
    EXPECT_TRUE (box.getOutlinePath().contains (2.5f, 97.5f));
    EXPECT_TRUE (box.getOutlinePath().contains (197.5f, 97.5f));
    EXPECT_EQ (juce::Rectangle<float> (2.0f, 2.0f, 196.0f, 96.0f), box.getOutlinePath().getBounds());
}

TEST (SxRoundedComponent, TooSmallForItsInsetsHasEmptyPathsAndDrawsOnlyTheEmptyShadow)
{
    SxRoundedComponent box ("tiny", true, false, 1, true, 0.0f);
    box.setSize (40, 40);

    EXPECT_TRUE (box.getOutlinePath().isEmpty());
    EXPECT_TRUE (box.getTitleStripPath().isEmpty());
    EXPECT_TRUE (box.getBottomBarPath().isEmpty());

    ASSERT_TRUE (box.getShadowImage().isValid());
    EXPECT_EQ (40, box.getShadowImage().getWidth());

    const auto image = paintRounded (box);

    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            EXPECT_EQ (0, image.getPixelAt (x, y).getAlpha()) << x << ", " << y;
}

TEST (SxRoundedComponent, ShadowIsMadeOnceAtTheFirstSizeAndStretchedAfterwards)
{
    SxRoundedComponent box ("aboutBoxRounded", false, false, 1, false, 4.5f);
    EXPECT_TRUE (box.getShadowImage().isNull());    // no size yet

    box.setSize (200, 120);
    const auto shadow = box.getShadowImage();
    ASSERT_TRUE (shadow.isValid());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 200, 120), shadow.getBounds());
    EXPECT_EQ (juce::Rectangle<float> (30.0f, 30.0f, 140.0f, 60.0f), box.getOutlinePath().getBounds());

    // Soft black round the body, fading out towards the component's edge.
    EXPECT_GT (shadow.getPixelAt (25, 60).getAlpha(), shadow.getPixelAt (20, 60).getAlpha());
    EXPECT_GT (shadow.getPixelAt (25, 60).getAlpha(), 0);
    EXPECT_EQ (0, shadow.getPixelAt (25, 60).getRed());

    box.setSize (250, 150);
    EXPECT_EQ (shadow.getPixelData(), box.getShadowImage().getPixelData());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 200, 120), box.getShadowImage().getBounds());
    EXPECT_EQ (juce::Rectangle<float> (30.0f, 30.0f, 190.0f, 90.0f), box.getOutlinePath().getBounds());

    // Stretched by 1.25: the faint shadow 10 px outside the old body, at (20, 60), now shows at (25, 75),
    // 5 px outside the new body, where a shadow drawn afresh for the new size would be far darker.
    const auto image = paintRounded (box);
    const auto oldAlpha = (int) shadow.getPixelAt (20, 60).getAlpha();
    ASSERT_GT (oldAlpha, 0);
    EXPECT_NEAR (oldAlpha, image.getPixelAt (25, 75).getAlpha(), 6);
}
