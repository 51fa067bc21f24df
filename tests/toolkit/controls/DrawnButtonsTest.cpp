/*
 * Checks how the two drawn buttons paint themselves and how they carry their captions. Paint calls
 * go either into an image whose pixels are read, or through a recording context that also keeps
 * the bounds and colour of each call. Solid colours put in the place of the button's pictures make
 * it plain which picture was used at a pixel, and the pixel's alpha gives the opacity. The caption
 * test runs one set of checks over both button classes through factories.
 */
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "tests/support/toolkit-gui/PaintButtonState.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Kind = RecordingGraphicsContext::Kind;

    // Each colour marks one picture slot, so a single pixel tells which picture was drawn there.
    const juce::Colour pureRed (255, 0, 0);
    const juce::Colour green (0, 255, 0);
    const juce::Colour blue (0, 0, 255);
    const juce::Colour grey (128, 128, 128);

    juce::Image solidImage (juce::Colour colour)
    {
        // 12 by 54 is twice the size of the 6 by 27 cap drawn on a button 27 px high, so the
        // pictures are scaled when drawn.
        juce::Image image (juce::Image::ARGB, 12, 54, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    /** Outline slots red (left), green (middle), blue (right); filled slots all grey. */
    void putSolidPictures (SxThreeImageButton& button)
    {
        // The three outline pictures differ, which shows where one piece ends and the next begins;
        // the filled ones share a colour, as it only matters that the filled set was chosen.
        button.outlineLeft = solidImage (pureRed);
        button.outlineMiddle = solidImage (green);
        button.outlineRight = solidImage (blue);
        button.filledLeft = button.filledMiddle = button.filledRight = solidImage (grey);
    }
}

//==============================================================================
TEST (SxThreeImageButtonTest, HundredPixelCapsuleDrawsCapsOfSixAndAMiddleOfEightyEight)
{
    // The caps keep a width of 6 px each and the middle takes the rest: 100 - 6 - 6 = 88.
    SxThreeImageButton button ("closeButton", {}, 0);
    button.setSize (100, 27);
    putSolidPictures (button);

    juce::Image image (juce::Image::ARGB, 100, 27, true);
    RecordingGraphicsContext context (image);
    {
        // The inner scope ends the Graphics object before the records and pixels are read.
        juce::Graphics g (context);
        button.paintButton (g, false, false);
    }

    const auto images = context.ofKind (Kind::image);
    ASSERT_EQ (images.size(), 3u);
    EXPECT_EQ (images[0].bounds, juce::Rectangle<float> (0, 0, 6, 27));
    // Tested with contains rather than for equality, since the middle piece may be drawn larger
    // than its area and cut by the clip.
    EXPECT_TRUE (images[1].bounds.contains (juce::Rectangle<float> (6, 0, 88, 27))) << "clipped to (6, 0, 88, 27)";
    EXPECT_EQ (images[2].bounds, juce::Rectangle<float> (94, 0, 6, 27));

    // Every column of every row shows its own piece, at full strength right up to the joins.
    for (int y = 0; y < 27; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            // Columns 0 to 5 are the left cap, 6 to 93 the middle and 94 to 99 the right cap.
            const auto expected = x < 6 ? pureRed : x < 94 ? green : blue;
            const auto pixel = image.getPixelAt (x, y);
            // Hue and opacity are checked apart, so the alpha is set to full here. ASSERT ends the
            // test at the first wrong pixel instead of reporting up to 2700 of them.
            ASSERT_EQ (pixel.withAlpha (1.0f), expected) << x << ", " << y;
            // An unselected button at rest is drawn at 0.9, which is about 229 of 255.
            ASSERT_NEAR (pixel.getAlpha(), 0.9f * 255.0f, 2.0f) << x << ", " << y;
        }
    }
}

