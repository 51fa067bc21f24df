#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the layer rows in the layers panel: the row backgrounds (selected and not, for the plain
// row and for the taller row with a blend-mode box), the visibility toggle's open and closed eye, the name
// field, the card layer's lock and the source-picture button.

namespace
{
    const juce::Colour turquoise (81, 196, 212);
    const juce::Colour lightGrey (210, 210, 210);
    const juce::Colour eyeInk (52, 52, 52);

    // The divider separates the toggle column from the rest of the row: 2 px wide, its left edge 65 px
    // from the picture's left (32.5 px on screen).
    constexpr int dividerX = 65;
    constexpr int dividerWidth = 2;

    // The grip: a short row of small dots centred at the top edge, hinting that a row can be dragged.
    constexpr int dotCount = 5;
    constexpr float dotDiameter = 4.0f;
    constexpr float dotSpacing = 10.0f;
    constexpr float dotTop = 4.0f;

    // A hairline at the bottom keeps stacked rows apart.
    constexpr int bottomLine = 2;

    void drawRowBackground (juce::Graphics& g, int width, int height, bool selected)
    {
        const auto fill = selected ? turquoise : lightGrey;

        // Flat fill in whole pixels, so every pixel of the body has exactly the row's colour.
        g.setColour (fill);
        g.fillRect (0, 0, width, height - bottomLine);

        g.setColour (fill.darker (0.12f));
        g.fillRect (0, height - bottomLine, width, bottomLine);

        g.setColour (juce::Colours::white);
        g.fillRect (dividerX, 0, dividerWidth, height - bottomLine);

        // White dots read on the turquoise; on the grey a darker grey reads better than white.
        g.setColour (selected ? juce::Colours::white.withAlpha (0.85f) : fill.darker (0.35f));
        const auto rowWidth = (float) (dotCount - 1) * dotSpacing + dotDiameter;
        const auto firstX = ((float) width - rowWidth) * 0.5f;

        for (int i = 0; i < dotCount; ++i)
            g.fillEllipse (firstX + (float) i * dotSpacing, dotTop, dotDiameter, dotDiameter);
    }

    /** The almond outline of an eye across the picture, as a closed path. */
    juce::Path almond (float w, float h)
    {
        const auto left = w * 0.1f, right = w * 0.9f, middle = h * 0.5f;
        juce::Path path;
        path.startNewSubPath (left, middle);
        path.quadraticTo (w * 0.5f, h * 0.08f, right, middle);
        path.quadraticTo (w * 0.5f, h * 0.92f, left, middle);
        path.closeSubPath();
        return path;
    }
}

void drawLayerRowCompositeSelected (juce::Graphics& g, int width, int height)  { drawRowBackground (g, width, height, true); }
void drawLayerRowComposite (juce::Graphics& g, int width, int height)          { drawRowBackground (g, width, height, false); }
void drawLayerRowSelected (juce::Graphics& g, int width, int height)           { drawRowBackground (g, width, height, true); }
void drawLayerRow (juce::Graphics& g, int width, int height)                   { drawRowBackground (g, width, height, false); }

void drawLayerVisible (juce::Graphics& g, int width, int height)
{
    // An open eye: the almond outline with a round iris and a small white catch-light.
    const auto w = (float) width, h = (float) height;
    const auto line = w * 0.075f;          // 3 px at 40 px, 1.5 px on screen

    g.setColour (eyeInk);
    g.strokePath (almond (w, h), juce::PathStrokeType (line, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::rounded));

    const auto iris = w * 0.34f;
    g.fillEllipse (w * 0.5f - iris * 0.5f, h * 0.5f - iris * 0.5f, iris, iris);

    const auto glint = w * 0.1f;
    g.setColour (juce::Colours::white);
    g.fillEllipse (w * 0.5f - glint * 0.1f, h * 0.5f - iris * 0.3f, glint, glint);
}

