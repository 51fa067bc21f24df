#include "resources/pictures/generator/InterfacePictureTable.h"

#include <cmath>

// Pictures of the main window: the top bar's button icons, the effect panel's randomize die in its three
// states, the two chevrons that hide and show the right-hand column, and the pan tool in its three states.
//
// The top-bar icons and the chevrons are white line drawings on transparent, one stroke weight throughout
// (4 px, 2 px on screen). Straight strokes run along even coordinates, so at half size they cover whole
// pixels instead of blurring across two.

namespace
{
    const juce::Colour ink (juce::Colours::white);
    const juce::Colour turquoise (79, 195, 212);

    constexpr float stroke = 4.0f;

    juce::Colour grey (int level)
    {
        return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level);
    }

    const juce::PathStrokeType roundStroke (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    /** Offsets that centre a design drawn on a designWidth x designHeight grid in the picture, rounded to
        even pixels so that the design's even coordinates stay even.
    */
    juce::AffineTransform centred (int width, int height, float designWidth, float designHeight)
    {
        const auto evenHalf = [] (float spare) { return 2.0f * std::round (spare * 0.25f); };
        return juce::AffineTransform::translation (evenHalf ((float) width - designWidth),
                                                   evenHalf ((float) height - designHeight));
    }

    juce::Path placed (juce::Path path, const juce::AffineTransform& transform)
    {
        path.applyTransform (transform);
        return path;
    }

    /** A filled arrowhead whose tip lies length ahead of base along direction, base half-width wide. */
    juce::Path arrowHead (juce::Point<float> base, juce::Point<float> direction, float length, float halfWidth)
    {
        const auto unit = direction / direction.getDistanceFromOrigin();
        const juce::Point<float> across (-unit.y, unit.x);
        const auto tip = base + unit * length;

        juce::Path head;
        head.addTriangle (tip, base + across * halfWidth, base - across * halfWidth);
        return head.createPathWithRoundedCorners (1.5f);
    }

    //==============================================================================
    /** A picture built from shapes that may also cut clear gaps into what is already there (the rim around
        the front die, the star in the badge), which a plain Graphics cannot do on a transparent image.
    */
    class Sheet
    {
    public:
        Sheet (int width, int height)
            : image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType()) {}

        void fill (const juce::Path& path, juce::Colour colour)
        {
            juce::Graphics g (image);
            g.setColour (colour);
            g.fillPath (path);
        }

        /** Clears what path covers, in proportion to its coverage at the edges. */
        void erase (const juce::Path& path)
        {
            juce::Image mask (juce::Image::SingleChannel, image.getWidth(), image.getHeight(), true,
                              juce::SoftwareImageType());
            {
                juce::Graphics g (mask);
                g.setColour (juce::Colours::white);
                g.fillPath (path);
            }

            const juce::Image::BitmapData maskPixels (mask, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

            for (int y = 0; y < image.getHeight(); ++y)
            {
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto cover = maskPixels.getPixelColour (x, y).getFloatAlpha();

                    if (cover > 0.0f)
                    {
                        const auto colour = pixels.getPixelColour (x, y);
                        pixels.setPixelColour (x, y, colour.withMultipliedAlpha (1.0f - cover));
                    }
                }
            }
        }

        void drawInto (juce::Graphics& g) const    { g.drawImageAt (image, 0, 0); }

    private:
        juce::Image image;
    };

    //==============================================================================
    /** A landscape inside a frame: a sun and two peaks filling the frame's lower part. frame is the stroke's
        centre line.
    */
    void drawLandscapeInFrame (juce::Graphics& g, juce::Rectangle<float> frame, float corner)
    {
        g.setColour (ink);
        g.drawRoundedRectangle (frame, corner, stroke);

        const auto inside = frame.reduced (stroke * 0.5f);
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (inside.toNearestInt());

        const auto at = [&inside] (float x, float y) { return inside.getRelativePoint (x, y); };

        juce::Path peaks;
        peaks.startNewSubPath (at (-0.05f, 1.0f));
        peaks.lineTo (at (0.34f, 0.42f));
        peaks.lineTo (at (0.56f, 0.72f));
        peaks.lineTo (at (0.72f, 0.52f));
        peaks.lineTo (at (1.05f, 1.0f));
        peaks.closeSubPath();
        g.fillPath (peaks.createPathWithRoundedCorners (2.0f));

        const auto sunSide = inside.getHeight() * 0.26f;
        g.fillEllipse (juce::Rectangle<float> (sunSide, sunSide).withCentre (at (0.74f, 0.26f)));
    }

    /** A magnifier: the lens on a 36 x 36 grid with the handle to the lower right, and a plus or a minus. */
    void drawMagnifier (juce::Graphics& g, int width, int height, bool plus)
    {
        const auto place = centred (width, height, 36.0f, 36.0f);
        const juce::Point<float> centre (14.0f, 14.0f);
        const auto radius = 12.0f;

        juce::Path lens;
        lens.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);

        juce::Path handle;
        const auto diagonal = juce::MathConstants<float>::sqrt2 * 0.5f;
        handle.startNewSubPath (centre + juce::Point<float> (diagonal, diagonal) * (radius + 3.0f));
        handle.lineTo (33.0f, 33.0f);

        juce::Path sign;
        sign.startNewSubPath (8.0f, 14.0f);
        sign.lineTo (20.0f, 14.0f);

        if (plus)
        {
            sign.startNewSubPath (14.0f, 8.0f);
            sign.lineTo (14.0f, 20.0f);
        }

        g.setColour (ink);
        g.strokePath (lens, roundStroke, place);
        g.strokePath (handle, juce::PathStrokeType (stroke * 1.5f, juce::PathStrokeType::curved,
                                                    juce::PathStrokeType::rounded), place);
        g.strokePath (sign, roundStroke, place);
    }

    /** A curved arrow on a 36 x 28 grid: its tail low on the right, it sweeps up and over to a head pointing
        left; mirrored it points right.
    */
    void drawCurvedArrow (juce::Graphics& g, int width, int height, bool pointsLeft)
    {
        auto place = centred (width, height, 36.0f, 28.0f);

        if (! pointsLeft)
            place = juce::AffineTransform::scale (-1.0f, 1.0f, 18.0f, 0.0f).followedBy (place);

        const juce::Point<float> tail (30.0f, 26.0f), bend1 (37.0f, 10.0f), bend2 (26.0f, 7.0f), end (10.0f, 8.0f);

        juce::Path shaft;
        shaft.startNewSubPath (tail);
        shaft.cubicTo (bend1, bend2, end);

        g.setColour (ink);
        g.strokePath (shaft, roundStroke, place);
        g.fillPath (arrowHead (end + juce::Point<float> (1.0f, 0.0f), end - bend2, 10.0f, 8.5f), place);
    }

    //==============================================================================
    // Dice. Pip layouts on a unit face, as in the usual die faces.

    std::vector<juce::Point<float>> pipsFor (int count)
    {
        const float a = 0.25f, m = 0.5f, b = 0.75f;

        switch (count)
        {
            case 1:  return { { m, m } };
            case 2:  return { { a, a }, { b, b } };
            case 3:  return { { a, a }, { m, m }, { b, b } };
            case 4:  return { { a, a }, { b, a }, { a, b }, { b, b } };
            case 5:  return { { a, a }, { b, a }, { m, m }, { a, b }, { b, b } };
            default: return { { a, a }, { b, a }, { a, m }, { b, m }, { a, b }, { b, b } };
        }
    }

    /** A flat die seen face on: a rounded square side x side about centre, turned by angle, with its pips as
        holes.
    */
    juce::Path flatDie (juce::Point<float> centre, float side, float angle, int pips)
    {
        const auto turn = juce::AffineTransform::rotation (angle).translated (centre);
        const auto half = side * 0.5f;

        juce::Path die;
        die.addRoundedRectangle (-half, -half, side, side, side * 0.2f);

        const auto pipSide = side * 0.2f;

        for (auto pip : pipsFor (pips))
            die.addEllipse (juce::Rectangle<float> (pipSide, pipSide)
                                .withCentre ({ -half + pip.x * side, -half + pip.y * side }));

        die.setUsingNonZeroWinding (false);
        die.applyTransform (turn);
        return die;
    }

    /** The effect panel's randomize die: a cube seen from above, its three faces shaded from a light top to
        a dark right side, with dark pips. brightness lifts every face (the hover state); sink moves the die
        down (the pressed state).
    */
    void drawCubeDie (juce::Graphics& g, int width, int height, int brightness, float sink)
    {
        const auto w = (float) width, h = (float) height;
        const auto edge = w * (24.0f / 88.0f);
        const auto across = edge * std::sqrt (3.0f) * 0.5f;
        const juce::Point<float> centre (w * 0.5f, h * 0.5f + sink);

        // The corners the faces need, clockwise from the top, and the near corner in the middle.
        const juce::Point<float> top (centre.x, centre.y - edge),
                                 upperRight (centre.x + across, centre.y - edge * 0.5f),
                                 bottom (centre.x, centre.y + edge),
                                 lowerLeft (centre.x - across, centre.y + edge * 0.5f),
                                 upperLeft (centre.x - across, centre.y - edge * 0.5f);

        juce::Path outline;
        outline.addPolygon (centre, 6, edge, 0.0f);
        outline = outline.createPathWithRoundedCorners (edge * 0.22f);

        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (outline);

        // Each face: its colour, the three corners that span it (origin, along x, along y) and its pips.
        struct Face { int level; juce::Point<float> origin, alongX, alongY; int pips; };
        const Face faces[] = {
            { 214, upperLeft, top,    centre,    1 },
            { 168, upperLeft, centre, lowerLeft, 2 },
            { 126, centre,    upperRight, bottom, 3 },
        };

        for (const auto& face : faces)
        {
            const auto toFace = juce::AffineTransform::fromTargetPoints (0.0f, 0.0f, face.origin.x, face.origin.y,
                                                                         1.0f, 0.0f, face.alongX.x, face.alongX.y,
                                                                         0.0f, 1.0f, face.alongY.x, face.alongY.y);
            juce::Path quad;
            quad.addQuadrilateral (0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
            g.setColour (grey (juce::jmin (255, face.level + brightness)));
            g.fillPath (quad, toFace);

            const auto pip = face.pips == 1 ? 0.26f : 0.2f;

            for (auto at : pipsFor (face.pips))
            {
                juce::Path dot;
                dot.addEllipse (juce::Rectangle<float> (pip, pip).withCentre (at));
                g.setColour (grey (48));
                g.fillPath (dot, toFace);
            }
        }

        // Light edges where the faces meet, so the cube reads even where two greys are close.
        juce::Path ridges;
        ridges.startNewSubPath (upperLeft);
        ridges.lineTo (centre);
        ridges.lineTo (upperRight);
        ridges.startNewSubPath (centre);
        ridges.lineTo (bottom);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.strokePath (ridges, juce::PathStrokeType (1.5f));
    }

    //==============================================================================
    /** A chevron pointing right (or left) in the middle of the picture, 28 px tall. */
    void drawChevron (juce::Graphics& g, int width, int height, bool pointsRight)
    {
        const juce::Point<float> centre ((float) width * 0.5f, (float) height * 0.5f);
        const auto reach = pointsRight ? 7.0f : -7.0f;

        juce::Path chevron;
        chevron.startNewSubPath (centre.x - reach, centre.y - 14.0f);
        chevron.lineTo (centre.x + reach, centre.y);
        chevron.lineTo (centre.x - reach, centre.y + 14.0f);

        g.setColour (ink);
        g.strokePath (chevron, juce::PathStrokeType (stroke, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::rounded));
    }

    /** The pan tool: a four-way arrow on a 48-unit grid, in the given colour. */
    void drawFourWayArrow (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        const auto scale = (float) juce::jmin (width, height) / 48.0f;
        const auto place = juce::AffineTransform::scale (scale)
                               .translated (((float) width - 48.0f * scale) * 0.5f, ((float) height - 48.0f * scale) * 0.5f);
        const juce::Point<float> centre (24.0f, 24.0f);

        juce::Path cross;
        cross.startNewSubPath (24.0f, 12.0f);
        cross.lineTo (24.0f, 36.0f);
        cross.startNewSubPath (12.0f, 24.0f);
        cross.lineTo (36.0f, 24.0f);

        g.setColour (colour);
        g.strokePath (cross, roundStroke, place);

        for (const juce::Point<float> direction : { juce::Point<float> (0.0f, -1.0f), { 1.0f, 0.0f },
                                                    { 0.0f, 1.0f }, { -1.0f, 0.0f } })
            g.fillPath (arrowHead (centre + direction * 10.0f, direction, 9.0f, 7.0f), place);
    }
}

