// The resampling copy between one-byte masks, and its two helpers.
//
// Thread: any; each call runs on the calling thread and touches only the masks passed to it.
#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageAlphaByte.h"

/** Scales sourceRect of source into destRect of destination. Both rectangles are first truncated to whole
    numbers in place (the caller sees them truncated). Modes: 0 nearest, 1 bilinear (8-bit fixed point),
    2 Catmull-Rom, 3 area average, 4 area average unless the destination is wider than the source (then
    bilinear); any other mode does nothing. Rectangles of equal extent are copied (clipImageCopyRanges).
    Every read is clamped into the source; a destination one pixel wide or high averages the whole source
    extent in that direction.
*/
void copyImageRect (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                    SxRect& sourceRect, SxRect& destRect, int mode) noexcept;

/** Copies sourceRect of source so that its top-left corner lands on (destX, destY), clipped to both masks;
    one block copy when both have the same size and the copy covers them.
*/
void clipImageCopyRanges (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                          const SxRect& sourceRect, int destX, int destY) noexcept;

/** The Catmull-Rom sample of a mask at (x, y): the 16 neighbours clamped into the mask (the position itself
    is not clamped), rounded by + 0.5 and clamped to 0..255. 0 for an empty mask.
*/
int sampleAlphaByte (const SxImageAlphaByte& mask, float x, float y) noexcept;
