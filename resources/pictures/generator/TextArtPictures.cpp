#include "resources/pictures/generator/InterfacePictureTable.h"

// The text layer's pictures: its page's tab (a letter T, 48 x 48, grey at rest and turquoise when chosen),
// the text-art panel's alignment icons (16 x 16: three bars set left, centred, right) and its block-shadow
// direction icons (24 x 24: a square with its solid shadow straight down and down to the right; the panel
// mirrors the latter for down-left).

namespace
{
    const juce::Colour tabGrey (96, 99, 102);
    const juce::Colour tabTurquoise (79, 195, 212);
    const juce::Colour iconInk (232, 232, 232);
    const juce::Colour shadowInk (120, 124, 128);

    void drawTextTab (juce::Graphics& g, int width, int height, juce::Colour ink)
    {
        const auto t = juce::AffineTransform::scale ((float) width / 48.0f, (float) height / 48.0f);
        juce::Path letter;
        letter.addRoundedRectangle (9.0f, 8.0f, 30.0f, 6.0f, 1.5f);
        letter.addRoundedRectangle (21.0f, 8.0f, 6.0f, 32.0f, 1.5f);
        letter.applyTransform (t);
        g.setColour (ink);
        g.fillPath (letter);
    }

    /** Three bars of 10, 14 and 8 units of a 16-unit square, set against one side or centred. */
    void drawAlignment (juce::Graphics& g, int width, int height, int side)
    {
        const float sx = (float) width / 16.0f, sy = (float) height / 16.0f;
        const float lengths[] = { 12.0f, 8.0f, 10.0f, 6.0f };
        g.setColour (iconInk);

        for (int i = 0; i < 4; ++i)
        {
            const float length = lengths[i];
            const float x = side == 0 ? 2.0f : side == 1 ? (16.0f - length) * 0.5f : 14.0f - length;
            g.fillRect ((x) * sx, (2.5f + 3.0f * (float) i) * sy, length * sx, 1.5f * sy);
        }
    }

    /** A light square with its dark block shadow falling along (dx, dy). */
    void drawDepth (juce::Graphics& g, int width, int height, float dx, float dy)
    {
        const float sx = (float) width / 24.0f, sy = (float) height / 24.0f;
        juce::Path block;
        const float x = 6.0f - dx * 1.5f, y = 4.0f;

        for (int step = 6; step >= 1; --step)
            block.addRectangle ((x + dx * (float) step) * sx, (y + dy * (float) step) * sy, 12.0f * sx, 12.0f * sy);

        g.setColour (shadowInk);
        g.fillPath (block);
        g.setColour (iconInk);
        g.fillRect (x * sx, y * sy, 12.0f * sx, 12.0f * sy);
    }
}

void drawTextTabNormal (juce::Graphics& g, int width, int height)      { drawTextTab (g, width, height, tabGrey); }
void drawTextTabDown (juce::Graphics& g, int width, int height)        { drawTextTab (g, width, height, tabTurquoise); }
void drawTextAlignLeft (juce::Graphics& g, int width, int height)      { drawAlignment (g, width, height, 0); }
void drawTextAlignCentre (juce::Graphics& g, int width, int height)    { drawAlignment (g, width, height, 1); }
void drawTextAlignRight (juce::Graphics& g, int width, int height)     { drawAlignment (g, width, height, 2); }
void drawTextDepthDown (juce::Graphics& g, int width, int height)      { drawDepth (g, width, height, 0.0f, 1.0f); }
void drawTextDepthDownRight (juce::Graphics& g, int width, int height) { drawDepth (g, width, height, 0.8f, 0.8f); }
