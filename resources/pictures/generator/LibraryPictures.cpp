#include "resources/pictures/generator/InterfacePictureTable.h"

// The library shelf's tiles (its mode tabs and the shape category strip), the category drop-down's chevron
// and the strip's scroll triangles. Each is drawn scaled into its control, so the lines are one pixel of the
// picture whatever the tile's width.

namespace
{
    const juce::Colour tileTop (220, 222, 223), tileSide (229, 229, 229), tileBottom (179, 179, 179);
    const juce::Colour tileFaceSelected (81, 196, 212);
    const juce::Colour chevronGrey (77, 77, 77);
    const juce::Colour triangleTeal (79, 195, 212), trianglePressed (96, 99, 102);

    /** A face with one-pixel lines at the top, the left and the bottom, and the last tile's at the right. */
    void drawLibraryTile (juce::Graphics& g, int width, int height, bool selected, bool last)
    {
        g.setColour (selected ? tileFaceSelected : juce::Colours::white);
        g.fillRect (0, 0, width, height);
        g.setColour (tileTop);
        g.fillRect (0, 0, width, 1);
        g.setColour (tileSide);
        g.fillRect (0, 0, 1, height);

        if (last)
            g.fillRect (width - 1, 0, 1, height);

        g.setColour (tileBottom);
        g.fillRect (0, height - 1, width, 1);
    }

    /** A solid triangle in the middle of the picture, pointing left or right. */
    void drawTriangle (juce::Graphics& g, int width, int height, bool pointsLeft, juce::Colour colour)
    {
        const float cx = width * 0.5f, cy = height * 0.5f, reach = juce::jmin (width, height) * 0.2f;
        const float tip = pointsLeft ? cx - reach * 0.75f : cx + reach * 0.75f;
        const float back = pointsLeft ? cx + reach * 0.75f : cx - reach * 0.75f;

        juce::Path triangle;
        triangle.addTriangle (tip, cy, back, cy - reach, back, cy + reach);
        g.setColour (colour);
        g.fillPath (triangle);
    }
}

void drawLibraryTile (juce::Graphics& g, int width, int height)                 { drawLibraryTile (g, width, height, false, false); }
void drawLibraryTileSelected (juce::Graphics& g, int width, int height)         { drawLibraryTile (g, width, height, true, false); }
void drawLibraryTileLast (juce::Graphics& g, int width, int height)             { drawLibraryTile (g, width, height, false, true); }
void drawLibraryTileLastSelected (juce::Graphics& g, int width, int height)     { drawLibraryTile (g, width, height, true, true); }

void drawLibraryCategoryChevron (juce::Graphics& g, int width, int height)
{
    // Small: it sits in a 41 x 28 button beside the strip.
    const float cx = width * 0.5f, cy = height * 0.5f, reach = height / 6.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - reach, cy - reach * 0.5f);
    chevron.lineTo (cx, cy + reach * 0.5f);
    chevron.lineTo (cx + reach, cy - reach * 0.5f);
    g.setColour (chevronGrey);
    g.strokePath (chevron, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawLibraryArrowLeft (juce::Graphics& g, int width, int height)            { drawTriangle (g, width, height, true, triangleTeal); }
void drawLibraryArrowLeftPressed (juce::Graphics& g, int width, int height)     { drawTriangle (g, width, height, true, trianglePressed); }
void drawLibraryArrowRight (juce::Graphics& g, int width, int height)           { drawTriangle (g, width, height, false, triangleTeal); }
void drawLibraryArrowRightPressed (juce::Graphics& g, int width, int height)    { drawTriangle (g, width, height, false, trianglePressed); }
