/*
 * Paints two nested frames of 2 px each, sharing the thin version's turquoise so that both change
 * together: at 40 by 40 the middle 32 by 32 stays unpainted.
 */
#include "toolkit/base/WhiteTurquoiseThickBorderComponent.h"

#include "toolkit/base/WhiteTurquoiseBorderComponent.h"

WhiteTurquoiseThickBorderComponent::WhiteTurquoiseThickBorderComponent()
{
}

WhiteTurquoiseThickBorderComponent::~WhiteTurquoiseThickBorderComponent()
{
    deleteAllChildren();
}

void WhiteTurquoiseThickBorderComponent::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState state (g);
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (juce::Colour (255, 255, 255));
    g.drawRect (0, 0, w, h, 2);

    g.setColour (WhiteTurquoiseBorderComponent::getTurquoise());
    g.drawRect (2, 2, w - 4, h - 4, 2);
}
