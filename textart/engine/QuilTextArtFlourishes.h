#pragma once

#include "textart/engine/QuilTextArtLayout.h"

#include <functional>
#include <vector>

// Flourishes: ornaments made around the lettering inside the line layout, before the block is centred,
// so that they count in its size and follow the line shape. Layout units, y down. Thread: any.

namespace QuilTextArt
{

/** Flourish numbers, as stored in a record's `flourish`. */
enum Flourish
{
    flourishNone = 0,
    flourishSwoosh,
    flourishRules,
    flourishStars,
    flourishHearts,
    flourishSnowflakes,
    flourishSparkles,
    flourishTwinkles,
    flourishScatteredHearts,
    flourishScatteredStars,
    flourishFireworks,
    flourishDivider
};

/** One ornament before it joins the layout: its outline and how the layout treats it
    (group 1 bent with the text, 2 carried whole; style 0 part of the lettering, 2 drawn apart).
*/
struct FlourishShape
{
    juce::Path outline;
    int group = 1;
    int style = 0;
};

/** The ornaments of a flourish around the joined bounds of the glyphs, in drawing order (left before
    right); none for 0 or an unknown value.
*/
std::vector<FlourishShape> makeFlourishShapes (int flourish, juce::Rectangle<float> glyphBounds);

/** Adds the flourish's pieces after the glyphs, around their joined bounds: each oriented to fill as a union
    with the letters it overlaps, centred on its own bounds, numbered on from the glyphs. Nothing without glyphs.
*/
void addFlourishPieces (std::vector<GlyphPiece>& pieces, int flourish);

// The figures the flourishes are made of, each a closed subpath about its centre.

/** Five points, the first straight up, clockwise on screen. */
void addFivePointStar (juce::Path&, juce::Point<float> centre, float outerRadius, float innerRadius);

/** Four points up, right, down, left; the inner points on the diagonals. */
void addSparkle (juce::Path&, juce::Point<float> centre, float outerRadius, float innerRadius);

/** A heart of size u whose point is 0.95 u below the centre. */
void addHeart (juce::Path&, juce::Point<float> centre, float u);

/** Six arms of length u, each with two branches. */
void addSnowflake (juce::Path&, juce::Point<float> centre, float u);

/** Twelve rounded rays from radius 8 outwards, 28 and 20 long by turns, the first pointing up. */
void addFirework (juce::Path&, juce::Point<float> centre);

/** A thin lens from x1 to x2 on the line y: two quadratic sides whose controls lie controlOffset above
    and below the middle.
*/
void addLens (juce::Path&, float x1, float x2, float y, float controlOffset);

} // namespace QuilTextArt
