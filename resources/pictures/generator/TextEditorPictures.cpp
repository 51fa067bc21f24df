#include "resources/pictures/generator/InterfacePictureTable.h"

#include <cmath>

// Pictures of the text editor, registered by name at start: alignment and text buttons, the top-bar and
// textured buttons, the handles of placed items, the text bar and editor backgrounds, the text tools.
// Drawn plainly in the toolkit's dark style: greys of the panels, light marks, the turquoise accent.

namespace
{
    const juce::Colour turquoise (81, 196, 212);
    const juce::Colour mark (236, 236, 236);            // light marks on the dark buttons
    const juce::Colour panelGrey (53, 53, 53);

    juce::Rectangle<float> areaOf (int width, int height)
    {
        return { (float) width, (float) height };
    }

    /** Four lines of text, the 2nd and 4th shorter, flush left, centred or flush right. The lines start on
        even rows 8 apart and have even lengths, so at half size each is one crisp 2 px line.
    */
    void drawAlignmentLines (juce::Graphics& g, int width, int height, juce::Justification justification)
    {
        const float line = 4.0f;
        const float step = 8.0f;
        const float linesHeight = 3.0f * step + line;
        const float top = 2.0f * std::floor (((float) height - linesHeight) * 0.25f);
        const auto area = areaOf (width, height).reduced (8.0f, 0.0f).withY (top).withHeight (linesHeight);

        g.setColour (mark);

        for (int i = 0; i < 4; ++i)
        {
            const float length = i % 2 == 0 ? area.getWidth() : 2.0f * std::round (area.getWidth() * 0.31f);
            float x = area.getX();

            if (justification == juce::Justification::horizontallyCentred)
                x = area.getCentreX() - length * 0.5f;
            else if (justification == juce::Justification::right)
                x = area.getRight() - length;

            g.fillRoundedRectangle ({ x, area.getY() + step * (float) i, length, line }, line * 0.5f);
        }
    }

    /** A rounded button face shaded from top to bottom with a lighter rim; top-rounded only for tabs. */
    void drawButtonFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom,
                         bool roundTopOnly)
    {
        const float corner = 8.0f;
        juce::Path face;

        if (roundTopOnly)
            face.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      corner, corner, true, true, false, false);
        else
            face.addRoundedRectangle (area, corner);

        g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
        g.fillPath (face);

        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.strokePath (face, juce::PathStrokeType (2.0f));
    }

    /** The textured button: a face with a fine diagonal grain. */
    void drawTexturedButton (juce::Graphics& g, int width, int height, bool down)
    {
        const auto area = areaOf (width, height).reduced (2.0f);
        drawButtonFace (g, area, down ? juce::Colour (40, 40, 41) : juce::Colour (92, 92, 94),
                        down ? juce::Colour (58, 58, 60) : juce::Colour (58, 58, 60), false);

        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (area.reduced (2.0f), 7.0f);
        g.reduceClipRegion (clip);
        g.setColour (juce::Colours::white.withAlpha (down ? 0.04f : 0.07f));

        for (float x = -area.getHeight(); x < area.getRight(); x += 6.0f)
            g.drawLine (x, area.getBottom(), x + area.getHeight(), area.getY(), 1.5f);
    }

    /** The top bar's tab button: top corners rounded; the down state in the accent. */
    void drawTopButton (juce::Graphics& g, int width, int height, bool down)
    {
        const auto area = areaOf (width, height).reduced (2.0f, 0.0f).withTrimmedTop (2.0f);

        if (down)
            drawButtonFace (g, area, turquoise.brighter (0.15f), turquoise.darker (0.35f), true);
        else
            drawButtonFace (g, area, juce::Colour (84, 84, 86), juce::Colour (48, 48, 50), true);
    }

    /** The close handle of a placed item: a disc with a white cross and a dark rim; the accent under the
        mouse.
    */
    void drawCloseHandle (juce::Graphics& g, int width, int height, bool over)
    {
        const auto disc = areaOf (width, height).reduced (6.0f);
        const float side = juce::jmin (disc.getWidth(), disc.getHeight());
        const auto circle = disc.withSizeKeepingCentre (side, side);

        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillEllipse (circle.translated (0.0f, 2.0f).expanded (2.0f));
        g.setColour (over ? turquoise : juce::Colour (70, 70, 72));
        g.fillEllipse (circle);
        g.setColour (juce::Colours::white);
        g.drawEllipse (circle.reduced (1.5f), 3.0f);

        const auto cross = circle.reduced (side * 0.3f);
        g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 6.0f);
        g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 6.0f);
    }

    /** The letter T of the text tools, in the given area. */
    void drawLetterT (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const float bar = area.getHeight() * 0.18f;
        g.setColour (mark);
        g.fillRect (area.withHeight (bar));
        g.fillRect (area.withSizeKeepingCentre (bar * 1.15f, area.getHeight()).withTrimmedTop (bar * 0.5f));
    }
}

