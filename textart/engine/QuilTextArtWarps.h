#pragma once

#include "textart/engine/QuilTextArtLayout.h"

// The ten line shapes of text art: the parameters of a shape, the point warp that bends outlines, and the
// rigid placements that carry whole glyphs along a circle or bounce them.
// Layout units (main font 100 high), text block centred on the origin, y down. Thread: any.

namespace QuilTextArt
{

/** Shape numbers, as stored in a record's `shape`. */
enum LineShape
{
    shapeStraight = 0,
    shapeArc,
    shapeCircle,
    shapeWave,
    shapeRise,
    shapeDome,
    shapeBridge,
    shapeBulge,
    shapeMegaphone,
    shapeBounce
};

/** Everything the warp of one shape needs; made by makeWarpParams. */
struct WarpParams
{
    int shape = shapeStraight;
    float bend = 0.0f;      // -1..1
    float detail = 0.0f;    // 0..1
    float width = 1.0f;     // text block width, at least 1
    float height = 1.0f;    // text block height, at least 1
    float angle = 0.0f;     // total turn of Arc and Circle in radians; 0 keeps them straight
    float radius = 0.0f;    // Arc and Circle: width / angle, negative for a negative bend
    float sagitta = 0.0f;   // Arc: how far the ends would rise, subtracted so that they stay at height 0
};

/** The parameters of a shape for a text block of the given size; bend, detail and the size are limited here. */
WarpParams makeWarpParams (int shape, float bend, float detail, float width, float height);

/** Moves one point by the shape. */
juce::Point<float> warpPoint (const WarpParams&, float x, float y);

/** True when warpPath would return its source unchanged. */
bool warpLeavesPathsUnchanged (const WarpParams&);

/** The path flattened into segments about 3 units long, every point moved by warpPoint; the source's
    winding rule is kept. Straight, Bounce, an unturned Arc or Circle and a zero bend give an unchanged copy.
*/
juce::Path warpPath (const juce::Path& source, const WarpParams&);

/** Circle: stands a glyph whose advance centre is centreX upright on the circle. */
juce::AffineTransform getCirclePlacement (const WarpParams&, float centreX);

/** Bounce: the turn about (centreX, 0) and the drop of the glyph with this running index. */
juce::AffineTransform getBouncePlacement (const WarpParams&, int index, float centreX);

/** The outline of a layout piece after the shape: glyphs move rigidly under Circle and Bounce, flourish
    pieces placed like glyphs are carried along the Circle but never bounce, everything else is warped
    point by point.
*/
juce::Path shapePiece (const GlyphPiece& piece, const WarpParams&);

} // namespace QuilTextArt
