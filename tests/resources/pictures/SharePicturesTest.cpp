#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The save-and-share menu's icons: drawn at 28 px on the dark bubble, so each must be a solid tile with a
// white glyph, and the three entries must not look alike.

namespace
{
    struct ExpectedShare { const char* name; int size; };

    const ExpectedShare icons[] = {
        { "share_placeholder_icon",  57 },
        { "share_save",             149 },
        { "share_preset",           149 },
        { "share_social",           149 },
    };

    int countWhite (const juce::Image& image)
    {
        int white = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                white += image.getPixelAt (x, y) == juce::Colours::white ? 1 : 0;

        return white;
    }
}

TEST (SharePictures, AreSolidTilesOfTheirSizeWithAWhiteGlyph)
{
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        const auto picture = InterfacePictures::get (icon.name);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), icon.size);
        EXPECT_EQ (picture.getHeight(), icon.size);

        // Opaque just inside the rounded corners, clear in the very corner.
        EXPECT_EQ (picture.getPixelAt (icon.size / 2, 4).getAlpha(), 255);
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
    }

    for (const auto* name : { "share_save", "share_preset", "share_social" })
        EXPECT_GT (countWhite (InterfacePictures::get (name)), 149 * 149 / 20) << name;
}

TEST (SharePictures, TheThreeEntriesHaveTilesOfDifferentColours)
{
    const auto tileColour = [] (const char* name) { return InterfacePictures::get (name).getPixelAt (12, 74); };

    EXPECT_NE (tileColour ("share_save"), tileColour ("share_preset"));
    EXPECT_NE (tileColour ("share_save"), tileColour ("share_social"));
    EXPECT_NE (tileColour ("share_preset"), tileColour ("share_social"));
}