void drawAlignCenter (juce::Graphics& g, int width, int height)
{
    drawAlignmentLines (g, width, height, juce::Justification::horizontallyCentred);
}

void drawAlignLeft (juce::Graphics& g, int width, int height)
{
    drawAlignmentLines (g, width, height, juce::Justification::left);
}

void drawAlignRight (juce::Graphics& g, int width, int height)
{
    drawAlignmentLines (g, width, height, juce::Justification::right);
}

void drawTextColourButton (juce::Graphics& g, int width, int height)
{
    // A letter A over a bar of colour.
    const auto area = areaOf (width, height).reduced (4.0f);
    const auto letterArea = area.withTrimmedBottom (14.0f);

    juce::Path letter;
    const float stroke = 6.0f;
    letter.startNewSubPath (letterArea.getX() + 4.0f, letterArea.getBottom());
    letter.lineTo (letterArea.getCentreX(), letterArea.getY() + 2.0f);
    letter.lineTo (letterArea.getRight() - 4.0f, letterArea.getBottom());
    letter.startNewSubPath (letterArea.getX() + 11.0f, letterArea.getY() + letterArea.getHeight() * 0.66f);
    letter.lineTo (letterArea.getRight() - 11.0f, letterArea.getY() + letterArea.getHeight() * 0.66f);
    g.setColour (mark);
    g.strokePath (letter, juce::PathStrokeType (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto bar = area.withTop (area.getBottom() - 9.0f);
    g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (232, 64, 64), bar.getX(),
                                                         juce::Colour (64, 120, 232), bar.getRight()));
    g.fillRoundedRectangle (bar, 2.0f);
}

void drawTexturedButtonDown (juce::Graphics& g, int width, int height)   { drawTexturedButton (g, width, height, true); }
void drawTexturedButtonUp (juce::Graphics& g, int width, int height)     { drawTexturedButton (g, width, height, false); }
void drawTopButtonDown (juce::Graphics& g, int width, int height)        { drawTopButton (g, width, height, true); }
void drawTopButtonUp (juce::Graphics& g, int width, int height)          { drawTopButton (g, width, height, false); }

void drawCalendarButton (juce::Graphics& g, int width, int height)
{
    // A page with a turquoise header, two rings and a grid of days.
    const auto page = areaOf (width, height).reduced (8.0f, 6.0f).withTrimmedTop (4.0f);
    g.setColour (mark);
    g.fillRoundedRectangle (page, 4.0f);
    g.setColour (turquoise);
    g.fillRoundedRectangle (page.withHeight (10.0f), 4.0f);
    g.fillRect (page.withHeight (5.0f).translated (0.0f, 5.0f));

    g.setColour (panelGrey);

    for (float x : { page.getX() + 10.0f, page.getRight() - 14.0f })
        g.fillRoundedRectangle ({ x, page.getY() - 5.0f, 4.0f, 10.0f }, 2.0f);

    const float cellW = (page.getWidth() - 8.0f) / 5.0f;
    const float cellH = (page.getHeight() - 18.0f) / 3.0f;

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            g.fillRect (page.getX() + 4.0f + cellW * (float) column + 1.0f, page.getY() + 14.0f + cellH * (float) row + 1.0f,
                        cellW - 3.0f, cellH - 3.0f);
}

void drawClearTextButton (juce::Graphics& g, int width, int height)
{
    // A delete key: a tag pointing left with a cross in it.
    const auto area = areaOf (width, height).reduced (6.0f, 8.0f);
    const float tip = area.getHeight() * 0.5f;
    juce::Path key;
    key.startNewSubPath (area.getX(), area.getCentreY());
    key.lineTo (area.getX() + tip, area.getY());
    key.lineTo (area.getRight(), area.getY());
    key.lineTo (area.getRight(), area.getBottom());
    key.lineTo (area.getX() + tip, area.getBottom());
    key.closeSubPath();
    key = key.createPathWithRoundedCorners (4.0f);

    g.setColour (mark);
    g.fillPath (key);

    const auto cross = juce::Rectangle<float> (area.getX() + tip, area.getY(), area.getWidth() - tip, area.getHeight())
                           .withSizeKeepingCentre (14.0f, 14.0f);
    g.setColour (panelGrey);
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 4.0f);
    g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 4.0f);
}

void drawKeyboardButton (juce::Graphics& g, int width, int height)
{
    // A keyboard: a rounded outline with three rows of keys and a space bar.
    const auto body = areaOf (width, height).reduced (5.0f, 10.0f);
    g.setColour (mark);
    g.drawRoundedRectangle (body, 5.0f, 3.0f);

    const auto keys = body.reduced (6.0f, 5.0f);
    const float keyW = keys.getWidth() / 8.0f;
    const float keyH = keys.getHeight() / 4.0f;

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 8; ++column)
            g.fillRect (keys.getX() + keyW * (float) column + 1.0f, keys.getY() + keyH * (float) row + 1.0f,
                        keyW - 2.0f, keyH - 2.0f);

    g.fillRect (keys.getX() + keyW * 2.0f, keys.getY() + keyH * 3.0f + 1.0f, keyW * 4.0f, keyH - 2.0f);
}

