#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The layer rows' pictures: row backgrounds in the two states and the two sizes, and the toggle's eyes.

TEST (LayerRowPictures, RowBackgroundsAreFlatWithTheDividerAndTheDots)
{
    struct Case { const char* name; int height; juce::Colour fill; };
    const Case cases[] = {
        { "layer_row_composite_selected", 122, juce::Colour (81, 196, 212) },
        { "layer_row_composite",          122, juce::Colour (210, 210, 210) },
        { "layer_row_selected",            82, juce::Colour (81, 196, 212) },
        { "layer_row",                     82, juce::Colour (210, 210, 210) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto picture = InterfacePictures::get (c.name);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 512);
        EXPECT_EQ (picture.getHeight(), c.height);

        // The body is flat and opaque, left and right of the divider, top to bottom.
        for (const auto point : { juce::Point<int> (10, 30), juce::Point<int> (64, c.height / 2),
                                  juce::Point<int> (67, c.height / 2), juce::Point<int> (500, c.height - 3),
                                  juce::Point<int> (200, 1) })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y), c.fill) << point.toString();

        // The 2 px white divider at x 65.
        for (const auto y : { 0, c.height / 2, c.height - 3 })
        {
            EXPECT_EQ (picture.getPixelAt (65, y), juce::Colours::white) << y;
            EXPECT_EQ (picture.getPixelAt (66, y), juce::Colours::white) << y;
        }

        // A dot at the centre of the top edge, none far from it.
        EXPECT_NE (picture.getPixelAt (256, 6), c.fill);
        EXPECT_EQ (picture.getPixelAt (150, 6), c.fill);
        EXPECT_EQ (picture.getPixelAt (362, 6), c.fill);
    }
}

TEST (LayerRowPictures, TheEyesAreInkedInTheMiddleAndClearAtTheCorners)
{
    for (const auto* name : { "layer_visible", "layer_hidden" })
    {
        SCOPED_TRACE (name);
        const auto picture = InterfacePictures::get (name);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 40);
        EXPECT_EQ (picture.getHeight(), 40);
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (picture.getPixelAt (39, 39).getAlpha(), 0);
    }

    // The open eye's iris fills its centre; the closed eye is open there.
    EXPECT_GT (InterfacePictures::get ("layer_visible").getPixelAt (20, 22).getAlpha(), 200);
    EXPECT_EQ (InterfacePictures::get ("layer_hidden").getPixelAt (20, 12).getAlpha(), 0);
}

TEST (LayerRowPictures, NameFieldLockAndSourceButtonHaveTheirSizesAndAreInkedInTheMiddle)
{
    struct Case { const char* name; int width; int height; };
    const Case cases[] = {
        { "layer_name_field",     184, 36 },
        { "layer_lock",            40, 40 },
        { "layer_source",          48, 48 },
        { "layer_source_pressed",  48, 48 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto picture = InterfacePictures::get (c.name);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), c.width);
        EXPECT_EQ (picture.getHeight(), c.height);
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_GT (picture.getPixelAt (c.width / 2, c.height * 3 / 4).getAlpha(), 200);
    }

    // The white name reads on the field: the field is dark.
    EXPECT_LT (InterfacePictures::get ("layer_name_field").getPixelAt (92, 18).getBrightness(), 0.5f);
}
