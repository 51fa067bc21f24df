/*
 * Builds the outlines that go around and inside the lettering: backdrop, ribbon, and the area
 * painted in the second fill colour. Most shapes are drawn flat around a block centred on the
 * origin and then passed through the text's own warp, so they bend as the letters do. The oval and
 * the burst start from bounds that are already shaped and skip that step. buildRibbon reads the
 * layout's finished text path and writes its result back into the same layout, so the lettering
 * must be in place first. Nothing is kept between calls; the font lock is held only while the
 * ribbon's glyphs are made.
 */
#include "textart/engine/QuilTextArtDecorations.h"

#include "textart/fonts/QuilTextArtFonts.h"

#include <algorithm>
#include <cmath>

namespace QuilTextArt
{

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    ShadedPath makePiece (juce::Path path, float shade = 0.0f, bool castsShadow = true)
    {
        ShadedPath piece;
        piece.path = std::move (path);
        piece.shade = shade;
        piece.castsShadow = castsShadow;
        return piece;
    }

    // The list must hold at least one point, because the first is read without a check.
    juce::Path makePolygon (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        path.startNewSubPath (*points.begin());

        for (auto it = points.begin() + 1; it != points.end(); ++it)
            path.lineTo (*it);

        path.closeSubPath();
        return path;
    }

    // Sizes go negative only through negative margins; a shape is never made inside out.
    juce::Rectangle<float> makeBox (float x, float y, float w, float h)
    {
        return { x, y, std::max (0.0f, w), std::max (0.0f, h) };
    }

    juce::Path makeRoundedBox (juce::Rectangle<float> box, float corner)
    {
        juce::Path path;
        path.addRoundedRectangle (box, corner);
        return path;
    }

    // A box with a quarter circle bitten out of each corner. The outline runs clockwise on screen
    // from the top edge, and each arc is centred on a box corner with its angle falling, which
    // makes it curve into the box instead of rounding it off.
    juce::Path makeTicket (juce::Rectangle<float> box)
    {
        const float x0 = box.getX(), y0 = box.getY(), W = box.getWidth(), H = box.getHeight();
        // The two notches on a side take at most 0.6 of the height, so some straight edge is left
        // between them: a height of 50 gives 15, and from about 67 upwards the radius stays at 20.
        const float g = std::min (0.3f * H, 20.0f);
        const auto degrees = [] (float d) { return d * pi / 180.0f; };

        juce::Path path;
        path.startNewSubPath (x0 + g, y0);
        path.lineTo (x0 + W - g, y0);
        // From 180 to 90 degrees about the top right corner: it begins at (x0 + W - g, y0), where
        // the top edge stopped, and ends at (x0 + W, y0 + g), where the right side starts.
        addArcPoints (path, { x0 + W, y0 }, g, degrees (180), degrees (90));
        path.lineTo (x0 + W, y0 + H - g);
        addArcPoints (path, { x0 + W, y0 + H }, g, degrees (-90), degrees (-180));
        path.lineTo (x0 + g, y0 + H);
        addArcPoints (path, { x0, y0 + H }, g, degrees (0), degrees (-90));
        path.lineTo (x0, y0 + g);
        addArcPoints (path, { x0, y0 }, g, degrees (90), degrees (0));
        path.closeSubPath();
        return path;
    }

    // Radii of the Oval and the Burst around the shaped text.
    juce::Point<float> getOvalRadii (juce::Rectangle<float> textBounds)
    {
        // Half the size, scaled and padded by 16. Text of 200 by 100 gives radii 146 and 93.5; its
        // corner at (100, 50) then scores about 0.47 + 0.29 = 0.76 in the ellipse equation, below
        // 1 and so inside.
        return { 1.3f * textBounds.getWidth() / 2.0f + 16.0f, 1.55f * textBounds.getHeight() / 2.0f + 16.0f };
    }

    bool isAllCapitals (const juce::String& text)
    {
        // The second test turns away text without cased letters: "2024" equals its own upper case
        // but also its own lower case.
        return text == text.toUpperCase() && text != text.toLowerCase();
    }