//==============================================================================
void drawTopBarGetPhoto (juce::Graphics& g, int width, int height)
{
    // A framed landscape, 44 x 36.
    const auto place = centred (width, height, 44.0f, 36.0f);
    drawLandscapeInFrame (g, juce::Rectangle<float> (2.0f, 2.0f, 40.0f, 32.0f).transformedBy (place), 4.0f);
}

void drawTopBarSave (juce::Graphics& g, int width, int height)
{
    // An open tray, 40 x 38, with an arrow coming down into it.
    const auto place = centred (width, height, 40.0f, 38.0f);

    juce::Path tray;
    tray.startNewSubPath (2.0f, 22.0f);
    tray.lineTo (2.0f, 36.0f);
    tray.lineTo (38.0f, 36.0f);
    tray.lineTo (38.0f, 22.0f);

    juce::Path stem;
    stem.startNewSubPath (20.0f, 2.0f);
    stem.lineTo (20.0f, 20.0f);

    g.setColour (ink);
    g.strokePath (tray, roundStroke, place);
    g.strokePath (stem, roundStroke, place);
    g.fillPath (arrowHead ({ 20.0f, 17.0f }, { 0.0f, 1.0f }, 11.0f, 9.0f), place);
}

void drawTopBarCrop (juce::Graphics& g, int width, int height)
{
    // The crop marks, 40 x 40: two right angles reaching past each other.
    const auto place = centred (width, height, 40.0f, 40.0f);

    juce::Path marks;
    marks.startNewSubPath (10.0f, 2.0f);
    marks.lineTo (10.0f, 30.0f);
    marks.lineTo (38.0f, 30.0f);
    marks.startNewSubPath (2.0f, 10.0f);
    marks.lineTo (30.0f, 10.0f);
    marks.lineTo (30.0f, 38.0f);

    g.setColour (ink);
    g.strokePath (marks, juce::PathStrokeType (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::square),
                  place);
}

