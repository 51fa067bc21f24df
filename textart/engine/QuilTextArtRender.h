#pragma once

#include "textart/engine/QuilTextArtLayout.h"

#include <cstdint>
#include <vector>

// Text art in pixels: a Layout painted with its style record's colours and widths into a straight-alpha
// bitmap. Thread: any; renders on several threads at once do not meet (each spreads its own rows over
// all cores and keeps nothing between calls).

namespace QuilTextArt
{

/** Rasterised text art: rows packed top to bottom, one word a pixel whose bytes in memory are red, green,
    blue, alpha, straight (not premultiplied).
*/
struct Bitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/** The largest bitmap rendered: a request beyond either limit renders at the largest size of the same
    aspect within both, so a damaged size cannot exhaust memory.
*/
constexpr int maxRenderSide = 16384;
constexpr long long maxRenderPixels = 1LL << 25;

/** The size renderLayout draws for a request: sides below 1 raised to 1, then limited as above. */
juce::Point<int> getRenderSize (int width, int height);

/** Samples per output pixel on each axis for an output of that size: 3 below 450000 pixels, 2 below
    2600000, else 1.
*/
int getSupersamplingFactor (int width, int height);

/** The layout's outer bounds stretched onto width x height pixels (each axis on its own), drawn with the
    record's fill, pattern, outline, block depth, backdrop, ribbon, ornaments and paper layers, each layer
    casting a soft lift shadow on those under it. An empty layout, or one with empty outer bounds, gives a
    transparent bitmap. The bitmap has the size getRenderSize gives.
*/
Bitmap renderLayout (const Spec& spec, const Layout& layout, int width, int height);

/** The bitmap as a premultiplied ARGB image of its size (at least 1 x 1): alpha 255 is copied, alpha 0
    gives zero, otherwise each colour c becomes (c x alpha + 127) / 256 rounded down. A pixel list shorter
    than the size gives a cleared image.
*/
juce::Image createImageFromPixels (const Bitmap& bitmap);

} // namespace QuilTextArt