    // The ribbon's words as one path of oriented glyph outlines, the line's left end at (0, 0).
    juce::Path makeRibbonWords (const Spec& spec, const juce::String& words)
    {
        // A copy, so the font and tracking changes below stay out of the caller's record. Without
        // a ribbon font of its own the ribbon keeps the main font.
        auto settings = spec;

        if (spec.ribbonFont.isNotEmpty())
        {
            settings.font = spec.ribbonFont;
            settings.fontKind = spec.ribbonFontKind;
        }

        // The main tracking would spread the ribbon's short line apart; capitals get their own spacing.
        settings.tracking = isAllCapitals (words) ? 0.16f : 0.0f;

        // Built before the font lock is taken (see getInstalledFontFamilies).
        getInstalledFontFamilies();
        // Held until the function returns, so that making the font, laying out the line and
        // reading the outlines all happen under one lock.
        const ScopedFontLock lock (getFontLock());

        // The same clamped size as f in buildRibbon; change both together, or the band's padding
        // no longer matches the letters. A ribbonSize of 0.4 gives 40.
        const auto font = makeFont (settings, juce::jlimit (0.12f, 1.0f, spec.ribbonSize) * 100.0f);
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (font, words, 0.0f, 0.0f);

        juce::Path joined;

        for (const auto& glyph : arrangement)
        {
            if (glyph.isWhitespace())
                continue;

            // Each glyph is oriented by itself before joining, so that neighbours which overlap
            // fill as a union.
            juce::Path outline;
            glyph.createPath (outline);
            orientOutline (outline);
            joined.addPath (outline);
        }

        return joined;
    }
}

juce::Rectangle<float> getShadedPathsBounds (const std::vector<ShadedPath>& pieces)
{
    juce::Rectangle<float> bounds;

    // getUnion returns the other rectangle when one is empty, so the empty starting value does not
    // pull the origin into the result.
    for (const auto& piece : pieces)
        bounds = bounds.getUnion (piece.path.getBounds());

    return bounds;
}

void addRibbonBand (std::vector<ShadedPath>& pieces, juce::Rectangle<float> band, int ends)
{
    const float x = band.getX(), y = band.getY(), w = band.getWidth(), h = band.getHeight();

    if (ends == ribbonSwallowtail || ends == ribbonFolded)
    {
        // How far a tail is shifted up or down against the band. For a band 100 high the tails
        // move 26, reach 95 beyond the end and are notched back to 65.
        const float d = 0.26f * h;

        // One side's tail and fold: edge is the band's end, out is -1 on the left and +1 on the right,
        // drop how far the tail sits below the band (negative: above).
        const auto addEnd = [&] (float edge, float out, float drop)
        {
            const float in = -out;
            // The tail starts 0.32 h inside the band's end, so the body overlaps it and no gap
            // shows at the joint.
            pieces.push_back (makePiece (makePolygon ({ { edge + in * 0.32f * h, y + drop },
                                                        { edge + out * 0.95f * h, y + drop },
                                                        { edge + out * 0.65f * h, y + 0.5f * h + drop },
                                                        { edge + out * 0.95f * h, y + h + drop },
                                                        { edge + in * 0.32f * h, y + h + drop } }),
                                         0.14f, true));

            // The fold hangs from the band edge on the side the tail is shifted to, the bottom for
            // a positive drop and the top for a negative one. Its third point meets the tail's
            // inner corner, which closes the triangle between band and tail.
            const float yb = drop > 0.0f ? y + h : y;
            pieces.push_back (makePiece (makePolygon ({ { edge, yb },
                                                        { edge + in * 0.32f * h, yb },
                                                        { edge + in * 0.32f * h, yb + drop } }),
                                         0.4f, false));
        };

        addEnd (x, -1.0f, d);
        // Only the right end changes with the setting: folded ends put it above the band, while
        // the left tail drops below in both styles.
        addEnd (x + w, 1.0f, ends == ribbonFolded ? -d : d);
    }

    juce::Path body;
    body.addRectangle (band);
    pieces.push_back (makePiece (std::move (body)));
}

// Every point is added with lineTo, so the caller must have a subpath open; the first line joins
// its current point to the start of the arc. A quarter circle is cut into steps of 11.25 degrees.
void addArcPoints (juce::Path& path, juce::Point<float> centre, float radius, float startAngle, float endAngle)
{
    for (int i = 0; i <= 8; ++i)
    {
        const float a = startAngle + (endAngle - startAngle) * (float) i / 8.0f;
        path.lineTo (centre + juce::Point<float> (std::cos (a), std::sin (a)) * radius);
    }
}

