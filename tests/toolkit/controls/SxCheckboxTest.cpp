/*
 * Tests the checkbox from its parts up to the assembled control: first the geometry and opacity of
 * the picture button, then the recoloured box pictures, then a whole row with caption, clicks and
 * callback. The button tests paint straight into a recording context or an image, while the row
 * tests place the control in the fixture's window and show it before clicking. The parts meet in
 * one arrangement: the button fills the row in front of the caption, so a click on the text
 * toggles the box too. A click is reported to the callback after the state has changed, whereas a
 * state set by code is not reported.
 */
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "resources/pictures/InterfacePictures.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"
#include "tests/support/toolkit-gui/PaintButtonState.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

namespace
{
    bool checkboxTakesClicks (const juce::Component& component)
    {
        // JUCE hands both answers back through reference parameters. The one about children is
        // dropped, since the caption is asked about itself alone.
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self;
    }

    using Kind = RecordingGraphicsContext::Kind;

    const juce::Colour checkboxTurquoise (81, 196, 212);

    // Reads the state inside the callback, not after the click, so a control that reported first
    // and toggled later would be caught. A sender that is no SxCheckbox is still counted but adds
    // no state, and the two arrays would then differ in length.
    struct ChangeRecorder : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override
        {
            senders.add (sender);

            if (auto* box = dynamic_cast<SxCheckbox*> (sender))
                statesSeen.add (box->isChecked());
        }

        juce::Array<juce::Component*> senders;
        juce::Array<bool> statesSeen;
    };

    // Despite its name it makes any rectangle, such as the 64 x 32 picture below. The image is
    // created without clearing its memory, so the fill over the full bounds is what defines its
    // pixels.
    juce::Image square (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Compares by content, because juce::Image's own == asks whether two images share the same
    // pixel data, and two separate paintings never do. The size is checked first so that both
    // images have each pixel the loops visit.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

//==============================================================================
TEST (SxCheckboxImageButtonTest, DrawsThePictureAtSixtyFivePercentOfItsFit)
{
    // For the checkbox row the 32 x 32 picture first fits the height, 31 x 31, and 65% of that is
    // 20.15, so 20. The gap above is (31 - 20) / 2 = 5.5, rounded to 6, and the same gap is used
    // on the left rather than centring across 190. Stretched, the sides are scaled apart: 50 gives
    // 32.5 and so 32, 30 gives 19.5 and so 20. Not rescaled, 65% is taken of the picture's own 32,
    // which gives 20.8 and so 21.
    struct Case
    {
        const char* name;
        int imageWidth, imageHeight, buttonWidth, buttonHeight;
        bool rescale, keepProportions;
        juce::Rectangle<int> drawn;
    };

    // Offsets and sizes round to nearest with ties to even: 5.5 -> 6, 3.5 -> 4, 4.5 -> 4, 32.5 -> 32.
    const Case cases[] = {
        { "checkbox row",            32, 32, 190, 31, true,  true,  { 6, 6, 20, 20 } },
        { "wide, anchored left",     32, 32, 100, 20, true,  true,  { 4, 4, 13, 13 } },
        { "tall, centred down",      32, 32,  20, 60, true,  true,  { 4, 24, 13, 13 } },
        { "offset tie goes down",    32, 32,  26, 26, true,  true,  { 4, 4, 17, 17 } },
        { "wide picture in square",  64, 32, 100, 100, true, true,  { 18, 34, 65, 32 } },
        { "stretched",               32, 32,  50, 30, true,  false, { 9, 5, 32, 20 } },
        { "not rescaled, centred",   32, 32,  60, 40, false, true,  { 20, 10, 21, 21 } },
    };

    // The rectangle is checked as the static calculation returns it and again as painted, so a
    // paint routine that worked out a different area would fail here.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.drawn, SxCheckboxImageButton::getDrawnArea (c.imageWidth, c.imageHeight, c.buttonWidth,
                                                                 c.buttonHeight, c.rescale, c.keepProportions));

        // The painted picture lands there, and that is the button's image area afterwards.
        SxCheckboxImageButton button;
        button.setSize (c.buttonWidth, c.buttonHeight);
        const auto picture = square (c.imageWidth, c.imageHeight, juce::Colours::red);
        // One picture at full opacity serves all three button states, which leaves the geometry as
        // the thing under test.
        button.setImages (false, c.rescale, c.keepProportions, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});

        const auto recording = RecordingGraphicsContext::record (c.buttonWidth, c.buttonHeight, [&] (juce::Graphics& g)
        {
            button.paintButton (g, false, false);
        });

        const auto images = recording.ofKind (Kind::image);
        // Stops the test on a wrong count, because the first entry is read right after.
        ASSERT_EQ (1u, images.size());
        EXPECT_EQ (c.drawn.toFloat(), images[0].bounds);
        EXPECT_EQ (c.drawn, button.getImageBounds());
    }
}

