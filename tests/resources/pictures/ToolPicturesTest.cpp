/*
 * Checks the canvas tools' pictures by counting pixels over the whole image, so a glyph may be
 * redrawn without breaking a test as long as enough of it keeps its tone. One list of names serves
 * two tests: the first checks size, round outline and tones of each item button, the second
 * compares the buttons pair by pair. The tool row pictures are instead counted against one exact
 * colour per state.
 */
#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The item buttons of the canvas tools: white glyphs on a dark disc that must read over any photo, drawn at
// 23 x 23 from 46 x 46 pictures.

namespace
{
    const char* const itemButtons[] = { "item_delete", "item_edit", "item_duplicate",
                                        "item_lock_open", "item_lock_closed", "item_reset" };

    /** Pixels that are opaque and near white, and opaque and dark. */
    struct Tones { int white = 0; int dark = 0; };

    // Pixels with alpha below 250 are skipped, so soft edges count for neither tone. Brightness is
    // the largest channel divided by 255: a grey of 243 or more is white, one of 50 is dark, and
    // one of 200 (about 0.78) is in neither count.
    Tones tonesOf (const juce::Image& image)
    {
        Tones tones;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);

                if (colour.getAlpha() < 250)
                    continue;

                if (colour.getBrightness() > 0.95f)
                    ++tones.white;
                else if (colour.getBrightness() < 0.2f)
                    ++tones.dark;
            }
        }

        return tones;
    }
}

TEST (ToolPictures, ItemButtonsAreWhiteGlyphsOnADarkDisc)
{
    for (const char* name : itemButtons)
    {
        const auto picture = InterfacePictures::get (name);
        ASSERT_TRUE (picture.isValid()) << name;
        EXPECT_EQ (picture.getWidth(), 46) << name;
        EXPECT_EQ (picture.getHeight(), 46) << name;

        // Round: the corners are clear, the rim and the disc opaque.
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0) << name;
        EXPECT_EQ (picture.getPixelAt (45, 45).getAlpha(), 0) << name;
        EXPECT_EQ (picture.getPixelAt (23, 2).getAlpha(), 255) << name;
        EXPECT_EQ (picture.getPixelAt (4, 23).getAlpha(), 255) << name;

        const auto tones = tonesOf (picture);
        // The limits are floors well below the 2116 pixels of a 46 x 46 picture: about 14 % for
        // the backing and 3 % for the glyph.
        EXPECT_GT (tones.dark, 300) << name << ": the backing";
        EXPECT_GT (tones.white, 60) << name << ": the glyph";
    }
}

TEST (ToolPictures, EveryItemButtonHasItsOwnGlyph)
{
    for (size_t i = 0; i < std::size (itemButtons); ++i)
    {
        // Starting at i + 1 visits each pair once, 15 for six names, and never compares a picture
        // with itself, which would give 0 differences and fail.
        for (size_t j = i + 1; j < std::size (itemButtons); ++j)
        {
            const auto a = InterfacePictures::get (itemButtons[i]), b = InterfacePictures::get (itemButtons[j]);
            int differing = 0;

            // The 46 repeats the size the test above requires, so a change of size has to be made
            // in both places.
            for (int y = 0; y < 46; ++y)
                for (int x = 0; x < 46; ++x)
                    differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

            EXPECT_GT (differing, 40) << itemButtons[i] << " and " << itemButtons[j];
        }
    }
}

TEST (ToolPictures, TheToolRowPicturesShowTheirStateInTheirColour)
{
    // Grey at rest, white under the mouse, turquoise while current (the source tool has no hover picture).
    struct Row { const char* name; juce::Colour colour; };
    const Row rows[] = {
        { "photo_tool_normal",  juce::Colour (200, 200, 200) },
        { "photo_tool_over",    juce::Colours::white },
        { "photo_tool_down",    juce::Colour (79, 195, 212) },
        { "source_tool_normal", juce::Colour (200, 200, 200) },
        { "source_tool_down",   juce::Colour (79, 195, 212) },
    };

    for (const auto& row : rows)
    {
        const auto picture = InterfacePictures::get (row.name);
        ASSERT_TRUE (picture.isValid()) << row.name;
        EXPECT_EQ (picture.getWidth(), 48) << row.name;
        EXPECT_EQ (picture.getHeight(), 48) << row.name;
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0) << row.name << ": a clear background";

        int inColour = 0;

        // Only fully opaque pixels of exactly the row's colour count, so antialiased edges add
        // nothing and a shade one step off, such as 199 for 200, leaves the count at 0.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (const auto c = picture.getPixelAt (x, y); c.getAlpha() == 255 && c.withAlpha ((juce::uint8) 255) == row.colour)
                    ++inColour;

        EXPECT_GT (inColour, 40) << row.name;
    }
}
