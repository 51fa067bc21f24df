#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the save-and-share menu: the icon an entry shows when it has none of its own, and the icons of
// the "Save", "Save Preset" and "Follow Us" entries.
//
// The menu draws its icons at 28 px on the dark grey bubble, about a fifth of their size here, so each is a
// coloured rounded tile with a bold white glyph: strokes of 13 px come out near 2.5 px on screen.

namespace
{
    constexpr float glyphStroke = 13.0f;

    const juce::PathStrokeType glyphLine (glyphStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    /** The tile every entry icon sits on: a rounded square with a lighter top, inset by a pixel or two. */
    juce::Rectangle<float> drawTile (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced ((float) width * 0.02f);
        const auto corner = area.getWidth() * 0.22f;

        g.setGradientFill (juce::ColourGradient (colour.brighter (0.25f), area.getCentreX(), area.getY(),
                                                 colour.darker (0.15f), area.getCentreX(), area.getBottom(), false));
        g.fillRoundedRectangle (area, corner);
        return area;
    }

    /** A point of the tile given as fractions of its width and height. */
    juce::Point<float> at (juce::Rectangle<float> tile, float fx, float fy)
    {
        return { tile.getX() + tile.getWidth() * fx, tile.getY() + tile.getHeight() * fy };
    }
}

void drawSharePlaceholderIcon (juce::Graphics& g, int width, int height)
{
    // A blank application tile: grey, with a thin light frame and a dot, so a missing icon still reads as one.
    const auto tile = drawTile (g, width, height, juce::Colour (110, 110, 114));

    g.setColour (juce::Colour (200, 200, 204));
    g.drawRoundedRectangle (tile.reduced (tile.getWidth() * 0.2f), tile.getWidth() * 0.1f, 2.5f);
    g.fillEllipse (juce::Rectangle<float> (tile.getWidth() * 0.16f, tile.getWidth() * 0.16f).withCentre (tile.getCentre()));
}

void drawShareSave (juce::Graphics& g, int width, int height)
{
    // An arrow down into a tray.
    const auto tile = drawTile (g, width, height, juce::Colour (64, 170, 190));
    g.setColour (juce::Colours::white);

    juce::Path arrow;
    arrow.startNewSubPath (at (tile, 0.5f, 0.18f));
    arrow.lineTo (at (tile, 0.5f, 0.58f));
    arrow.startNewSubPath (at (tile, 0.32f, 0.42f));
    arrow.lineTo (at (tile, 0.5f, 0.60f));
    arrow.lineTo (at (tile, 0.68f, 0.42f));

    juce::Path tray;
    tray.startNewSubPath (at (tile, 0.2f, 0.6f));
    tray.lineTo (at (tile, 0.2f, 0.8f));
    tray.lineTo (at (tile, 0.8f, 0.8f));
    tray.lineTo (at (tile, 0.8f, 0.6f));

    g.strokePath (arrow, glyphLine);
    g.strokePath (tray, glyphLine);
}

void drawSharePreset (juce::Graphics& g, int width, int height)
{
    // Three slider rails with their knobs: a saved set of settings.
    const auto tile = drawTile (g, width, height, juce::Colour (200, 170, 60));
    g.setColour (juce::Colours::white);

    const float rows[] = { 0.28f, 0.5f, 0.72f };
    const float knobs[] = { 0.62f, 0.34f, 0.56f };
    const auto knobSize = tile.getWidth() * 0.15f;

    for (int i = 0; i < 3; ++i)
    {
        juce::Path rail;
        rail.startNewSubPath (at (tile, 0.2f, rows[i]));
        rail.lineTo (at (tile, 0.8f, rows[i]));
        g.strokePath (rail, juce::PathStrokeType (glyphStroke * 0.6f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
        g.fillEllipse (juce::Rectangle<float> (knobSize, knobSize).withCentre (at (tile, knobs[i], rows[i])));
    }
}

void drawShareSocial (juce::Graphics& g, int width, int height)
{
    // A speech bubble holding a heart.
    const auto tile = drawTile (g, width, height, juce::Colour (214, 92, 100));
    g.setColour (juce::Colours::white);

    const auto bubble = juce::Rectangle<float> (at (tile, 0.18f, 0.2f), at (tile, 0.82f, 0.68f));
    juce::Path outline;
    outline.addRoundedRectangle (bubble, bubble.getHeight() * 0.3f);
    juce::Path tail;
    tail.startNewSubPath (at (tile, 0.34f, 0.66f));
    tail.lineTo (at (tile, 0.3f, 0.82f));
    tail.lineTo (at (tile, 0.48f, 0.68f));
    g.strokePath (outline, glyphLine);
    g.strokePath (tail, glyphLine);

    // Two circles over a triangle make the heart.
    const auto r = bubble.getWidth() * 0.1f;
    const auto centre = bubble.getCentre().translated (0.0f, -r * 0.3f);
    juce::Path heart;
    heart.addEllipse (centre.x - 2.0f * r, centre.y - r, 2.0f * r, 2.0f * r);
    heart.addEllipse (centre.x, centre.y - r, 2.0f * r, 2.0f * r);
    heart.addTriangle (centre.x - 1.93f * r, centre.y + 0.35f * r, centre.x + 1.93f * r, centre.y + 0.35f * r,
                       centre.x, centre.y + 2.3f * r);
    g.fillPath (heart);
}
