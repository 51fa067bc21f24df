/*
 * Fills its whole area with a stored pixel value, which is unpacked into a JUCE colour at each
 * paint.
 */
#include "toolkit/base/SxColorComponent.h"

SxColorComponent::SxColorComponent()
{
}

SxColorComponent::~SxColorComponent()
{
    deleteAllChildren();
}

void SxColorComponent::setColour (SxPixel newColour)
{
    colour = newColour;
}

void SxColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (getSxPixelRed (colour), getSxPixelGreen (colour), getSxPixelBlue (colour),
                             getSxPixelAlpha (colour)));
}