void drawTopBarZoomIn (juce::Graphics& g, int width, int height)     { drawMagnifier (g, width, height, true); }
void drawTopBarZoomOut (juce::Graphics& g, int width, int height)    { drawMagnifier (g, width, height, false); }
void drawTopBarUndo (juce::Graphics& g, int width, int height)       { drawCurvedArrow (g, width, height, true); }
void drawTopBarRedo (juce::Graphics& g, int width, int height)       { drawCurvedArrow (g, width, height, false); }

void drawTopBarOriginal (juce::Graphics& g, int width, int height)
{
    // A small framed picture hanging from a nail, 32 x 40: smaller than the open button's picture, with a
    // square frame and the landscape standing free inside it.
    const auto place = centred (width, height, 32.0f, 40.0f);

    juce::Path cord;
    cord.startNewSubPath (6.0f, 14.0f);
    cord.lineTo (16.0f, 4.0f);
    cord.lineTo (26.0f, 14.0f);

    g.setColour (ink);
    g.strokePath (cord, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded), place);
    g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ 16.0f, 4.0f }).transformedBy (place));

    const auto frame = juce::Rectangle<float> (2.0f, 14.0f, 28.0f, 24.0f).transformedBy (place);
    g.drawRect (frame.expanded (stroke * 0.5f), stroke);

    // The landscape keeps a 2 px mat clear inside the frame.
    const auto inside = frame.reduced (stroke * 0.5f + 2.0f);
    const auto at = [&inside] (float x, float y) { return inside.getRelativePoint (x, y); };

    juce::Path peaks;
    peaks.startNewSubPath (at (0.0f, 1.0f));
    peaks.lineTo (at (0.34f, 0.36f));
    peaks.lineTo (at (0.58f, 0.7f));
    peaks.lineTo (at (0.74f, 0.5f));
    peaks.lineTo (at (1.0f, 1.0f));
    peaks.closeSubPath();
    g.fillPath (peaks.createPathWithRoundedCorners (1.5f));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (at (0.8f, 0.18f)));
}

