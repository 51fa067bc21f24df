#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's titled panels: the activity card and the frame strips (title, body, footer,
// each a left cap, a stretched centre and a right cap) and the insets.

namespace
{
    juce::Colour grey (int level)
    {
        return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level);
    }

    /** A fine grain of light and dark specks over what is drawn, the same for every run (fixed seed) so the
        embedded pictures only change when this code does.
    */
    void addGrain (juce::Graphics& g, int width, int height, int seed, float strength)
    {
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto value = random.nextFloat() * 2.0f - 1.0f;
                g.setColour ((value > 0 ? juce::Colours::white : juce::Colours::black)
                                 .withAlpha (std::abs (value) * strength));
                g.fillRect (x, y, 1, 1);
            }
        }
    }

    enum class Side { left, centre, right };

    /** One piece of a frame strip: a vertical shade from top to bottom level with grain; the caps add the
        strip's outer edge (a light line on the left, a dark one on the right), and a strip may have a light
        line along its top and a dark one along its bottom.
    */
    void drawStripPiece (juce::Graphics& g, int width, int height, Side side, int topLevel, int bottomLevel,
                         bool topLight, bool bottomDark, int seed)
    {
        for (int y = 0; y < height; ++y)
        {
            const auto level = topLevel + ((bottomLevel - topLevel) * y) / juce::jmax (1, height - 1);
            g.setColour (grey (level));
            g.fillRect (0, y, width, 1);
        }

        addGrain (g, width, height, seed, 0.05f);

        // Edges are 2 px wide: one pixel once drawn at half size.
        if (topLight)
        {
            g.setColour (grey (topLevel + 26));
            g.fillRect (0, 0, width, 2);
        }

        if (bottomDark)
        {
            g.setColour (grey (22));
            g.fillRect (0, height - 2, width, 2);
        }

        if (side == Side::left)
        {
            g.setColour (grey (topLevel + 18));
            g.fillRect (0, 0, 2, height);
        }
        else if (side == Side::right)
        {
            g.setColour (grey (24));
            g.fillRect (width - 2, 0, 2, height);
        }
    }

    // Levels of the three strips: the title bar a little lighter than the body, the footer shading down.
    void titlePiece (juce::Graphics& g, int w, int h, Side side)    { drawStripPiece (g, w, h, side, 74, 56, true, true, 11); }
    void bodyPiece (juce::Graphics& g, int w, int h, Side side)     { drawStripPiece (g, w, h, side, 46, 46, false, false, 12); }
    void footerPiece (juce::Graphics& g, int w, int h, Side side)   { drawStripPiece (g, w, h, side, 56, 44, true, true, 13); }
}

void drawPanelTitleLeft (juce::Graphics& g, int width, int height)      { titlePiece (g, width, height, Side::left); }
void drawPanelTitleCentre (juce::Graphics& g, int width, int height)    { titlePiece (g, width, height, Side::centre); }
void drawPanelTitleRight (juce::Graphics& g, int width, int height)     { titlePiece (g, width, height, Side::right); }
void drawPanelBodyLeft (juce::Graphics& g, int width, int height)       { bodyPiece (g, width, height, Side::left); }
void drawPanelBodyCentre (juce::Graphics& g, int width, int height)     { bodyPiece (g, width, height, Side::centre); }
void drawPanelBodyRight (juce::Graphics& g, int width, int height)      { bodyPiece (g, width, height, Side::right); }
void drawPanelFooterLeft (juce::Graphics& g, int width, int height)     { footerPiece (g, width, height, Side::left); }
void drawPanelFooterCentre (juce::Graphics& g, int width, int height)   { footerPiece (g, width, height, Side::centre); }
void drawPanelFooterRight (juce::Graphics& g, int width, int height)    { footerPiece (g, width, height, Side::right); }

void drawPanelInset (juce::Graphics& g, int width, int height)
{
    // Stretched to rectangles of any size, so only a one-pixel border: it stays thin across the width and
    // the grain keeps the inside from looking flat however far it is stretched.
    g.fillAll (grey (38));
    addGrain (g, width, height, 14, 0.04f);
    g.setColour (grey (24));
    g.drawRect (0, 0, width, height, 1);
}

void drawActivityCard (juce::Graphics& g, int width, int height)
{
    // A dark rounded card 14 px inside the picture, so its soft shadow has room on every side.
    const auto card = juce::Rectangle<float> ((float) width, (float) height).reduced (14.0f);
    const auto corner = 18.0f;

    juce::Path shape;
    shape.addRoundedRectangle (card, corner);

    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 14, { 0, 3 }).drawForPath (g, shape);

    g.setGradientFill (juce::ColourGradient (grey (66), 0.0f, card.getY(), grey (44), 0.0f, card.getBottom(), false));
    g.fillPath (shape);

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.strokePath (shape, juce::PathStrokeType (2.0f));
}
