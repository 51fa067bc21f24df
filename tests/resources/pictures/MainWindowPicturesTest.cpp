#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The main window's pictures: the top bar's icons, the effect panel's die, the column's chevrons and the
// pan tool. The window's layout places buttons by these sizes, so a changed size is a changed layout.

namespace
{
    struct Expected { const char* name; int width; int height; };

    const Expected whiteIcons[] = {
        { "topbar_get_photo",  64, 52 },
        { "topbar_save",       64, 52 },
        { "topbar_crop",       60, 52 },
        { "topbar_zoom_in",    60, 52 },
        { "topbar_zoom_out",   60, 52 },
        { "topbar_undo",       60, 52 },
        { "topbar_redo",       60, 52 },
        { "topbar_original",   60, 52 },
        { "topbar_info",       52, 52 },
        { "topbar_products",   52, 52 },
        { "topbar_randomize",  74, 52 },
        { "column_arrow_hide", 82, 60 },
        { "column_arrow_show", 82, 60 },
    };

    const Expected stateSets[] = {
        { "effect_randomize", 88, 88 },
        { "pan_tool",         48, 48 },
    };

    /** How many pixels are at least half opaque, and how many of those are not pure white. */
    struct Ink { int solid = 0; int tinted = 0; };

    Ink inkOf (const juce::Image& image)
    {
        Ink ink;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);

                if (colour.getAlpha() >= 128)
                {
                    ++ink.solid;

                    // Unpremultiplying a partly covered edge may lose a step.
                    if (colour.getRed() < 250 || colour.getGreen() < 250 || colour.getBlue() < 250)
                        ++ink.tinted;
                }
            }
        }

        return ink;
    }

    bool clearBorder (const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, 0).getAlpha() != 0 || image.getPixelAt (x, image.getHeight() - 1).getAlpha() != 0)
                return false;

        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (0, y).getAlpha() != 0 || image.getPixelAt (image.getWidth() - 1, y).getAlpha() != 0)
                return false;

        return true;
    }

    bool isMirrorOf (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (std::abs ((int) a.getPixelAt (x, y).getAlpha()
                              - (int) b.getPixelAt (a.getWidth() - 1 - x, y).getAlpha()) > tolerance)
                    return false;

        return true;
    }
}

TEST (MainWindowPictures, IconsAreWhiteOnTransparentAtTheirSizes)
{
    for (const auto& expected : whiteIcons)
    {
        SCOPED_TRACE (expected.name);
        const auto picture = InterfacePictures::get (expected.name);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), expected.width);
        EXPECT_EQ (picture.getHeight(), expected.height);
        EXPECT_TRUE (picture.hasAlphaChannel());

        // Enough ink to be seen at half size, all of it white, and a clear margin all round, so that no
        // stroke is cut off at the button's edge.
        const auto ink = inkOf (picture);
        EXPECT_GT (ink.solid, 120);
        EXPECT_EQ (ink.tinted, 0);
        EXPECT_TRUE (clearBorder (picture));
    }
}

TEST (MainWindowPictures, ThreeStatePicturesKeepOneShapeAndDifferInTone)
{
    for (const auto& set : stateSets)
    {
        SCOPED_TRACE (set.name);
        const juce::String base (set.name);
        const auto normal = InterfacePictures::get (base + "_normal");
        const auto over = InterfacePictures::get (base + "_over");
        const auto down = InterfacePictures::get (base + "_down");

        for (const auto* picture : { &normal, &over, &down })
        {
            ASSERT_TRUE (picture->isValid());
            EXPECT_EQ (picture->getWidth(), set.width);
            EXPECT_EQ (picture->getHeight(), set.height);
            EXPECT_TRUE (clearBorder (*picture));
        }

        // The middle of the picture is drawn in every state; the mouse over it brightens the normal state.
        const auto centre = normal.getBounds().getCentre();
        EXPECT_GT (normal.getPixelAt (centre.x, centre.y).getAlpha(), 200);
        EXPECT_GT (over.getPixelAt (centre.x, centre.y).getBrightness(),
                   normal.getPixelAt (centre.x, centre.y).getBrightness());
        EXPECT_NE (down.getPixelAt (centre.x, centre.y), normal.getPixelAt (centre.x, centre.y));
    }

    // The die is grey, not white; the pan tool's current state is the turquoise accent.
    const auto die = InterfacePictures::get ("effect_randomize_normal");
    EXPECT_GT (inkOf (die).tinted, inkOf (die).solid / 2);

    const auto current = InterfacePictures::get ("pan_tool_down").getPixelAt (24, 24);
    EXPECT_EQ (current.getRed(), 79);
    EXPECT_EQ (current.getGreen(), 195);
    EXPECT_EQ (current.getBlue(), 212);
}

TEST (MainWindowPictures, PairedIconsTellTheirDirectionApart)
{
    // Undo and redo, hide and show: one drawing, mirrored.
    EXPECT_TRUE (isMirrorOf (InterfacePictures::get ("topbar_undo"), InterfacePictures::get ("topbar_redo"), 8));
    EXPECT_TRUE (isMirrorOf (InterfacePictures::get ("column_arrow_hide"),
                             InterfacePictures::get ("column_arrow_show"), 8));

    // The undo arrow's head is at the upper left and its tail at the lower right; the hide chevron points
    // right.
    const auto undo = InterfacePictures::get ("topbar_undo");
    EXPECT_GT (undo.getPixelAt (19, 20).getAlpha(), 200);
    EXPECT_GT (undo.getPixelAt (42, 37).getAlpha(), 200);
    EXPECT_EQ (undo.getPixelAt (17, 37).getAlpha(), 0);
    const auto hide = InterfacePictures::get ("column_arrow_hide");
    EXPECT_GT (hide.getPixelAt (47, 30).getAlpha(), 200);
    EXPECT_EQ (hide.getPixelAt (35, 30).getAlpha(), 0);

    // Zoom in and out share the magnifier; only the plus's upright stroke tells them apart.
    const auto zoomIn = InterfacePictures::get ("topbar_zoom_in");
    const auto zoomOut = InterfacePictures::get ("topbar_zoom_out");
    EXPECT_GT (zoomIn.getPixelAt (26, 18).getAlpha(), 200);
    EXPECT_EQ (zoomOut.getPixelAt (26, 18).getAlpha(), 0);
    EXPECT_EQ (zoomIn.getPixelAt (23, 22), zoomOut.getPixelAt (23, 22));
    EXPECT_GT (zoomIn.getPixelAt (23, 22).getAlpha(), 200);
}
