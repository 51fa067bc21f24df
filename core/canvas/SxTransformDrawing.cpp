// The two raster operations of a quad: drawing a picture through it and writing its border-band mask.
// Every pixel is computed on its own from its whole-pixel position, so the rows are spread over all cores
// and the bytes written do not depend on how they were split.

#include "core/canvas/SxTransform.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/image/SxSampling.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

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

   #if defined (__SSE2__)
    /** sampleBilinear with the four channels of a pixel in the four lanes: the same single-precision products,
        sums and truncations per channel, the clamps done by saturating packs.
    */
    inline SxPixel sampleBilinearFourLanes (const SxImageRgbaBytes& image, float x, float y) noexcept
    {
        const auto taps = bilinearTapsAt (image, x, y);
        const float fx = taps.fx, fy = taps.fy;

        const auto lanes = [] (const std::uint8_t* p) noexcept
        {
            std::int32_t word;
            std::memcpy (&word, p, 4);
            const __m128i zero = _mm_setzero_si128();
            return _mm_cvtepi32_ps (_mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 (word), zero), zero));
        };

        const __m128 gx = _mm_set1_ps (1.0f - fx), fxs = _mm_set1_ps (fx);
        const __m128 gy = _mm_set1_ps (1.0f - fy), fys = _mm_set1_ps (fy);

        const __m128i top = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (lanes (taps.p00), gx), _mm_mul_ps (lanes (taps.p10), fxs)));
        const __m128i bottom = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (lanes (taps.p01), gx), _mm_mul_ps (lanes (taps.p11), fxs)));

        // Clamp both into 0..255 (packs then packus), back to floats.
        const __m128i both = _mm_packs_epi32 (top, bottom);
        const __m128i bytes = _mm_packus_epi16 (both, both);
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8 (bytes, zero);
        const __m128 topClamped = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (words, zero));
        const __m128 bottomClamped = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (words, zero));

        __m128i v = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (topClamped, gy), _mm_mul_ps (bottomClamped, fys)));
        v = _mm_packs_epi32 (v, v);
        return (SxPixel) (std::uint32_t) _mm_cvtsi128_si32 (_mm_packus_epi16 (v, v));
    }
   #endif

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
namespace
{
    struct DrawImageJob
    {
        const SxTransform* quad;
        SxImageRgbaBytes* destination;
        const SxImageRgbaBytes* source;
        int left, right;
        bool softEdges;
        float opacity;
        bool fourLaneSampler;
    };

    /** mapToUnit, except that a division whose coefficient (k2 for u, k3 for v) is exactly 0 is left out:
        its divisor is then exactly 1 whenever the other value is finite, and a non-finite one still gives NaN.
    */
    template <bool divideU, bool divideV>
    inline void mapToUnitSkippingOnes (const SxTransform& t, float& x, float& y) noexcept
    {
        const float dx = x - t.unitOrigin.x;
        const float dy = y - t.unitOrigin.y;
        const float vPrime = (dy * t.edgeDirection[0] - dx * t.edgeDirection[1]) * t.invCross;
        const float uPrime = (dx * t.edgeDirection[0] + dy * t.edgeDirection[1]) * t.invEdgeLength;
        const float g = uPrime + t.k1 * vPrime;
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();

        if constexpr (divideU)
            x = (float) ((double) g / (double) (vPrime * t.k2 + 1.0f));
        else
            x = vPrime - vPrime == 0.0f ? g : nan;

        if constexpr (divideV)
            y = (float) ((double) vPrime / (double) (g * t.k3 + 1.0f));
        else
            y = g - g == 0.0f ? vPrime : nan;
    }

