// The two raster operations of a quad: drawing a picture through it and writing its border-band mask.
// Every pixel is computed on its own from its whole-pixel position, so the rows are spread over all cores
// and the bytes written do not depend on how they were split.

#include "core/canvas/SxTransform.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/image/SxSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // A float edge that has been clipped into a target of extent pixels, as a column or row index
    // (NaN or values far outside land just outside the target).
    int toIndex (float value, int extent) noexcept
    {
        if (! (value >= -1.0f))
            return -1;

        if (value > (float) extent)
            return extent;

        return (int) value;
    }

    float clampToUnit (float value) noexcept
    {
        return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    }

    int scaleAlpha (int alpha, float factor) noexcept
    {
        const float scaled = (float) alpha * factor;

        if (! (scaled > 0.0f))
            return 0;

        return scaled >= 255.0f ? 255 : (int) scaled;
    }
}

//==============================================================================
bool SxTransform::getDrawRegion (int width, int height, const SxRect* clip, float growth,
                                 int& left, int& top, int& right, int& bottom) const noexcept
{
    if (width <= 0 || height <= 0)
        return false;

    SxRect region = getBoundingRect();

    // The bounding rect holds whole numbers, so comparing the floats compares the integers.
    if (! isRectUnset (region))
    {
        region.left -= growth;
        region.top -= growth;
        region.right += growth;
        region.bottom += growth;
    }

    clipRectToBounds (region, SxRect { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) });

    // An unset clip means no clip, as an unset region does everywhere else. Clamping into a clip that lies
    // off the target can push the region off it too; the indices below are held inside the target.
    if (clip != nullptr && ! isRectUnset (*clip))
        clipRectToBounds (region, *clip);

    left = std::max (toIndex (region.left, width), 0);
    top = std::max (toIndex (region.top, height), 0);
    right = std::min (toIndex (region.right, width), width - 1);
    bottom = std::min (toIndex (region.bottom, height), height - 1);

    return left <= right && top <= bottom;
}

//==============================================================================
void SxTransform::drawImage (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxRect* clip,
                             bool softEdges, bool interpolate, float opacity)
{
    updateCorners();

    if (destination.pixels == nullptr || source.pixels == nullptr || source.width <= 0 || source.height <= 0)
        return;

    int left, top, right, bottom;

    // Around a turned corner the fall-off band reaches up to sqrt 2 pixels out, past the truncated bounds
    // grown by 2 on the right and bottom.
    const float growth = softEdges ? 3.0f : 2.0f;

    if (! getDrawRegion (destination.width, destination.height, clip, growth, left, top, right, bottom))
        return;

    const float sourceWidth = (float) source.width;
    const float sourceHeight = (float) source.height;
    const bool scalesAlpha = opacity != 1.0f;

    forEachRowBand (top, bottom + 1, right - left + 1, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = destination.getLinePointer (y);

            for (int x = left; x <= right; ++x)
            {
                float u = (float) x;
                float v = (float) y;
                mapToUnit (u, v);

                const bool inside = u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
                float coverage = 1.0f;

                if (! inside)
                {
                    if (! softEdges)
                        continue;

                    coverage = getCoverageOfUnitPoint (u, v, true);

                    if (! (coverage > 0.0f))
                        continue;

                    // The fall-off band repeats the picture's nearest edge pixels.
                    u = clampToUnit (u);
                    v = clampToUnit (v);
                }

                SxPixel sample;

                if (interpolate)
                {
                    sample = sampleBilinear (source, u * sourceWidth, v * sourceHeight);
                }
                else
                {
                    int sx = (int) (u * sourceWidth);
                    int sy = (int) (v * sourceHeight);

                    if (! inside)
                    {
                        sx = std::min (sx, source.width - 1);
                        sy = std::min (sy, source.height - 1);
                    }

                    sample = source.getPixel (sx, sy);
                }

                int alpha = getSxPixelAlpha (sample);

                if (scalesAlpha)
                    alpha = scaleAlpha (alpha, opacity);

                if (! inside)
                    alpha = scaleAlpha (alpha, coverage);

                if (alpha == 0)
                    continue;

                std::uint8_t* pixel = row + x * 4;

                if (alpha == 255)
                {
                    pixel[0] = 255;
                    pixel[1] = getSxPixelRed (sample);
                    pixel[2] = getSxPixelGreen (sample);
                    pixel[3] = getSxPixelBlue (sample);
                    continue;
                }

                // Straight-alpha over.
                const int rest = div255 (pixel[0] * (255 - alpha));
                const int newAlpha = alpha + rest;
                const float factor = (float) (1.0 / (double) newAlpha);

                pixel[0] = (std::uint8_t) newAlpha;
                pixel[1] = (std::uint8_t) (int) ((float) (getSxPixelRed (sample) * alpha + pixel[1] * rest) * factor);
                pixel[2] = (std::uint8_t) (int) ((float) (getSxPixelGreen (sample) * alpha + pixel[2] * rest) * factor);
                pixel[3] = (std::uint8_t) (int) ((float) (getSxPixelBlue (sample) * alpha + pixel[3] * rest) * factor);
            }
        }
    });
}

//==============================================================================
void SxTransform::drawCoverageMask (SxImageAlphaByte& mask, const SxRect* clip, float amount)
{
    updateCorners();

    if (mask.pixels == nullptr)
        return;

    int left, top, right, bottom;

    if (! getDrawRegion (mask.width, mask.height, clip, 2.0f, left, top, right, bottom))
        return;

    const float width = scale.x;
    const float height = scale.y;
    const float bandWidth = std::max (width, height) * 20.0f * 0.004f * amount;
    const bool hasBand = ! (amount <= 0.05f);

    forEachRowBand (top, bottom + 1, right - left + 1, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = mask.pixels + (size_t) y * (size_t) mask.width;

            for (int x = left; x <= right; ++x)
            {
                float u = (float) x;
                float v = (float) y;
                mapToUnit (u, v);

                const float outer = getCoverageOfUnitPoint (u, v, true);
                const float du = std::min (u, 1.0f - u) * width;
                const float dv = std::min (v, 1.0f - v) * height;

                int band = 0;

                if (hasBand)
                {
                    if (bandWidth > du || bandWidth > dv)
                    {
                        band = 255;
                    }
                    else
                    {
                        const float innerU = du - bandWidth;
                        const float innerV = dv - bandWidth;

                        const float nearest = std::min (innerU, innerV);

                        // Both are at least 0 here, so this is "either lies in 0 .. 1" (and keeps NaN out).
                        if (nearest >= 0.0f && nearest < 1.0f)
                            band = (int) ((1.0f - nearest) * 255.0f) & 0xff;
                    }
                }

                row[x] = (std::uint8_t) (int) (outer * (float) band);
            }
        }
    });
}
