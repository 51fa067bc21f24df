#include "resources/pictures/generator/InterfacePictureTable.h"

#include <cmath>

// The item buttons the canvas tools draw on placed pictures: delete, edit, duplicate, the two lock states and
// reset. Each is a white glyph on a dark disc with a light rim, so it reads over any photo, bright or dark.
// Drawn at 46 x 46 for 23 x 23 on screen; glyph strokes are 4 px (2 px on screen).

namespace
{
    constexpr float glyphStroke = 4.0f;

    const juce::PathStrokeType roundStroke (glyphStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    /** The disc every button sits on; returns the area its glyph may use. */
    juce::Rectangle<float> drawBacking (juce::Graphics& g, int width, int height)
    {
        const auto disc = juce::Rectangle<float> ((float) width, (float) height).reduced (1.0f);
        g.setColour (juce::Colour (235, 235, 235));
        g.fillEllipse (disc);
        g.setColour (juce::Colour (38, 38, 40));
        g.fillEllipse (disc.reduced (2.5f));
        return disc.reduced (disc.getWidth() * 0.27f);
    }

    void stroke (juce::Graphics& g, const juce::Path& path)
    {
        g.setColour (juce::Colours::white);
        g.strokePath (path, roundStroke);
    }

    /** A padlock whose shackle is closed, or swung open to the right. */
    void drawLock (juce::Graphics& g, int width, int height, bool closed)
    {
        const auto area = drawBacking (g, width, height);
        const auto body = juce::Rectangle<float> (area.getX() + 1.0f, area.getCentreY() - 1.0f,
                                                  area.getWidth() - 2.0f, area.getHeight() * 0.55f);
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (body, 2.5f);

        // The keyhole, cut dark into the body.
        g.setColour (juce::Colour (38, 38, 40));
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (body.getCentre().translated (0.0f, -1.0f)));

        const float shackleWidth = body.getWidth() * 0.62f;
        const float left = body.getCentreX() - shackleWidth / 2.0f + (closed ? 0.0f : shackleWidth * 0.55f);
        const float top = area.getY() - 1.0f;
        juce::Path shackle;
        shackle.startNewSubPath (left, body.getY());
        shackle.lineTo (left, top + shackleWidth / 2.0f);
        shackle.addArc (left, top, shackleWidth, shackleWidth, -juce::MathConstants<float>::halfPi,
                        juce::MathConstants<float>::halfPi, false);
        shackle.lineTo (left + shackleWidth, closed ? body.getY() : top + shackleWidth * 0.8f);
        stroke (g, shackle);
    }
}

void drawItemDelete (juce::Graphics& g, int width, int height)
{
    const auto area = drawBacking (g, width, height).reduced (1.0f);
    juce::Path cross;
    cross.startNewSubPath (area.getTopLeft());
    cross.lineTo (area.getBottomRight());
    cross.startNewSubPath (area.getBottomLeft());
    cross.lineTo (area.getTopRight());
    stroke (g, cross);
}

void drawItemEdit (juce::Graphics& g, int width, int height)
{
    // A pencil from the bottom left to the top right: body, a band before the point, the point.
    const auto area = drawBacking (g, width, height);
    const auto centre = area.getCentre();
    const float length = area.getWidth() * 1.25f;

    juce::Path pencil;
    pencil.addRectangle (-length / 2.0f, -3.5f, length * 0.72f, 7.0f);
    pencil.addTriangle (length * 0.22f + 1.0f, -3.5f, length * 0.22f + 1.0f, 3.5f, length / 2.0f, 0.0f);
    pencil.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::pi / 4.0f).translated (centre));
    g.setColour (juce::Colours::white);
    g.fillPath (pencil);

    // The band between the body and the point, cut dark.
    juce::Path band;
    band.addRectangle (length * 0.22f - 1.0f, -4.0f, 2.0f, 8.0f);
    band.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::pi / 4.0f).translated (centre));
    g.setColour (juce::Colour (38, 38, 40));
    g.fillPath (band);
}