    template <bool interpolate, bool divideU, bool divideV>
    void drawImageRows (const DrawImageJob& job, int firstRow, int endRow) noexcept
    {
        const SxTransform& quad = *job.quad;
        const SxImageRgbaBytes& source = *job.source;
        const float sourceWidth = (float) source.width;
        const float sourceHeight = (float) source.height;
        const bool scalesAlpha = job.opacity != 1.0f;

        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = job.destination->getLinePointer (y);

            for (int x = job.left; x <= job.right; ++x)
            {
                float u = (float) x;
                float v = (float) y;
                mapToUnitSkippingOnes<divideU, divideV> (quad, u, v);

                const bool inside = u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
                float coverage = 1.0f;

                if (! inside)
                {
                    if (! job.softEdges)
                        continue;

                    coverage = quad.getCoverageAt ((float) x, (float) y, true);

                    if (! (coverage > 0.0f))
                        continue;

                    // The fall-off band repeats the picture's nearest edge pixels.
                    u = clampToUnit (u);
                    v = clampToUnit (v);
                }

                SxPixel sample;

                if constexpr (interpolate)
                {
                   #if defined (__SSE2__)
                    if (job.fourLaneSampler)
                        sample = sampleBilinearFourLanes (source, u * sourceWidth, v * sourceHeight);
                    else
                   #endif
                        sample = sampleBilinear (source, u * sourceWidth, v * sourceHeight);
                }
                else
                {
                    // u and v lie in 0 .. 1 here; a product that rounds up to the full size reads as
                    // transparent inside the quad (as a read outside the source does) and as the last
                    // pixel in the fall-off band.
                    int sx = (int) (u * sourceWidth);
                    int sy = (int) (v * sourceHeight);

                    if (! inside)
                    {
                        sx = std::min (sx, source.width - 1);
                        sy = std::min (sy, source.height - 1);
                    }

                    if (sx >= source.width || sy >= source.height)
                        continue;

                    std::uint32_t word;
                    std::memcpy (&word, source.pixels + ((size_t) sy * (size_t) source.width + (size_t) sx) * 4, 4);
                    sample = (SxPixel) word;
                }

                int alpha = getSxPixelAlpha (sample);

                if (scalesAlpha)
                    alpha = scaleAlpha (alpha, job.opacity);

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
    }

    template <bool interpolate>
    void drawImageRows (const DrawImageJob& job, int firstRow, int endRow) noexcept
    {
        const bool divideU = job.quad->k2 != 0.0f;
        const bool divideV = job.quad->k3 != 0.0f;

        if (divideU && divideV)   drawImageRows<interpolate, true, true> (job, firstRow, endRow);
        else if (divideU)         drawImageRows<interpolate, true, false> (job, firstRow, endRow);
        else if (divideV)         drawImageRows<interpolate, false, true> (job, firstRow, endRow);
        else                      drawImageRows<interpolate, false, false> (job, firstRow, endRow);
    }
}

void SxTransform::drawImage (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxRect* clip,
                             bool softEdges, bool interpolate, float opacity)
{
    updateCorners();

    if (destination.pixels == nullptr || source.pixels == nullptr || source.width <= 0 || source.height <= 0)
        return;

    // Around a turned corner the fall-off band reaches up to sqrt 2 pixels out, past the truncated bounds
    // grown by 2 on the right and bottom.
    const float growth = softEdges ? 3.0f : 2.0f;
    int left, top, right, bottom;

    if (! getDrawRegion (destination.width, destination.height, clip, growth, left, top, right, bottom))
        return;

   #if defined (__SSE2__)
    const bool fourLaneSampler = sxUseVectorPaths();
   #else
    const bool fourLaneSampler = false;
   #endif

    const DrawImageJob job { this, &destination, &source, left, right, softEdges, opacity, fourLaneSampler };

    forEachRowBand (top, bottom + 1, right - left + 1, [&job, interpolate] (int firstRow, int endRow)
    {
        if (interpolate)
            drawImageRows<true> (job, firstRow, endRow);
        else
            drawImageRows<false> (job, firstRow, endRow);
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

    const auto drawRows = [&] (int firstRow, int endRow, auto divideU, auto divideV)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = mask.pixels + (size_t) y * (size_t) mask.width;

            for (int x = left; x <= right; ++x)
            {
                float u = (float) x;
                float v = (float) y;
                mapToUnitSkippingOnes<decltype (divideU)::value, decltype (divideV)::value> (*this, u, v);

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
    };

    const bool divideU = k2 != 0.0f;
    const bool divideV = k3 != 0.0f;

    forEachRowBand (top, bottom + 1, right - left + 1, [&] (int firstRow, int endRow)
    {
        using Yes = std::true_type;
        using No = std::false_type;

        if (divideU && divideV)   drawRows (firstRow, endRow, Yes(), Yes());
        else if (divideU)         drawRows (firstRow, endRow, Yes(), No());
        else if (divideV)         drawRows (firstRow, endRow, No(), Yes());
        else                      drawRows (firstRow, endRow, No(), No());
    });
}
