#include "resources/pictures/generator/InterfacePictureTable.h"

#include <cmath>

// Pictures of the document canvas: the eight pieces of the soft shadow around the picture, and the start
// picture shown before a photo is opened.

namespace
{
    //==============================================================================
    // The shadow falls off as a Gaussian from the frame's inner edge: full strength there, nearly nothing at
    // the piece's outer edge (22 px out once drawn at half size). A corner multiplies the fall-offs of its two
    // axes, which rounds it and meets the edge pieces without a seam (each edge's fall-off along its length
    // is 1).
    constexpr float shadowSigma = 6.5f;        // in drawn (half-size) pixels
    constexpr float shadowStrength = 0.62f;

    float shadowFalloff (float distance)
    {
        if (distance <= 0.0f)
            return 1.0f;

        return std::exp (-(distance * distance) / (2.0f * shadowSigma * shadowSigma));
    }

    /** Distance in drawn pixels from the inner edge for picture pixel i: -1 pieces lie before the edge (left,
        top), +1 pieces after it (right, bottom), 0 along the edge (no fall-off).
    */
    float distanceFromInnerEdge (int i, int size, int side)
    {
        const auto centre = (float) i + 0.5f;

        if (side < 0)
            return ((float) size - centre) / 2.0f;

        if (side > 0)
            return centre / 2.0f;

        return 0.0f;
    }

    void drawShadowPiece (juce::Graphics& g, int width, int height, int sideX, int sideY)
    {
        for (int y = 0; y < height; ++y)
        {
            const auto fy = shadowFalloff (distanceFromInnerEdge (y, height, sideY));

            for (int x = 0; x < width; ++x)
            {
                const auto fx = shadowFalloff (distanceFromInnerEdge (x, width, sideX));
                g.setColour (juce::Colours::black.withAlpha (shadowStrength * fx * fy));
                g.fillRect (x, y, 1, 1);
            }
        }
    }

    //==============================================================================
    // The start picture: a cream greeting card, tilted, over a second card in deep green, with an empty photo
    // frame holding a winter landscape, a sprig of holly, snowflakes around it and a turquoise badge with a
    // plus that invites the first photo.

    juce::Path makeSnowflake (juce::Point<float> centre, float radius)
    {
        juce::Path flake;

        for (int arm = 0; arm < 6; ++arm)
        {
            const auto angle = juce::MathConstants<float>::pi / 3.0f * (float) arm;
            const auto tip = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;
            flake.startNewSubPath (centre);
            flake.lineTo (tip);

            // Two short twigs on each arm.
            const auto twigBase = centre + (tip - centre) * 0.6f;

            for (auto turn : { -0.6f, 0.6f })
            {
                const auto twigAngle = angle + turn;
                flake.startNewSubPath (twigBase);
                flake.lineTo (twigBase + juce::Point<float> (std::sin (twigAngle), -std::cos (twigAngle)) * radius * 0.35f);
            }
        }

        return flake;
    }

