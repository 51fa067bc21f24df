/*
 * Fills its whole area with whatever colour the public field holds when painted.
 */
#include "toolkit/base/ColorComponent.h"

ColorComponent::ColorComponent()
{
}

ColorComponent::~ColorComponent()
{
    deleteAllChildren();
}

void ColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
