#pragma once

#include "textart/engine/QuilTextArtStyle.h"

#include <vector>

/**
    The geometry of one piece of text art, in layout units: the main font is 100 units high, the text block
    is centred on the origin and y points down. Paths fill with the non-zero winding rule.

    Thread: any. buildLayout and layoutLines keep no state between calls.
*/
namespace QuilTextArt
{

/** A piece of a backdrop or ribbon band. */
struct ShadedPath
{
    juce::Path path;
    float shade = 0.0f;             ///< 0 plain; the rasteriser darkens the piece's colour by this
    bool castsShadow = false;       ///< the piece casts the paper-lift shadow
};

/** An edit handle on the canvas. */
struct HandlePoint
{
    enum Kind { bend = 0, spacing = 1, layers = 2 };

    int kind = bend;
    float x = 0.0f, y = 0.0f;       ///< layout units
};

/** One outline made by the line layout: a glyph or a flourish piece. */
struct GlyphPiece
{
    enum Group { glyph = 0, bentFlourish = 1, placedFlourish = 2 };
    enum Style { mainStyle = 0, accentStyle = 1, ornamentStyle = 2 };

    juce::Path outline;             ///< oriented so that overlapping pieces fill as a union (orientOutline)
    float centreX = 0.0f;           ///< horizontal centre of the glyph's advance box
    int index = 0;                  ///< running number in the order the pieces were made
    int group = glyph;
    int style = mainStyle;
};

/** What the line layout makes. */
struct LineLayout
{
    std::vector<GlyphPiece> pieces;
    int maxLineGlyphs = 0;          ///< the most glyphs in one line
};

/** Everything the rasteriser and the edit handles need. A new Layout is empty. */
struct Layout
{
    struct Size
    {
        float width = 0.0f, height = 0.0f;
    };

    juce::Path textPath;                        ///< every glyph and main-style flourish piece, shaped
    juce::Path accentPath;                      ///< the accent-style glyphs again (also in textPath)
    juce::Path ornamentPath;                    ///< flourish pieces drawn apart in the accent colour
    std::vector<ShadedPath> backdropPieces;
    std::vector<ShadedPath> ribbonPieces;       ///< the ribbon band, under the text
    juce::Path ribbonTextPath;                  ///< the ribbon words, on the band
    juce::Path fillPatternPath;                 ///< the region of the second fill colour
    bool fadeFill = false;                      ///< the fill pattern is blurred
    juce::Rectangle<float> textBounds;          ///< textPath joined with ornamentPath
    juce::Rectangle<float> outerBounds;         ///< everything the rasteriser can draw
    Size textSize;                              ///< the text block before the shape, after the flourish
    int maxLineGlyphs = 0;
    std::vector<HandlePoint> handles;
    bool isEmpty = true;
};

/** The text art's geometry. Never fails: an empty text gives an empty Layout whose bounds are both
    (-80, -40, 160, 80).
*/
Layout buildLayout (const Spec& spec);

/** Lines, lockup, small words and accent lines as glyph outlines, centred on the origin. The style record is used
    as it stands (buildLayout converts legacy lockups and mends non-finite numbers first).
*/
LineLayout layoutLines (const Spec& spec);

/** The joined bounds of the pieces' outlines (pieces of zero width or height count); empty for none. */
juce::Rectangle<float> getPiecesBounds (const std::vector<GlyphPiece>& pieces);

/** Gives the outline a positive signed area (shoelace sum in y-down coordinates) by reversing every subpath
    when the sum is negative. Fonts of different formats wind their outlines in opposite directions, so
    without this two overlapping pieces could cancel under the non-zero rule and leave a hole; counters
    keep winding against their outer contour and stay holes.
*/
void orientOutline (juce::Path& outline);

/** Twice the signed area of the flattened path (sum of x1 y2 - x2 y1 over its edges, each subpath closed). */
double getSignedAreaTimesTwo (const juce::Path& path);

} // namespace QuilTextArt
