#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    struct ExpectedPicture
    {
        std::string name;
        int width;
        int height;
    };

    // The sizes the widgets were designed for: the indicator's two 130 x 130 rings, the splitter bar's
    // 100 x 16 strip and its 12 x 12 grip, the capsule button's six 12 x 54 pieces, the toolbar button's
    // pressed plate, the slider knob, the checkbox's two boxes, the pop-over list's highlight and separator,
    // the activity card and the titled panel's strips and insets.
    const ExpectedPicture expectedPictures[] = {
        { "activity_spinner",  130, 130 },
        { "activity_finished", 130, 130 },
        { "splitter_bar",      100,  16 },
        { "splitter_grip",      12,  12 },
        { "capsule_outline_left",   12, 54 },
        { "capsule_outline_middle", 12, 54 },
        { "capsule_outline_right",  12, 54 },
        { "capsule_filled_left",    12, 54 },
        { "capsule_filled_middle",  12, 54 },
        { "capsule_filled_right",   12, 54 },
        { "toolbar_pressed",   102,  60 },
        { "slider_knob",        38,  38 },
        { "checkbox_unchecked_base", 32, 32 },
        { "checkbox_checked_base",   32, 32 },
        { "popover_entry_highlight", 516, 72 },
        { "popover_separator",       294,  2 },
        { "custom_image_placeholder", 116, 116 },
        { "custom_image_close",        46,  46 },
        { "activity_card",     472, 338 },
        { "panel_title_left",    52, 54 },
        { "panel_title_centre", 118, 54 },
        { "panel_title_right",   52, 54 },
        { "panel_body_left",     52, 54 },
        { "panel_body_centre",  118, 54 },
        { "panel_body_right",    52, 54 },
        { "panel_footer_left",   52, 54 },
        { "panel_footer_centre", 118, 54 },
        { "panel_footer_right",  52, 54 },
        { "panel_top_inset",    446, 54 },
        { "panel_centre_inset", 446, 54 },
        { "alert_button_blue",         194, 62 },
        { "alert_button_blue_pressed", 194, 62 },
        { "tab_house_normal",    48,  48 },
        { "tab_house_selected",  48,  48 },
        { "tab_caption_bubble", 190, 104 },
        { "segment_arrow_left",       60, 60 },
        { "segment_arrow_right",      60, 60 },
        { "segment_arrow_left_grey",  60, 60 },
        { "segment_arrow_right_grey", 60, 60 },
        { "segment_frame_top",    224,  4 },
        { "segment_frame_bottom", 224,  4 },
        { "segment_frame_back",   216, 48 },
        { "tool_separator",         4, 46 },
    };

    // The segmented controls' pieces: three kinds, outline and filled, three pieces each, 12 px wide in a
    // 44 px and a 54 px set.
    std::vector<std::string> segmentPieceNames (int height)
    {
        std::vector<std::string> names;

        for (auto kind : { "left", "center", "right" })
            for (auto form : { "outline", "filled" })
                for (auto piece : { "l", "m", "r" })
                    names.push_back (std::string ("segment_") + kind + "_" + form + "_" + piece + "_" + std::to_string (height));

        return names;
    }

    std::vector<ExpectedPicture> segmentPieces()
    {
        std::vector<ExpectedPicture> pictures;

        for (int height : { 44, 54 })
            for (auto& name : segmentPieceNames (height))
                pictures.push_back ({ name, 12, height });

        return pictures;
    }

    bool hasVisiblePixel (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() > 0)
                    return true;

        return false;
    }

    juce::Colour pixelAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }
}

class InterfacePicturesSizeTest : public ::testing::TestWithParam<ExpectedPicture> {};

TEST_P (InterfacePicturesSizeTest, DecodesAtItsSizeWithAlphaAndIsNotBlank)
{
    const auto& expected = GetParam();
    const auto picture = InterfacePictures::get (juce::String (expected.name));

    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (expected.width, picture.getWidth());
    EXPECT_EQ (expected.height, picture.getHeight());
    EXPECT_TRUE (picture.hasAlphaChannel());
    EXPECT_TRUE (hasVisiblePixel (picture));
    EXPECT_TRUE (InterfacePictures::names().contains (juce::String (expected.name)));
}