    void drawSnowflake (juce::Graphics& g, juce::Point<float> centre, float radius, float alpha)
    {
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.strokePath (makeSnowflake (centre, radius),
                      juce::PathStrokeType (radius * 0.16f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Path makeHollyLeaf (float length, float width)
    {
        // A leaf along +x from the origin: two curved sides meeting in points, each side with three shallow
        // scallops between small spines, so it reads as holly even at half size.
        juce::Path leaf;
        leaf.startNewSubPath (0.0f, 0.0f);
        const int scallops = 3;

        for (int side = 0; side < 2; ++side)
        {
            const auto sign = side == 0 ? -1.0f : 1.0f;

            for (int i = 0; i < scallops; ++i)
            {
                const auto t0 = (float) i / (float) scallops, t1 = (float) (i + 1) / (float) scallops;
                const auto outline = [&] (float t) { return std::sin (t * juce::MathConstants<float>::pi) * width / 2.0f; };
                const auto end = juce::Point<float> (length * t1, sign * outline (t1) * (i + 1 < scallops ? 1.15f : 0.0f));
                const auto control = juce::Point<float> (length * (t0 + t1) / 2.0f, sign * outline ((t0 + t1) / 2.0f) * 0.7f);
                leaf.quadraticTo (control, end);
            }

            if (side == 0)
                leaf.startNewSubPath (0.0f, 0.0f);
        }

        return leaf;
    }

    void drawHolly (juce::Graphics& g, juce::Point<float> at, float scale)
    {
        const juce::Colour leafDark (0xff1f5a33), leafLight (0xff3f8c4f);

        for (auto angle : { -2.5f, -0.6f })
        {
            auto leaf = makeHollyLeaf (70.0f * scale, 34.0f * scale);
            leaf.applyTransform (juce::AffineTransform::rotation (angle).translated (at));
            const auto bounds = leaf.getBounds();
            g.setGradientFill (juce::ColourGradient (leafLight, bounds.getTopLeft(), leafDark, bounds.getBottomRight(), false));
            g.fillPath (leaf);
            g.setColour (leafDark.darker (0.5f));
            g.strokePath (leaf, juce::PathStrokeType (1.5f * scale));

            // The middle vein.
            juce::Path vein;
            vein.startNewSubPath (0.0f, 0.0f);
            vein.lineTo (70.0f * scale * 0.9f, 0.0f);
            g.setColour (leafLight.brighter (0.5f).withAlpha (0.8f));
            g.strokePath (vein, juce::PathStrokeType (1.6f * scale), juce::AffineTransform::rotation (angle).translated (at));
        }

        const juce::Point<float> berries[] = { { -8.0f, -4.0f }, { 6.0f, -8.0f }, { 2.0f, 7.0f } };

        for (auto offset : berries)
        {
            const auto centre = at + offset * scale;
            const auto r = 8.5f * scale;
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffff5a5a), centre.x - r * 0.4f, centre.y - r * 0.4f,
                                                     juce::Colour (0xff9c1020), centre.x + r, centre.y + r, true));
            g.fillEllipse (centre.x - r, centre.y - r, r * 2.0f, r * 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.fillEllipse (centre.x - r * 0.5f, centre.y - r * 0.55f, r * 0.45f, r * 0.35f);
        }
    }

    void drawLandscape (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area.toNearestInt());

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6fa8dc), area.getTopLeft(),
                                                 juce::Colour (0xffe9f1f8), area.getBottomLeft(), false));
        g.fillRect (area);

        // A low winter sun with a soft halo.
        const auto sun = area.getRelativePoint (0.72f, 0.36f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xccfff3c4), sun, juce::Colour (0x00fff3c4),
                                                 sun + juce::Point<float> (area.getWidth() * 0.22f, 0.0f), true));
        g.fillEllipse (juce::Rectangle<float> (area.getWidth() * 0.44f, area.getWidth() * 0.44f).withCentre (sun));
        g.setColour (juce::Colour (0xfffff6d8));
        g.fillEllipse (juce::Rectangle<float> (area.getWidth() * 0.12f, area.getWidth() * 0.12f).withCentre (sun));

        // Two rows of snowy hills.
        auto hill = [&area] (float startY, float peakX, float peakY, float endY)
        {
            juce::Path p;
            p.startNewSubPath (area.getX(), area.getY() + area.getHeight() * startY);
            p.quadraticTo (area.getX() + area.getWidth() * peakX, area.getY() + area.getHeight() * peakY,
                           area.getRight(), area.getY() + area.getHeight() * endY);
            p.lineTo (area.getBottomRight());
            p.lineTo (area.getBottomLeft());
            p.closeSubPath();
            return p;
        };

        g.setColour (juce::Colour (0xffc9d9ea));
        g.fillPath (hill (0.66f, 0.3f, 0.42f, 0.72f));

        // Pine trees on the far hill.
        for (auto [x, size] : { std::pair<float, float> { 0.16f, 1.0f }, { 0.27f, 0.75f }, { 0.84f, 0.9f } })
        {
            const auto base = area.getRelativePoint (x, 0.7f);
            const auto h = area.getHeight() * 0.28f * size;
            juce::Path tree;
            tree.addTriangle (base.x, base.y - h, base.x - h * 0.32f, base.y, base.x + h * 0.32f, base.y);
            g.setColour (juce::Colour (0xff2d5f4a));
            g.fillPath (tree);
            juce::Path cap;
            cap.addTriangle (base.x, base.y - h, base.x - h * 0.12f, base.y - h * 0.62f, base.x + h * 0.12f, base.y - h * 0.62f);
            g.setColour (juce::Colours::white.withAlpha (0.9f));
            g.fillPath (cap);
        }

        g.setGradientFill (juce::ColourGradient (juce::Colours::white, area.getRelativePoint (0.5f, 0.75f),
                                                 juce::Colour (0xffdbe6f2), area.getBottomLeft(), false));
        g.fillPath (hill (0.86f, 0.62f, 0.62f, 0.8f));
    }
}

