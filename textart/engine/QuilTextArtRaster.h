#pragma once

#include "core/image/SxImageAlphaByte.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <vector>

class SxParabolaEnvelope;

// The mask and map steps of the text-art rasteriser: coverage masks filled from paths, exact distances,
// the block-depth sweep, averaging down, the three-pass box blur and bilinear moves.
//
// Masks are one byte per working (supersampled) pixel; maps are one float per pixel, rows packed. Every
// step computes each output row or column on its own and spreads them over all cores, so its result does
// not depend on the number of cores. Thread: any; nothing is kept between calls.

namespace QuilTextArt
{

/** A mask shared by the layers of one render; the last holder releases it. */
using MaskHolder = std::shared_ptr<SxImageAlphaByte>;

/** A cleared mask of the size (sides below 0 count as 0). */
MaskHolder makeMask (int width, int height);

/** The path filled under the transform, anti-aliased, with the non-zero rule, into a cleared mask of
    width x height; JUCE's software renderer does the filling on the calling thread.
*/
MaskHolder rasterisePath (const juce::Path& path, const juce::AffineTransform& transform, int width, int height);

/** Per pixel, the larger of the two masks' values, written into into (masks of one size). */
void combineLarger (SxImageAlphaByte& into, const SxImageAlphaByte& other);

/** The smallest rectangle that holds every pixel above 0; empty for an empty mask. */
juce::Rectangle<int> findCoveredArea (const SxImageAlphaByte& mask);

//==============================================================================
/** The squared distance, in samples, from each position to the nearest seed: out[i] = min over seeds j of
    (i - j)^2 + f[j], where f[j] < 0 marks a position that is no seed. out[i] is -1 when there is no seed.
    The envelope is scratch space of at least length parabolas.
*/
void distanceTransform1D (const long long* f, long long* out, int length, SxParabolaEnvelope& envelope);

/** The exact Euclidean distance in pixels from every pixel to the nearest pixel whose value is 128 or more
    (0 on such pixels). A mask without a seed gives 1e10 everywhere, far beyond any width that is grown.
*/
std::vector<float> distanceTransform (const SxImageAlphaByte& mask);

/** The same for the pixels of the area only, rows of the area's width. Exact when every seed lies inside
    the area; the render passes the covered area widened by the largest distance it uses.
*/
std::vector<float> distanceTransform (const SxImageAlphaByte& mask, juce::Rectangle<int> area);

/** The distance value with no seed anywhere. */
constexpr float noSeedDistance = 1.0e10f;

/** Per pixel, the larger of source and the nearest integer to 255 x clamp (radius + 1 - distance, 0, 1):
    the source grown by radius pixels with a one-pixel soft edge.
*/
MaskHolder growByDistance (const SxImageAlphaByte& source, const std::vector<float>& distance, float radius);

/** The same with distances over the area only (distanceTransform of that area); outside it the source is
    copied.
*/
MaskHolder growByDistance (const SxImageAlphaByte& source, const std::vector<float>& distance,
                           juce::Rectangle<int> area, float radius);

//==============================================================================
/** The mask moved by (dx, dy) pixels: each pixel samples the source bilinearly at (x - dx, y - dy), samples
    outside the mask counting 0, and rounds to a byte.
*/
void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy);

/** The union of the mask moved along the unit direction by every distance from 0 to length, by doubling:
    each pass moves what is covered so far by as much again (the last pass by what is left) and keeps the
    larger value. A length below half a pixel gives a copy.
*/
MaskHolder sweepMask (const SxImageAlphaByte& source, float directionX, float directionY, float length);

//==============================================================================
/** Each output pixel the sum of its factor x factor block of samples divided by 255 factor^2. The mask is
    outWidth factor x outHeight factor.
*/
std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor);

/** The same for the output pixels of the area only (inside outWidth x outHeight), rows of area's width. */
std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, juce::Rectangle<int> area, int factor);

/** Three passes, each a horizontal then a vertical running mean of 2 radius + 1 samples, edge samples
    repeated. A radius below 1 leaves the map as it is.
*/
void boxBlur (std::vector<float>& map, int width, int height, int radius);

/** The map moved by (dx, dy): each value samples the map bilinearly at (x - dx, y - dy), zero outside. */
std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy);

/** The same for a map that covers mapArea of a larger picture (zero elsewhere), computed for resultArea of
    that picture only: rows of resultArea's width.
*/
std::vector<float> moveMap (const std::vector<float>& map, juce::Rectangle<int> mapArea,
                            juce::Rectangle<int> resultArea, float dx, float dy);

//==============================================================================
/** The steps above written from their formulas one pixel at a time, with bounds checks and no shortcuts,
    on one thread: the reference the fast versions are tested against. The program itself does not call
    them.
*/
namespace PlainRaster
{
    std::vector<float> distanceTransform (const SxImageAlphaByte& mask);
    void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy);
    std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor);

/** The same for the output pixels of the area only (inside outWidth x outHeight), rows of area's width. */
std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, juce::Rectangle<int> area, int factor);
    void boxBlur (std::vector<float>& map, int width, int height, int radius);
    std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy);
}

} // namespace QuilTextArt
