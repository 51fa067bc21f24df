/*
 * Paints two nested 1 px frames and leaves the middle alone: at 40 by 20, white edges the whole
 * and turquoise the 38 by 18 inside it.
 */
#include "toolkit/base/WhiteTurquoiseBorderComponent.h"

WhiteTurquoiseBorderComponent::WhiteTurquoiseBorderComponent()
{
}

WhiteTurquoiseBorderComponent::~WhiteTurquoiseBorderComponent()
{
    deleteAllChildren();
}

void WhiteTurquoiseBorderComponent::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState state (g);
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (juce::Colour (255, 255, 255));
    g.drawRect (0, 0, w, h, 1);

    g.setColour (getTurquoise());
    g.drawRect (1, 1, w - 2, h - 2, 1);
}