TEST (SxThreeImageButtonTest, OpacityAndPictureSetFollowStateAndSelection)
{
    struct Case { const char* name; bool selected, over, down; juce::Colour shown; float opacity; };

    // Unselected, the button shows the outline set, and hovering lifts it from 0.9 to 1.0;
    // pressing switches to the filled set but keeps 0.9. Selected, it shows the filled set at full
    // opacity in every state.
    const Case cases[] = {
        { "rest",             false, false, false, green, 0.9f },
        { "hovered",          false, true,  false, green, 1.0f },
        { "down",             false, true,  true,  grey,  0.9f },
        { "selected rest",    true,  false, false, grey,  1.0f },
        { "selected hovered", true,  true,  false, grey,  1.0f },
        { "selected down",    true,  true,  true,  grey,  1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SxThreeImageButton button ("doneButton", {}, 0);
        button.setSize (100, 27);
        putSolidPictures (button);
        button.selected = c.selected;

        // The point (50, 13) is near the centre of the button, well inside the middle piece, so
        // green means outline and grey means filled.
        const auto pixel = paintButtonState (button, c.over, c.down).getPixelAt (50, 13);

        EXPECT_EQ (pixel.withAlpha (1.0f), c.shown);
        EXPECT_NEAR ((int) pixel.getAlpha(), c.opacity * 255.0f, 1.0f);
    }
}

TEST (SxThreeImageButtonTest, StyleOneIsFilledWhileEnabledAndOutlinedWhileDisabled)
{
    // The embedded capsule: its filled middle is turquoise through, the outline's middle is clear inside.
    const auto middleIsFilled = [] (SxThreeImageButton& button)
    {
        // At 0.9 opacity a filled middle has an alpha near 229 and a clear one near 0, so 200
        // separates them plainly.
        return paintButtonState (button, false, false).getPixelAt (50, 13).getAlpha() > 200;
    };

    SxThreeImageButton styleZero ("a", {}, 0);
    styleZero.setSize (100, 27);
    EXPECT_FALSE (middleIsFilled (styleZero));

    SxThreeImageButton styleOne ("b", {}, 1);
    styleOne.setSize (100, 27);
    EXPECT_TRUE (middleIsFilled (styleOne));

    // The same button is switched back and forth, which shows that the choice of pictures follows
    // the enabled state at each paint and is not fixed at construction.
    styleOne.setEnabled (false);
    EXPECT_FALSE (middleIsFilled (styleOne));

    styleOne.setEnabled (true);
    EXPECT_TRUE (middleIsFilled (styleOne));

    // Through a juce::Component* as other code holds it.
    setComponentEnabled (static_cast<juce::Component*> (&styleOne), false);
    // The call above goes through a base pointer and must still reach this button's own handling
    // of the enabled state.
    EXPECT_FALSE (middleIsFilled (styleOne));
}

TEST (SxThreeImageButtonTest, CapsulePicturesDrawTurquoiseEdges)
{
    // Uses the button's own pictures. Row 0 crosses the top edge of the outline, where the alpha
    // may vary but the colour may not.
    SxThreeImageButton button ("closeButton", {}, 0);
    button.setSize (100, 27);

    const auto rest = paintButtonState (button, false, false);
    const auto edge = rest.getPixelAt (50, 0);
    EXPECT_GT (edge.getAlpha(), 100);
    EXPECT_NEAR (edge.getRed(), 81, 2);
    EXPECT_NEAR (edge.getGreen(), 196, 2);
    EXPECT_NEAR (edge.getBlue(), 212, 2);
}

//==============================================================================
TEST (DrawnButtonCaptionTest, EmptyCaptionHasNoLabelOtherwiseOneCentredLabelTakingNoClicks)
{
    using Factory = std::function<std::unique_ptr<juce::Button> (const juce::String& caption)>;

    // Both classes are built behind a common juce::Button pointer, so the checks below cannot
    // depend on either type.
    const std::pair<const char*, Factory> makers[] = {
        { "capsule", [] (const juce::String& caption) { return std::make_unique<SxThreeImageButton> ("okButton", caption, 0); } },
        { "rounded", [] (const juce::String& caption)
          { return std::make_unique<SxRoundRectangleButton> ("okButton", caption, "tip", 3, 0xffu, 0xffu, 0xffu, 0xffu); } },
    };

    for (auto& [name, make] : makers)
    {
        SCOPED_TRACE (name);

        // An empty caption creates no label at all, not an empty one.
        EXPECT_EQ (make ({})->getNumChildComponents(), 0);

        auto button = make ("Done");
        button->setSize (92, 23);
        ASSERT_EQ (button->getNumChildComponents(), 1);

        auto* label = dynamic_cast<SxLabel*> (button->getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getName(), "okButtonlabel");
        EXPECT_EQ (label->getText(), "Done");
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
        EXPECT_FALSE (label->getFont().isBold());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 92, 23));

        // Both start as true, so a false afterwards must come from the label. If the label took
        // clicks, it would keep them from the button it covers.
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);

        button->setSize (120, 30);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 120, 30)) << "the label follows the button";
    }

    SxThreeImageButton capsule ("c", "Cancel", 0);
    EXPECT_EQ (capsule.getLabel(), capsule.captionLabel);
    EXPECT_NE (capsule.getLabel(), nullptr);
}

