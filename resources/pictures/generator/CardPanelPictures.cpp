#include "resources/pictures/generator/InterfacePictureTable.h"

// The card layer's pages: the tab pictures of the "Scene" and "Artwork" pages (48 x 48: grey at rest,
// lighter under the mouse, turquoise when chosen), and the artwork page's object buttons on their backdrop
// strip (bring to front and send to back 48 x 48, the flips 52 x 48; light at rest, turquoise pressed).

namespace
{
    const juce::Colour tabGrey (96, 99, 102);
    const juce::Colour tabOver (150, 154, 158);
    const juce::Colour tabTurquoise (79, 195, 212);
    const juce::Colour restInk (225, 225, 225);
    const juce::Colour pressedInk (81, 196, 212);
    constexpr float line = 3.0f;        // 1.5 px once drawn at half size

    juce::AffineTransform toSize (int width, int height)
    {
        return juce::AffineTransform::scale ((float) width / 48.0f, (float) height / 48.0f);
    }

    /** A landscape card: a frame, hills and a sun, with three snowflake dots above the hills. */
    void drawSceneTab (juce::Graphics& g, int width, int height, juce::Colour ink, bool filled)
    {
        const auto t = toSize (width, height);
        juce::Path frame;
        frame.addRoundedRectangle (6.0f, 9.0f, 36.0f, 30.0f, 3.0f);
        frame.applyTransform (t);

        juce::Path hills;
        hills.startNewSubPath (6.0f, 34.0f);
        hills.quadraticTo (15.0f, 22.0f, 24.0f, 31.0f);
        hills.quadraticTo (32.0f, 24.0f, 42.0f, 30.0f);
        hills.lineTo (42.0f, 39.0f);
        hills.lineTo (6.0f, 39.0f);
        hills.closeSubPath();
        hills.applyTransform (t);

        g.setColour (ink);

        if (filled)
            g.fillPath (frame);

        g.strokePath (frame, juce::PathStrokeType (line));

        g.setColour (filled ? juce::Colours::white : ink);
        g.fillPath (hills);
        g.fillEllipse (juce::Rectangle<float> (31.0f, 13.0f, 6.0f, 6.0f).transformedBy (t));

        for (const auto p : { juce::Point<float> (12.0f, 15.0f), juce::Point<float> (19.0f, 19.0f),
                              juce::Point<float> (24.0f, 13.0f) })
            g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (p).transformedBy (t));
    }

    /** A five-pointed star with a small sparkle: the shape of an artwork layer. */
    void drawArtworkTab (juce::Graphics& g, int width, int height, juce::Colour ink, bool filled)
    {
        const auto t = toSize (width, height);
        juce::Path star;
        star.addStar ({ 22.0f, 26.0f }, 5, 7.5f, 17.0f, 0.0f);
        star.applyTransform (t);

        juce::Path sparkle;
        sparkle.addStar ({ 39.0f, 10.0f }, 4, 1.5f, 6.0f);
        sparkle.applyTransform (t);

        g.setColour (ink);

        if (filled)
            g.fillPath (star);

        g.strokePath (star, juce::PathStrokeType (line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.fillPath (sparkle);
    }

    /** Two overlapping squares, the named one drawn on top and filled. */
    void drawStacking (juce::Graphics& g, int width, int height, juce::Colour ink, bool frontOnTop)
    {
        const auto t = toSize (width, height);
        const auto back = juce::Rectangle<float> (8.0f, 8.0f, 21.0f, 21.0f).transformedBy (t);
        const auto front = juce::Rectangle<float> (19.0f, 19.0f, 21.0f, 21.0f).transformedBy (t);
        const auto& upper = frontOnTop ? front : back;
        const auto& lower = frontOnTop ? back : front;

        // The lower square's outline stops short of the upper one, which stands out by a small gap.
        g.setColour (ink);
        g.saveState();
        g.excludeClipRegion (upper.expanded (3.0f).getSmallestIntegerContainer());
        g.drawRoundedRectangle (lower.reduced (line * 0.5f), 2.5f, line);
        g.restoreState();
        g.fillRoundedRectangle (upper, 2.5f);
    }

    /** A mirror line with a filled triangle on one side and an outlined one on the other; vertical flips
        turn the whole glyph by a quarter.
    */
    void drawFlip (juce::Graphics& g, int width, int height, juce::Colour ink, bool vertical)
    {
        const auto cx = (float) width * 0.5f, cy = (float) height * 0.5f;
        const float reach = 17.0f, gap = 4.0f, half = 13.0f;

        juce::Path left, right;
        left.addTriangle (cx - gap, cy - half, cx - gap, cy + half, cx - gap - reach, cy + half);
        right.addTriangle (cx + gap, cy - half, cx + gap, cy + half, cx + gap + reach, cy + half);

        juce::Path axis;
        for (float y = cy - half - 5.0f; y < cy + half + 5.0f; y += 6.0f)
            axis.addRectangle (cx - 1.0f, y, 2.0f, 3.5f);

        if (vertical)
        {
            const auto turn = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, cx, cy);
            left.applyTransform (turn);
            right.applyTransform (turn);
            axis.applyTransform (turn);
        }

        g.setColour (ink);
        g.fillPath (left);
        g.strokePath (right, juce::PathStrokeType (line, juce::PathStrokeType::mitered));
        g.fillPath (axis);
    }
}

