#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's buttons and sliders: the three-piece capsule of the confirm and close buttons,
// the toolbar button's two backgrounds and the slider knob.

namespace
{
    const juce::Colour turquoise (81, 196, 212);
}

// The caps are the ends of one rounded bar three pieces wide; the middle is its straight run, with its edges
// on the same rows, so no seam shows where the pieces meet.
void drawCapsulePiece (juce::Graphics& g, int width, int height, int piece, bool filled)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto line = 3.0f;                                // 1.5 px once drawn at half size
    const auto corner = juce::jmin (w - 1.0f, h * 0.5f);   // the ends round off within their caps

    g.setColour (turquoise);

    // The middle is the straight run: plain rectangles, every column alike, so that stretching it shows
    // no stripes (a path's edge can leave a column a shade short of opaque).
    if (piece == 1)
    {
        if (filled)
        {
            g.fillAll();
        }
        else
        {
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, line));
            g.fillRect (juce::Rectangle<float> (0.0f, h - line, w, line));
        }

        return;
    }

    juce::Path capsule;
    capsule.addRoundedRectangle (line * 0.5f, line * 0.5f, 3.0f * w - line, h - line, corner);

    g.addTransform (juce::AffineTransform::translation (-w * (float) piece, 0.0f));

    if (filled)
    {
        capsule.clear();
        capsule.addRoundedRectangle (0.0f, 0.0f, 3.0f * w, h, corner);
        g.fillPath (capsule);
    }
    else
    {
        g.strokePath (capsule, juce::PathStrokeType (line));
    }
}

void drawCapsuleOutlineLeft (juce::Graphics& g, int width, int height)      { drawCapsulePiece (g, width, height, 0, false); }
void drawCapsuleOutlineMiddle (juce::Graphics& g, int width, int height)    { drawCapsulePiece (g, width, height, 1, false); }
void drawCapsuleOutlineRight (juce::Graphics& g, int width, int height)     { drawCapsulePiece (g, width, height, 2, false); }
void drawCapsuleFilledLeft (juce::Graphics& g, int width, int height)       { drawCapsulePiece (g, width, height, 0, true); }
void drawCapsuleFilledMiddle (juce::Graphics& g, int width, int height)     { drawCapsulePiece (g, width, height, 1, true); }
void drawCapsuleFilledRight (juce::Graphics& g, int width, int height)      { drawCapsulePiece (g, width, height, 2, true); }

void drawNothing (juce::Graphics&, int, int)
{
    // The toolbar button's rest and hover picture: the button stays invisible until it is held down.
}

void drawToolbarPressed (juce::Graphics& g, int width, int height)
{
    // A dark rounded plate inside a 4 px transparent margin, shaded from (58, 58, 59) at the top to
    // (38, 38, 39) at the bottom.
    const auto plate = juce::Rectangle<float> ((float) width, (float) height).reduced (4.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (58, 58, 59), 0.0f, plate.getY(),
                                             juce::Colour (38, 38, 39), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 10.0f);
}

void drawSliderKnob (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto radius = juce::jmin (w, h) * 0.5f - 3.0f;
    const auto centre = juce::Point<float> (w * 0.5f, h * 0.5f - 1.0f);

    // Soft shadow: rings of falling opacity, a little below the knob.
    for (int i = 4; i >= 1; --i)
    {
        const auto spread = radius + (float) i * 0.75f;
        g.setColour (juce::Colours::black.withAlpha (0.09f));
        g.fillEllipse (centre.x - spread, centre.y + 1.5f - spread, spread * 2.0f, spread * 2.0f);
    }

    const auto knob = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    g.setColour (juce::Colour (0xff8e908f));
    g.fillEllipse (knob);

    // A light rim, brighter at the top where the light falls.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8eaea), 0.0f, knob.getY(),
                                             juce::Colour (0xffb4b6b5), 0.0f, knob.getBottom(), false));
    g.drawEllipse (knob.reduced (1.0f), 2.0f);
}
