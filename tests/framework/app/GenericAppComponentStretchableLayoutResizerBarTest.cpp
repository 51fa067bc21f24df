#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericAppComponentStretchableLayoutResizerBar.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image paint (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    int greyAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getRed();
    }

    struct Column
    {
        Column()
        {
            layout.setItemLayout (0, -0.25, -0.8, -0.25);
            layout.setItemLayout (1, 8, 8, 8);
            layout.setItemLayout (2, -0.25, -0.8, -0.75);
        }

        juce::StretchableLayoutManager layout;
    };
}

class SplitterBarWidthTest : public ::testing::TestWithParam<int> {};

TEST_P (SplitterBarWidthTest, BarPictureFillsTheBarAndTheGripStaysCentred)
{
    const int width = GetParam();
    Column column;
    GenericAppComponentStretchableLayoutResizerBar bar (&column.layout, 1, false);
    bar.setSize (width, 8);

    const auto image = paint (bar);

    // The bar picture's light top edge and dark bottom edge run from end to end (the outermost columns
    // may take a trace of the transparent outside from JUCE's stretching).
    for (int x : { 1, width / 4, width - 2 })
    {
        EXPECT_NEAR (96, greyAt (image, x, 0), 4) << x;
        EXPECT_NEAR (34, greyAt (image, x, 7), 4) << x;
        EXPECT_GE (image.getPixelAt (x, 4).getAlpha(), 250) << x;
    }

    // The grip's 6 x 6 box starts at width / 2 - 3, one row down: its two ridges show on bar rows 2 and 5,
    // with the bar's own shade just beside the box.
    const int gripLeft = width / 2 - 3;

    for (int row : { 2, 5 })
    {
        for (int x = gripLeft + 1; x <= gripLeft + 4; ++x)
            EXPECT_GT (greyAt (image, x, row), 150) << "x " << x << " row " << row;

        EXPECT_LT (greyAt (image, gripLeft - 1, row), 110) << row;
        EXPECT_LT (greyAt (image, gripLeft + 6, row), 110) << row;
    }

    EXPECT_LT (greyAt (image, gripLeft + 2, 3), 110);      // between the ridges
}

INSTANTIATE_TEST_SUITE_P (Widths, SplitterBarWidthTest, ::testing::Values (40, 101, 300));

TEST (GenericAppComponentStretchableLayoutResizerBar, MovingLaysTheOwnerOutOnce)
{
    struct CountingAppComponent : public GenericAppComponent
    {
        void resized() override     { ++layouts; }
        int layouts = 0;
    };

    Column column;
    CountingAppComponent app;
    app.setSize (800, 600);
    app.layouts = 0;

    GenericAppComponentStretchableLayoutResizerBar bar (&column.layout, 1, false);
    bar.owner = &app;
    bar.hasBeenMoved();

    EXPECT_EQ (1, app.layouts);

    // The owner, not the bar's parent, is laid out; without an owner nothing is.
    struct CountingParent : public juce::Component
    {
        void resized() override     { ++layouts; }
        int layouts = 0;
    };

    CountingParent parent;
    parent.addAndMakeVisible (bar);
    bar.hasBeenMoved();
    EXPECT_EQ (2, app.layouts);
    EXPECT_EQ (0, parent.layouts);

    bar.owner = nullptr;
    bar.hasBeenMoved();
    EXPECT_EQ (2, app.layouts);
    EXPECT_EQ (0, parent.layouts);
    parent.removeChildComponent (&bar);
}