void drawItemDuplicate (juce::Graphics& g, int width, int height)
{
    // Two overlapping squares: the back one outlined, the front one filled.
    const auto area = drawBacking (g, width, height);
    const float side = area.getWidth() * 0.7f;
    const auto back = juce::Rectangle<float> (area.getX(), area.getY(), side, side);
    const auto front = juce::Rectangle<float> (area.getRight() - side, area.getBottom() - side, side, side);

    juce::Path outline;
    outline.addRoundedRectangle (back, 2.0f);
    stroke (g, outline);

    g.setColour (juce::Colour (38, 38, 40));
    g.fillRoundedRectangle (front.expanded (2.5f), 3.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (front, 2.0f);
}

void drawItemLockOpen (juce::Graphics& g, int width, int height)        { drawLock (g, width, height, false); }
void drawItemLockClosed (juce::Graphics& g, int width, int height)      { drawLock (g, width, height, true); }

void drawItemReset (juce::Graphics& g, int width, int height)
{
    // Two arrows chasing each other round a circle.
    const auto area = drawBacking (g, width, height);
    const auto centre = area.getCentre();
    const float radius = area.getWidth() * 0.5f;
    const float pi = juce::MathConstants<float>::pi;

    for (int half = 0; half < 2; ++half)
    {
        const float start = (float) half * pi + 0.35f;
        const float end = start + pi - 0.9f;

        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, start, end, true);
        stroke (g, arc);

        // The arrowhead at the arc's end, pointing along the turn.
        const juce::Point<float> tip (centre.x + radius * std::sin (end), centre.y - radius * std::cos (end));
        const juce::Point<float> along (std::cos (end), std::sin (end));
        const juce::Point<float> across (-along.y, along.x);
        juce::Path head;
        head.addTriangle (tip + along * 5.0f, tip + across * 5.0f - along * 1.0f, tip - across * 5.0f - along * 1.0f);
        g.setColour (juce::Colours::white);
        g.fillPath (head);
    }
}

//==============================================================================
// The tool row's pictures of the card's photo tool and the source picture tool (48 x 48): grey at rest,
// white under the mouse, turquoise while current, as the pan tool's.

namespace
{
    const juce::Colour toolRest ((juce::uint8) 200, (juce::uint8) 200, (juce::uint8) 200);
    const juce::Colour toolOver (juce::Colours::white);
    const juce::Colour toolCurrent ((juce::uint8) 79, (juce::uint8) 195, (juce::uint8) 212);

    juce::AffineTransform toSize (int width, int height)
    {
        return juce::AffineTransform::scale ((float) width / 48.0f, (float) height / 48.0f);
    }

    /** A tilted photo (frame, hill and sun) with round handles at two of its corners. */
    void drawPhotoTool (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        const auto t = juce::AffineTransform::rotation (-0.2f, 24.0f, 24.0f).followedBy (toSize (width, height));

        juce::Path frame;
        frame.addRectangle (10.0f, 13.0f, 28.0f, 22.0f);
        juce::Path hill;
        hill.startNewSubPath (11.0f, 32.0f);
        hill.quadraticTo (19.0f, 22.0f, 27.0f, 30.0f);
        hill.quadraticTo (31.0f, 26.0f, 37.0f, 29.0f);
        juce::Path sun;
        sun.addEllipse (28.0f, 16.0f, 6.0f, 6.0f);
        juce::Path handles;
        handles.addEllipse (6.0f, 9.0f, 8.0f, 8.0f);
        handles.addEllipse (34.0f, 31.0f, 8.0f, 8.0f);

        for (auto* path : { &frame, &hill, &sun, &handles })
            path->applyTransform (t);

        g.setColour (colour);
        g.strokePath (frame, juce::PathStrokeType (2.5f));
        g.strokePath (hill, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.fillPath (sun);
        g.fillPath (handles);
    }

    /** A picture under a four-way arrow: the user's own picture moved over the canvas. */
    void drawSourceTool (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        const auto t = toSize (width, height);

        juce::Path frame;
        frame.addRoundedRectangle (8.0f, 10.0f, 26.0f, 20.0f, 2.0f);
        frame.applyTransform (t);
        g.setColour (colour.withMultipliedAlpha (0.75f));
        g.strokePath (frame, juce::PathStrokeType (2.0f));

        juce::Path arrows;
        const juce::Point<float> c (31.0f, 31.0f);

        for (int i = 0; i < 4; ++i)
        {
            juce::Path head;
            head.addTriangle (c.x, c.y - 12.0f, c.x - 4.0f, c.y - 7.0f, c.x + 4.0f, c.y - 7.0f);
            head.addRectangle (c.x - 1.25f, c.y - 8.0f, 2.5f, 8.0f);
            head.applyTransform (juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::halfPi, c.x, c.y));
            arrows.addPath (head);
        }

        arrows.applyTransform (t);
        g.setColour (colour);
        g.fillPath (arrows);
    }
}

void drawPhotoToolNormal (juce::Graphics& g, int width, int height)     { drawPhotoTool (g, width, height, toolRest); }
void drawPhotoToolOver (juce::Graphics& g, int width, int height)       { drawPhotoTool (g, width, height, toolOver); }
void drawPhotoToolDown (juce::Graphics& g, int width, int height)       { drawPhotoTool (g, width, height, toolCurrent); }
void drawSourceToolNormal (juce::Graphics& g, int width, int height)    { drawSourceTool (g, width, height, toolRest); }
void drawSourceToolDown (juce::Graphics& g, int width, int height)      { drawSourceTool (g, width, height, toolCurrent); }