void drawTopBarInfo (juce::Graphics& g, int width, int height)
{
    // A letter i in a ring 40 across.
    const auto place = centred (width, height, 40.0f, 40.0f);

    g.setColour (ink);
    g.drawEllipse (juce::Rectangle<float> (2.0f, 2.0f, 36.0f, 36.0f).transformedBy (place), stroke);
    g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ 20.0f, 11.5f }).transformedBy (place));
    g.fillRoundedRectangle (juce::Rectangle<float> (18.0f, 17.0f, 4.0f, 14.0f).transformedBy (place), 2.0f);
    g.fillRoundedRectangle (juce::Rectangle<float> (15.0f, 17.0f, 7.0f, 3.0f).transformedBy (place), 1.5f);
}

void drawTopBarProducts (juce::Graphics& g, int width, int height)
{
    // A round seal badge 40 across with sixteen points, a ring inside its edge and a star cut out of it.
    const auto place = centred (width, height, 40.0f, 40.0f);
    const juce::Point<float> centre (20.0f, 20.0f);

    juce::Path seal;
    seal.addStar (centre, 16, 17.0f, 20.0f);

    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (29.0f, 29.0f).withCentre (centre));
    ring.addEllipse (juce::Rectangle<float> (23.0f, 23.0f).withCentre (centre));
    ring.setUsingNonZeroWinding (false);

    juce::Path star;
    star.addStar (centre.translated (0.0f, 0.5f), 5, 4.0f, 9.0f);

    Sheet sheet (width, height);
    sheet.fill (placed (seal.createPathWithRoundedCorners (1.5f), place), ink);
    sheet.erase (placed (ring, place));
    sheet.erase (placed (star.createPathWithRoundedCorners (1.0f), place));
    sheet.drawInto (g);
}

