#include "resources/pictures/generator/InterfacePictureTable.h"

// The four buttons of the layers panel's title bar (add an effect, add, remove, duplicate): a light glyph
// on the dark title bar at rest, the accent colour while pressed. 70 x 88, shown at 35 x 44.

namespace
{
    const juce::Colour restInk (235, 235, 235);
    const juce::Colour pressedInk (81, 196, 212);

    // The glyph sits in a square in the middle of the picture; the rest stays clear so the buttons, which
    // overlap the title bar's edges, line up with the title's text.
    constexpr float glyphSize = 30.0f;
    constexpr float stroke = 4.0f;          // 2 px on screen

    juce::Rectangle<float> glyphArea (int width, int height)
    {
        return juce::Rectangle<float> (glyphSize, glyphSize).withCentre ({ width * 0.5f, height * 0.5f + 2.0f });
    }

    void drawPlus (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto c = area.getCentre();
        const auto half = area.getWidth() * 0.5f;
        g.fillRoundedRectangle (c.x - half, c.y - stroke * 0.5f, half * 2.0f, stroke, stroke * 0.5f);
        g.fillRoundedRectangle (c.x - stroke * 0.5f, c.y - half, stroke, half * 2.0f, stroke * 0.5f);
    }

    void drawAdd (juce::Graphics& g, int width, int height, juce::Colour ink)
    {
        g.setColour (ink);
        drawPlus (g, glyphArea (width, height).reduced (2.0f));
    }

    /** A small plus with a four-pointed sparkle at its upper right: an effect added to the layer. */
    void drawAddEffect (juce::Graphics& g, int width, int height, juce::Colour ink)
    {
        const auto area = glyphArea (width, height);
        g.setColour (ink);
        drawPlus (g, area.withTrimmedTop (10.0f).withTrimmedRight (10.0f).reduced (1.0f));

        const juce::Point<float> star (area.getRight() - 5.0f, area.getY() + 5.0f);
        const float outer = 6.0f, inner = 1.6f;
        juce::Path sparkle;
        sparkle.addStar (star, 4, inner, outer);
        g.fillPath (sparkle);
    }

    /** A bin: lid with its handle, and a body with two grooves. */
    void drawRemove (juce::Graphics& g, int width, int height, juce::Colour ink)
    {
        const auto area = glyphArea (width, height);
        g.setColour (ink);

        const auto lidY = area.getY() + 5.0f;
        g.fillRoundedRectangle (area.getX() + 2.0f, lidY, area.getWidth() - 4.0f, stroke, 1.5f);
        g.drawRoundedRectangle (area.getCentreX() - 5.0f, area.getY() + 1.0f, 10.0f, 5.0f, 1.5f, stroke * 0.6f);

        juce::Path body;
        const auto top = lidY + stroke + 2.0f, bottom = area.getBottom();
        body.startNewSubPath (area.getX() + 5.0f, top);
        body.lineTo (area.getX() + 7.0f, bottom);
        body.lineTo (area.getRight() - 7.0f, bottom);
        body.lineTo (area.getRight() - 5.0f, top);
        g.strokePath (body, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        for (const auto x : { area.getCentreX() - 4.0f, area.getCentreX() + 4.0f })
            g.fillRoundedRectangle (x - 1.0f, top + 4.0f, 2.0f, bottom - top - 8.0f, 1.0f);
    }

    /** Two overlapping sheets, the front one filled. */
    void drawDuplicate (juce::Graphics& g, int width, int height, juce::Colour ink)
    {
        const auto area = glyphArea (width, height);
        const auto sheet = area.getWidth() * 0.66f;
        g.setColour (ink);
        g.drawRoundedRectangle (area.getX() + 1.0f, area.getY() + 1.0f, sheet, sheet, 3.0f, stroke * 0.75f);
        g.fillRoundedRectangle (area.getRight() - sheet - 1.0f, area.getBottom() - sheet - 1.0f, sheet, sheet, 3.0f);
    }
}

void drawLayersAdd (juce::Graphics& g, int width, int height)                 { drawAdd (g, width, height, restInk); }
void drawLayersAddPressed (juce::Graphics& g, int width, int height)          { drawAdd (g, width, height, pressedInk); }
void drawLayersAddEffect (juce::Graphics& g, int width, int height)           { drawAddEffect (g, width, height, restInk); }
void drawLayersAddEffectPressed (juce::Graphics& g, int width, int height)    { drawAddEffect (g, width, height, pressedInk); }
void drawLayersRemove (juce::Graphics& g, int width, int height)              { drawRemove (g, width, height, restInk); }
void drawLayersRemovePressed (juce::Graphics& g, int width, int height)       { drawRemove (g, width, height, pressedInk); }
void drawLayersDuplicate (juce::Graphics& g, int width, int height)           { drawDuplicate (g, width, height, restInk); }
void drawLayersDuplicatePressed (juce::Graphics& g, int width, int height)    { drawDuplicate (g, width, height, pressedInk); }
