/*
 * An empty wheel handler swallows the event, so it is not passed to the parent either.
 */
#include "toolkit/lookandfeel/SxSliderLabelComp.h"

SxSliderLabelComp::SxSliderLabelComp()
    : juce::Label (juce::String(), juce::String())
{
}

SxSliderLabelComp::~SxSliderLabelComp() = default;

void SxSliderLabelComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}