void drawTopBarRandomize (juce::Graphics& g, int width, int height)
{
    // Two dice, 56 x 40: one behind, turned left, and one in front, turned right, with a clear gap between.
    const auto place = centred (width, height, 56.0f, 40.0f);
    const juce::Point<float> back (15.0f, 15.0f), front (39.0f, 24.0f);
    const auto side = 24.0f;

    Sheet sheet (width, height);
    sheet.fill (placed (flatDie (back, side, -0.26f, 2), place), ink);

    juce::Path gap;
    gap.addRoundedRectangle (-side * 0.5f - 3.0f, -side * 0.5f - 3.0f, side + 6.0f, side + 6.0f, side * 0.2f + 3.0f);
    gap.applyTransform (juce::AffineTransform::rotation (0.18f).translated (front).followedBy (place));
    sheet.erase (gap);

    sheet.fill (placed (flatDie (front, side, 0.18f, 5), place), ink);
    sheet.drawInto (g);
}

void drawEffectRandomizeNormal (juce::Graphics& g, int width, int height)   { drawCubeDie (g, width, height, 0, 0.0f); }
void drawEffectRandomizeOver (juce::Graphics& g, int width, int height)     { drawCubeDie (g, width, height, 34, 0.0f); }
void drawEffectRandomizeDown (juce::Graphics& g, int width, int height)     { drawCubeDie (g, width, height, -30, 2.0f); }

void drawColumnArrowHide (juce::Graphics& g, int width, int height)         { drawChevron (g, width, height, true); }
void drawColumnArrowShow (juce::Graphics& g, int width, int height)         { drawChevron (g, width, height, false); }

// The tool row's grey for a tool at rest, white under the mouse, the accent while it is the current tool.
void drawPanToolNormal (juce::Graphics& g, int width, int height)           { drawFourWayArrow (g, width, height, grey (200)); }
void drawPanToolOver (juce::Graphics& g, int width, int height)             { drawFourWayArrow (g, width, height, ink); }
void drawPanToolDown (juce::Graphics& g, int width, int height)             { drawFourWayArrow (g, width, height, turquoise); }

namespace
{
    // The arrow tool: a pointer arrow leaning left, as the desktop's own, in the tool row's colours.
    void drawPointerArrow (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        const float w = (float) width, h = (float) height;
        juce::Path arrow;
        arrow.startNewSubPath (w * 0.32f, h * 0.14f);
        arrow.lineTo (w * 0.32f, h * 0.80f);
        arrow.lineTo (w * 0.47f, h * 0.65f);
        arrow.lineTo (w * 0.58f, h * 0.88f);
        arrow.lineTo (w * 0.67f, h * 0.84f);
        arrow.lineTo (w * 0.56f, h * 0.61f);
        arrow.lineTo (w * 0.76f, h * 0.61f);
        arrow.closeSubPath();
        g.setColour (colour);
        g.fillPath (arrow);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (arrow, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved));
    }
}

void drawArtworkMoveToolNormal (juce::Graphics& g, int width, int height)   { drawPointerArrow (g, width, height, grey (200)); }
void drawArtworkMoveToolOver (juce::Graphics& g, int width, int height)     { drawPointerArrow (g, width, height, turquoise); }
