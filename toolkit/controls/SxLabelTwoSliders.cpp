/*
 * Extends a slider row with a second slider and a caption for each half. The inherited slider
 * takes the left half and secondSlider the right, each with its own bound value. Refreshing and
 * enabling go to both, so the halves change together unless an owner addresses one directly.
 */
#include "toolkit/controls/SxLabelTwoSliders.h"

#include "toolkit/controls/SliderRowCaption.h"

SxLabelTwoSliders::SxLabelTwoSliders (const juce::String& componentName, juce::Component* popupParent,
                                      const juce::String& caption, const juce::String& secondaryCaption)
    : SxSlider (componentName, popupParent)
{
    setSize (getWidth(), 44);   // the height is known before the row has a parent
    setBounds ("0, 0, left + parent.width, top + 44");

    secondSlider = new SxSliderBase (componentName);
    addAndMakeVisible (secondSlider);
    secondSlider->setSize (getWidth(), getHeight());
    applyRowSettings (*secondSlider, popupParent);

    label = new juce::Label ("SxLabelTwoSlidersLabel", caption);
    styleSliderRowCaption (*label, juce::Justification::left);
    addAndMakeVisible (label);
    label->setBounds (0, 0, 190, 23);

    secondaryLabel = new juce::Label ("SxLabelTwoSlidersLabelSecondary", secondaryCaption);
    styleSliderRowCaption (*secondaryLabel, juce::Justification::left);
    addAndMakeVisible (secondaryLabel);
    // In a 300 px wide row this caption starts at 145 and its slider at 150, the same 5 px offset
    // as in the left half.
    setLayoutExpression (*secondaryLabel, "(parent.width / 2) - 5, 0, left + 190, top + 23");

    // At 300 px this slider spans 5 to 150 and the second one 150 to 300.
    slider->setBounds ("5, 10, left + (parent.width / 2) - 5, top + 34");
    secondSlider->setBounds ("(parent.width / 2), 10, left + (parent.width / 2), top + 34");
}

SxLabelTwoSliders::~SxLabelTwoSliders()
{
    deleteAllChildren();
}

void SxLabelTwoSliders::setSecondValuePointer (float* value)
{
    // Only stores the pointer; the slider shows the new value after the next update().
    secondSlider->boundFloat = value;
}

void SxLabelTwoSliders::update()
{
    slider->refreshFromModel();
    secondSlider->refreshFromModel();
}

void SxLabelTwoSliders::setSliderEnabled (bool shouldBeEnabled)
{
    slider->setSliderEnabled (shouldBeEnabled);
    secondSlider->setSliderEnabled (shouldBeEnabled);
}
