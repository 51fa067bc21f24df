/*
 * Combines a caption, a slider and a typed number that all show one value. Drags pass through the
 * slider, whose change messages refresh the number; typed values pass through applyTypedValue,
 * which sets the slider and then refreshes the row from the model. The text is always produced by
 * refreshNumberText from the slider's value, so the slider has to be set first.
 */
#include "toolkit/controls/SxLabelSliderPro.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SliderRowCaption.h"

#include <cmath>

namespace
{
    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour hoverCaptionColour (87, 195, 211);
}

SxLabelSliderPro::SxLabelSliderPro (const juce::String& componentName, juce::Component* popupParent,
                                    const juce::String& caption)
    : SxSlider (componentName, popupParent)
{
    setSize (getWidth(), 34);   // the height is known before the row has a parent
    setBounds ("0, 0, left + parent.width, top + 34");

    label = new SxLabel ("SxLabelSliderProLabel", caption);
    styleSliderRowCaption (*label, juce::Justification::right);
    addAndMakeVisible (label);
    label->setBounds (0, 0, 80, 23);

    // In a 300 px wide row the slider spans 80 to 259, between the caption's end at 80 and the
    // number's start at 263.
    slider->setBounds ("80, -4, parent.width - 41, top + 34");

    number = new EditableNumber ("+0", this);
    addAndMakeVisible (number);
    number->setBounds ("parent.width - 1 - 36, 2, left + 36, top + 18");
    number->background->setVisible (false);

    // Mouse events go to the child under the pointer, so the row listens to its parts; otherwise
    // hovering over them would not reach mouseMove and mouseExit.
    for (auto* part : { (juce::Component*) label, (juce::Component*) number->label,
                        (juce::Component*) number->editor, (juce::Component*) slider })
        part->addMouseListener (this, true);

    slider->setChangeNotificationOnlyOnRelease (false);
    slider->setPopupDisplayEnabled (false, false, nullptr);
}

SxLabelSliderPro::~SxLabelSliderPro()
{
    deleteAllChildren();
}

void SxLabelSliderPro::update()
{
    // The slider must take the model's value first, since the number's text is read from the
    // slider.
    SxSlider::update();
    refreshNumberText();
}

void SxLabelSliderPro::addSliderListener (juce::Slider::Listener* listener)
{
    dragListener = listener;
}

void SxLabelSliderPro::sliderValueChanged (juce::Slider*)
{
    refreshNumberText();
}

void SxLabelSliderPro::tellDragListener()
{
    if (dragListener != nullptr)
        dragListener->sliderValueChanged (slider);
}

void SxLabelSliderPro::sliderDragEnded (juce::Slider*)
{
    tellDragListener();
}

void SxLabelSliderPro::applyTypedValue (int value)
{
    // In percent mode a typed 37 becomes 0.37; otherwise it stays 37.
    const double x = percentMode ? value / 100.0 : (double) value;

    // The slider limits x to its range; valueChanged writes the model at once.
    slider->setValue (x, juce::sendNotificationAsync);
    // The change message arrives later, so the row is refreshed here. With a range of 0 to 1, an x
    // of 2.5 is held at 1.0 and shown as 100.
    update();
}

void SxLabelSliderPro::editableNumberReturnPressed (const juce::String&, int value)
{
    applyTypedValue (value);
}

void SxLabelSliderPro::editableNumberFocusLost (const juce::String&, int value)
{
    applyTypedValue (value);
    tellDragListener();
}

void SxLabelSliderPro::setIntValue (double value, juce::NotificationType notification)
{
    slider->setValue (value, notification);
    // Needed because with dontSendNotification no sliderValueChanged would follow to update the
    // text.
    refreshNumberText();
}

void SxLabelSliderPro::setValue (double minimum, double maximum, double step)
{
    slider->setRange (minimum, maximum, step);
    // A range of 0 to 1 switches to percent, while 0 to 100 shows plain numbers.
    setValueRange (minimum, maximum, maximum <= 1.0);
    refreshNumberText();
}

void SxLabelSliderPro::setValueRange (double minimum, double maximum, bool percent)
{
    // For 0 to 0.5 both fields become 0, so they can't serve as the number's limits in percent
    // mode.
    minValue = truncateTowardZero (minimum);
    maxValue = truncateTowardZero (maximum);
    percentMode = percent;
    slider->setRange (minimum, maximum, 0.0);

    // The percentages come from the exact bounds: 0 ... 0.5 types as 0 ... 50.
    if (percentMode)
        number->setRange (minimum * 100.0, maximum * 100.0);
    else
        number->setRange (minValue, maxValue);
}

void SxLabelSliderPro::refreshNumberText()
{
    const auto value = slider->getValue();
    // Rounding guards against binary fractions: 0.29 * 100 comes out just under 29 and would be
    // cut to 28. Outside percent mode 2.7 shows as 2.
    const auto shown = percentMode ? std::round (value * 100.0) : value;
    const auto numberText = juce::String::formatted ("%d", truncateTowardZero (shown));

    number->label->setText (numberText, juce::dontSendNotification);
    number->editor->setText (numberText, false);
}

void SxLabelSliderPro::mouseMove (const juce::MouseEvent&)
{
    label->setColour (juce::Label::textColourId, hoverCaptionColour);
    number->background->setVisible (true);
}

void SxLabelSliderPro::mouseExit (const juce::MouseEvent&)
{
    // Crossing from one part of the row to another also gives an exit; the next mouseMove lights
    // the row again.
    number->background->setVisible (false);
    label->setColour (juce::Label::textColourId, captionColour);
}