std::vector<ShadedPath> makeBackdropPieces (int backdrop, float textWidth, float textHeight,
                                            juce::Rectangle<float> textBounds, const WarpParams& textWarp)
{
    const float w = textWidth, h = textHeight, x = -w / 2.0f, y = -h / 2.0f;
    std::vector<ShadedPath> pieces;

    // How a case ends matters: break leads to the warp at the bottom, while return hands the
    // pieces back unbent. A new shape built around the flat block has to break.
    switch (backdrop)
    {
        case backdropRibbon:
            // The backdrop's ribbon always has swallowtails; the ribbon ends setting is the ribbon's.
            addRibbonBand (pieces, makeBox (x - 34.0f, y - 19.8f, w + 68.0f, h + 39.6f), ribbonSwallowtail);
            break;

        case backdropPlaque:
            pieces.push_back (makePiece (makeRoundedBox (makeBox (x - 34.0f, y - 22.0f, w + 68.0f, h + 44.0f), 18.0f)));
            break;

        case backdropPill:
        {
            // A corner of half the height makes the ends semicircles: text 100 high gives a box of
            // 144 and a radius of 72.
            const auto box = makeBox (x - 46.0f, y - 22.0f, w + 92.0f, h + 44.0f);
            pieces.push_back (makePiece (makeRoundedBox (box, box.getHeight() / 2.0f)));
            break;
        }

        case backdropTicket:
            pieces.push_back (makePiece (makeTicket (makeBox (x - 42.0f, y - 27.0f, w + 84.0f, h + 54.0f))));
            break;

        case backdropEmblem:
        {
            const auto box = makeBox (x - 34.0f, y - 15.4f, w + 68.0f, h + 30.8f);
            // The ellipse stands out above and below the box: text 100 high gives a box of 130.8
            // and v = 98.1, which leaves 32.7 showing on either side. It is added before the box
            // that covers its middle.
            const float v = 0.75f * box.getHeight();

            juce::Path ellipse;
            ellipse.addEllipse (-1.25f * v, -v, 2.5f * v, 2.0f * v);
            pieces.push_back (makePiece (std::move (ellipse)));
            pieces.push_back (makePiece (makeRoundedBox (box, 14.0f)));
            break;
        }

        case backdropOval:
        {
            // Shaping can move the bounds off the origin, so the ellipse is centred on the bounds
            // and not on (0, 0).
            const auto r = getOvalRadii (textBounds);
            juce::Path ellipse;
            ellipse.addEllipse (makeBox (textBounds.getCentreX() - r.x, textBounds.getCentreY() - r.y, 2.0f * r.x, 2.0f * r.y));
            pieces.push_back (makePiece (std::move (ellipse)));
            return pieces;
        }

        case backdropBurst:
        {
            const auto r = getOvalRadii (textBounds);
            const auto centre = textBounds.getCentre();
            juce::Path burst;

            for (int i = 0; i < 56; ++i)
            {
                const float a = (float) i * pi / 28.0f;
                // Points alternate between 1.1 and 1.0 times the radii, giving 28 teeth. The
                // number of points must stay even, or two outer points would meet where the path
                // closes.
                const float f = i % 2 == 0 ? 1.1f : 1.0f;
                const juce::Point<float> p { centre.x + f * r.x * std::cos (a), centre.y + f * r.y * std::sin (a) };

                if (i == 0)
                    burst.startNewSubPath (p);
                else
                    burst.lineTo (p);
            }

            burst.closeSubPath();
            pieces.push_back (makePiece (std::move (burst)));
            return pieces;
        }

        default:
            return pieces;
    }

    for (auto& piece : pieces)
        piece.path = warpPath (piece.path, textWarp);

    return pieces;
}

// The band and its words must go through here with the same params, or the words would slide off
// the band.
juce::Path warpRibbon (const juce::Path& path, const RibbonParams& p)
{
    juce::Path centred (path);
    // The curves bend about a block centred on the origin, so the centring has to come first.
    centred.applyTransform (p.centring);

    switch (p.curve)
    {
        case ribbonArch:
            return warpPath (centred, makeWarpParams (shapeArc, p.bend, 0.0f, p.width, p.height));

        case ribbonWave:
            return warpPath (centred, makeWarpParams (shapeWave, p.bend, 0.2f, p.width, p.height));

        case ribbonFlag:
            // Two warps in turn: the wave, then a rise of 0.55 times the bend on its result. Both
            // are given the flat band's size.
            return warpPath (warpPath (centred, makeWarpParams (shapeWave, p.bend, 0.2f, p.width, p.height)),
                             makeWarpParams (shapeRise, 0.55f * p.bend, 0.2f, p.width, p.height));

        default:
            return centred;
    }
}

