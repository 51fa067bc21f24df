/*
 * Paints a triangle whose direction follows the button's toggle state at each paint.
 */
#include "panels/layers/SubLayerDisclosureButton.h"

SubLayerDisclosureButton::SubLayerDisclosureButton (const juce::String& name)
    : juce::Button (name)
{
}

SubLayerDisclosureButton::~SubLayerDisclosureButton() = default;

void SubLayerDisclosureButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto colour = juce::Colour (81, 196, 212);
    if (highlighted || down)
        colour = colour.brighter (0.15f);

    const auto area = getLocalBounds().toFloat();
    // Half the shorter side keeps the box square and inside the button: 20 x 12 gives a side of 6,
    // so the box spans x 7 to 13 and y 3 to 9.
    const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());

    juce::Path triangle;
    if (getToggleState())
        triangle.addTriangle (box.getTopLeft(), box.getTopRight(), { box.getCentreX(), box.getBottom() });
    else
        triangle.addTriangle (box.getTopLeft(), box.getBottomLeft(), { box.getRight(), box.getCentreY() });

    g.setColour (colour);
    g.fillPath (triangle);
}
