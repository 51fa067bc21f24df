/*
 * Adds a caption to a slider row and places the two for one of two layouts. The constructor and
 * setLabelBesideSlider both position the caption first and then let placeSlider fit the slider to
 * it.
 */
#include "toolkit/controls/SxLabelSlider.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SliderRowCaption.h"

namespace
{
    constexpr int besideLayout = 1;
}

SxLabelSlider::SxLabelSlider (const juce::String& componentName, juce::Component* popupParent,
                              const juce::String& caption, int layoutMode)
    : SxSlider (componentName, popupParent),
      layout (layoutMode)
{
    const int rowHeight = layout == besideLayout ? 34 : 44;
    setSize (getWidth(), rowHeight);   // the height is known before the row has a parent
    setBounds (juce::String::formatted ("0, 0, left + parent.width, top + %d", rowHeight));

    label = new SxLabel ("SxLabelSliderLabel", caption);
    styleSliderRowCaption (*label, juce::Justification::left);
    addAndMakeVisible (label);
    label->setBounds (0, layout == besideLayout ? 5 : 0, 190, 23);

    // Comes after the caption is styled, because the beside layout measures the caption's text.
    placeSlider();
}

SxLabelSlider::~SxLabelSlider()
{
    deleteAllChildren();
}

void SxLabelSlider::setLabelBesideSlider (int mode)
{
    layout = mode;
    // Matches the constructor's offsets for modes 0 and 1: 0 px and 5 px.
    label->setTopLeftPosition (0, mode * 5);
    placeSlider();
}

void SxLabelSlider::placeSlider()
{
    // The text width is read only here, so a changed caption needs a new placement. In a 300 px
    // row a 60 px text gives the slider 60 to 300.
    if (layout == besideLayout)
        slider->setBounds (juce::String (label->getTextWidth()) + ", 2, left + parent.width - left, top + 34");
    else
        slider->setBounds ("5, 10, left + parent.width - 5, top + 34");
}