// Works in a fixed order: measure the flat words, build the band around them, bend both alike,
// then move both under the lettering.
void buildRibbon (const Spec& spec, Layout& layout)
{
    const auto words = spec.ribbonText.trim();

    if (words.isEmpty())
        return;

    const auto wordsPath = makeRibbonWords (spec, words);

    // Text that is not blank can still give no outlines, and then there is nothing to size a band
    // by.
    if (wordsPath.isEmpty())
        return;

    const float f = juce::jlimit (0.12f, 1.0f, spec.ribbonSize) * 100.0f;
    const auto v = wordsPath.getBounds();

    std::vector<ShadedPath> band;
    // Padding follows the letter size: at f = 40 it is 28 at each side and 14.4 above and below
    // the words' real outline.
    addRibbonBand (band, makeBox (v.getX() - 0.7f * f, v.getY() - 0.36f * f, v.getWidth() + 1.4f * f, v.getHeight() + 0.72f * f),
                   spec.ribbonEnds);

    const auto bandBounds = getShadedPathsBounds (band);

    RibbonParams params;
    // Centred on the joined bounds, tails included. With swallowtails both tails hang 0.26 of the
    // band's height below it, so the centre lies 0.13 below the band's own; with folded ends the
    // two shifts cancel out.
    params.centring = juce::AffineTransform::translation (-bandBounds.getCentreX(), -bandBounds.getCentreY());
    params.curve = spec.ribbonCurve;
    params.bend = juce::jlimit (-1.0f, 1.0f, spec.ribbonBend);
    params.width = std::max (1.0f, bandBounds.getWidth());
    params.height = std::max (1.0f, bandBounds.getHeight());

    for (auto& piece : band)
        piece.path = warpRibbon (piece.path, params);

    auto ribbonWords = warpRibbon (wordsPath, params);

    // Under the lettering: centred on it, the gap following the line spacing (negative gaps overlap).
    const auto placed = getShadedPathsBounds (band);
    const auto text = layout.textPath.getBounds();
    // Line spacing 1 gives a gap of 14, the lower limit 0.2 gives -26 and the upper limit 3 gives
    // 114.
    const float gap = (juce::jlimit (0.2f, 3.0f, spec.lineSpacing) - 1.0f) * 50.0f + 14.0f;
    // Uses bounds measured after the bend, since bending changes the ribbon's top edge and height.
    const auto move = juce::AffineTransform::translation (text.getCentreX() - placed.getCentreX(),
                                                          text.getBottom() + gap - placed.getY());

    for (auto& piece : band)
    {
        piece.path.applyTransform (move);
        // The pieces are appended, while ribbonTextPath is replaced, so the layout should come in
        // without ribbon pieces.
        layout.ribbonPieces.push_back (std::move (piece));
    }

    ribbonWords.applyTransform (move);
    layout.ribbonTextPath = std::move (ribbonWords);
}

juce::Path makeFillPattern (int fillStyle, float textWidth, float textHeight, const WarpParams& textWarp)
{
    const float w = textWidth, h = textHeight, x = -w / 2.0f, y = -h / 2.0f;
    juce::Path pattern;

    switch (fillStyle)
    {
        // Both styles take the same region. It overshoots the block so that bending does not bare
        // an edge too soon: at height 100 it reaches 100 past the left, right and bottom.
        case fillFade:
        case fillSplit:
            // Everything below the block's horizontal centre line.
            pattern.addRectangle (makeBox (x - h, 0.0f, w + 2.0f * h, 1.5f * h));
            break;

        case fillStripes:
        {
            // Bands 13.5 wide every 27, leaning right at 45 degrees; counted, not summed, so that a long
            // text does not drift.
            const float first = x - h - 47.0f;

            for (int k = 0;; ++k)
            {
                // The start lies far enough left for the lean: stripe 0 ends at x - 13.5 along its
                // top edge, and stripe 1 begins its top edge exactly at x.
                const float b = first + 27.0f * (float) k;

                if (b >= x + w + 27.0f)
                    break;

                // From y + h + 10 up to y - 10 the stripe climbs h + 20 and moves right by the
                // same amount, which gives the 45 degrees.
                pattern.startNewSubPath (b, y + h + 10.0f);
                pattern.lineTo (b + 13.5f, y + h + 10.0f);
                pattern.lineTo (b + 13.5f + h + 20.0f, y - 10.0f);
                pattern.lineTo (b + h + 20.0f, y - 10.0f);
                pattern.closeSubPath();
            }
            break;
        }

        case fillDots:
            for (int j = 0;; ++j)
            {
                const float cy = y + 23.22f * (float) j;

                if (cy > y + h + 7.5f)
                    break;

                for (int k = 0;; ++k)
                {
                    // Odd rows shift by half a step. With rows 23.22 apart the slanting neighbours
                    // are about 26.9 away, close to the 27 along a row, so the dots look evenly
                    // spread.
                    const float cx = x + (j % 2 != 0 ? 13.5f : 0.0f) + 27.0f * (float) k;

                    // The limit is one dot radius past the edge, so a dot whose rim still reaches
                    // into the block is kept.
                    if (cx > x + w + 7.5f)
                        break;

                    pattern.addEllipse (cx - 7.5f, cy - 7.5f, 15.0f, 15.0f);
                }
            }
            break;

        default:
            return pattern;
    }

    return warpPath (pattern, textWarp);
}

} // namespace QuilTextArt
