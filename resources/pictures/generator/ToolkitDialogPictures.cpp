#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's dialogs: the blue Done bar of the colour dialog and the alerts.

namespace
{
    /** A rounded bar filling the picture, shaded from top to bottom, with a thin lighter rim and a soft
        light across its upper half.
    */
    void drawBlueBar (juce::Graphics& g, int width, int height, juce::Colour top, juce::Colour bottom, juce::Colour rim)
    {
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
        const auto corner = area.getHeight() * 0.25f;

        g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, corner);

        const auto upper = area.reduced (3.0f).withHeight (area.getHeight() * 0.45f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), 0.0f, upper.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, upper.getBottom(), false));
        g.fillRoundedRectangle (upper, corner * 0.8f);

        g.setColour (rim);
        g.drawRoundedRectangle (area, corner, 2.0f);
    }
}

void drawAlertButtonBlue (juce::Graphics& g, int width, int height)
{
    drawBlueBar (g, width, height, juce::Colour (64, 140, 232), juce::Colour (28, 96, 196), juce::Colour (110, 170, 240));
}

void drawAlertButtonBluePressed (juce::Graphics& g, int width, int height)
{
    drawBlueBar (g, width, height, juce::Colour (112, 176, 248), juce::Colour (70, 136, 226), juce::Colour (160, 204, 250));
}
