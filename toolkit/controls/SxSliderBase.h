#pragma once

#include "framework/juce-additions/ComponentHooks.h"

class SxSliderLookAndFeel;

//==============================================================================
/**
    A horizontal JUCE slider bound to a number of the model. Message thread.

    Every committed value (each valueChanged, so each notification) is written straight into boundFloat and
    boundByte when they are set; nothing else writes the model. Ranges less than 3 wide (0 ... 1, 0 ... 2.5)
    are shown and typed as whole percentages, others as whole numbers. The mouse wheel is off, so scrolling a
    panel over a slider never changes it. Drawn by the shared SxSliderLookAndFeel.

    The bound fields are observed, never owned: whoever binds them keeps them alive as long as the slider.
*/
class SxSliderBase : public WithComponentHooks<juce::Slider>
{
public:
    explicit SxSliderBase (const juce::String& componentName);
    ~SxSliderBase() override;

    void paint (juce::Graphics&) override;

    /** Writes the value to boundFloat, and its whole part's low 8 bits to boundByte. */
    void valueChanged() override;

    /** Leading white space, the suffix and leading plus signs dropped; the leading run of digits, '.', ','
        and '-' read as a number (0 when empty), divided by 100 in a percentage range.
    */
    double getValueFromText (const juce::String& text) override;

    /** The whole number nearest to the value (× 100 in a percentage range), ties to even, and the suffix. */
    juce::String getTextFromValue (double value) override;

    /** Sets the shared look again, then enables or disables the slider through the virtual setEnabled. */
    virtual void setSliderEnabled (bool shouldBeEnabled);

    /** Shows the bound value without any notification: boundFloat, then boundByte, when set. */
    void refreshFromModel();

    /** True when the range is less than 3 wide: values are shown as percentages. */
    bool showsPercentage() const;

    /** The shared slider look; not owned. */
    SxSliderLookAndFeel* const lookAndFeel;

    /** The model's float and byte this slider writes; null after construction. Not owned. */
    float* boundFloat = nullptr;
    juce::uint8* boundByte = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderBase)
};