//==============================================================================
TEST (SxRoundRectangleButtonTest, UpAndHoverUseTheRestColoursDownThePressedOnesWithAThickerOutline)
{
    // makeSxPixel takes alpha first: (255, 79, 195, 212) is the opaque juce::Colour (79, 195, 212)
    // expected below.
    const auto border = makeSxPixel (255, 79, 195, 212);
    const auto pressedBorder = makeSxPixel (255, 10, 20, 30);
    const auto fill = makeSxPixel (255, 81, 196, 212);
    const auto pressedFill = makeSxPixel (255, 61, 176, 192);

    SxRoundRectangleButton button ("savePresetDoneButton", "Ok", {}, 3, border, pressedBorder, fill, pressedFill);
    button.setSize (71, 22);

    EXPECT_EQ (button.getComponentID(), "savePresetDoneButton");
    EXPECT_EQ (button.getName(), "savePresetDoneButton");

    // Paints one state into a new image and returns only the fill records; the outline counts as a
    // fill too, as its stroke is filled as a path.
    const auto record = [&button] (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, 71, 22, true);
        RecordingGraphicsContext context (image);
        juce::Graphics g (context);
        button.paintButton (g, over, down);
        return context.ofKind (Kind::fill);
    };

    struct Case { const char* name; bool over, down; juce::Colour fill, outline; float thickness; };
    // Hovering changes nothing against rest. Pressing changes both colours and widens the outline
    // from 1.0 to 1.5.
    const Case cases[] = {
        { "up",    false, false, juce::Colour (81, 196, 212), juce::Colour (79, 195, 212), 1.0f },
        { "hover", true,  false, juce::Colour (81, 196, 212), juce::Colour (79, 195, 212), 1.0f },
        { "down",  true,  true,  juce::Colour (61, 176, 192), juce::Colour (10, 20, 30),   1.5f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fills = record (c.over, c.down);
        // The order matters: the body comes first, so the outline lies on top of it.
        ASSERT_EQ (fills.size(), 2u);

        EXPECT_EQ (fills[0].colour, c.fill);
        EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (0, 0, 71, 22));

        // The outline is a stroke along the edge: its bounds reach half the thickness outside.
        EXPECT_EQ (fills[1].colour, c.outline);
        // A stroke of 1.0 gives x = -0.5 and a width of 72; the pressed 1.5 gives -0.75 and 72.5.
        EXPECT_NEAR (fills[1].bounds.getX(), -c.thickness / 2, 0.01f);
        EXPECT_NEAR (fills[1].bounds.getWidth(), 71 + c.thickness, 0.01f);
    }

    // The colour fields are read at each paint.
    button.fillColour = makeSxPixel (255, 1, 2, 3);
    // Changing the field is enough to alter the next paint; no setter or rebuild is needed.
    EXPECT_EQ (record (false, false)[0].colour, juce::Colour (1, 2, 3));
}
