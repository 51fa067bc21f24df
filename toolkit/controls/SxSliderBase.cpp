/*
 * Links a JUCE slider to a float, a byte or both. User changes go through valueChanged into the
 * bound fields, and refreshFromModel brings the fields back without notification, so a refresh
 * never writes the model. The text conversions share showsPercentage, so typed and shown text use
 * the same scale.
 */
#include "toolkit/controls/SxSliderBase.h"

#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

#include <cmath>

namespace
{
    // Wider ranges than this are shown as plain numbers.
    constexpr double percentageRangeLimit = 3.0;

    // Far beyond any slider's range; keeps the conversion to an integer defined.
    constexpr double wholeNumberLimit = 1.0e15;

    // Within the integer's range (a non-number counts as 0), so the conversion is defined.
    double limitedForConversion (double value)
    {
        return std::isfinite (value) ? juce::jlimit (-wholeNumberLimit, wholeNumberLimit, value) : 0.0;
    }
}

SxSliderBase::SxSliderBase (const juce::String& componentName)
    : WithComponentHooks<juce::Slider> (componentName),
      lookAndFeel (getSxSliderLookAndFeel())
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setLookAndFeel (lookAndFeel);
    setScrollWheelEnabled (false);
}

SxSliderBase::~SxSliderBase()
{
    // JUCE's slider owns its text box and buttons itself: no deleteAllChildren here.
    setLookAndFeel (nullptr);
}

void SxSliderBase::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
}

void SxSliderBase::valueChanged()
{
    const auto value = getValue();

    if (boundFloat != nullptr)
        *boundFloat = (float) value;

    if (boundByte != nullptr)
    {
        // Drops the fraction, then wraps instead of clamping: 2.9 gives 2, 300 gives 44 and -1
        // gives 255.
        const auto whole = (juce::int64) limitedForConversion (value);
        *boundByte = (juce::uint8) (whole & 0xff);
    }

    juce::Slider::valueChanged();
}

bool SxSliderBase::showsPercentage() const
{
    // The limit is exclusive: a range of 0 ... 3 already shows plain numbers.
    return getMaximum() - getMinimum() < percentageRangeLimit;
}

double SxSliderBase::getValueFromText (const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();

    // With the suffix " %", "+ 45 %" becomes "+ 45", then "45", and reads as 0.45 in a percentage
    // range.
    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    const auto value = t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
    return showsPercentage() ? value / 100.0 : value;
}

juce::String SxSliderBase::getTextFromValue (double value)
{
    const auto shown = showsPercentage() ? value * 100.0 : value;
    // Ties go to the even number under the default rounding mode: 0.125 shows as 12 and 0.375 as
    // 38.
    const auto whole = std::nearbyint (limitedForConversion (shown));
    return juce::String ((juce::int64) whole) + getTextValueSuffix();
}

void SxSliderBase::setSliderEnabled (bool shouldBeEnabled)
{
    setLookAndFeel (lookAndFeel);
    setEnabled (shouldBeEnabled);
}

void SxSliderBase::refreshFromModel()
{
    // The slider fits the value to its range and step, but the model keeps its own: with a step of
    // 0.01, 0.333 is shown as 0.33. When both fields are bound, the byte is set last and decides
    // what is shown.
    if (boundFloat != nullptr)
        setValue (*boundFloat, juce::dontSendNotification);

    if (boundByte != nullptr)
        setValue ((double) *boundByte, juce::dontSendNotification);
}
