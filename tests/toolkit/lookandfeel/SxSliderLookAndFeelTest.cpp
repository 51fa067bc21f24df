/*
 * Checks the shared slider look: the two-coloured track, the knob image, the bar styles, the text
 * box and a few fixed settings. SliderFixture installs the look on a 200 by 24 slider and its draw
 * method records drawLinearSlider at a knob position chosen by the test, so the track and knob can
 * be tested without setting a value. Two tests instead work on a live slider, one rendering it to
 * an image and one sending wheel events. The look is a single shared object, so sliders borrow it
 * and detach from it when done.
 */
#include "toolkit/lookandfeel/SxSliderLabelComp.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace
{
    using Kind = RecordingGraphicsContext::Kind;
    using Recording = RecordingGraphicsContext::Recording;

    // The slider's drawing area: x 10, y 0, 180 x 24 (V2's thumb radius for a 24 px slider is 9, so r = 7).
    constexpr int sx = 10, sy = 0, sw = 180, sh = 24;
    constexpr float r = 7.0f;

    // Without a text box the whole 200 px width belongs to the track, which matches the drawing
    // area of x 10 to 190 passed in draw.
    struct SliderFixture
    {
        explicit SliderFixture (juce::Slider::SliderStyle style, bool enabled = true)
        {
            slider.setSliderStyle (style);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setLookAndFeel (getSxSliderLookAndFeel());
            slider.setSize (200, 24);
            slider.setEnabled (enabled);
        }

        // The destructor body runs before the slider member is destroyed, so the slider lets go of
        // the shared look while it is still whole.
        ~SliderFixture()   { slider.setLookAndFeel (nullptr); }

        // sliderPos is a pixel position along the slider, not a value. The slider's own value
        // plays no part in where the knob is expected.
        Recording draw (float sliderPos)
        {
            return RecordingGraphicsContext::record (200, 24, [this, sliderPos] (juce::Graphics& g)
            {
                getSxSliderLookAndFeel()->drawLinearSlider (g, sx, sy, sw, sh, sliderPos, (float) sx,
                                                            (float) (sx + sw), slider.getSliderStyle(), slider);
            });
        }

        juce::Slider slider;
    };

}

TEST (SxSliderLookAndFeelTest, TrackShowsTheValueColourUpToHalfARadiusPastTheKnob)
{
    struct Case { const char* name; bool enabled; float pos; juce::uint32 rest, value; };
    const Case cases[] = {
        { "minimum",  true,  10.0f,  0xffa8adb0, 0xff4fc3d4 },
        { "middle",   true,  100.0f, 0xffa8adb0, 0xff4fc3d4 },
        { "maximum",  true,  190.0f, 0xffa8adb0, 0xff4fc3d4 },
        { "disabled", false, 100.0f, 0xff73787a, 0xff1c7083 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SliderFixture f (juce::Slider::LinearHorizontal, c.enabled);
        const auto fills = f.draw (c.pos).ofKind (Kind::fill);

        ASSERT_EQ (fills.size(), 2u) << "value track, rest of the track (the background is transparent)";
        const auto iy = (float) sy + (float) sh * 0.5f - 2.0f;

        EXPECT_EQ (fills[0].colour.getARGB(), c.value);
        // The value colour is laid down first along the full track: x from 10 - 3.5 = 6.5, 187 px
        // wide, 2 px high from y = 10. The rest colour is then painted over its right part, so the
        // order of the two fills matters.
        EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> ((float) sx - r / 2, iy, (float) sw + r, 2.0f));

        EXPECT_EQ (fills[1].colour.getARGB(), c.rest);
        // With the knob at 100 the rest runs from 103.5 to 197. At the maximum, 190, it starts at
        // 193.5, exactly where the value track ends, so the value colour is left showing over its
        // whole length.
        EXPECT_NEAR (fills[1].bounds.getX(), c.pos + r / 2, 0.001f) << "the value colour ends at knob centre + r / 2";
        EXPECT_NEAR (fills[1].bounds.getRight(), (float) (sx + sw) + r, 0.001f);
    }
}