void drawSceneTabNormal (juce::Graphics& g, int width, int height)     { drawSceneTab (g, width, height, tabGrey, false); }
void drawSceneTabOver (juce::Graphics& g, int width, int height)       { drawSceneTab (g, width, height, tabOver, false); }
void drawSceneTabDown (juce::Graphics& g, int width, int height)       { drawSceneTab (g, width, height, tabTurquoise, true); }
void drawArtworkTabNormal (juce::Graphics& g, int width, int height)   { drawArtworkTab (g, width, height, tabGrey, false); }
void drawArtworkTabOver (juce::Graphics& g, int width, int height)     { drawArtworkTab (g, width, height, tabOver, false); }
void drawArtworkTabDown (juce::Graphics& g, int width, int height)     { drawArtworkTab (g, width, height, tabTurquoise, true); }

void drawObjectTabBackdrop (juce::Graphics& g, int width, int height)
{
    // A dark rounded strip with a faint top light; the buttons stand on it, so a hidden button leaves no hole.
    const auto strip = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (72, 74, 77), 0.0f, strip.getY(),
                                             juce::Colour (52, 54, 56), 0.0f, strip.getBottom(), false));
    g.fillRoundedRectangle (strip, 14.0f);
    g.setColour (juce::Colour (110, 113, 116));
    g.drawRoundedRectangle (strip, 14.0f, 2.0f);
}

void drawObjectBringToFront (juce::Graphics& g, int width, int height)          { drawStacking (g, width, height, restInk, true); }
void drawObjectBringToFrontPressed (juce::Graphics& g, int width, int height)   { drawStacking (g, width, height, pressedInk, true); }
void drawObjectSendToBack (juce::Graphics& g, int width, int height)            { drawStacking (g, width, height, restInk, false); }
void drawObjectSendToBackPressed (juce::Graphics& g, int width, int height)     { drawStacking (g, width, height, pressedInk, false); }
void drawObjectFlipHorizontal (juce::Graphics& g, int width, int height)        { drawFlip (g, width, height, restInk, false); }
void drawObjectFlipHorizontalPressed (juce::Graphics& g, int width, int height) { drawFlip (g, width, height, pressedInk, false); }
void drawObjectFlipVertical (juce::Graphics& g, int width, int height)          { drawFlip (g, width, height, restInk, true); }
void drawObjectFlipVerticalPressed (juce::Graphics& g, int width, int height)   { drawFlip (g, width, height, pressedInk, true); }