void drawCloseHandleOver (juce::Graphics& g, int width, int height)      { drawCloseHandle (g, width, height, true); }
void drawCloseHandleUp (juce::Graphics& g, int width, int height)        { drawCloseHandle (g, width, height, false); }

void drawRotateHandle (juce::Graphics& g, int width, int height)
{
    // A turning arrow in a disc at the top and the stem that joins it to the item below.
    const auto w = (float) width;
    const auto h = (float) height;
    const float radius = w * 0.4f;
    const juce::Point<float> centre (w * 0.5f, radius + 12.0f);

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillRect (juce::Rectangle<float> (centre.x - 4.0f, centre.y + radius, 8.0f, h - (centre.y + radius)));

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f + 8.0f, radius * 2.0f + 8.0f).withCentre (centre.translated (0.0f, 4.0f)));
    g.setColour (juce::Colour (70, 70, 72));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    g.setColour (juce::Colours::white);
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre).reduced (3.0f), 6.0f);

    const float arc = radius * 0.58f;
    const float start = juce::MathConstants<float>::pi * 0.15f;
    const float end = juce::MathConstants<float>::twoPi * 0.88f;
    juce::Path arrow;
    arrow.addCentredArc (centre.x, centre.y, arc, arc, 0.0f, start, end, true);
    g.setColour (turquoise);
    g.strokePath (arrow, juce::PathStrokeType (radius * 0.14f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The head, at the arc's end, pointing along it.
    const auto tipPoint = centre.getPointOnCircumference (arc, end);
    const float head = radius * 0.26f;
    juce::Path headPath;
    headPath.addTriangle (0.0f, -head, head * 1.1f, head * 0.7f, -head * 1.1f, head * 0.7f);
    g.fillPath (headPath, juce::AffineTransform::rotation (end - juce::MathConstants<float>::halfPi)
                              .translated (tipPoint.x, tipPoint.y));
}

void drawTextBar (juce::Graphics& g, int width, int height)
{
    // The bar above the keyboard: dark, shaded, with a light top edge and a dark bottom edge.
    const auto area = areaOf (width, height);
    g.setGradientFill (juce::ColourGradient (juce::Colour (74, 74, 76), 0.0f, 0.0f,
                                             juce::Colour (44, 44, 46), 0.0f, area.getBottom(), false));
    g.fillRect (area);
    g.setColour (juce::Colour (110, 110, 112));
    g.fillRect (area.withHeight (2.0f));
    g.setColour (juce::Colour (24, 24, 25));
    g.fillRect (area.withTop (area.getBottom() - 2.0f));
}

void drawTextEditorBackground (juce::Graphics& g, int width, int height)
{
    // The editor sheet: the panels' grey, a shade darker towards the bottom, with rounded top corners.
    const auto area = areaOf (width, height);
    juce::Path sheet;
    sheet.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 16.0f, 16.0f,
                               true, true, false, false);
    g.setGradientFill (juce::ColourGradient (juce::Colour (62, 62, 64), 0.0f, 0.0f,
                                             juce::Colour (40, 40, 42), 0.0f, area.getBottom(), false));
    g.fillPath (sheet);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (sheet, juce::PathStrokeType (2.0f));
}

void drawTextEditorPanel (juce::Graphics& g, int width, int height)
{
    // The panel the text is typed on: a lighter inset field inside a dark frame.
    const auto area = areaOf (width, height);
    g.setColour (panelGrey);
    g.fillRect (area);

    const auto field = area.reduced (16.0f, 18.0f);
    g.setColour (juce::Colour (28, 28, 29));
    g.fillRoundedRectangle (field, 10.0f);
    g.setColour (juce::Colour (88, 88, 90));
    g.drawRoundedRectangle (field, 10.0f, 2.0f);
    g.setColour (turquoise);
    g.fillRect (field.getX() + 20.0f, field.getY() + 18.0f, 3.0f, 40.0f);     // the caret
}

void drawTextTool (juce::Graphics& g, int width, int height)
{
    drawLetterT (g, areaOf (width, height).reduced (8.0f, 5.0f));
}

void drawTextWrapTool (juce::Graphics& g, int width, int height)
{
    // A smaller T beside three lines of text, the last one short: text that wraps in its box.
    const auto area = areaOf (width, height).reduced (3.0f, 5.0f);
    drawLetterT (g, area.withWidth (area.getWidth() * 0.5f).reduced (0.0f, 2.0f));

    const auto lines = area.withTrimmedLeft (area.getWidth() * 0.6f);
    const float line = 4.0f;
    const float step = (lines.getHeight() - line) / 2.0f;
    g.setColour (turquoise);

    for (int i = 0; i < 3; ++i)
        g.fillRect (lines.withHeight (line).withWidth (lines.getWidth() * (i == 2 ? 0.55f : 1.0f))
                         .translated (0.0f, step * (float) i));
}
