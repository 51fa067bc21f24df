/*
 * A thin image button that carries the pictures and title of a tab, while its strip decides which
 * pictures to show.
 */
#include "toolkit/controls/SxTabSegmentButton.h"

SxTabSegmentButton::SxTabSegmentButton()
    : WithComponentHooks<juce::ImageButton> (juce::String())
{
}

SxTabSegmentButton::~SxTabSegmentButton() = default;

void SxTabSegmentButton::showPictures (const juce::Image& normal, float normalOpacity, const juce::Image& over,
                                       const juce::Image& down)
{
    // The first false leaves the button's size alone.
    setImages (false, true, true,
               normal, normalOpacity, juce::Colours::transparentBlack,
               over, 1.0f, juce::Colours::transparentBlack,
               down, 1.0f, juce::Colours::transparentBlack,
               0.0f);
}