INSTANTIATE_TEST_SUITE_P (EveryToolkitPicture, InterfacePicturesSizeTest, ::testing::ValuesIn (expectedPictures),
                          [] (const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P (EverySegmentPiece, InterfacePicturesSizeTest, ::testing::ValuesIn (segmentPieces()),
                          [] (const auto& info) { return info.param.name; });

TEST (InterfacePictures, DecodesOnceAndHandsOutTheSamePicture)
{
    const auto first = InterfacePictures::get ("splitter_grip");
    const auto second = InterfacePictures::get ("splitter_grip");

    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (InterfacePictures, UnknownNameGivesNull)
{
    EXPECT_FALSE (InterfacePictures::get ("no_such_picture").isValid());
    EXPECT_FALSE (InterfacePictures::get ({}).isValid());
    EXPECT_FALSE (InterfacePictures::get ("activity_spinner.png").isValid());
}

TEST (InterfacePictures, EmbeddedBytesAreThePngThatDecodes)
{
    int size = -1;
    const auto* data = InterfacePictures::getData ("custom_image_close", size);

    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 8);
    const auto decoded = juce::PNGImageFormat::loadFrom (data, (size_t) size);
    EXPECT_EQ (decoded.getWidth(), 46);
    EXPECT_EQ (decoded.getHeight(), 46);

    for (const char* unknown : { "no_such_picture", "", "custom_image_close.png" })
    {
        size = -1;
        EXPECT_EQ (InterfacePictures::getData (unknown, size), nullptr) << unknown;
        EXPECT_EQ (size, 0) << unknown;
    }
}

TEST (InterfacePictures, NamesAreLowercaseWordsWithoutSuffix)
{
    const auto names = InterfacePictures::names();

    EXPECT_FALSE (names.isEmpty());

    for (auto& name : names)
        EXPECT_TRUE (name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_")) << name;
}

TEST (InterfacePictures, SpinnerLeadsWithItsBrightestSpokeAndFadesBehindIt)
{
    // Spoke 0 points up and leads (the indicator turns clockwise); the spoke just ahead of it, at 22.5
    // degrees clockwise, ends the fading trail. Probes sit on the spokes' middles, 44 px from the centre.
    const auto spinner = InterfacePictures::get ("activity_spinner");
    const auto finished = InterfacePictures::get ("activity_finished");
    const auto probe = [] (const juce::Image& image, int spoke)
    {
        const auto angle = juce::MathConstants<double>::twoPi * spoke / 16.0;
        return pixelAt (image, juce::roundToInt (65.0 + 44.0 * std::sin (angle)),
                               juce::roundToInt (65.0 - 44.0 * std::cos (angle)));
    };

    EXPECT_GE (probe (spinner, 0).getAlpha(), 250);
    EXPECT_LE (probe (spinner, 1).getAlpha(), 50);
    EXPECT_GT (probe (spinner, 15).getAlpha(), probe (spinner, 8).getAlpha());
    EXPECT_GT (probe (spinner, 8).getAlpha(), probe (spinner, 1).getAlpha());

    for (int spoke = 0; spoke < 16; ++spoke)
    {
        EXPECT_GE (probe (finished, spoke).getAlpha(), 250) << spoke;
        EXPECT_EQ (juce::Colours::white.getRed(), probe (finished, spoke).getRed()) << spoke;
    }

    EXPECT_EQ (0, pixelAt (spinner, 65, 65).getAlpha());     // hollow centre
    EXPECT_EQ (0, pixelAt (spinner, 0, 0).getAlpha());
}

TEST (InterfacePictures, ToolbarHoverPictureIsWhollyTransparent)
{
    // The toolbar button stays invisible under the mouse: its hover picture has the size of the pressed
    // plate and not one visible pixel.
    const auto hover = InterfacePictures::get ("toolbar_hover");

    ASSERT_TRUE (hover.isValid());
    EXPECT_EQ (102, hover.getWidth());
    EXPECT_EQ (60, hover.getHeight());
    EXPECT_FALSE (hasVisiblePixel (hover));
}

TEST (InterfacePictures, ButtonAndKnobPicturesHaveTheirColours)
{
    // The filled capsule is the turquoise (81, 196, 212) through; the outline's middle is clear inside.
    const auto filled = pixelAt (InterfacePictures::get ("capsule_filled_middle"), 6, 27);
    EXPECT_EQ (juce::Colour (81, 196, 212), filled);
    EXPECT_EQ (0, pixelAt (InterfacePictures::get ("capsule_outline_middle"), 6, 27).getAlpha());
    EXPECT_EQ (juce::Colour (81, 196, 212), pixelAt (InterfacePictures::get ("capsule_outline_middle"), 6, 1));

    // The pressed plate shades from (58, 58, 59) down to (38, 38, 39) inside a transparent margin.
    const auto pressed = InterfacePictures::get ("toolbar_pressed");
    EXPECT_EQ (0, pixelAt (pressed, 1, 30).getAlpha());
    EXPECT_NEAR (58, pixelAt (pressed, 51, 5).getRed(), 2);
    EXPECT_NEAR (38, pixelAt (pressed, 51, 54).getRed(), 2);

    // The knob's face is FF8E908F, its corners transparent.
    const auto knob = InterfacePictures::get ("slider_knob");
    EXPECT_EQ (juce::Colour (0xff8e908f), pixelAt (knob, 19, 18));
    EXPECT_EQ (0, pixelAt (knob, 0, 0).getAlpha());
}

TEST (InterfacePictures, SplitterBarIsAShadedStripWithLightTopAndDarkBottomEdges)
{
    const auto bar = InterfacePictures::get ("splitter_bar");
    const auto grey = [&] (int y) { return (int) pixelAt (bar, 50, y).getRed(); };

    EXPECT_EQ (96, grey (0));
    EXPECT_EQ (96, grey (1));
    EXPECT_EQ (77, grey (2));
    EXPECT_EQ (53, grey (13));
    EXPECT_EQ (34, grey (14));
    EXPECT_EQ (34, grey (15));
    EXPECT_EQ (255, pixelAt (bar, 0, 8).getAlpha());
    EXPECT_EQ (255, pixelAt (bar, 99, 8).getAlpha());
}

TEST (InterfacePictures, SplitterGripRidgesStayOnWholeRowsAtHalfSize)
{
    // Drawn at 6 x 6 the ridges must come out as two crisp rows of the grip's grey with clear rows
    // between, not as a grey smear.
    const auto grip = InterfacePictures::get ("splitter_grip");
    juce::Image half (juce::Image::ARGB, 6, 6, true);

    {
        juce::Graphics g (half);
        g.drawImage (grip, { 0.0f, 0.0f, 6.0f, 6.0f });
    }

    for (int row : { 1, 4 })
    {
        EXPECT_GE (half.getPixelAt (3, row).getAlpha(), 200) << row;
        EXPECT_NEAR (180, half.getPixelAt (3, row).getRed(), 3) << row;
    }

    for (int row : { 0, 2, 3, 5 })
        EXPECT_LE (half.getPixelAt (3, row).getAlpha(), 10) << row;
}

TEST (InterfacePictures, DoneBarIsBlueAndLighterWhenPressed)
{
    const auto normal = InterfacePictures::get ("alert_button_blue");
    const auto pressed = InterfacePictures::get ("alert_button_blue_pressed");

    for (auto [x, y] : { std::pair<int, int> { 97, 31 }, { 20, 45 }, { 170, 20 } })
    {
        const auto n = pixelAt (normal, x, y);
        const auto p = pixelAt (pressed, x, y);
        EXPECT_EQ (255, n.getAlpha());
        EXPECT_GT (n.getBlue(), n.getRed() + 60);
        EXPECT_GT (p.getPerceivedBrightness(), n.getPerceivedBrightness());
    }

    EXPECT_EQ (0, pixelAt (normal, 0, 0).getAlpha()) << "rounded corners";
}

TEST (InterfacePictures, TabHousesAreGreyOutlineAndTurquoiseFill)
{
    // Probes inside the body: clear in the outline, turquoise in the fill; both draw the same walls.
    const auto normal = InterfacePictures::get ("tab_house_normal");
    const auto selected = InterfacePictures::get ("tab_house_selected");

    EXPECT_EQ (0, pixelAt (normal, 16, 32).getAlpha());
    EXPECT_EQ (juce::Colour (79, 195, 212), pixelAt (selected, 16, 32));
    EXPECT_EQ (juce::Colour (96, 99, 102), pixelAt (normal, 12, 32));
    EXPECT_EQ (0, pixelAt (selected, 24, 34).getAlpha()) << "the door is open";
    EXPECT_EQ (0, pixelAt (normal, 2, 2).getAlpha());
    EXPECT_EQ (0, pixelAt (selected, 2, 2).getAlpha());
}

TEST (InterfacePictures, CaptionBubbleIsASeeThroughWhiteBoxInASoftShadow)
{
    const auto bubble = InterfacePictures::get ("tab_caption_bubble");
    const auto centre = pixelAt (bubble, 95, 52);

    EXPECT_EQ (102, centre.getAlpha());
    EXPECT_EQ (255, centre.getRed());
    EXPECT_EQ (0, pixelAt (bubble, 0, 0).getAlpha());

    // Just outside the box the shadow is dark and partly see-through.
    const auto shade = pixelAt (bubble, 95, 92);
    EXPECT_GT (shade.getAlpha(), 5);
    EXPECT_LT (shade.getAlpha(), 200);
    EXPECT_LT (shade.getRed(), 40);
}

TEST (InterfacePictures, SegmentPiecesShapeTheirEnds)
{
    const juce::Colour turquoise (81, 196, 212);

    for (auto set : { "44", "54" })
    {
        SCOPED_TRACE (set);
        const auto piece = [set] (const char* name) { return InterfacePictures::get (juce::String ("segment_") + name + "_" + set); };
        const auto h = piece ("left_outline_l").getHeight();

        // Outline middles are clear inside with turquoise edges; filled middles are turquoise through.
        for (auto kind : { "left", "center", "right" })
        {
            const auto outline = piece ((juce::String (kind) + "_outline_m").toRawUTF8());
            EXPECT_EQ (0, pixelAt (outline, 6, h / 2).getAlpha()) << kind;
            EXPECT_EQ (turquoise, pixelAt (outline, 6, 0)) << kind;
            EXPECT_EQ (turquoise, pixelAt (outline, 6, h - 1)) << kind;
            EXPECT_EQ (turquoise, pixelAt (piece ((juce::String (kind) + "_filled_m").toRawUTF8()), 6, h / 2)) << kind;
        }

        // Rounded ends: clear corners, a turquoise wall at mid-height on the outer side.
        EXPECT_EQ (0, pixelAt (piece ("left_outline_l"), 0, 0).getAlpha());
        EXPECT_GT (pixelAt (piece ("left_outline_l"), 1, h / 2).getAlpha(), 200);
        EXPECT_EQ (0, pixelAt (piece ("right_filled_r"), 11, 0).getAlpha());
        EXPECT_GT (pixelAt (piece ("right_outline_r"), 10, h / 2).getAlpha(), 200);

        // Dividers at the right edge of the left and centre kinds' right pieces; the centre's is thinner.
        EXPECT_EQ (turquoise, pixelAt (piece ("left_outline_r"), 11, h / 2));
        EXPECT_EQ (turquoise, pixelAt (piece ("left_outline_r"), 9, h / 2));
        EXPECT_EQ (turquoise, pixelAt (piece ("center_outline_r"), 11, h / 2));
        EXPECT_EQ (0, pixelAt (piece ("center_outline_r"), 9, h / 2).getAlpha());
        EXPECT_EQ (0, pixelAt (piece ("center_outline_l"), 0, h / 2).getAlpha());
    }
}

TEST (InterfacePictures, ArrowsFrameAndSeparatorHaveTheirColours)
{
    EXPECT_EQ (juce::Colour (81, 196, 212), pixelAt (InterfacePictures::get ("segment_arrow_left"), 30, 30));
    EXPECT_EQ (juce::Colour (96, 99, 102), pixelAt (InterfacePictures::get ("segment_arrow_right_grey"), 30, 30));
    EXPECT_EQ (0, pixelAt (InterfacePictures::get ("segment_arrow_left"), 2, 2).getAlpha());

    // The left arrow points left: its tip side is on the left.
    const auto left = InterfacePictures::get ("segment_arrow_left");
    const auto right = InterfacePictures::get ("segment_arrow_right");
    EXPECT_GT (pixelAt (left, 24, 30).getAlpha(), 200);
    EXPECT_EQ (0, pixelAt (left, 24, 18).getAlpha());
    EXPECT_GT (pixelAt (right, 35, 30).getAlpha(), 200);
    EXPECT_EQ (0, pixelAt (right, 35, 18).getAlpha());

    EXPECT_EQ (juce::Colour::greyLevel (22.0f / 255.0f), pixelAt (InterfacePictures::get ("segment_frame_top"), 100, 2));
    EXPECT_EQ (juce::Colour::greyLevel (25.0f / 255.0f), pixelAt (InterfacePictures::get ("segment_frame_bottom"), 100, 2));
    EXPECT_EQ (juce::Colour::greyLevel (55.0f / 255.0f), pixelAt (InterfacePictures::get ("segment_frame_back"), 100, 24));

    const auto separator = InterfacePictures::get ("tool_separator");
    EXPECT_EQ (juce::Colour (100, 102, 96), pixelAt (separator, 2, 44));
    EXPECT_EQ (0, pixelAt (separator, 2, 45).getAlpha()) << "the bottom row is clear";
}

TEST (InterfacePictures, CheckboxBoxesAreDarkGreyInsetsAndTheCheckedOneCarriesAWhiteTick)
{
    const auto unchecked = InterfacePictures::get ("checkbox_unchecked_base");
    const auto checked = InterfacePictures::get ("checkbox_checked_base");

    // Inside the rim every pixel of the empty box is an opaque grey from 34 to 52.
    for (int y = 2; y < 30; ++y)
    {
        for (int x = 2; x < 30; ++x)
        {
            const auto pixel = pixelAt (unchecked, x, y);
            ASSERT_EQ (255, pixel.getAlpha()) << x << ", " << y;
            ASSERT_TRUE (pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue()) << x << ", " << y;
            ASSERT_GE (pixel.getRed(), 34) << x << ", " << y;
            ASSERT_LE (pixel.getRed(), 52) << x << ", " << y;
        }
    }

    // The rim: (66, 65, 65) at partial alpha (read back from premultiplied pixels, within a few levels).
    const auto rim = pixelAt (unchecked, 16, 0);
    EXPECT_GT (rim.getAlpha(), 0);
    EXPECT_LT (rim.getAlpha(), 255);
    EXPECT_NEAR (66, rim.getRed(), 4);
    EXPECT_NEAR (65, rim.getBlue(), 4);

    // The tick runs through its corner at (0.42, 0.70) of the box; the rest is the same box.
    EXPECT_EQ (juce::Colours::white, pixelAt (checked, 13, 22));
    EXPECT_EQ (pixelAt (unchecked, 6, 6), pixelAt (checked, 6, 6));
}

TEST (InterfacePictures, PopoverHighlightIsFlatGreyAndTheSeparatorAGroove)
{
    const auto highlight = InterfacePictures::get ("popover_entry_highlight");

    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (258, 36), juce::Point<int> (515, 71) })
        EXPECT_EQ (juce::Colour (129, 129, 129), pixelAt (highlight, p.x, p.y)) << p.toString();

    const auto separator = InterfacePictures::get ("popover_separator");

    for (const int x : { 0, 147, 293 })
    {
        EXPECT_EQ (juce::Colour (60, 59, 64), pixelAt (separator, x, 0)) << x;
        EXPECT_EQ (juce::Colour (96, 97, 100), pixelAt (separator, x, 1)) << x;
    }
}
