#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look of the toolkit's sliders and of the colour selector: a thin two-colour track (turquoise up to
    the value, grey after it) with a round knob picture drawn at half size. One shared instance
    (getSxSliderLookAndFeel). Message thread.

    The colour selector's captions are white on a dark FF202020 background.
*/
class SxSliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxSliderLookAndFeel();
    ~SxSliderLookAndFeel() override;

    /** Bar styles: a flat bar from x to the value over the full height. Other styles: track, then knob. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** A 2 px track: FF4FC3D4 up to half a knob radius past the knob's centre, FFA8ADB0 after it (FF1C7083
        and FF73787A when disabled). A vertical track is in the value colour only.
    */
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;

    /** The 19 x 19 knob centred on the value, at half opacity when disabled; linear styles only. */
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;

    /** An SxSliderLabelComp in 11 px, centred, coloured from the slider's text-box colours. */
    juce::Label* createSliderTextBox (juce::Slider&) override;

    int getSliderPopupPlacement (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderLookAndFeel)
};

/** The shared slider look, made on the first call; never delete it. */
SxSliderLookAndFeel* getSxSliderLookAndFeel();
