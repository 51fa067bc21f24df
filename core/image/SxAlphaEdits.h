// Edits of a whole one-byte mask in place: inverting a region, and giving the mask a new size.
//
// Thread: any; each call touches only the mask passed to it.
#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageAlphaByte.h"

/** Replaces each byte of the region by 255 minus it. The region's edges are truncated and both ends are
    included (as SxImageAlphaByte::fillRect); it is clipped to the mask, so any rectangle is safe. Null or
    the empty sentinel: the whole mask.
*/
void invertAlphaRegion (SxImageAlphaByte& mask, const SxRect* region = nullptr) noexcept;

/** Gives the mask a new size in place (negative sides count as 0).
    - quality 50 only reallocates: every byte of the new size is 0;
    - quality 4 becomes 3 (area average) when the width grows, 1 (bilinear) when it shrinks, and stays 4
      when it is equal;
    - every other quality scales the whole mask, (0, 0, width, height), into (0, 0, new width, new height)
      with copyImageRect in that mode.
    Throws std::bad_alloc when the new bytes cannot be had; the mask is then unchanged.
*/
void resizeAlphaImage (SxImageAlphaByte& mask, int newWidth, int newHeight, int quality);
