#pragma once

#include <cstdint>

class SxImageAlphaByte;
class SxBevelCallback;

// Growing a one-byte mask by a radius with a linear fall-off from its edge (the outline stroke of artwork
// shapes). Runs on the calling render thread, spreading rows over helper threads; keeps no state between
// calls.

/** Marks the edge pixels of one mask row: out[i] = 255 when current[i] is inside (128 or more) and at least
    one of its eight neighbours in above, current and below (columns i - 1 .. i + 1 that exist) is not;
    otherwise 0. Pass the current row as above or below where there is none, so the mask's border is no edge.
*/
void markEdgeRow (std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* current,
                  const std::uint8_t* below, int length) noexcept;

/** Grows source into destination (they may be the same mask) by radius pixels.
    Every pixel gets v = max(mask value, the largest cone value 255 (1 - distance / radius) over the edge
    pixels within radius; the distance measured from the pixel's near side, so the neighbour of an edge gets
    about 255 (1 - 0.5 / radius)); with a profile v becomes 255 x getBevelHeight (v / 255, x, y, 1), the
    height clamped to 0 .. 1.
    With outward the shape gains a band of width radius around it; without, the shape's outside is grown
    instead, so the shape shrinks. A separate source is never changed.
    A radius below 1 copies the source. Masks of different sizes are left as they are. threshold has no
    effect: the edge level is 128.
*/
void applyEdgeProfile (const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool outward,
                       const SxBevelCallback* profile, std::uint8_t threshold = 128);