void drawLayerHidden (juce::Graphics& g, int width, int height)
{
    // A closed eye: the lower lid's curve with four short lashes hanging from it, a little faded.
    const auto w = (float) width, h = (float) height;
    const auto line = w * 0.075f;
    const auto left = w * 0.1f, right = w * 0.9f, lidY = h * 0.42f;

    juce::Path lid;
    lid.startNewSubPath (left, lidY);
    lid.quadraticTo (w * 0.5f, h * 0.78f, right, lidY);

    g.setColour (eyeInk.withAlpha (0.8f));
    const juce::PathStrokeType stroke (line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.strokePath (lid, stroke);

    // Lashes leave the curve (a quadratic through lidY at t 0 and 1, lowest at t 0.5) pointing outwards.
    for (const auto t : { 0.2f, 0.4f, 0.6f, 0.8f })
    {
        const auto x = (1 - t) * (1 - t) * left + 2 * t * (1 - t) * (w * 0.5f) + t * t * right;
        const auto y = (1 - t) * (1 - t) * lidY + 2 * t * (1 - t) * (h * 0.78f) + t * t * lidY;
        const auto lean = (t - 0.5f) * w * 0.22f;

        juce::Path lash;
        lash.startNewSubPath (x, y);
        lash.lineTo (x + lean, y + h * 0.16f);
        g.strokePath (lash, stroke);
    }
}

void drawLayerNameField (juce::Graphics& g, int width, int height)
{
    // A dark, softly rounded field under the white name, with a lighter rim so it reads on either row colour.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (1.0f);
    const auto corner = (float) height * 0.22f;

    g.setColour (juce::Colour (88, 88, 88));
    g.fillRoundedRectangle (area, corner);

    g.setColour (juce::Colour (120, 120, 120));
    g.drawRoundedRectangle (area.reduced (1.0f), corner, 2.0f);
}

void drawLayerLock (juce::Graphics& g, int width, int height)
{
    // A closed padlock: a rounded body with a keyhole under a shackle.
    const auto w = (float) width, h = (float) height;
    const auto line = w * 0.09f;

    const juce::Rectangle<float> body (w * 0.2f, h * 0.45f, w * 0.6f, h * 0.45f);

    juce::Path shackle;
    shackle.startNewSubPath (w * 0.32f, body.getY());
    shackle.lineTo (w * 0.32f, h * 0.32f);
    shackle.cubicTo (w * 0.32f, h * 0.08f, w * 0.68f, h * 0.08f, w * 0.68f, h * 0.32f);
    shackle.lineTo (w * 0.68f, body.getY());

    g.setColour (eyeInk);
    g.strokePath (shackle, juce::PathStrokeType (line, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    g.fillRoundedRectangle (body, w * 0.06f);

    g.setColour (lightGrey);
    const auto hole = w * 0.12f;
    g.fillEllipse (body.getCentreX() - hole * 0.5f, body.getY() + body.getHeight() * 0.25f, hole, hole);
    g.fillRect (body.getCentreX() - hole * 0.2f, body.getY() + body.getHeight() * 0.45f, hole * 0.4f,
                body.getHeight() * 0.3f);
}

namespace
{
    /** A small framed landscape (a sun over a hill): the source-picture button. */
    void drawSourcePicture (juce::Graphics& g, int width, int height, bool pressed)
    {
        const auto w = (float) width, h = (float) height;
        const auto frame = juce::Rectangle<float> (w * 0.12f, h * 0.2f, w * 0.76f, h * 0.6f);
        const auto ink = pressed ? eyeInk.brighter (0.6f) : eyeInk;

        g.setColour (pressed ? turquoise : juce::Colours::white);
        g.fillRoundedRectangle (frame, w * 0.05f);

        g.setColour (ink);
        g.drawRoundedRectangle (frame, w * 0.05f, w * 0.06f);

        juce::Path hill;
        hill.startNewSubPath (frame.getX(), frame.getBottom());
        hill.quadraticTo (frame.getCentreX(), frame.getY() + frame.getHeight() * 0.3f, frame.getRight(),
                          frame.getBottom());
        hill.closeSubPath();
        g.fillPath (hill);

        const auto sun = w * 0.12f;
        g.fillEllipse (frame.getRight() - sun * 1.8f, frame.getY() + sun * 0.6f, sun, sun);
    }
}

void drawLayerSource (juce::Graphics& g, int width, int height)         { drawSourcePicture (g, width, height, false); }
void drawLayerSourcePressed (juce::Graphics& g, int width, int height)  { drawSourcePicture (g, width, height, true); }