TEST (SxCheckboxImageButtonTest, WithoutAPictureDrawsNothing)
{
    SxCheckboxImageButton button;
    button.setSize (40, 40);

    // Hover and press are both passed as true, so neither state may draw a highlight or background
    // of its own. The recording must hold no entry of any kind, not merely no image.
    const auto recording = RecordingGraphicsContext::record (40, 40, [&] (juce::Graphics& g)
    {
        button.paintButton (g, true, true);
    });

    EXPECT_TRUE (recording.entries.empty());
    EXPECT_TRUE (button.getImageBounds().isEmpty());
}

TEST (SxCheckboxImageButtonTest, OpacityFollowsTheStateAndIgnoresHoverWhenDisabled)
{
    SxCheckboxImageButton button;
    button.setSize (32, 32);
    const auto white = square (32, 32, juce::Colours::white);
    // The three opacities are far enough apart to tell which state was used: 0.2 gives alpha 51,
    // 0.6 gives 153 and 1.0 gives 255. The picture is opaque white, so the alpha read back is the
    // opacity itself.
    button.setImages (false, false, true, white, 0.2f, {}, white, 0.6f, {}, white, 1.0f, {});

    // Disabled, the normal opacity is used whatever the pointer does (and JUCE's look dims it to 0.3 of that).
    struct Case { bool enabled, over, down; int alpha; };
    // The last case is hovered and pressed yet disabled: 0.2 * 0.3 * 255 = 15.3, so 15. Had hover
    // still counted, 0.6 would have given about 46.
    for (const auto& c : { Case { true, false, false, 51 }, Case { true, true, false, 153 },
                           Case { true, true, true, 255 }, Case { false, true, true, 15 } })
    {
        button.setEnabled (c.enabled);
        // Unscaled, the picture is drawn 21 x 21 from (6, 6), so the pixel at (16, 16) lies well
        // inside it.
        const auto image = paintButtonState (button, c.over, c.down);
        EXPECT_NEAR (c.alpha, image.getPixelAt (16, 16).getAlpha(), 1) << c.enabled << c.over << c.down;
    }
}

//==============================================================================
TEST (SxCheckboxPictures, CheckedRecolourTurnsDarkToTurquoiseKeepsWhiteAndAlpha)
{
    // One pixel for each range of the recolouring: full white, the brightness 51 / 255 = 0.2 at
    // which turquoise is already complete, the middle, and a darker half-transparent one. The
    // brown pixel also shows that the old hue is dropped, as brightness alone, its largest
    // component, decides the mix.
    juce::Image base (juce::Image::ARGB, 4, 1, true);
    base.setPixelAt (0, 0, juce::Colours::white);
    base.setPixelAt (1, 0, juce::Colour (51, 40, 30));
    base.setPixelAt (2, 0, juce::Colour (153, 153, 153));
    // The casts pick the constructor with an integer alpha. With plain ints the call would be
    // ambiguous, since JUCE also has overloads that take floats.
    base.setPixelAt (3, 0, juce::Colour ((juce::uint8) 20, (juce::uint8) 20, (juce::uint8) 20, (juce::uint8) 128));

    const auto checked = SxCheckbox::makeCheckedImage (base);

    ASSERT_EQ (juce::Image::ARGB, checked.getFormat());
    EXPECT_EQ (juce::Colours::white, checked.getPixelAt (0, 0));
    EXPECT_EQ (checkboxTurquoise, checked.getPixelAt (1, 0));

    // Brightness 0.6 lies half way: (81 + 87, 196 + 29.5, 212 + 21.5), truncated.
    const auto middle = checked.getPixelAt (2, 0);
    EXPECT_EQ (juce::Colour (168, 225, 233), middle);

    // JUCE keeps premultiplied pixels, so a half-transparent colour reads back within a few levels.
    const auto translucent = checked.getPixelAt (3, 0);
    EXPECT_EQ (128, translucent.getAlpha());
    EXPECT_NEAR (81, translucent.getRed(), 3);
    EXPECT_NEAR (196, translucent.getGreen(), 3);
    EXPECT_NEAR (212, translucent.getBlue(), 3);

    // Copies of a juce::Image share their pixels, so a recolouring done in place would show up in
    // the base as well.
    EXPECT_EQ (juce::Colours::white, base.getPixelAt (0, 0));
    EXPECT_EQ (juce::Colour (51, 40, 30), base.getPixelAt (1, 0)) << "the base picture is left as it was";
}

