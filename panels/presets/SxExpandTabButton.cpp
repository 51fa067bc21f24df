/*
 * Fills a tab whose shade follows the mouse state, then strokes a chevron over it; pointsUp is a
 * plain field read at each paint, so a change shows only after a repaint.
 */
#include "panels/presets/SxExpandTabButton.h"

namespace
{
    /** Each of red, green and blue times 1 / (1 + amount); alpha kept. */
    juce::Colour darker (juce::Colour c, float amount)
    {
        const float f = 1.0f / (1.0f + amount);
        return juce::Colour ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f),
                             (juce::uint8) (c.getBlue() * f), c.getAlpha());
    }
}

SxExpandTabButton::SxExpandTabButton()
    : juce::Button ("presetExpandTab")
{
}

void SxExpandTabButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // Rounded at the top only: the bottom corners lie below the button's edge.
    juce::Path tab;
    tab.addRoundedRectangle (0.0f, 0.0f, w, h + 6.0f, 6.0f, 6.0f, true, true, false, false);
    // Down wins over highlighted: each channel of 232 becomes 201 when down and 216 when only
    // highlighted, fractions dropped.
    g.setColour (darker (juce::Colour (0xffe8e8e8), down ? 0.15f : (highlighted ? 0.07f : 0.0f)));
    g.fillPath (tab);

    const float cx = w / 2.0f, cy = h / 2.0f + 1.0f;
    // Since y grows downwards, d = -3 puts the tip 3 above cy and both ends 3 below it, pointing
    // up.
    const float d = pointsUp ? -3.0f : 3.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 6.0f, cy - d);
    chevron.lineTo (cx, cy + d);
    chevron.lineTo (cx + 6.0f, cy - d);
    g.setColour (juce::Colour (isEnabled() ? 0xff4a4a4a : 0xffa0a0a0));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