//==============================================================================
void drawCanvasShadowTopLeft (juce::Graphics& g, int w, int h)      { drawShadowPiece (g, w, h, -1, -1); }
void drawCanvasShadowTop (juce::Graphics& g, int w, int h)          { drawShadowPiece (g, w, h,  0, -1); }
void drawCanvasShadowTopRight (juce::Graphics& g, int w, int h)     { drawShadowPiece (g, w, h,  1, -1); }
void drawCanvasShadowLeft (juce::Graphics& g, int w, int h)         { drawShadowPiece (g, w, h, -1,  0); }
void drawCanvasShadowRight (juce::Graphics& g, int w, int h)        { drawShadowPiece (g, w, h,  1,  0); }
void drawCanvasShadowBottomLeft (juce::Graphics& g, int w, int h)   { drawShadowPiece (g, w, h, -1,  1); }
void drawCanvasShadowBottom (juce::Graphics& g, int w, int h)       { drawShadowPiece (g, w, h,  0,  1); }
void drawCanvasShadowBottomRight (juce::Graphics& g, int w, int h)  { drawShadowPiece (g, w, h,  1,  1); }

void drawCanvasStartPicture (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    const auto centre = juce::Point<float> (w * 0.5f, h * 0.52f);
    const auto cardSize = juce::Rectangle<float> (w * 0.56f, h * 0.72f);

    // A soft shadow on the ground under both cards.
    for (int i = 0; i < 14; ++i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.035f));
        g.fillEllipse (juce::Rectangle<float> (w * 0.74f - (float) i * 6.0f, h * 0.11f - (float) i * 1.2f)
                           .withCentre ({ centre.x + 6.0f, h * 0.9f }));
    }

    auto drawCard = [&] (float angle, juce::Point<float> shift, juce::Colour top, juce::Colour bottom, bool front)
    {
        const auto transform = juce::AffineTransform::rotation (angle, centre.x, centre.y).translated (shift);
        const auto card = cardSize.withCentre (centre);

        juce::Path outline;
        outline.addRoundedRectangle (card, 10.0f);

        // Its own drop shadow, offset down and right.
        for (int i = 6; i > 0; --i)
        {
            juce::Path shadow;
            shadow.addRoundedRectangle (card.expanded ((float) i * 1.5f).translated (4.0f, 8.0f), 14.0f);
            g.setColour (juce::Colours::black.withAlpha (0.045f));
            g.fillPath (shadow, transform);
        }

        outline.applyTransform (transform);
        const auto bounds = outline.getBounds();
        g.setGradientFill (juce::ColourGradient (top, bounds.getTopLeft(), bottom, bounds.getBottomLeft(), false));
        g.fillPath (outline);

        if (! front)
            return;

        // A fine red border inside the edge.
        juce::Path border;
        border.addRoundedRectangle (card.reduced (12.0f), 6.0f);
        g.setColour (juce::Colour (0xffb8283a).withAlpha (0.85f));
        g.strokePath (border, juce::PathStrokeType (2.5f), transform);

        // The photo frame: a white mat with an inner shadow line, the landscape inside.
        const auto frame = juce::Rectangle<float> (card.getX() + 36.0f, card.getY() + 40.0f, card.getWidth() - 72.0f, card.getHeight() * 0.6f);
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (transform);

        for (int i = 4; i > 0; --i)
        {
            g.setColour (juce::Colours::black.withAlpha (0.05f));
            g.fillRect (frame.expanded ((float) i).translated (1.0f, 2.0f));
        }

        g.setColour (juce::Colours::white);
        g.fillRect (frame);
        const auto photo = frame.reduced (12.0f);
        drawLandscape (g, photo);
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.drawRect (photo, 1.0f);

        // Below the photo: a gold star between two hairlines, where a greeting would go.
        const auto lineY = frame.getBottom() + (card.getBottom() - 12.0f - frame.getBottom()) * 0.5f;
        const auto star = juce::Point<float> (card.getCentreX(), lineY);
        g.setColour (juce::Colour (0xffc99a2e));
        g.drawLine (card.getX() + 52.0f, lineY, star.x - 22.0f, lineY, 2.0f);
        g.drawLine (star.x + 22.0f, lineY, card.getRight() - 52.0f, lineY, 2.0f);
        juce::Path starPath;
        starPath.addStar (star, 5, 6.5f, 15.0f, 0.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffe08a), star.x, star.y - 15.0f,
                                                 juce::Colour (0xffc28a1e), star.x, star.y + 15.0f, false));
        g.fillPath (starPath);

        drawHolly (g, { frame.getX() + 6.0f, frame.getY() + 4.0f }, 0.9f);
    };

    drawCard (0.13f, { 16.0f, -6.0f }, juce::Colour (0xff2f7d57), juce::Colour (0xff1d5a3e), false);
    drawCard (-0.07f, { -10.0f, 0.0f }, juce::Colour (0xfffdf8ec), juce::Colour (0xfff1e6cf), true);

    // Snowflakes drifting around the cards.
    const struct { float x, y, r, a; } flakes[] = {
        { 0.09f, 0.16f, 16.0f, 0.95f }, { 0.88f, 0.12f, 12.0f, 0.9f },  { 0.93f, 0.46f, 18.0f, 0.95f },
        { 0.06f, 0.58f, 11.0f, 0.8f },  { 0.18f, 0.88f, 14.0f, 0.85f }, { 0.84f, 0.84f, 10.0f, 0.8f },
        { 0.50f, 0.05f, 9.0f, 0.75f },
    };

    for (const auto& f : flakes)
    {
        const juce::Point<float> at (w * f.x, h * f.y);
        drawSnowflake (g, at + juce::Point<float> (1.5f, 2.0f), f.r, 0.25f * f.a);     // a faint shadow
        drawSnowflake (g, at, f.r, f.a);
    }

    // The invitation to open a photo: a turquoise badge with a white plus at the frame's lower right.
    const auto badgeCentre = juce::Point<float> (w * 0.72f, h * 0.62f);
    const auto badge = juce::Rectangle<float> (78.0f, 78.0f).withCentre (badgeCentre);
    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.fillEllipse (badge.translated (2.0f, 4.0f).expanded (2.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6ad3e2), badge.getTopLeft(),
                                             juce::Colour (0xff2e9fb2), badge.getBottomRight(), false));
    g.fillEllipse (badge);
    g.setColour (juce::Colours::white);
    g.drawEllipse (badge.reduced (2.0f), 4.0f);
    g.fillRoundedRectangle (juce::Rectangle<float> (40.0f, 9.0f).withCentre (badgeCentre), 4.5f);
    g.fillRoundedRectangle (juce::Rectangle<float> (9.0f, 40.0f).withCentre (badgeCentre), 4.5f);
}