TEST (SxCheckboxPictures, UncheckedCarriesATurquoiseOutlineInsideAOnePixelMargin)
{
    const auto base = square (32, 32, juce::Colour (40, 40, 40));
    const auto unchecked = SxCheckbox::makeUncheckedImage (base);

    // The 2 px line is centred on the rectangle (1, 1, 30, 30): pixel columns and rows 0 and 1, 30 and 31.
    for (const auto& p : { juce::Point<int> (0, 16), juce::Point<int> (1, 16), juce::Point<int> (30, 16),
                           juce::Point<int> (16, 0), juce::Point<int> (16, 31) })
        EXPECT_EQ (checkboxTurquoise, unchecked.getPixelAt (p.x, p.y)) << p.toString();

    // The centre and column 3 are past the inner edge of the line and keep the grey. Column 2,
    // right at that edge, is left untested.
    EXPECT_EQ (juce::Colour (40, 40, 40), unchecked.getPixelAt (16, 16));
    EXPECT_EQ (juce::Colour (40, 40, 40), unchecked.getPixelAt (3, 16));
    EXPECT_EQ (juce::Colour (40, 40, 40), base.getPixelAt (0, 16)) << "drawn on a copy";
}

TEST (SxCheckboxPictures, TheBuiltInBoxesBecomeATurquoiseBoxWithAWhiteTickAndAnOutlinedGreyBox)
{
    // Built without a window or a callback, since the constructor alone has to prepare both
    // pictures.
    SxCheckbox box ("box", "Caption", nullptr);

    EXPECT_EQ (juce::Rectangle<int> (32, 32), box.checkedImage.getBounds());
    EXPECT_EQ (juce::Rectangle<int> (32, 32), box.uncheckedImage.getBounds());

    // Inside the outline the unchecked box keeps its dark greys; the checked one is turquoise there, with
    // white where the tick runs.
    const auto inner = box.uncheckedImage.getPixelAt (16, 6);
    EXPECT_GE (inner.getRed(), 34);
    EXPECT_LE (inner.getRed(), 52);
    EXPECT_EQ (checkboxTurquoise, box.uncheckedImage.getPixelAt (16, 0));

    EXPECT_EQ (checkboxTurquoise, box.checkedImage.getPixelAt (6, 6));
    // The point is given as fractions of the 32 px picture: 13.44 and 22.4, rounded to (13, 22).
    EXPECT_EQ (juce::Colours::white, box.checkedImage.getPixelAt (juce::roundToInt (32 * 0.42f), juce::roundToInt (32 * 0.70f)));
}

//==============================================================================
class SxCheckboxTest : public ToolkitGuiFixture
{
protected:
    // Sets a position but no size, so the bounds seen by the tests show the size the control gives
    // itself. Pass nullptr for a checkbox that reports to nobody.
    SxCheckbox& makeCheckbox (SxControlChangedCallback* callback)
    {
        auto* box = new SxCheckbox ("showToolTips", "Show tool tips", callback);
        windowContent().addAndMakeVisible (box);
        box->setTopLeftPosition (300, 200);
        return *box;
    }
};

TEST_F (SxCheckboxTest, IsA190By31RowWhoseBoxIsDrawnAt6By6And20Wide)
{
    auto& box = makeCheckbox (nullptr);

    EXPECT_EQ (juce::Rectangle<int> (300, 200, 190, 31), box.getBounds());
    EXPECT_EQ (box.getLocalBounds(), box.button->getBounds());
    EXPECT_EQ (juce::String ("showToolTips"), box.button->getName());
    EXPECT_FALSE (box.isChecked());

    // The image area is set during painting, so the row has to be painted before it is read. The
    // result matches the "checkbox row" case of the button test, a button of 190 x 31.
    paintToImage (box);
    EXPECT_EQ (juce::Rectangle<int> (6, 6, 20, 20), box.button->getImageBounds());
}

