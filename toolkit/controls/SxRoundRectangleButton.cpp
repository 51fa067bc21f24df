/*
 * Paints a rounded rectangle straight from the button's fields, choosing between two pairs of
 * colours by the pressed state alone; hovering changes nothing. The caption is a separate child
 * label made in the constructor, so paintButton draws no text. That label is deleted with the
 * other children in the destructor.
 */
#include "toolkit/controls/SxRoundRectangleButton.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/ButtonCaption.h"

namespace
{
    juce::Colour toColour (SxPixel p)
    {
        // The channels are passed by name because juce::Colour takes red, green, blue and then
        // alpha, while SxPixel puts alpha first.
        return juce::Colour (getSxPixelRed (p), getSxPixelGreen (p), getSxPixelBlue (p), getSxPixelAlpha (p));
    }
}

SxRoundRectangleButton::SxRoundRectangleButton (const juce::String& name, const juce::String& captionText,
                                                const juce::String& tooltip, int corner, SxPixel border,
                                                SxPixel pressedBorder, SxPixel fill, SxPixel pressedFill)
    : WithComponentHooks<juce::Button> (name),
      caption (captionText),
      cornerRadius (corner),
      borderColour (border),
      pressedBorderColour (pressedBorder),
      fillColour (fill),
      pressedFillColour (pressedFill)
{
    setComponentID (name);
    setTooltip (tooltip);
    captionLabel = addButtonCaption (*this, name, caption);
}

SxRoundRectangleButton::~SxRoundRectangleButton()
{
    deleteAllChildren();
}

void SxRoundRectangleButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto area = getLocalBounds().toFloat();
    const auto corner = (float) cornerRadius;

    g.setOpacity (1.0f);
    g.setColour (toColour (isButtonDown ? pressedFillColour : fillColour));
    g.fillRoundedRectangle (area, corner);

    // Drawn after the fill, which would otherwise cover the inner half of the line.
    g.setColour (toColour (isButtonDown ? pressedBorderColour : borderColour));
    g.drawRoundedRectangle (area, corner, isButtonDown ? 1.5f : 1.0f);
}
