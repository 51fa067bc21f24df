#include "toolkit/lookandfeel/SxScrollerLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour background (30, 30, 30);
    const juce::Colour thumb (200, 200, 200);

    /** A bar of the given size drawn into an image of the same size. */
    juce::Image drawBar (SxScrollerLookAndFeel& look, juce::ScrollBar& bar, int width, int height, int thumbStart, int thumbSize)
    {
        bar.setColour (juce::ScrollBar::backgroundColourId, background);
        bar.setColour (juce::ScrollBar::thumbColourId, thumb);
        bar.setSize (width, height);

        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, width, height, bar.isVertical(), thumbStart, thumbSize, false, false);
        return image;
    }
}

TEST (SxScrollerLookAndFeel, ThinBarsWithoutButtonsOrDefaultWidth)
{
    SxScrollerLookAndFeel look;
    juce::ScrollBar vertical (true), horizontal (false);
    vertical.setSize (10, 200);
    horizontal.setSize (300, 8);

    EXPECT_EQ (20, look.getMinimumScrollbarThumbSize (vertical));
    EXPECT_EQ (16, look.getMinimumScrollbarThumbSize (horizontal));
    EXPECT_EQ (12, look.getScrollbarButtonSize (vertical));
    EXPECT_EQ (10, look.getScrollbarButtonSize (horizontal));
    EXPECT_EQ (0, look.getDefaultScrollbarWidth());

    juce::Image image (juce::Image::ARGB, 12, 12, true);
    {
        juce::Graphics g (image);
        look.drawScrollbarButton (g, vertical, 12, 12, 0, true, true, true);
    }

    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ (0, image.getPixelAt (x, y).getAlpha()) << "the arrow buttons draw nothing";
}

TEST (SxScrollerLookAndFeel, ARoundedThumbInsetOnePixelWithAShineOnItsFarHalf)
{
    SxScrollerLookAndFeel look;
    juce::ScrollBar bar (true);

    // 10 px wide: thumb indent 1, so the thumb runs x 1 to 9 and y 41 to 99, with a 4 px corner.
    const auto image = drawBar (look, bar, 10, 140, 40, 60);

    EXPECT_EQ (background, image.getPixelAt (5, 20)) << "no track is drawn";
    EXPECT_EQ (background, image.getPixelAt (5, 120));
    // Inset from the bar's edge: only the outline's outer 0.2 px reaches the first column.
    EXPECT_NEAR (background.getRed(), image.getPixelAt (0, 70).getRed(), 3) << "inset from the bar's edge";
    EXPECT_EQ (thumb, image.getPixelAt (3, 70)) << "the near half has no shine";

    // The shine darkens from 0.6 of the width (alpha 16) to the far edge (clear).
    const auto shaded = image.getPixelAt (6, 70);
    EXPECT_LT (shaded.getRed(), thumb.getRed());
    EXPECT_GE (shaded.getRed(), thumb.getRed() - 16);

    // Rounded ends: the corner of the thumb's box stays mostly background.
    EXPECT_LT (std::abs ((int) image.getPixelAt (1, 41).getRed() - (int) background.getRed()),
               std::abs ((int) image.getPixelAt (1, 41).getRed() - (int) thumb.getRed()));

    // The 0.4 px outline at alpha 76 darkens the thumb's side a little, no more.
    const auto side = image.getPixelAt (1, 70);
    EXPECT_LT (side.getRed(), thumb.getRed());
    EXPECT_GT (side.getRed(), background.getRed() + 100);
}

TEST (SxScrollerLookAndFeel, ThickHorizontalBarsIndentOneMorePixel)
{
    SxScrollerLookAndFeel look;
    juce::ScrollBar bar (false);

    // 16 px high: indent 1, thumb indent 2, so the thumb spans y 2 to 14.
    const auto image = drawBar (look, bar, 200, 16, 50, 100);

    EXPECT_EQ (background, image.getPixelAt (100, 0));
    EXPECT_NEAR (background.getRed(), image.getPixelAt (100, 1).getRed(), 3);
    EXPECT_EQ (thumb, image.getPixelAt (100, 4));
    EXPECT_LT (image.getPixelAt (100, 11).getRed(), thumb.getRed()) << "shine on the lower half";
    EXPECT_EQ (background, image.getPixelAt (100, 15));
    EXPECT_EQ (background, image.getPixelAt (30, 8));
}

TEST (SxScrollerLookAndFeel, NoThumbDrawsTheBackgroundOnly)
{
    SxScrollerLookAndFeel look;
    juce::ScrollBar bar (true);
    const auto image = drawBar (look, bar, 10, 100, 0, 0);

    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (background, image.getPixelAt (x, y));
}