TEST_F (SxCheckboxTest, CaptionSitsBesideTheBoxBehindTheButton)
{
    auto& box = makeCheckbox (nullptr);
    auto* label = box.label;

    EXPECT_EQ (juce::String ("SxPanelComponentTitleLabel"), label->getName());
    EXPECT_EQ (juce::String ("Show tool tips"), label->getText());
    EXPECT_EQ (juce::Colour (240, 240, 240), label->findColour (juce::Label::textColourId));
    EXPECT_FLOAT_EQ (11.0f, label->getFont().getHeight());
    EXPECT_TRUE (label->getJustificationType().testFlags (juce::Justification::left));
    EXPECT_FALSE (checkboxTakesClicks (*label));
    // The layout expression is compared as text, so even its spacing has to stay as it is. Its
    // last two terms are edges, not sizes, which is why right and bottom are checked below.
    EXPECT_EQ (juce::String ("parent.height * 0.65 + 6, (parent.height/2-1) - (parent.height - 5)/2 , parent.width, parent.height"),
               getLayoutExpression (*label));

    // 31 * 0.65 + 6 = 26.15 and 14.5 - 13 = 1.5, to the checkbox's right and bottom edges.
    EXPECT_NEAR (26, label->getX(), 1);
    EXPECT_NEAR (2, label->getY(), 1);
    EXPECT_EQ (190, label->getRight());
    EXPECT_EQ (31, label->getBottom());

    // A higher child index means further in front. The button has to be above the label for its
    // picture to be drawn over it and for clicks to arrive at the button first.
    EXPECT_GT (box.getIndexOfChildComponent (box.button), box.getIndexOfChildComponent (label));
}

TEST_F (SxCheckboxTest, AClickOnTheCaptionTogglesAndReportsOnceWithTheNewState)
{
    ChangeRecorder recorder;
    auto& box = makeCheckbox (&recorder);
    showOnDesktop();

    // The label starts near (26, 2), so this point is about (86, 16) in the row, far to the right
    // of the drawn box that ends at 26. The sender must be the checkbox, not the inner button that
    // took the click.
    clickAt (*box.label, { 60.0f, 14.0f });
    EXPECT_TRUE (box.isChecked());
    EXPECT_EQ (juce::Array<juce::Component*> ({ &box }), recorder.senders);
    EXPECT_EQ (juce::Array<bool> ({ true }), recorder.statesSeen);

    // This time the click is in the middle of the drawn box. The second entry must be false, which
    // shows that the report carries the new state and not a fixed value.
    clickAt (box, { 16.0f, 15.0f });
    EXPECT_FALSE (box.isChecked());
    EXPECT_EQ (juce::Array<bool> ({ true, false }), recorder.statesSeen);
}

TEST_F (SxCheckboxTest, WithoutACallbackItStillToggles)
{
    auto& box = makeCheckbox (nullptr);
    showOnDesktop();

    // Same click as above, but with no callback to call: the null pointer must be tolerated and
    // the state must change all the same.
    clickAt (*box.label, { 60.0f, 14.0f });
    EXPECT_TRUE (box.isChecked());
}

TEST_F (SxCheckboxTest, SetCheckedShowsTheStateAndTellsNobody)
{
    ChangeRecorder recorder;
    auto& box = makeCheckbox (&recorder);

    // Set twice on purpose: a setter that toggled would be back at unchecked after the second
    // call.
    box.setChecked (true);
    box.setChecked (true);
    EXPECT_TRUE (box.isChecked());
    // Here == means the same shared pixel data, so the button must hold the checkbox's own two
    // pictures. The pressed picture is the opposite of the other two, which the next test sees on
    // screen.
    EXPECT_EQ (box.checkedImage, box.button->getNormalImage());
    EXPECT_EQ (box.checkedImage, box.button->getOverImage());
    EXPECT_EQ (box.uncheckedImage, box.button->getDownImage());

    box.setChecked (false);
    EXPECT_FALSE (box.isChecked());
    // Checked at the end so that it covers all three calls, the repeated one included.
    EXPECT_TRUE (recorder.senders.isEmpty());
}

TEST_F (SxCheckboxTest, WhilePressedItShowsTheStateItIsAboutToTake)
{
    auto& box = makeCheckbox (nullptr);
    box.setChecked (true);
    // Both resting looks are taken first through setChecked, as references for the pressed look.
    // The box is left unchecked for the first comparison.
    const auto checkedAtRest = paintButtonState (*box.button, false, false);
    box.setChecked (false);
    const auto uncheckedAtRest = paintButtonState (*box.button, false, false);

    EXPECT_TRUE (samePixels (checkedAtRest, paintButtonState (*box.button, true, true)));
    // Without this check the test would also pass if both states painted the same picture or
    // nothing at all.
    EXPECT_FALSE (samePixels (uncheckedAtRest, checkedAtRest));

    box.setChecked (true);
    EXPECT_TRUE (samePixels (uncheckedAtRest, paintButtonState (*box.button, true, true)));
}