TEST (SxSliderLookAndFeelTest, KnobIsNineteenPixelsCentredOnTheValueHalfOpaqueWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        SliderFixture f (juce::Slider::LinearHorizontal, enabled);
        const auto images = f.draw (73.3f).ofKind (Kind::image);

        ASSERT_EQ (images.size(), 1u);
        // The knob's corner is cut to whole pixels: 73.3 - 9.5 = 63.8 gives 63, and 12 - 9.5 = 2.5
        // gives 2.
        EXPECT_EQ (images[0].bounds, juce::Rectangle<float> ((float) (int) (73.3f - 9.5f), (float) (int) (12.0f - 9.5f), 19, 19));
        // Half opacity held in 8 bits is 127 or 128 out of 255, up to 0.002 away from 0.5, so the
        // tolerance is just above that.
        EXPECT_NEAR (images[0].colour.getFloatAlpha(), enabled ? 1.0f : 0.5f, 0.003f);
    }

    SliderFixture vertical (juce::Slider::LinearVertical);
    const auto images = vertical.draw (8.0f).ofKind (Kind::image);
    ASSERT_EQ (images.size(), 1u);
    // A vertical slider centres the knob across the area, 10 + 90 - 9.5 = 90.5, cut to 90. Along
    // it, 8 - 9.5 = -1.5 becomes -1, because the cast cuts towards zero; rounding down would give
    // -2.
    EXPECT_EQ (images[0].bounds.getPosition(), juce::Point<float> ((float) (int) (sx + sw * 0.5f - 9.5f), (float) (int) (8.0f - 9.5f)));
}

TEST (SxSliderLookAndFeelTest, KnobSitsOnTheTrackInTheRenderedSlider)
{
    SliderFixture f (juce::Slider::LinearHorizontal);
    f.slider.setRange (0.0, 100.0);
    f.slider.setValue (50.0);

    const auto image = f.slider.createComponentSnapshot (f.slider.getLocalBounds(), true, 1.0f);
    // Value 50 of 100 puts the knob at x = 100, and row 11 is the middle of a 19 px knob that
    // starts at row 2. The track passes here too, but its reds, 0x4f and 0xa8, both lie outside
    // 0x8e plus or minus 12, so only the knob can satisfy the check.
    const auto centre = image.getPixelAt (100, 11);
    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_NEAR (centre.getRed(), 0x8e, 12) << "the knob's grey covers the track at the value";
}

TEST (SxSliderLookAndFeelTest, RotaryStylesDrawNoKnobAndBarStylesFillToTheValue)
{
    SliderFixture rotary (juce::Slider::Rotary);
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        RecordingGraphicsContext context (image);
        juce::Graphics g (context);
        // Calls the thumb method directly, since the fixture's draw goes through drawLinearSlider
        // and would record the track as well.
        getSxSliderLookAndFeel()->drawLinearSliderThumb (g, sx, sy, sw, sh, 50.0f, 10.0f, 190.0f,
                                                         juce::Slider::Rotary, rotary.slider);
        EXPECT_TRUE (context.entries.empty());
    }

    for (auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        SliderFixture bar (style);
        const auto entries = bar.draw (70.0f);

        EXPECT_TRUE (entries.ofKind (Kind::image).empty());
        const auto fills = entries.ofKind (Kind::fill);
        ASSERT_EQ (fills.size(), 1u);
        // The fill runs from x = 10 to the position 70, so it is 60 px wide and as high as the
        // area. The vertical bar style is expected to give the same left-to-right rectangle.
        EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> ((float) sx, (float) sy, 70.0f - (float) sx, (float) sh));
    }
}

TEST (SxSliderLookAndFeelTest, TextBoxIsAnElevenPointCentredLabelTheWheelDoesNotMove)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setLookAndFeel (getSxSliderLookAndFeel());
    slider.setRange (0.0, 100.0, 1.0);
    slider.setValue (40.0);
    slider.setSize (200, 24);

    // Looked up only after the look is installed, because a slider rebuilds its text box when its
    // look changes. For the same reason the pointer must not be used after the look is removed at
    // the end.
    SxSliderLabelComp* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<SxSliderLabelComp*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 11.0f);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), slider.findColour (juce::Slider::textBoxTextColourId));

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, box, box, now,
                              { 5.0f, 5.0f }, now, 0, false);
    // A JUCE component normally hands wheel events on to its parent, here the slider, so the
    // unchanged value shows that the label keeps the event to itself.
    box->mouseWheelMove (e, wheel);
    EXPECT_EQ (slider.getValue(), 40.0);

    slider.mouseWheelMove (e.getEventRelativeTo (&slider), wheel);
    EXPECT_NE (slider.getValue(), 40.0) << "the wheel still works on the slider itself";

    slider.setLookAndFeel (nullptr);
}

TEST (SxSliderLookAndFeelTest, OneSharedInstanceWithItsPopupPlacementAndSelectorColours)
{
    auto* look = getSxSliderLookAndFeel();
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look, getSxSliderLookAndFeel());

    juce::Slider slider;
    // 15 is JUCE's four bubble placement flags together, 1 + 2 + 4 + 8, so the value pop-up may
    // appear above, below, left or right of the slider.
    EXPECT_EQ (look->getSliderPopupPlacement (slider), 15);
    EXPECT_EQ (look->findColour (0x1007001 /* ColourSelector::labelTextColourId */), juce::Colour (0xffffffff));
    EXPECT_EQ (look->findColour (0x1007000 /* ColourSelector::backgroundColourId */), juce::Colour (0xff202020));
}
