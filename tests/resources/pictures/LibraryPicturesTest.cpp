/*
 * Fetches each library picture by name and compares a few single pixels with an exact colour or
 * with full transparency. Tiles and triangles run from tables, one row per picture; the chevron is
 * checked on its own. Sizes are asserted before pixels are read, because the sample coordinates
 * only make sense at those sizes.
 */
#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The library's pictures: the tab tiles with their one-pixel lines, the category drop-down's chevron and the
// strip's triangles, each in its colours.

namespace
{
    // The three-channel constructor gives alpha 255, so comparing with this value demands full
    // opacity as well as the right colour.
    juce::uint32 argb (int r, int g, int b)     { return juce::Colour ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b).getARGB(); }
}

TEST (LibraryPictures, TilesHaveTheirFaceAndLines)
{
    struct Tile { const char* name; juce::uint32 face; bool rightLine; };

    const Tile tiles[] = {
        { "library_tile",               argb (255, 255, 255), false },
        { "library_tile_selected",      argb (81, 196, 212),  false },
        { "library_tile_last",          argb (255, 255, 255), true },
        { "library_tile_last_selected", argb (81, 196, 212),  true },
    };

    for (const auto& t : tiles)
    {
        SCOPED_TRACE (t.name);
        const auto picture = InterfacePictures::get (t.name);
        ASSERT_EQ (picture.getWidth(), 214);
        ASSERT_EQ (picture.getHeight(), 56);
        EXPECT_EQ (picture.getPixelAt (107, 28).getARGB(), t.face);
        EXPECT_EQ (picture.getPixelAt (107, 0).getARGB(), argb (220, 222, 223)) << "top";
        EXPECT_EQ (picture.getPixelAt (0, 28).getARGB(), argb (229, 229, 229)) << "left";
        EXPECT_EQ (picture.getPixelAt (107, 55).getARGB(), argb (179, 179, 179)) << "bottom";
        // Tiles without a right line keep their face up to column 213, so when tiles stand side by
        // side the next one's left line is the only line between them.
        EXPECT_EQ (picture.getPixelAt (213, 28).getARGB(), t.rightLine ? argb (229, 229, 229) : t.face) << "right";
    }
}

TEST (LibraryPictures, ChevronAndTrianglesAreOnTransparency)
{
    const auto chevron = InterfacePictures::get ("library_category_chevron");
    ASSERT_EQ (chevron.getWidth(), 82);
    ASSERT_EQ (chevron.getHeight(), 60);
    // Column 41 is the middle of the 82 px width; ink in row 35 with a clear row 20 above it means
    // the chevron points down.
    EXPECT_EQ (chevron.getPixelAt (41, 35).getARGB(), argb (77, 77, 77)) << "the chevron's point";
    EXPECT_EQ (chevron.getPixelAt (41, 20).getAlpha(), 0) << "open above its point";
    EXPECT_EQ (chevron.getPixelAt (2, 2).getAlpha(), 0);

    struct Triangle { const char* name; bool pointsLeft; juce::uint32 colour; };

    const Triangle triangles[] = {
        { "library_arrow_left",           true,  argb (79, 195, 212) },
        { "library_arrow_left_pressed",   true,  argb (96, 99, 102) },
        { "library_arrow_right",          false, argb (79, 195, 212) },
        { "library_arrow_right_pressed",  false, argb (96, 99, 102) },
    };

    for (const auto& t : triangles)
    {
        SCOPED_TRACE (t.name);
        const auto picture = InterfacePictures::get (t.name);
        ASSERT_EQ (picture.getWidth(), 60);
        ASSERT_EQ (picture.getHeight(), 60);
        EXPECT_EQ (picture.getPixelAt (30, 30).getARGB(), t.colour);
        EXPECT_EQ (picture.getPixelAt (2, 2).getAlpha(), 0);

        // Wide at its back, a point at its tip.
        const int back = t.pointsLeft ? 37 : 22, tip = t.pointsLeft ? 22 : 37;
        // Both samples lie in row 22, eight above the centre. Pointing left, column 37 is covered
        // and 22 is clear; pointing right they swap, being mirror columns of the 60 px width (22 +
        // 37 = 59).
        EXPECT_EQ (picture.getPixelAt (back, 22).getARGB(), t.colour);
        EXPECT_EQ (picture.getPixelAt (tip, 22).getAlpha(), 0);
    }
}
