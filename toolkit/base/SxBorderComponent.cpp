/*
 * Draws two nested one-pixel rectangles, the black one inset by a pixel on each side so that
 * neither covers the other.
 */
#include "toolkit/base/SxBorderComponent.h"

SxBorderComponent::SxBorderComponent (juce::Colour frameColour)
    : colour (frameColour)
{
}

SxBorderComponent::~SxBorderComponent()
{
    deleteAllChildren();
}

void SxBorderComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (juce::Colour (0, 0, 0));
    g.drawRect (1, 1, w - 2, h - 2, 1);

    g.setColour (colour);
    g.drawRect (0, 0, w, h, 1);
}
