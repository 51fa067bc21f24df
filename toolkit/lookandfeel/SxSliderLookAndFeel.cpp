/*
 * Draws linear sliders, makes their text boxes and supplies two colours for the colour selector.
 * drawLinearSlider is the entry point: bar styles are finished there with one rectangle, while
 * other styles go on to the track and then the knob, which has to come last to lie on top. Colours
 * for the bar and text box come from the slider, whereas the track colours are fixed. One instance
 * serves all callers of getSxSliderLookAndFeel, so a colour set on it affects each slider using
 * it.
 */
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/lookandfeel/SharedLook.h"
#include "toolkit/lookandfeel/SxSliderLabelComp.h"

namespace
{
    // Null until the first call of getSxSliderLookAndFeel.
    SxSliderLookAndFeel* sharedSliderLook = nullptr;

    // juce::ColourSelector's ids (juce_gui_extra, which the toolkit does not include).
    constexpr int colourSelectorBackgroundColourId = 0x1007000;
    // Both numbers must stay equal to JUCE's own ids, or the colours set in the constructor would
    // not be the ones the selector looks up.
    constexpr int colourSelectorLabelTextColourId = 0x1007001;

    // Decides both how the slider is painted and how its text box is coloured, so the two stay in
    // step.
    bool isBarStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }
}

SxSliderLookAndFeel* getSxSliderLookAndFeel()
{
    return getSharedLook (sharedSliderLook);
}

SxSliderLookAndFeel::SxSliderLookAndFeel()
{
    setColour (colourSelectorLabelTextColourId, juce::Colour (0xffffffff));

    // Dark behind the white captions, so they can be read.
    setColour (colourSelectorBackgroundColourId, juce::Colour (0xff202020));
}

SxSliderLookAndFeel::~SxSliderLookAndFeel() = default;

void SxSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (isBarStyle (style))
    {
        const bool isMouseOver = slider.isMouseOverOrDragging() && slider.isEnabled();
        // The two factors multiply: an enabled bar keeps 0.9 of the saturation, a disabled one
        // 0.45.
        auto colour = slider.findColour (juce::Slider::thumbColourId)
                          .withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f)
                          .withMultipliedSaturation (0.9f);

        // Hovering or pressing shifts the colour towards its contrast, so the bar reacts whether
        // its colour is light or dark.
        if (isMouseOver || slider.isMouseButtonDown())
            colour = colour.contrasting (0.2f);

        // Both bar styles fill the same horizontal extent.
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height));
        return;
    }

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SxSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float, float, juce::Slider::SliderStyle,
                                                      juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    const auto restColour = juce::Colour (enabled ? 0xffa8adb0 : 0xff73787a);
    const auto valueColour = juce::Colour (enabled ? 0xff4fc3d4 : 0xff1c7083);
    // Used below as the overhang of the track's ends and as the thickness of a vertical track. A
    // thumb radius of 9 gives 7.
    const auto r = (float) (getSliderThumbRadius (slider) - 2);

    if (slider.isHorizontal())
    {
        // With y 0 and a height of 20 this is 8, so the 2 px track covers 8 to 10, just above the
        // middle line.
        const auto iy = (float) y + (float) height * 0.5f - 2.0f;

        g.setColour (valueColour);
        // The value colour is laid over the whole length first, and the grey then covers what lies
        // after the value. With x 10, width 100 and r 8 it runs from 6 to 114.
        g.fillRoundedRectangle ((float) x - r * 0.5f, iy, (float) width + r, 2.0f, 1.0f);

        g.setColour (restColour);
        // Continuing those numbers with sliderPos 60, the grey starts at 64 and is 100 - 50 + 4 =
        // 54 long. It ends at 118, beyond the coloured track, so no turquoise is left showing at
        // the far end.
        g.fillRoundedRectangle (sliderPos + r * 0.5f, iy, (float) width - (sliderPos - (float) x) + r * 0.5f, 2.0f, 1.0f);
    }
    else
    {
        // Centres a track r wide: a width of 20 and r 8 give 6, so it covers 6 to 14.
        const auto ix = (float) x + (float) width * 0.5f - r * 0.5f;

        g.setColour (valueColour);
        g.fillRoundedRectangle (ix, (float) y - r * 0.5f, r, (float) height + r, 2.0f);
    }
}

void SxSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                 juce::Slider& slider)
{
    // Styles with two or three values end here and get the track without this knob.
    if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical)
        return;

    // Decoded once and kept by the picture store, so fetching it at every paint costs a lookup only.
    const auto knob = InterfacePictures::get ("slider_knob");

    // Without the picture the slider still shows its track and can be used.
    if (knob.isNull())
        return;

    // sliderPos is a coordinate along the slider's own direction, so it replaces x in one case and
    // y in the other.
    const auto centre = style == juce::Slider::LinearHorizontal
                            ? juce::Point<float> (sliderPos, (float) y + (float) height * 0.5f)
                            : juce::Point<float> ((float) x + (float) width * 0.5f, sliderPos);
    // Half the drawn height, used for both axes, which centres a square picture. A picture 38 px
    // high is drawn at 19, so d is 9.5; a centre at 60 then gives 50.5, which the cast turns into
    // 50.
    const auto d = (float) (knob.getHeight() / 2) * 0.5f;

    g.setOpacity (slider.isEnabled() ? 1.0f : 0.5f);
    g.drawImage (knob, (int) (centre.x - d), (int) (centre.y - d), knob.getWidth() / 2, knob.getHeight() / 2,
                 0, 0, knob.getWidth(), knob.getHeight());
}

juce::Label* SxSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    const bool bar = isBarStyle (slider.getSliderStyle());
    // Ownership passes to the caller; JUCE's slider keeps the label it asks for and deletes it.
    auto* label = new SxSliderLabelComp();

    label->setFont (juce::Font (11.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // In the bar styles the number lies over the bar, so its background is transparent to let the
    // bar show through.
    label->setColour (juce::Label::backgroundColourId,
                      bar ? juce::Colours::transparentBlack : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    // The TextEditor colours are set on the label because the editor it opens for typing takes
    // them over from it.
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // Over a bar the editor's background is 70 % opaque, so the bar stays faintly visible while
    // typing; otherwise it is solid.
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return label;
}

int SxSliderLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    // Passes straight through to JUCE's placement, so the value pop-up appears where it does in
    // LookAndFeel_V2.
    return juce::LookAndFeel_V2::getSliderPopupPlacement (slider);
}
