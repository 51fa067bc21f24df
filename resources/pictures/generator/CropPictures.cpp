#include "resources/pictures/generator/InterfacePictureTable.h"

// The crop panel's apply button and corner handles, and the strip under a dragged layer row.

namespace
{
    constexpr juce::uint32 turquoise = 0xff4ebfd0;

    /** The apply button: a turquoise capsule, outlined at rest and filled while pressed. */
    void drawApplyCapsule (juce::Graphics& g, int width, int height, bool pressed)
    {
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (3.0f);
        const auto corner = area.getHeight() * 0.5f;

        g.setColour (juce::Colour (turquoise).withAlpha (pressed ? 1.0f : 0.28f));
        g.fillRoundedRectangle (area, corner);
        g.setColour (juce::Colour (turquoise));
        g.drawRoundedRectangle (area, corner, 3.0f);
    }

    /** A corner handle: a thick white L whose corner sits at the picture's centre, opening towards the
        crop rectangle (dx, dy: the directions its arms run), with a dark outline that keeps it visible on a
        bright photo.
    */
    void drawHandle (juce::Graphics& g, int width, int height, float dx, float dy)
    {
        const float cx = width * 0.5f, cy = height * 0.5f;
        const float arm = width * 0.42f;

        juce::Path l;
        l.startNewSubPath (cx + dx * arm, cy);
        l.lineTo (cx, cy);
        l.lineTo (cx, cy + dy * arm);

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (l, juce::PathStrokeType (width * 0.24f, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::square));
        g.setColour (juce::Colours::white);
        g.strokePath (l, juce::PathStrokeType (width * 0.14f, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::square));
    }
}

void drawCropApply (juce::Graphics& g, int width, int height)           { drawApplyCapsule (g, width, height, false); }
void drawCropApplyPressed (juce::Graphics& g, int width, int height)    { drawApplyCapsule (g, width, height, true); }

void drawCropHandleTopLeft (juce::Graphics& g, int width, int height)       { drawHandle (g, width, height, 1.0f, 1.0f); }
void drawCropHandleTopRight (juce::Graphics& g, int width, int height)      { drawHandle (g, width, height, -1.0f, 1.0f); }
void drawCropHandleBottomLeft (juce::Graphics& g, int width, int height)    { drawHandle (g, width, height, 1.0f, -1.0f); }
void drawCropHandleBottomRight (juce::Graphics& g, int width, int height)   { drawHandle (g, width, height, -1.0f, -1.0f); }

void drawLayerDragShadow (juce::Graphics& g, int width, int height)
{
    // Darkest just under the row, fading out downwards.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);
}
